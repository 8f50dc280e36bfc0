// The definitions of the recording seam; one source of each test program includes this once.
#pragma once

#include "tests/similar/wall/wall_seam.h"

#include "similar/main/digiobj.h"
#include "similar/main/endlevel.h"
#include "similar/main/fireball.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/newdemo.h"

#include <cstdarg>
#include <cstdio>

namespace ZV_NS {

wall_seam Seam;

int hud_message_printf(int, const char *format, ...)
{
	char buffer[150];
	va_list ap;
	va_start(ap, format);
	std::vsnprintf(buffer, sizeof buffer, format, ap);
	va_end(ap);
	Seam.hud.emplace_back(buffer);
	return 1;
}

void digi_attach_sound_to_side(int soundnum, int segnum, unsigned sidenum, const zvc::vec3 &, bool looping,
	zvc::fixed32 volume)
{
	Seam.sounds.push_back({soundnum, segnum, sidenum, looping, volume, false});
}
void digi_stop_side_sound(int segnum, unsigned sidenum, int soundnum)
{
	Seam.sounds.push_back({soundnum, segnum, sidenum, false, 0, true});
}
void digi_stop_all_sounds() { ++Seam.sounds_stopped_all; }
void digi_play_2d_sound(int soundnum, zvc::fixed32 volume)
{
	Seam.sounds.push_back({soundnum, -1, 0, false, volume, false});
}

int demo_state = ND_STATE_NORMAL;
std::uint8_t demo_view_kind = DEMO_VIEW_NONE;
std::array<std::uint8_t, 2> demo_cockpit_window_kinds{DEMO_VIEW_NONE, DEMO_VIEW_NONE};
void newdemo_write_frame_start(zvc::fixed32) { ++Seam.demo_events; }
void newdemo_write_viewer_object(const object &) { ++Seam.demo_events; }
void newdemo_write_door_opening(int, unsigned) { ++Seam.demo_events; }
void newdemo_write_cloaking_wall(int, int, std::uint8_t, std::uint8_t, std::int8_t, zvc::fixed32, zvc::fixed32,
	zvc::fixed32, zvc::fixed32)
{
	++Seam.demo_events;
}
void newdemo_write_wall_hit(int, unsigned, zvc::fixed32, unsigned) { ++Seam.demo_events; }
void newdemo_write_trigger(int, unsigned, int, int) { ++Seam.demo_events; }
void newdemo_write_secret_teleport(int) { ++Seam.demo_events; }

int Current_level_num = 1;
void go_to_secret_level() { ++Seam.secret_levels_entered; }
void return_from_secret_level() { ++Seam.secret_returns; }
bool secret_save_absent() { return Seam.secret_save_gone; }

int exit_sequence_state = 0;
void endlevel_init_starfield() {}
void endlevel_free_data() {}
void endlevel_begin_exit() { ++Seam.exits_begun; }
void endlevel_render_view(zvc::gr_canvas &, zvc::fixed32) {}

void exploding_walls_reset() {}
void exploding_wall_start(int segnum, unsigned sidenum) { Seam.exploding_walls.emplace_back(segnum, sidenum); }
void blast_nearby_glass(const object &, zvc::fixed32) {}

// The rest of those modules' calls, which the game frame makes: nothing to record.
void digi_attach_sound(int, const object &, unsigned, bool, zvc::fixed32) {}
void digi_attach_sound_looped(int, const object &, unsigned, bool, zvc::fixed32, zvc::fixed32, int, int) {}
void digi_stop_object_sounds(const object &, unsigned) {}
void digi_update_sound_objects() {}
void digi_suspend_sounds() {}
void digi_resume_sounds() {}
zvc::window_event_result endlevel_frame() { return zvc::window_event_result::ignored; }
void exploding_walls_frame() {}
void net_powerup_redrop(unsigned, int, int) {}
bool Player_arrival_effect_requested = false;
void accumulate_play_time() {}
void spawn_player_arrival_effect(object &) {}
void hud_draw_messages(zvc::gr_canvas &) {}
int demo_vcr_state = 0;
void newdemo_begin_recording() {}
void newdemo_finish_recording() {}
void newdemo_end_playback() {}
zvc::window_event_result newdemo_play_tick() { return zvc::window_event_result::ignored; }
void newdemo_write_palette_effect(int, int, int) {}
void newdemo_write_rear_view() {}
void newdemo_write_restore_rear_view() {}
void newdemo_write_reactor_destroyed(zvc::fixed32) {}
void newdemo_write_hud_message(const char *) {}

}
