#include "similar/2d/palette.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "similar/arch/sdl/video.h"

#include <algorithm>

namespace ZV_NS {

using namespace zvc;

namespace {

int gamma_level;

// Reads what the file holds of the palette and the fade tables (a short file leaves the rest as it was).
void read_palette_file(PHYSFS_File *file)
{
	PHYSFSX_read_bytes(file, gr_palette_bytes(gr_game_palette), sizeof(gr_palette));
	PHYSFSX_read_bytes(file, gr_fade_tables.data(), gr_fade_tables.size());
}

}

void gr_use_palette_table(const char *filename)
{
	physfsx_file file = PHYSFSX_open_read(filename);
	if constexpr (ZV_GAME == 1) {
		if (!file)
			ZV_FATAL("Can't open palette file <%s>", filename);
	} else {
		if (!file)
			file = PHYSFSX_open_read("groupa.256");
		if (!file)
			ZV_FATAL("Can open neither palette file <%s> nor default palette file <groupa.256>", filename);
	}
	read_palette_file(file.get());
	// Transparent pixels stay transparent at every shade.
	for (unsigned level = 0; level < GR_FADE_LEVELS; ++level)
		gr_fade_tables[level * 256 + 255] = 255;
	if constexpr (ZV_GAME == 2)
		gr_closest_colour_cache_reset();
}

void gr_palette_set_gamma(int level)
{
	level = std::clamp(level, 0, int(GR_GAMMA_MAX));
	if (level == gamma_level)
		return;
	gamma_level = level;
	gr_apply_palette(gr_game_palette);
}

int gr_palette_get_gamma()
{
	return gamma_level;
}

#if ZV_GAME == 2
void gr_palette_copy_reset_cache(gr_palette &target, const gr_palette &source)
{
	target = source;
	gr_closest_colour_cache_reset();
}
#endif

}
