// The recorders of the simulation seam; one source of each test program that uses the seam includes
// this once. Each stands in for a weak TODO(unbuilt) stub of the engine: when the stub's module is
// built, its recorder here goes and the tests read the module's own state instead.
#pragma once

#include "tests/support/sim_seam.h"

#include "similar/main/ai.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/collide.h"
#include "similar/main/damage.h"
#include "similar/main/digiobj.h"
#include "similar/main/endlevel.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/gauges.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/morph.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/powerup.h"

#include <cstdarg>
#include <cstdio>

namespace ZV_NS {

sim_calls Sim;

namespace sim_seam_detail {
inline int index_of(objptridx o)
{
	return static_cast<int>(o.get_index());
}
}

// Sounds.
void digi_attach_sound_to_side(int soundnum, int segnum, unsigned sidenum, const zvc::vec3 &, bool looping,
	zvc::fixed32 volume)
{
	Sim.sounds.push_back({soundnum, segnum, sidenum, looping, volume, false});
}
void digi_stop_side_sound(int segnum, unsigned sidenum, int soundnum)
{
	Sim.sounds.push_back({soundnum, segnum, sidenum, false, 0, true});
}
void digi_stop_all_sounds() { ++Sim.sounds_stopped_all; }
void digi_play_2d_sound(int soundnum, zvc::fixed32 volume)
{
	Sim.sounds.push_back({soundnum, -1, 0, false, volume, false});
}
void digi_attach_sound_dist(int soundnum, objptridx obj, bool looping, zvc::fixed32 volume, zvc::fixed32)
{
	Sim.sounds.push_back({soundnum, -2, obj.get_index(), looping, volume, false});
}
void digi_stop_object_sounds(objptridx obj)
{
	Sim.sounds.push_back({-1, -2, obj.get_index(), false, 0, true});
}

// Demo events.
void newdemo_write_frame_start(zvc::fixed32) { ++Sim.demo_events; }
void newdemo_write_viewer_object(const object &) { ++Sim.demo_events; }
void newdemo_write_door_opening(int, unsigned) { ++Sim.demo_events; }
void newdemo_write_cloaking_wall(int, int, std::uint8_t, std::uint8_t, std::int8_t, zvc::fixed32, zvc::fixed32,
	zvc::fixed32, zvc::fixed32)
{
	++Sim.demo_events;
}
void newdemo_write_wall_hit(int, unsigned, zvc::fixed32, unsigned) { ++Sim.demo_events; }
void newdemo_write_trigger(int segnum, unsigned sidenum, int objnum, int shot)
{
	++Sim.demo_events;
	Sim.record("demo_trigger", segnum, static_cast<int>(sidenum), objnum, shot);
}
void newdemo_write_secret_teleport(int) { ++Sim.demo_events; }
void newdemo_write_letterbox()
{
	++Sim.demo_events;
	Sim.record("demo_letterbox");
}
void newdemo_write_restore_cockpit()
{
	++Sim.demo_events;
	Sim.record("demo_restore_cockpit");
}

// Game sequence and exit sequence.
void go_to_secret_level() { ++Sim.secret_levels_entered; }
int return_from_secret_level() { return ++Sim.secret_returns, 1; }
bool secret_save_absent() { return Sim.secret_save_gone; }
// The exit sequence is built: an exit without exit data ends the level at once through the game
// sequence's level end, which counts as the exit begun.
zvc::window_event_result complete_level(int) { ++Sim.exits_begun; return zvc::window_event_result::handled; }

// Explosions.
void blast_nearby_glass(const object &, zvc::fixed32) {}

// Collision handlers not built yet.
void collide_player_and_marker(objptridx ship, objptridx marker)
{
	Sim.record("marker", sim_seam_detail::index_of(ship), sim_seam_detail::index_of(marker));
}


// Stations and the network.
void multi_send_kill(objptridx ship) { Sim.record("multi_kill", sim_seam_detail::index_of(ship)); }
void multi_send_create_explosion(unsigned pnum) { Sim.record("multi_create_explosion", static_cast<int>(pnum)); }
void multi_send_player_explode(int kind) { Sim.record("multi_player_explode", kind); }

// The death's hand-offs.
bool final_boss_level() { return Sim.final_boss_level; }
void reactor_on_destroyed(objptridx reactor, int killer) { Sim.record("reactor_destroyed", sim_seam_detail::index_of(reactor), killer); }
void add_points_to_score_checked(unsigned pnum, int points) { Sim.record("points", static_cast<int>(pnum), points); }
std::uint8_t handle_player_death()
{
	Sim.record("player_dead");
	return Sim.player_dead_result;
}

}
