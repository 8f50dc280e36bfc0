// The game's texture tables: the texture bitmaps and their texture records, filled when the game
// data is loaded.
#pragma once

#include "common/mathlib/fixmath.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

constexpr std::size_t MAX_TEXTURES = 1200;

// Texture record flags.
constexpr std::uint8_t TMI_VOLATILE = 1;     // lava
constexpr std::uint8_t TMI_WATER = 2;
constexpr std::uint8_t TMI_FORCE_FIELD = 4;
constexpr std::uint8_t TMI_GOAL_BLUE = 8;
constexpr std::uint8_t TMI_GOAL_RED = 16;
constexpr std::uint8_t TMI_GOAL_HOARD = 32;

struct tmap_info
{
	zvc::fixed32 lighting;
	zvc::fixed32 damage;
	std::int16_t eclip_num;
	std::int16_t destroyed;
	std::int16_t slide_u;
	std::int16_t slide_v;
	std::uint8_t flags;
};

// TODO(unbuilt): filled by the game data reader (table file, or the first game's bitmap tables).
extern std::array<tmap_info, MAX_TEXTURES> TmapInfo;
extern unsigned NumTextures;

}
