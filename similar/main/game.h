// The game window: its frame clock, the palette flash, screen modes, flickering lights and sliding sides.
#pragma once

#include "common/main/record_bytes.h"
#include "common/mathlib/fixmath.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvc {
class window;
}

namespace ZV_NS {

// TODO(unbuilt): advanced by the game frame; game time in 16.16 seconds.
extern zvc::fixed64 game_time;
// TODO(unbuilt): measured by the game frame; the last frame's duration in 16.16 seconds.
extern zvc::fixed32 frame_delta;
// TODO(unbuilt): counted by the game frame; 30 Hz ticks, back to 0 past 1000000.
extern int frame_counter;
// Cockpit modes: 0 full cockpit, 1 rear-view cockpit, 2 status bar, 3 full screen, 4 letterbox.
constexpr int CM_LETTERBOX = 4;
// Selects the cockpit mode (nothing when it is the current one).
void game_select_cockpit_mode(int mode);
// Turns the rear view off (death, level end) and selects the saved cockpit mode.
void game_cancel_rear_view();

// The palette flash: amounts added to the screen palette's red, green and blue, decaying every frame.
struct palette_flash_amounts
{
	int red, green, blue;
};
extern palette_flash_amounts palette_flash;

// The game window, null when none exists.
extern zvc::window *current_game_window;

// Switches the screen into the menu mode (0) or the game mode (1); 1.
int set_screen_mode(int mode);
// Empties the object table (only the local player's ship in slot 0, linked into segment 0) and puts the
// renderer's clear-view mode back to its default; frees what the game holds at exit.
void game_init_object_system();
void game_free_at_exit();
// Saves the screen canvas as a numbered PCX picture in "screenshots/".
void game_save_screenshot(int automap);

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
