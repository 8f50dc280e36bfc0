// Level bitmap paging: pages in at once every bitmap a level can show (its sides, objects, robot makers,
// walls, powerups, weapons, gauges and the game's fixed clips), so that the bitmap cache does not fill
// during play. Keeps no state.
#pragma once

#include <cstdint>

namespace ZV_NS {

struct vclip;

// Each frame of the clip (at most 30, else partial_range_error naming "vc.frames").
void paging_touch_vclip(const vclip &vc);
// A polygon model's object bitmaps and the effects that change them.
void paging_touch_model(unsigned model_num);
// A weapon type's picture, clips and model or blob.
void paging_touch_weapon(unsigned weapon_type);
// A robot type's model, explosions and weapon (and for a boss-like type the fixed list below).
void paging_touch_robot(unsigned robot_type);
// A wall texture's effect with its destroyed forms.
void paging_touch_wall_effects(unsigned texture);

// Everything the loaded level can show, with the game clock paused.
void paging_touch_level();

}
