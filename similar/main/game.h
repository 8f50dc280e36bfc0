// The game window: the one window that runs the game while a level is played, one game frame on every
// draw event. Owns the frame clock (frame_delta, game_time, the 30 Hz tick) and the nested pause of the
// game clock, the palette flash, the timed player effects, the headlight drain, the fusion charge,
// sliding textures and flickering lights, the cockpit view and the screen modes, the rear view,
// screenshots, the in-game help lists and the path beacons of a cheat. Everything here is a plain global:
// one game window exists at most, from game_start until its close event.
#pragma once

#include "common/main/record_bytes.h"
#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

struct object;

// The frame clock.
extern zvc::fixed64 game_time;         // advanced by frame_delta every frame (16.16 seconds)
extern zvc::fixed32 frame_delta;       // the last frame's duration (16.16 seconds)
extern int frame_counter;              // 30 Hz ticks, back to 0 past 1000000
extern int tick_this_frame;            // 1 when a 30 Hz tick fell in this frame
extern zvc::fixed32 tick_carry;        // frame time below one tick, carried to the next frame
constexpr zvc::fixed32 GAME_TICK_TIME = 2184;    // one 30 Hz tick (16.16 seconds)
constexpr int FRAME_COUNTER_WRAP = 1000000;
// The pause of the game clock nests; while paused last_frame_stamp holds the time between the last
// frame and the first pause, so the paused time never reaches frame_delta.
extern int game_clock_pause_count;
extern zvc::fixed64 last_frame_stamp;
constexpr zvc::fixed32 VSYNC_MIN_FRAME_TIME = 327;   // 1/200.4 s

// The palette flash: amounts added to the screen palette's red, green and blue, decaying by one per
// 1/16 s. A strong flash effect (flash_effect_time running) widens the clamp from 30 to 60 and flickers.
struct palette_flash_amounts
{
	int red, green, blue;
};
extern palette_flash_amounts palette_flash;
struct palette_flash_state
{
	palette_flash_amounts saved{};     // kept while the window is inactive
	zvc::fixed32 decay_carry = 0;
	zvc::fixed32 flash_effect_time = 0;
	zvc::fixed64 last_flash_sound_time = 0;
	zvc::fixed32 flash_effect_carry = 0;
};
extern palette_flash_state Palette_flash_state;

// The game window, null when none exists.
extern zvc::window *current_game_window;

// The afterburner's sound: the control and charge of the last frame, and whether the looping ship
// sound was announced to the other players. afterburner_charge (0..1.0) is spent and recharged by the
// flight controls.
extern zvc::fixed32 afterburner_charge;
extern std::uint8_t last_afterburner_control;
extern zvc::fixed32 last_afterburner_charge;
extern std::uint8_t afterburner_sound_announced;
extern int headlight_low_energy_latch;
extern zvc::fixed32 level_time_for_limit;    // level time, counted in a network game with a time limit
extern zvc::fixed64 next_fusion_sound_time;

// Cockpit modes and the view.
enum cockpit_mode_kind : int
{
	CM_FULL_COCKPIT = 0,
	CM_REAR_VIEW = 1,
	CM_STATUS_BAR = 2,
	CM_FULL_SCREEN = 3,
	CM_LETTERBOX = 4,
};
extern int cockpit_mode;             // the mode drawn now
extern int saved_cockpit_mode;       // the pilot's mode, to return to after the rear view
extern int cockpit_reinit_pending;
extern int last_drawn_cockpit;       // -1 draws the cockpit again
// The view's place on the screen canvas (set by game_set_view_subcanvas).
struct view_rectangle
{
	int x, y, w, h;
};
extern view_rectangle game_view_rect;

// Screen modes: 0 menu, 1 game, 3 movie.
constexpr int SCREEN_MENU = 0;
constexpr int SCREEN_GAME = 1;
constexpr int SCREEN_MOVIE = 3;
extern int game_screen_mode;

// The rear view and its key: 0 up, 1 pressed (toggling), 2 held (the view while held), 3 toggled on.
extern int rear_view_active;
extern std::uint8_t rear_view_key_state;
extern zvc::fixed64 rear_view_press_time;

extern unsigned screenshot_counter;   // the next screenshot number to try
constexpr unsigned SCREENSHOT_NUMBERS = 10000;

// Game start: hides the windows below and creates the game window.
void game_start();
zvc::window *game_create_window();
zvc::window_event_result game_event_handler(zvc::window *wind, const zvc::window_event &event, void *userdata);
// Closes the windows in front of the game window; the second form only when a game window exists.
void game_pop_windows_above();
void game_return_to_game_window();

