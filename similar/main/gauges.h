// Cockpit and gauges: the ship's status drawn over the view. In the full cockpit and the status bar it is
// numbered gauge bitmaps and bars on the cockpit picture, in the full-screen and letterbox modes text lines
// of the HUD. Owns the two weapon boxes (what they show, their fades and static), the ship icon's cloak fade,
// the invulnerability animation, the score-add display, the time of the last shield warning and the two
// frame pieces cut from the cockpit picture over the weapon boxes. gauges_reset_old_values makes everything
// draw again; the frame pieces live until gauges_free_cockpit_pieces.
#pragma once

#include "common/mathlib/fixmath.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvc {
struct gr_canvas;
struct gr_bitmap;
}

namespace ZV_NS {

struct object;
struct player_record;
struct player_ship_state;

// The palette index the gauges last looked up for their text; -1 looks it up again (after a palette change).
extern int Gauges_cached_colour;

// After a palette change (Gauges_cached_colour -1): looks the HUD colour up again and forgets the frame
// pieces cut from the old colours; true when it did.
bool gauges_palette_check();

// Gauge numbers (indices of Gauges and Gauges_hires).
constexpr unsigned GAUGE_SHIELDS = 0;          // 0-9, 9 - shields / 10
constexpr unsigned GAUGE_INVULNERABLE = 10;    // 10-19, the animation
constexpr unsigned GAUGE_AFTERBURNER = 20;
constexpr unsigned GAUGE_ENERGY_LEFT = 21;
constexpr unsigned GAUGE_ENERGY_RIGHT = 22;
constexpr unsigned GAUGE_NUMERICAL = 23;       // the readout backing
constexpr unsigned GAUGE_BLUE_KEY = 24;        // 24-26 held, 27-29 absent (cockpit)
constexpr unsigned GAUGE_BLUE_KEY_OFF = 27;
constexpr unsigned SB_GAUGE_BLUE_KEY = 30;     // 30-32 held, 33-35 absent (status bar)
constexpr unsigned SB_GAUGE_BLUE_KEY_OFF = 33;
constexpr unsigned SB_GAUGE_ENERGY = 36;
constexpr unsigned GAUGE_LIVES = 37;
constexpr unsigned GAUGE_SHIPS = 38;           // + player colour
constexpr unsigned RETICLE_CROSS = 46;         // + ready (0, 1)
constexpr unsigned RETICLE_PRIMARY = 48;       // + state (0-2)
constexpr unsigned RETICLE_SECONDARY = 51;     // + state (0-4)
constexpr unsigned GAUGE_HOMING_WARNING_ON = 56;
constexpr unsigned GAUGE_HOMING_WARNING_OFF = 57;
constexpr unsigned SB_GAUGE_AFTERBURNER = 71;

// The weapon box fade: 33.0 at its start, moving by 68 a second.
constexpr zvc::fixed32 WEAPON_BOX_FADE_START = 33 * zvc::F1_0;
constexpr int WEAPON_BOX_FADE_RATE = 68;                   // fade levels a second
constexpr zvc::fixed32 WEAPON_BOX_FADE_STEADY = 0x20ffff;  // fading in above this is steady

// What a weapon box shows: 0 its weapon, 7 static, other values a cockpit-window view kind.
constexpr int WBU_WEAPON = 0;
constexpr int WBU_MISSILE = 1;
constexpr int WBU_GUIDED = 2;
constexpr int WBU_MARKER = 3;
constexpr int WBU_ESCORT = 4;
constexpr int WBU_REAR = 5;
constexpr int WBU_COOP = 6;
constexpr int WBU_STATIC = 7;

constexpr int WS_STEADY = 0;
constexpr int WS_FADING_OUT = 1;
constexpr int WS_FADING_IN = 2;

struct weapon_box_state
{
	int user = WBU_WEAPON;
	int last_drawn = -1;               // weapon last drawn, -1 draws again
	int fade_state = WS_STEADY;
	zvc::fixed32 fade_timer = 0;
	zvc::fixed64 static_start = 0;     // game time the static began
	int copied_to_screen = 0;          // the window's picture was copied over the full screen
	int shown = -1;                    // weapon being shown (the old one while fading out)
};
extern std::array<weapon_box_state, 2> Weapon_boxes;   // primary, secondary
extern int Weapon_box_last_laser_level;

// Score-add display: points being shown and time left (at most 4.0 s).
extern int score_add_points;
extern zvc::fixed32 score_add_timer;
constexpr zvc::fixed32 SCORE_ADD_TIME = 2 * zvc::F1_0;
constexpr zvc::fixed32 SCORE_ADD_TIME_MAX = 4 * zvc::F1_0;
constexpr int EXTRA_LIFE_SCORE = 50000;   // one extra life at every multiple

// The shield warning: the game time of the last warning sound.
extern zvc::fixed64 Last_shield_warning_time;
constexpr int SOUND_SHIELD_WARNING = 122;
constexpr int SOUND_EXTRA_LIFE = 116;

// The ship icon's cloak fade (0..33) with its step (-2, 0, +2) and step timer.
struct cloak_fade_state
{
	int level = 33;
	int step = 0;
	zvc::fixed32 timer = 0;
};
extern cloak_fade_state Cloak_fade;

// The invulnerability animation: frame 0..9 and the time carried to the next step (0.1 s a step).
extern int Invulnerable_frame;
extern zvc::fixed32 Invulnerable_frame_carry;
constexpr zvc::fixed32 INVULNERABLE_FRAME_TIME = 6553;

// Score keeping.
void add_points_to_score_checked(player_record &player, int points);
void add_bonus_points_to_score(player_record &player, int points);
void add_points_to_score(int points, player_record &player);

// Once a frame: the warning beep while a homing weapon tracks the ship (faster as it closes in).
void gauges_shield_warning(const object &ship);
// Forgets what the gauges last drew (both boxes draw again, both box users become 0).
void gauges_reset_old_values();
// Adds points to the player's score unless they are 0 or a cheat is active (extra lives at each 50000).
void add_points_to_score_checked(unsigned pnum, int points);
// The primary box draws the laser again when its level may have changed.
void gauges_invalidate_weapon_display();
// A cockpit window (0 left, 1 right) starts showing a view kind (WBU_*).
void gauges_set_cockpit_window_view(int window, int kind);
void gauges_free_cockpit_pieces();

// Whether the screen takes the high-resolution gauges and cockpits (640x480 and more, unless the
// low-resolution graphics option is set), and the paged-in cockpit picture of a cockpit mode there
// (null when the archive has none).
bool gauges_screen_hires();
const zvc::gr_bitmap *gauges_cockpit_picture(int mode);

// Advances the invulnerability animation for the ship (once a frame).
void gauges_frame_timers(const object &ship);

// Drawing, on the screen canvas (cockpit modes) or the view canvas (the rest).
void gauges_draw_cockpit_gauges(zvc::gr_canvas &screen);
void gauges_draw_cockpit_pieces(zvc::gr_canvas &screen);
void gauges_draw_hud(zvc::gr_canvas &view);
void gauges_draw_reticle(zvc::gr_canvas &canvas, unsigned player, int type, bool with_ammo_sign);
void gauges_draw_guided_hud(zvc::gr_canvas &view);
void gauges_draw_hud_names(zvc::gr_canvas &view);
void gauges_draw_flight_crosshair(zvc::gr_canvas &view);
// A cockpit window: the view of viewer drawn in the box of that side (or its full-screen square).
void gauges_draw_cockpit_window(zvc::gr_canvas &screen, int window, const object *viewer, int rear, int kind,
	const char *label, int reticle_player);

// The rules the drawing uses, on their own.
unsigned gauges_shield_gauge_number(zvc::fixed32 shields);
zvc::fixed32 gauges_shield_warning_interval(zvc::fixed32 homing_distance);
// Green of the score-add points for the time left (0..62, even).
int gauges_score_add_green(zvc::fixed32 time_left);
// "B:%02d" with each '1' of the two digits replaced by character 132.
void gauges_format_bomb_count(char (&out)[8], int count);
// The vulcan tag's letter ('G', 'V' or 'A'; 0 when no tag is shown) and its rounds.
char gauges_vulcan_tag_letter(const player_ship_state &ps);
unsigned gauges_vulcan_rounds(unsigned ammo);
// One cloak-fade step for the ship and frame time.
void gauges_cloak_fade_step(cloak_fade_state &fade, const player_ship_state &ps, zvc::fixed64 now,
	zvc::fixed32 frame_time);
// One weapon-box step: the box starts, runs or ends a fade towards the weapon wanted (standard HUD).
void gauges_weapon_box_step(weapon_box_state &box, int wanted, bool standard_hud, zvc::fixed32 frame_time);
// Colour classes of the HUD lists and the vulcan tag.
enum gauge_list_colour : int
{
	GLC_SELECTED = 0,    // (40, 0, 0)
	GLC_NOT_OWNED,       // (6, 6, 6)
	GLC_PAIR_LAST,       // (0, 30, 0): the one of its pair the pair's bit names
	GLC_PAIR_OTHER,      // (30, 30, 0)
	GLC_NONE_LEFT,       // (0, 12, 0): a secondary without ammunition
};
gauge_list_colour gauges_primary_colour(const player_ship_state &ps, unsigned weapon);
gauge_list_colour gauges_secondary_colour(const player_ship_state &ps, unsigned weapon);
// Blank width of an energy bar row's base for the energy (0..100) and resolution.
int gauges_energy_blank_width(int energy, bool hires);
// Asks for the afterburner gauge to be drawn again (its charge moved to another of its 45 steps).
void gauges_request_afterburner_redraw();
// Adds points to the local player's score (extra lives every 50000 outside network games).
void add_points_to_score(int points);

}
