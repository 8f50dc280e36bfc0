// Demo recording and playback: the demo state and the events the game records.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

struct object;

constexpr int ND_STATE_NORMAL = 0;
constexpr int ND_STATE_RECORDING = 1;
constexpr int ND_STATE_PLAYBACK = 2;

// 0 none, 1 recording, 2 playing, 3 recording during the exit sequence.
extern int demo_state;

// View kinds of the viewer-object event: 0 the main view; a cockpit window's kind has the window's object
// kind in its low four bits and 16 added for the right-hand window; 255 no view (a closed window).
constexpr std::uint8_t DEMO_VIEW_MAIN = 0;
constexpr std::uint8_t DEMO_VIEW_GUIDED = 6;
constexpr std::uint8_t DEMO_VIEW_NONE = 255;
// The view kind of the view being drawn, set by the frame composer before each view is rendered.
extern std::uint8_t demo_view_kind;
// In playback, what each cockpit window (left, right) shows: the low four bits of its last view kind read
// (DEMO_VIEW_GUIDED: the guided missile), DEMO_VIEW_NONE while the window is closed.
extern std::array<std::uint8_t, 2> demo_cockpit_window_kinds;

// Record one event while demo_state is 1 (callers check the state).
void newdemo_write_frame_start(zvc::fixed32 frame_time);
void newdemo_write_viewer_object(const object &viewer);
void newdemo_write_render_object(const object &obj);
void newdemo_write_door_opening(int segnum, unsigned sidenum);
void newdemo_write_cloaking_wall(int front_wall, int back_wall, std::uint8_t type, std::uint8_t state,
	std::int8_t cloak_value, zvc::fixed32 l0, zvc::fixed32 l1, zvc::fixed32 l2, zvc::fixed32 l3);
void newdemo_write_wall_hit(int segnum, unsigned sidenum, zvc::fixed32 damage, unsigned pnum);
void newdemo_write_trigger(int segnum, unsigned sidenum, int objnum, int shot);
void newdemo_write_secret_teleport(int value);

// The player's state while a demo plays.
constexpr int ND_STATE_PAUSED = 3;
extern int demo_vcr_state;   // 2 play, 3 paused, 4 rewind, 5 fast forward, 6 step forward, 7 step back

void newdemo_begin_recording();
// The files with extension "dem" in "demos/".
int newdemo_count_demo_files();
// Starts playing the demo file of that name in "demos/"; null picks one of the demo files at random.
void newdemo_begin_playback(const char *filename);
// Converts a demo file of "demos/" recorded on a machine of the other byte order, after copying it to
// the backup name (its extension replaced by "ppc").
void newdemo_swap_file_byte_order(const char *filename);
void newdemo_finish_recording();
void newdemo_end_playback();
// Plays one recorded frame; playback may end inside it (demo_state is then no longer 2).
zvc::window_event_result newdemo_play_tick();
void newdemo_write_palette_effect(int red, int green, int blue);
void newdemo_write_rear_view();
void newdemo_write_restore_rear_view();
void newdemo_write_reactor_destroyed(zvc::fixed32 countdown);
void newdemo_write_hud_message(const char *text);
// The start and the end of the death view.
void newdemo_write_letterbox();
void newdemo_write_restore_cockpit();
// The gauges' values of a recorded frame: score, shields and energy (whole units), the afterburner's
// charge, the ship's flags.
void newdemo_write_player_score(int score);
void newdemo_write_shields(int shields);
void newdemo_write_energy(int energy);
void newdemo_write_afterburner(zvc::fixed32 charge);
void newdemo_write_player_flags(std::uint32_t flags);

// The local guided missile's view starts and ends.
void newdemo_write_guided_start();
void newdemo_write_guided_end();

// The selection of a weapon (kind 0 primary, 1 secondary) and a change of the laser level.
void newdemo_write_player_weapon(int kind, int slot);
void newdemo_write_laser_level(int old_level, int new_level);

// The sound events: a flat sound, a panned one, a sound linked to an object (kept by its signature) and
// the end of an object's sounds.
void newdemo_write_sound(int soundnum);
void newdemo_write_panned_sound(int soundnum, zvc::fixed32 pan, zvc::fixed32 volume);
void newdemo_write_link_sound(int soundnum, const object &obj, zvc::fixed32 max_volume, zvc::fixed32 max_distance,
	int loop_start, int loop_end);
void newdemo_write_unlink_sound(const object &obj);
// In playback: the live object with that signature, null when none.
object *newdemo_find_object_by_signature(int signature);

}
