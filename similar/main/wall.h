// What walls do during play: pass flags of a side, doors, blastable walls, illusions, cloaking.
#pragma once

#include "similar/main/segment.h"

namespace ZV_NS {

// Pass flags of a side: 1 fly-through, 2 rendered, 4 render-past, 16 cloaked (5 without a wall).
unsigned wall_side_pass_flags(const segment &seg, unsigned sidenum);

}
