#include "second_game/main/gamepal.h"

#include "common/misc/strutil.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "similar/2d/font.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/game.h"
#include "similar/main/gauges.h"
#include "similar/main/menu.h"
#include "similar/main/piggy.h"
#include "similar/main/texmerge.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace ZV_NS {

std::array<char, GAMEPAL_NAME_BYTES> Gamepal_level_palette{};
std::array<char, GAMEPAL_NAME_BYTES> Gamepal_loaded_palette{};

namespace {

void copy_name(std::array<char, GAMEPAL_NAME_BYTES> &to, const char *name)
{
	to.fill(0);
	std::strncpy(to.data(), name, to.size() - 1);
}

bool same_name(const std::array<char, GAMEPAL_NAME_BYTES> &a, const char *b)
{
	return zvc::string_compare_nocase(a.data(), b) == 0;
}

// "<stem>.pig" from a palette file name: the name without directory and extension, bounded to the
// archive name's 13 bytes.
std::array<char, GAMEPAL_NAME_BYTES> pigfile_for(const char *palette)
{
	const char *base = palette;
	for (const char *p = palette; *p; ++p)
		if (*p == '/' || *p == '\\' || *p == ':')
			base = p + 1;
	const char *dot = std::strrchr(base, '.');
	const std::size_t stem = dot ? std::size_t(dot - base) : std::strlen(base);
	constexpr std::size_t max_stem = GAMEPAL_NAME_BYTES - 1 - 4;   // room for ".pig" and the terminator
	std::array<char, GAMEPAL_NAME_BYTES> out{};
	std::snprintf(out.data(), out.size(), "%.*s.pig", int(stem < max_stem ? stem : max_stem), base);
	return out;
}

}

void gamepal_forget_level_palette()
{
	Gamepal_level_palette.fill(0);
}

void gamepal_forget_loaded_palette()
{
	Gamepal_loaded_palette.fill(0);
}

int gamepal_switch_palette(const char *name, int level, int keep_screen)
{
	if (level == GAMEPAL_RECORD_ONLY) {
		copy_name(Gamepal_level_palette, name ? name : "");
		return 1;
	}
	// The name may be the level palette itself, which is overwritten below: work on a copy.
	const std::string chosen = name ? name : Gamepal_level_palette.data();
	const char *const pal = chosen.c_str();
	const bool for_level = level != 0;
	const bool new_level_palette = !same_name(Gamepal_level_palette, pal);
	if (for_level) {
		if (new_level_palette)
			piggy_new_pigfile(pigfile_for(pal).data());
	} else if (same_name(Gamepal_loaded_palette, pal)) {
		return 1;
	}
	if (!for_level || !same_name(Gamepal_loaded_palette, pal)) {
		const zvc::gr_palette old = zvc::gr_game_palette;
		copy_name(Gamepal_loaded_palette, pal);
		gr_use_palette_table(pal);
		if (!keep_screen) {
			// Keep the picture on screen as it was: its pixels move to the new palette's nearest colours.
			if (current_game_window && zvc::gr_current_screen)
				zvc::gr_bitmap_remap_to_palette(zvc::gr_current_screen->canvas.bitmap, old, -1, -1);
			gr_apply_palette(zvc::gr_game_palette);
		}
		menu_release_backgrounds();
		gr_fonts_reload_colour();
		Gauges_cached_colour = -1;
		if (!for_level)
			return 1;
	}
	if (new_level_palette) {
		copy_name(Gamepal_level_palette, pal);
		texmerge_invalidate();
		zvc::gr_rle_cache_forget_sources();
	}
	return 1;
}

}
