#include "similar/main/gamedata.h"

#include "common/main/console.h"
#include "common/misc/error.h"
#include "common/raster/rle.h"
#include "similar/main/bm.h"
#include "similar/main/endlevel.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"

#if ZV_GAME == 1
#include "first_game/main/bmread.h"
#include "first_game/main/pigfile.h"
#endif

namespace ZV_NS {

namespace {

void log_counts()
{
	zvc::console_printf(zvc::CON_VERBOSE,
		"Game data: %u textures, %u clips, %u effects, %u wall animations, %u robots, %u joints, %u weapons, "
		"%u powerups, %u models, %u gauges, %u object bitmaps, %u cockpits, %u reactors, %u bitmaps, %u sounds",
		NumTextures, Num_vclips, Num_effects, Num_wall_anims, N_robot_types, N_robot_joints, N_weapon_types,
		N_powerup_types, N_polygon_models, Num_gauges, N_ObjBitmaps, Num_cockpits, Num_reactors, Num_bitmap_files,
		Num_sound_files);
}

// The archives and the tables: the first game's come from its archive, or from its text table (1, or 2 for
// the kind whose sounds are compressed); the second game's from the table file and the sound file.
void load_tables()
{
#if ZV_GAME == 1
	const int r = properties_init();
	if (r == 1 || r == 2)
		gamedata_read_tbl(r == 2);
	piggy_read_pig_sounds(r == 2);
#else
	if (!properties_init())
		zvc::error_fatal(__FILE__, __LINE__, "gamedata_init", "Cannot open ham file\n");
	piggy_load_sound_data();
#endif
}

}

int gamedata_init()
{
	bm_reset_tables();
	N_polygon_models = 0;
	endlevel_init_starfield();
	load_tables();
	log_counts();
	return 0;
}

void gamedata_close()
{
	polyobj_free_all();
	bm_free_extra_objbitmaps();
	endlevel_free_data();
	zvc::gr_rle_cache_flush();
	piggy_close();
#if ZV_GAME == 1
	pigfile_close();
#endif
	bm_reset_tables();
}

}
