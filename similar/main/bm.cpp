#include "similar/main/bm.h"

namespace ZV_NS {

// TODO(unbuilt): the game data reader fills these at start-up.
std::array<tmap_info, MAX_TEXTURES> TmapInfo{};
unsigned NumTextures = 0;

}