// The clock.
void game_clock_pause();
void game_clock_resume();
void game_clock_reset();
// A scoped pause of the game clock (reading an archive, a modal box).
class game_pause_guard
{
public:
	game_pause_guard() { game_clock_pause(); }
	~game_pause_guard() { game_clock_resume(); }
	game_pause_guard(const game_pause_guard &) = delete;
	game_pause_guard &operator=(const game_pause_guard &) = delete;
};
// Measures frame_delta (waiting for the minimum frame time), advances game_time and the 30 Hz tick.
void game_frame_time_update();
// Only the 30 Hz tick, from frame_delta (while the automap runs).
void game_tick_only();
// The minimum frame time: 1/200.4 s with "VSync", else 1 / "-maxfps".
zvc::fixed32 game_min_frame_time();

// The palette flash.
void game_palette_flash_add(int red, int green, int blue);
void game_palette_flash_reset();
void game_palette_flash_suspend();
void game_palette_flash_restore();
// The frame's flash step: decay (or the strong effect's flicker), then the palette step.
void game_palette_flash_frame();

// One whole game frame (steps 1 to 26, without the render step); the merged result.
zvc::window_event_result game_frame();
// The frame's parts, each on its own for tests.
void game_afterburner_sound_frame();
void game_timed_effects_frame();
void game_headlight_frame();
void game_fusion_charge_frame();
void game_slide_textures();
void game_flicker_lights();
void game_powerup_sweep();

// Cockpit and screen.
// Sets the menu, game or movie screen mode; 1. Failure and any other mode are fatal.
int set_screen_mode(int mode);
void game_select_cockpit_mode(int mode);
void game_reinit_cockpit_view();
void game_request_cockpit_reinit();
void game_set_view_subcanvas(int x, int y, int w, int h);

// The rear view.
void game_rear_view_frame();
void game_leave_rear_view();
void game_cancel_rear_view();

// Fire-rate tests.
bool player_can_fire_primary(object &ship);
bool player_can_fire_secondary(const object &ship);
bool player_can_fire_flare(object &ship);

// Saves the screen canvas as a numbered PCX picture in "screenshots/"; silent shows no HUD message.
void game_save_screenshot(int silent);
// The in-game help lists: game keys, network keys, demo keys.
void show_game_help_screen();
void show_netgame_help_screen();
void show_demo_help_screen();

// The first guide-bot robot, or null (its number through objnum, 0xffff when none).
object *find_guide_bot_object(unsigned *objnum);
// The path beacons of a cheat: powerups along the path from the ship to the mine's exit; 1 when made.
int light_path_to_exit();
// Puts the ship at the segment's centre, facing the side's centre, and relinks it.
void game_move_player_to_segment(int segnum, unsigned sidenum);

// The first word of the cheat state (cheats used), and the reset of the cheat state.
int game_cheats_active();
void game_cheats_reset();

// Empties the object table (only the local player's ship in slot 0, linked into segment 0) and puts the
// renderer's clear-view mode back to its default; frees what the game holds at exit.
void game_init_object_system();
void game_free_at_exit();

#if ZV_GAME >= 2
// Flickering lights: sides whose light steps on and off by a bit pattern. A level's header fills the
// table; a light trigger stops or starts one.
constexpr std::size_t MAX_FLICKERING_LIGHTS = 100;
constexpr std::size_t FLICKERING_LIGHT_BYTES = 16;   // in level files
constexpr fixed32 FLICKERING_LIGHT_STOPPED = INT32_MIN;   // timer value of a stopped light (0x80000000)
struct flickering_light
{
	std::uint16_t segnum;
	std::uint8_t sidenum;
	std::uint32_t mask;     // one bit per step; bit 0 is the current state
	fixed32 timer;          // time left of the step; FLICKERING_LIGHT_STOPPED stopped
	fixed32 delay;          // time per step
};
extern mine_table<flickering_light, MAX_FLICKERING_LIGHTS> Flickering_lights;
// The level-file layout: int16 segment, int16 side, uint32 mask, int32 timer, int32 delay.
bool flickering_light_read(zvc::byte_reader &r, flickering_light &fl);
void flickering_light_write(zvc::byte_writer &out, const flickering_light &fl);
// Stops (timer FLICKERING_LIGHT_STOPPED) or restarts (timer 0) the light of a side, if it has one.
void flickering_light_disable(int segnum, unsigned sidenum);
void flickering_light_enable(int segnum, unsigned sidenum);

// One byte per segment, bit n set when side n's texture slides: its base texture slides and the side
// is solid, leads outside or has a wall. Filled at level load by compute_sliding_side_masks.
extern std::array<std::uint8_t, zvc::MAX_SEGMENTS> Sliding_side_masks;
void compute_sliding_side_masks();
#endif

}
