// The recording seam of the exit-sequence tests.
#include "tests/support/sim_seam_defs.h"

#include "tests/similar/endlevel/endlevel_seam.h"

#include "similar/main/mission.h"
#if ZV_GAME >= 2
#include "second_game/main/movie.h"
#endif

namespace ZV_NS {

endlevel_seam_state Endlevel_seam;

// Explosions are plain fireball objects here, so the sounds linked to them are recorded too.
optobjptridx object_create_explosion(segptridx seg, const vec3 &pos, fixed32 size, int vclip_num)
{
	Sim.record("explosion", static_cast<int>(seg.get_index()), vclip_num, 0, size);
	return object_create(OBJ_FIREBALL, 0, seg, pos, nullptr, size, CT_EXPLOSION, MT_NONE, RT_FIREBALL);
}

const char *mission_level_file_name(int level)
{
	const auto it = Endlevel_seam.level_names.find(level);
	return it == Endlevel_seam.level_names.end() ? nullptr : it->second.c_str();
}

bool mission_has_exit_movies() { return Endlevel_seam.exit_movies; }

void multi_send_endlevel_start() { Sim.record("endlevel_start"); }
void multi_do_protocol_frame() { Sim.record("protocol_frame"); }

#if ZV_GAME >= 2
bool movie_play(const char *filename, int flags)
{
	Sim.record(std::string("movie ") + filename, flags);
	return Endlevel_seam.movie_played;
}
#endif

}
