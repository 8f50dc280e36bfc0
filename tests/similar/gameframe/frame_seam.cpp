// Recording seam of the frame-order tests: this program defines the sound, exit-sequence, explosion,
// game-sequence, demo, wall-effect, frame-composition and collision calls itself, so those modules'
// stubs are not linked and each call the game frame makes is written into the call list.
#include "tests/similar/gameframe/frame_seam.h"

#include "similar/main/collide.h"
#include "similar/main/digiobj.h"
#include "similar/main/effects.h"
#include "similar/main/endlevel.h"
#include "similar/main/fireball.h"
#include "similar/main/gamerend.h"
#include "similar/main/gameseq.h"
#include "similar/main/newdemo.h"

#include <string>

namespace ZV_NS {

frame_seam Frame_seam;

namespace {

void record(const char *call)
{
	Frame_seam.calls.emplace_back(call);
}

// A sound call with its sound number: "digi_play_2d_sound 222".
void record_sound(const char *call, int soundnum)
{
	Frame_seam.calls.push_back(std::string(call) + " " + std::to_string(soundnum));
}

}

// The list keeps just the name here: the segment, side and volume are dropped, so two attachments
// to different sides leave identical entries.
void digi_attach_sound_to_side(int, int, unsigned, const zvc::vec3 &, bool, zvc::fixed32) { record("digi_attach_sound_to_side"); }
void digi_stop_side_sound(int, unsigned, int) { record("digi_stop_side_sound"); }
void digi_stop_all_sounds() { record("digi_stop_all_sounds"); }
// The sound number is kept and the volume is not, so a test can tell which sound was asked for but
// not how loud.
void digi_play_2d_sound(int soundnum, zvc::fixed32) { record_sound("digi_play_2d_sound", soundnum); }
void digi_attach_sound(int soundnum, const object &, unsigned, bool, zvc::fixed32) { record_sound("digi_attach_sound", soundnum); }
void digi_attach_sound_looped(int soundnum, const object &, unsigned, bool, zvc::fixed32, zvc::fixed32, int loop_start, int loop_end)
{
	record_sound("digi_attach_sound_looped", soundnum);
	// The loop points go into a field of their own instead of the call text. A second looping
	// sound overwrites them, so compare them before another one starts.
	Frame_seam.loop = {loop_start, loop_end};
}
void digi_stop_object_sounds(const object &, unsigned) { record("digi_stop_object_sounds"); }
void digi_update_sound_objects() { record("digi_update_sound_objects"); }
void digi_suspend_sounds() { record("digi_suspend_sounds"); }
void digi_resume_sounds() { record("digi_resume_sounds"); }

int exit_sequence_state = 0;
// An empty body satisfies the linker and leaves no entry, so a test that compares the whole call
// list will not notice these calls.
void endlevel_init_starfield() {}
void endlevel_free_data() {}
void endlevel_begin_exit() { record("endlevel_begin_exit"); }
void endlevel_render_view(zvc::gr_canvas &, zvc::fixed32) {}
zvc::window_event_result endlevel_frame()
{
	record("endlevel_frame");
	// The state drops to 0 inside the call, so the game frame already sees the sequence as over
	// when it goes on after this call.
	if (Frame_seam.exit_ends)
		exit_sequence_state = 0;
	// The result is the same whether the sequence ended or not; the end shows through
	// exit_sequence_state alone.
	return zvc::window_event_result::ignored;
}

void blast_nearby_glass(const object &, zvc::fixed32) {}
void net_powerup_redrop(unsigned, int, int) { record("net_powerup_redrop"); }

int Current_level_num = 1;
void go_to_secret_level() {}
int return_from_secret_level() { return 1; }
bool secret_save_absent() { return false; }
void secret_save_drop() {}
void died_in_mine_message() {}
void accumulate_play_time() { record("accumulate_play_time"); }
void spawn_player_arrival_effect(object &) { record("spawn_player_arrival_effect"); }

// A plain writable global: a test sets it to start a frame in recording or playback, and
// newdemo_play_tick can put it back to normal.
int demo_state = ND_STATE_NORMAL;
std::uint8_t demo_view_kind = DEMO_VIEW_NONE;
std::array<std::uint8_t, 2> demo_cockpit_window_kinds{DEMO_VIEW_NONE, DEMO_VIEW_NONE};
void newdemo_write_frame_start(zvc::fixed32) {}
void newdemo_write_viewer_object(const object &) {}
void newdemo_write_render_object(const object &) {}
void newdemo_write_door_opening(int, unsigned) {}
void newdemo_write_cloaking_wall(int, int, std::uint8_t, std::uint8_t, std::int8_t, zvc::fixed32, zvc::fixed32,
	zvc::fixed32, zvc::fixed32)
{
}
void newdemo_write_wall_hit(int, unsigned, zvc::fixed32, unsigned) {}
void newdemo_write_trigger(int, unsigned, int, int) {}
void newdemo_write_secret_teleport(int) {}
void newdemo_begin_recording() { record("newdemo_begin_recording"); }
void newdemo_finish_recording() { record("newdemo_finish_recording"); }
void newdemo_end_playback() { record("newdemo_end_playback"); }
zvc::window_event_result newdemo_play_tick()
{
	record("newdemo_play_tick");
	// Works like exit_ends above: playback stops in the middle of a frame, which lets a test see
	// what the rest of that frame still calls.
	if (Frame_seam.playback_ends)
		demo_state = ND_STATE_NORMAL;
	return zvc::window_event_result::ignored;
}
void newdemo_write_palette_effect(int, int, int) {}
void newdemo_write_rear_view() { record("newdemo_write_rear_view"); }
void newdemo_write_restore_rear_view() { record("newdemo_write_restore_rear_view"); }
void newdemo_write_reactor_destroyed(zvc::fixed32) {}
void newdemo_write_hud_message(const char *) {}

void effects_frame() { record("effects_frame"); }
void effects_reset_timers() {}
void gamerend_frame() { record("gamerend_frame"); }
// The keys call these; standing in here keeps the frame composition module out of this program.
void gamerend_cycle_cockpit() { record("gamerend_cycle_cockpit"); }
void gamerend_draw_message_box(const char *, bool) {}

zvc::window_event_result final_boss_exit_countdown_frame()
{
	record("final_boss_exit_countdown_frame");
	// The test chooses this answer beforehand, so it can check what the frame does after a result
	// other than ignored.
	return Frame_seam.final_boss_result;
}

}
