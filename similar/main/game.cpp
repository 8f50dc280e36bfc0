// The game window: the per-frame order of the game, its clock, the palette flash, the cockpit view and the rest.
#include "similar/main/game.h"

#include "common/include/unbuilt.h"

#include "common/arch/sdl/event.h"
#include "common/arch/sdl/joy.h"
#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "common/raster/draw2d.h"
#include "similar/2d/palette.h"
#include "similar/2d/pcx.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/ai.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/collide.h"
#include "similar/main/damage.h"
#include "similar/main/config.h"
#include "similar/main/digiobj.h"
#include "similar/main/effects.h"
#include "similar/main/endlevel.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gamerend.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/gauges.h"
#include "similar/main/hud.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/powerup.h"
#include "similar/main/render.h"
#include "similar/main/songs.h"
#include "similar/main/text.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace ZV_NS {

using zvc::F1_0;
using zvc::fixed64;
using zvc::game_rand;
using zvc::window_event_result;

// Drives the running game from its window's events: each draw event first advances the world by
// one frame, unless the clock is paused, and then draws the view. A frame measures its length into
// frame_delta, and the later steps of that frame scale their work by it. The steps share this
// state through globals, so their order matters: the clock runs first, and a step that reports
// close or deleted ends the frame. Rear view, cockpit, screen mode and level helpers work on the
// same globals from outside the frame.
zvc::fixed64 game_time = 0;
zvc::fixed32 frame_delta = 0;
// Counts ticks, not drawn frames: game_tick_only raises it only when a tick falls due, so code
// keyed to it runs at one pace at any frame rate.
int frame_counter = 0;
int tick_this_frame = 0;
// Time gathered towards the next tick and not yet spent. It carries over from frame to frame, so
// short frames still add up to whole ticks.
zvc::fixed32 tick_carry = 0;
int game_clock_pause_count = 0;
// Has two meanings. While the clock runs it is the timer value at the last frame; while
// game_clock_pause_count is above 0 it is the time that had already passed in the frame when the
// pause began.
zvc::fixed64 last_frame_stamp = 0;

palette_flash_amounts palette_flash{};
palette_flash_state Palette_flash_state;

zvc::window *current_game_window = nullptr;

zvc::fixed32 afterburner_charge = 0;
std::uint8_t last_afterburner_control = 0;
zvc::fixed32 last_afterburner_charge = 0;
// Set once the looping sound has been announced to the other players, so that the stop message
// goes out once, and only after a start.
std::uint8_t afterburner_sound_announced = 0;
// Remembers that the headlight was already switched off once for low energy, so that a player who
// turns it on again can burn the rest.
int headlight_low_energy_latch = 0;
zvc::fixed32 level_time_for_limit = 0;
zvc::fixed64 next_fusion_sound_time = 0;

int cockpit_mode = CM_FULL_COCKPIT;
int saved_cockpit_mode = CM_FULL_COCKPIT;
int cockpit_reinit_pending = 0;
int last_drawn_cockpit = -1;
view_rectangle game_view_rect{};
int game_screen_mode = -1;

int rear_view_active = 0;
std::uint8_t rear_view_key_state = 0;
zvc::fixed64 rear_view_press_time = 0;

unsigned screenshot_counter = 0;

namespace {

constexpr fixed32 CLOAK_TIME_MAX = 30 * F1_0;
constexpr fixed32 INVULNERABLE_TIME_MAX = 30 * F1_0;
constexpr fixed32 HEADLIGHT_LOW_ENERGY = 10 * F1_0;
// Serves as two measures with one value: the energy taken when a charge begins, and the length of
// charge (two seconds) after which charging hurts the ship.
constexpr fixed32 FUSION_CHARGE_ENERGY = 2 * F1_0;
constexpr fixed32 TICK_CARRY_MAX = 6552;          // three ticks: a long frame carries no more
constexpr unsigned FUSION_CANNON = 4;             // primary slot
constexpr unsigned FLARE_WEAPON = 9;              // weapon type
constexpr int SOUND_AFTERBURNER_IGNITE = 247;
constexpr int SOUND_AFTERBURNER_PLAY = 248;
constexpr int SOUND_CLOAK_OFF = 161;
constexpr int SOUND_INVULNERABILITY_OFF = 163;
constexpr int SOUND_FLASH = 161;
constexpr int SOUND_FUSION_WARMUP = 34;
constexpr int SOUND_FUSION_OVERCHARGE = 11;
constexpr int SOUND_AMBIENT_LAVA = 222;
constexpr int SOUND_AMBIENT_WATER = 223;
constexpr unsigned POWERUP_CLOAK = 23;
constexpr unsigned POWERUP_INVULNERABILITY = 25;
constexpr unsigned POWERUP_BEACON = 1;
constexpr int AWARENESS_FUSION_NOISE = 4;
constexpr const char *SCREENSHOT_DIR = "screenshots/";
constexpr std::size_t TXT_SCREENSHOT_SAVED = 63;
constexpr std::size_t TXT_KEYS_TITLE = 351;
constexpr std::size_t TXT_HELP_GAME_MENU = 352;
constexpr std::size_t TXT_HELP_OPTIONS = 353;
constexpr std::size_t TXT_HELP_AUTOMAP = 354;
constexpr std::size_t TXT_HELP_RECORD = 355;
constexpr std::size_t TXT_HELP_PAUSE = 356;
constexpr std::size_t TXT_HELP_SCREENSHOT = 357;
constexpr std::size_t TXT_HELP_MESSAGE = 358;
constexpr std::size_t TXT_HELP_MACRO = 359;

// The view canvas on the screen, placed by game_set_view_subcanvas.
zvc::gr_canvas View_canvas;
// Set while a screen resolution without a cockpit made the view full screen; the cockpit mode
// before it comes back at the resolution the cockpits are drawn for.
int Cockpit_mode_before_forced = -1;
// The exit segment the path beacons were made for.
int Exit_path_segment = -1;

// A result byte of the object frame as a window result, capped at "window deleted".
window_event_result movement_result(std::uint8_t r)
{
	// Clamping before the cast keeps a byte beyond the last known result from becoming an enum
	// value that the comparisons in merge and the window code do not expect.
	return static_cast<window_event_result>(std::min<std::uint8_t>(r, std::uint8_t(window_event_result::deleted)));
}

// What the object frame knows of the local player's death (Player_death_state: 0 alive, 1 dying,
// 2 the ship exploded).
std::uint8_t local_player_death_state()
{
	return Player_death_state;
}

window_event_result player_death_sequence_frame_step()
{
	return movement_result(player_death_sequence_frame());
}

ZV_UNBUILT void apply_fusion_shake_force(object &ship, fixed32 scale)
{
	(void)ship, (void)scale; // TODO(unbuilt): a random unit vector (make_random_unit_vector) scaled by scale, applied through the physics' apply_scaled_force
}

// The help lists are list windows whose item array the close handler frees.
ZV_UNBUILT void show_help_list(const char *title, const char *const *items, unsigned count)
{
	(void)title, (void)items, (void)count; // TODO(unbuilt): opens the list window of the menus (listbox_create) with the items
}

bool network_game()
{
	return game_mode_flags & GM_NETWORK;
}

bool demo_playing()
{
	return demo_state == ND_STATE_PLAYBACK;
}

bool demo_recording()
{
	return demo_state == ND_STATE_RECORDING;
}

object &local_ship()
{
	// A player number out of range falls back to player 0, so the index into Players stays within
	// the table. local_ship_number must follow the same rule, since callers use the two as a pair.
	return *vmobjptridx(Players[Player_num < MAX_PLAYERS ? Player_num : 0].objnum);
}

unsigned local_ship_number()
{
	return Players[Player_num < MAX_PLAYERS ? Player_num : 0].objnum;
}

// 1 - gamma / 64, the share of the flash the gamma leaves (16.16).
fixed32 flash_gamma_scale()
{
	// With a gamma of 16 this gives 65536 - 16384 = 49152, or three quarters, so a flash of 20 is
	// shown as 15. The stored flash amounts are left alone; only the tint sent to the palette is
	// scaled.
	return F1_0 - gr_palette_get_gamma() * F1_0 / 64;
}

int scaled_amount(int amount, fixed32 scale)
{
	// The product is formed in 64 bits and the division truncates toward zero, so positive and
	// negative amounts of equal size shrink alike.
	return static_cast<int>(static_cast<std::int64_t>(amount) * scale / F1_0);
}

void step_palette(const palette_flash_amounts &a)
{
	const fixed32 scale = flash_gamma_scale();
	gr_palette_add_tint(scaled_amount(a.red, scale), scaled_amount(a.green, scale), scaled_amount(a.blue, scale));
}

int flash_clamp()
{
	// The wider limit holds only while a timed flash effect runs. Amounts above 30 left from it
	// are not cut at once when it ends; they decay, or are clamped at the next addition.
	if constexpr (ZV_GAME == 1)
		return 30;
	else
		return Palette_flash_state.flash_effect_time ? 60 : 30;
}

bool any_flash()
{
	return palette_flash.red || palette_flash.green || palette_flash.blue;
}

int decay_toward_zero(int amount, int d)
{
	// Stops exactly at 0 instead of crossing it: 5 with a step of 2 goes 3, 1, 0, and -5 goes -3,
	// -1, 0. Crossing would make a fading flash flip into the opposite tint.
	if (amount > 0)
		return amount > d ? amount - d : 0;
	if (amount < 0)
		return amount < -d ? amount + d : 0;
	return 0;
}

// Merges a frame result; true when the frame must stop (the window closes or is gone).
bool merge(window_event_result &result, window_event_result r)
{
	// Keeps the strongest result seen so far in the frame, so a later step that returns something
	// weaker cannot hide an earlier request to close.
	result = zvc::max_result(result, r);
	return result >= window_event_result::close;
}

bool player_alive()
{
	return local_player_death_state() == 0;
}

bool weapon_allows_firing(const player_ship_state &ps)
{
	// An impossible slot is read as slot 0 before the table lookup, and the weapon type found
	// there is checked as well, because both are used as array indexes.
	const unsigned slot = ps.primary_weapon < MAX_PRIMARY_WEAPONS ? ps.primary_weapon : 0;
	const unsigned type = Primary_weapon_to_weapon_info[slot];
	return type < MAX_WEAPON_TYPES && Weapon_info[type].fire_count != 0;
}

void copy_canvas(zvc::gr_canvas &to, const zvc::gr_canvas &from)
{
	// Copies row by row because the two bitmaps may have different row sizes; one block copy would
	// shear the picture. The smaller width and height bound the copy on both sides.
	const unsigned w = std::min(to.bitmap.width, from.bitmap.width), h = std::min(to.bitmap.height, from.bitmap.height);
	for (unsigned y = 0; y < h; ++y)
		std::memcpy(to.bitmap.pixels + std::size_t(y) * to.bitmap.row_size,
			from.bitmap.pixels + std::size_t(y) * from.bitmap.row_size, w);
}

}

// ---- The clock ----

zvc::fixed32 game_min_frame_time()
{
	if (Game_config.VSync)
		return VSYNC_MIN_FRAME_TIME;
	// A limit that is not set counts as 200, and a set one is held to 30 to 200. The shortest
	// frame is therefore 65536 / 200 = 327 units and the longest wait 65536 / 30 = 2184.
	const int fps = zvc::Game_args.sys_max_fps > 0 ? std::clamp(zvc::Game_args.sys_max_fps, 30, 200) : 200;
	return F1_0 / fps;
}

void game_tick_only()
{
	const std::int64_t carry = std::int64_t(tick_carry) + frame_delta;
	// True once a whole tick has been gathered; the test is the same as carry >= GAME_TICK_TIME.
	// The sum is made in 64 bits so that a very long frame cannot overflow it.
	tick_this_frame = carry > GAME_TICK_TIME - 1;
	if (tick_this_frame)
	{
		if (++frame_counter > FRAME_COUNTER_WRAP)
			frame_counter = 0;
		// At most one tick runs per frame, and the surplus is paid off one tick at a time on the
		// following frames. The cap keeps a long stall from causing an endless run of frames that
		// each tick.
		tick_carry = static_cast<fixed32>(std::min<std::int64_t>(carry - GAME_TICK_TIME, TICK_CARRY_MAX));
	}
	else
		tick_carry = static_cast<fixed32>(carry);
}

void game_frame_time_update()
{
	const fixed32 minimum = game_min_frame_time();
	const bool busy_wait = Game_config.VSync || zvc::Game_args.sys_no_nice_fps;
	const fixed32 previous = frame_delta;
	fixed64 clock;
	for (;;)
	{
		clock = zvc::timer_update();
		frame_delta = static_cast<fixed32>(static_cast<std::uint32_t>(clock - last_frame_stamp));
		// A stamp ahead of the clock (a reset) gives a negative time: waiting would last until the old
		// stamp came back, so it goes on at once and reuses the last frame time.
		if (frame_delta >= minimum || frame_delta < 0)
			break;
		// The wait for the minimum frame time still serves the network, so packets are handled
		// even when the frame rate limit holds the game back.
		if (network_game())
			multi_per_frame();
		if (!busy_wait)
			zvc::timer_delay_ms(1);
	}
	// Stores the very reading that frame_delta was computed from. A fresh reading here would lose
	// the time between the two from the game clock.
	last_frame_stamp = clock;
	if (cheat_state[CHEAT_WORD_TURBO])
		frame_delta *= 2;
	// Runs after the turbo doubling, so the reused length, which was already doubled on its own
	// frame, is not doubled twice. Without an earlier length it uses 1, so time still moves
	// forward.
	if (frame_delta < 0)
		frame_delta = previous ? previous : 1;
	game_time += frame_delta;
	// The one 30 Hz tick, with the weapons' part of it (the homing lock is looked for again).
	weapon_laser_tick();
}

void game_clock_pause()
{
	// Only the outermost pause touches the stamp, turning it into elapsed time. With a stamp of
	// 1000 and a pause at 1300 it holds 300; a resume at 9000 sets it to 8700, so the frame goes
	// on as if only 300 had passed.
	if (game_clock_pause_count++ == 0)
		last_frame_stamp = std::max<fixed64>(0, zvc::timer_update() - last_frame_stamp);
}

void game_clock_resume()
{
	// A resume without a matching pause is ignored; otherwise the count would go negative and the
	// next pause would not store the elapsed time.
	if (game_clock_pause_count <= 0)
		return;
	if (--game_clock_pause_count == 0)
		last_frame_stamp = zvc::timer_update() - last_frame_stamp;
}

void game_clock_reset()
{
	last_frame_stamp = zvc::timer_update();
}

// ---- The palette flash ----

void game_palette_flash_add(int red, int green, int blue)
{
	// Each colour is clamped after the addition, so repeated hits saturate at the limit instead of
	// adding up to a flash that takes long to fade. Negative amounts darken and are limited in the
	// same way.
	const int c = flash_clamp();
	palette_flash.red = std::clamp(palette_flash.red + red, -c, c);
	palette_flash.green = std::clamp(palette_flash.green + green, -c, c);
	palette_flash.blue = std::clamp(palette_flash.blue + blue, -c, c);
}

void game_palette_flash_reset()
{
	palette_flash = {};
	Palette_flash_state.decay_carry = 0;
}

void game_palette_flash_suspend()
{
	// The amounts are set aside and the plain palette is applied, so windows opened over the game
	// are not tinted. The saved copy is a single slot: a second suspend before a restore would
	// replace it with zeros.
	Palette_flash_state.saved = palette_flash;
	palette_flash = {};
	gr_apply_palette(zvc::gr_game_palette);
}

void game_palette_flash_restore()
{
	palette_flash = Palette_flash_state.saved;
	step_palette(palette_flash);
	Palette_flash_state.last_flash_sound_time = 0;
}

void game_palette_flash_frame()
{
	palette_flash_state &st = Palette_flash_state;
	int d;
	// The flash fades by one step per 4096 time units, 16 steps a second. A frame of 8192 fades 2
	// at once. Frames of 1000 gather in decay_carry: the fifth reaches 5000, fades 1 and leaves
	// 904, so the fade speed does not depend on the frame rate.
	if (frame_delta > 4095)
		d = std::max(1, frame_delta / 4096);
	else
	{
		st.decay_carry += frame_delta;
		d = 0;
		if (st.decay_carry > 4095)
		{
			d = 1;
			st.decay_carry -= 4096;
		}
	}
	if (st.flash_effect_time)
	{
		bool force = false;
		if (st.last_flash_sound_time)
		{
			palette_flash.red ^= 1;
			force = true;
		}
		if (st.last_flash_sound_time + F1_0 / 8 < game_time)
		{
			digi_play_2d_sound(SOUND_FLASH, st.flash_effect_time / 4);
			st.last_flash_sound_time = game_time;
		}
		st.flash_effect_time = std::max(0, st.flash_effect_time - frame_delta);
		st.flash_effect_carry += frame_delta;
		if (st.flash_effect_carry > 2519 || force)
		{
			st.flash_effect_carry -= 2520;
			if (demo_recording() && any_flash())
				newdemo_write_palette_effect(palette_flash.red, palette_flash.green, palette_flash.blue);
			step_palette(palette_flash);
		}
		// While the timed effect runs, the normal fade below is skipped, so the colours hold their
		// strength until the effect's time is used up.
		return;
	}
	palette_flash.red = decay_toward_zero(palette_flash.red, d);
	palette_flash.green = decay_toward_zero(palette_flash.green, d);
	palette_flash.blue = decay_toward_zero(palette_flash.blue, d);
	if (demo_recording() && any_flash())
		newdemo_write_palette_effect(palette_flash.red, palette_flash.green, palette_flash.blue);
	step_palette(palette_flash);
}

// ---- The frame's player effects ----

void game_afterburner_sound_frame()
{
	if constexpr (ZV_GAME == 1)
		return;
	object &ship = local_ship();
	const unsigned objnum = local_ship_number();
	const player_ship_state &ps = ship.ctype.player_info;
	const bool has_afterburner = ps.powerup_flags & PLAYER_FLAGS_AFTERBURNER;
	// Losing the item empties the charge. If the control is still held, the comparison with last
	// frame's charge below then sees it run out and ends the loop with the release sound.
	if (!has_afterburner)
		afterburner_charge = 0;
	const auto stop_announced = [] {
		if (network_game() && afterburner_sound_announced)
		{
			multi_send_ship_sound(0, 0);
			afterburner_sound_announced = 0;
		}
	};
	if (exit_sequence_state || !player_alive())
	{
		digi_stop_object_sounds(ship, objnum);
		stop_announced();
	}
	const auto stop_with_release = [&] {
		digi_stop_object_sounds(ship, objnum);
		digi_attach_sound(SOUND_AFTERBURNER_PLAY, ship, objnum, false, F1_0);
		stop_announced();
	};
	const std::uint8_t control = Controls.state[CONTROL_AFTERBURNER];
	// Sounds change only on edges. A change of the control starts or ends the loop, provided there
	// was charge on the previous frame; the second branch catches the charge running out while the
	// control stays held. A steady state does nothing, so the loop is not restarted every frame.
	if (control != last_afterburner_control && last_afterburner_charge)
	{
		if (control && afterburner_charge && has_afterburner)
		{
			const bool rate_22k = zvc::Game_args.snd_digi_sample_rate == 22050;
			// The two numbers given for a 22050 rate are twice those for the other case, to within
			// rounding, because the same stretch of sound has twice as many samples at the doubled
			// rate.
			digi_attach_sound_looped(SOUND_AFTERBURNER_IGNITE, ship, objnum, true, F1_0, 256 * F1_0,
				rate_22k ? 32027 : 16013, rate_22k ? 48452 : 24226);
			if (network_game())
			{
				multi_send_ship_sound(SOUND_AFTERBURNER_IGNITE, 3);
				afterburner_sound_announced = 1;
			}
		}
		else
			stop_with_release();
	}
	else if (control == last_afterburner_control && control && last_afterburner_charge && !afterburner_charge)
		stop_with_release();
	// Must stay at the end, after the comparisons: these two values are what the next frame calls
	// the previous state.
	last_afterburner_control = control;
	last_afterburner_charge = afterburner_charge;
}

void game_timed_effects_frame()
{
	// Outside a network game the loop ends at the local player's own slot. In a network game all
	// slots are visited and disconnected players are skipped, except the local one.
	const unsigned players = network_game() ? unsigned(MAX_PLAYERS) : std::min<unsigned>(Player_num + 1, MAX_PLAYERS);
	for (unsigned p = 0; p < players; ++p)
	{
		if (network_game() && Players[p].connected == CONNECT_DISCONNECTED && p != Player_num)
			continue;
		object &o = *vmobjptridx(Players[p].objnum);
		player_ship_state *ps = obj_player_state(o);
		if (!ps)
			continue;
		// An expired cloak is cleared here for every visited player, while the sound, the dropped
		// powerup and the network message belong to the local player alone. Otherwise each machine
		// would announce everybody's cloak ending.
		if ((ps->powerup_flags & PLAYER_FLAGS_CLOAKED) && game_time - ps->cloak_time > CLOAK_TIME_MAX)
		{
			ps->powerup_flags &= ~PLAYER_FLAGS_CLOAKED;
			if (p == Player_num)
			{
				multi_digi_play_sample(SOUND_CLOAK_OFF, F1_0);
				net_powerup_redrop(POWERUP_CLOAK, 1, 0);
				if (!demo_playing())
					multi_send_decloak();
			}
		}
	}
	player_ship_state &ps = local_ship().ctype.player_info;
	if ((ps.powerup_flags & PLAYER_FLAGS_INVULNERABLE) && game_time - ps.invulnerable_time > INVULNERABLE_TIME_MAX)
	{
		ps.powerup_flags &= ~PLAYER_FLAGS_INVULNERABLE;
		// Invulnerability granted on respawn ends silently: the mark is cleared, with no sound and
		// no powerup dropped, since none was picked up.
		std::uint8_t &faked = ps.ship_state[PLAYER_SHIP_STATE_RESPAWN_INVULNERABLE];
		if (faked)
			faked = 0;
		else
		{
			multi_digi_play_sample(SOUND_INVULNERABILITY_OFF, F1_0);
			if (network_game())
				net_powerup_redrop(POWERUP_INVULNERABILITY, 1, 0);
		}
	}
}

void game_headlight_frame()
{
	if constexpr (ZV_GAME == 1)
		return;
	player_ship_state &ps = local_ship().ctype.player_info;
	if (!(ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON))
		return;
	// Costs 3/8 of an energy unit per second, so 8 seconds of light use 3 units. The product is
	// made in 64 bits to keep long frames from overflowing.
	ps.energy -= static_cast<fixed32>(std::int64_t(3) * frame_delta / 8);
	if (ps.energy > HEADLIGHT_LOW_ENERGY)
	{
		headlight_low_energy_latch = 0;
		return;
	}
	// When the energy first falls to 10 units the light goes out once as a warning. Turned on
	// again, it finds the latch set and burns until the energy is gone. The latch clears again on
	// a frame where the light is on with more than 10 units left.
	if (!headlight_low_energy_latch)
	{
		headlight_low_energy_latch = 1;
		ps.powerup_flags &= ~PLAYER_FLAGS_HEADLIGHT_ON;
		if (network_game())
			multi_send_player_flags(Player_num);
	}
	if (ps.energy <= 0 && (ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON))
	{
		ps.powerup_flags &= ~PLAYER_FLAGS_HEADLIGHT_ON;
		ps.energy = 0;
		if (network_game())
			multi_send_player_flags(Player_num);
	}
}

void game_fusion_charge_frame()
{
	object &ship = local_ship();
	player_ship_state &ps = ship.ctype.player_info;
	const bool held = Controls.state[CONTROL_FIRE_PRIMARY];
	bool fire_test = false;
	if (held)
	{
		if (!player_alive())
		{
			// A dead player holding the control neither charges nor fires, and shots already
			// queued are dropped so that they do not go off after the respawn.
			Primary_firing_count = 0;
			return;
		}
		fire_test = game_time >= ps.next_primary_fire && weapon_allows_firing(ps);
		// A new charge needs more than 2 units of energy. A non-zero auto-fire time marks a charge
		// in progress, and that may go on below this limit until the energy reaches 0.
		if (fire_test && ps.primary_weapon == FUSION_CANNON &&
			!(ps.energy <= FUSION_CHARGE_ENERGY && !ps.auto_fire_fusion_cannon_time))
		{
			// The entry cost is taken only on the first frame of a charge. After that a second of
			// charging costs one more unit, because energy falls by the same amount the charge
			// grows.
			if (ps.fusion_charge == 0)
				ps.energy -= FUSION_CHARGE_ENERGY;
			ps.fusion_charge += frame_delta;
			ps.energy -= frame_delta;
			if (ps.energy <= 0)
			{
				// Out of energy, the shot is due in the past, so the release test at the end of
				// this same frame fires it although the control is still held.
				ps.energy = 0;
				ps.auto_fire_fusion_cannon_time = game_time - 1;
			}
			else
				ps.auto_fire_fusion_cannon_time = game_time + frame_delta / 2 + 1;
			// The glow of the charge, within the flash's clamp.
			const int c = flash_clamp();
			// The glow reaches the usual clamp of 30 in just under a second: half a second gives
			// 32768 >> 11 = 16, and a full second would give 32. Red with blue marks a normal
			// charge, red with green an overcharge.
			const int glow = std::clamp(ps.fusion_charge >> 11, -c, c);
			palette_flash.red = glow;
			if (ps.fusion_charge > FUSION_CHARGE_ENERGY)
				palette_flash.green = glow;
			else
				palette_flash.blue = glow;
			// Drops a sound time that lies too far ahead, for example one kept from a later point
			// of another game's clock. If game_rand stays below 0x8000, a normal gap is at most
			// 8192 + 8191 = 0x3fff, so regular waits are not cut short.
			if (next_fusion_sound_time > game_time + 0x3fff)
				next_fusion_sound_time = game_time - 1;
			if (game_time > next_fusion_sound_time)
			{
				if (ps.fusion_charge > FUSION_CHARGE_ENERGY)
				{
					digi_play_2d_sound(SOUND_FUSION_OVERCHARGE, F1_0);
					player_take_damage(vmobjptridx(static_cast<unsigned>(&ship - Objects.items.data())), &ship, game_rand() * 4, false);
				}
				else
				{
					ai_add_awareness_event(ship, AWARENESS_FUSION_NOISE);
					multi_digi_play_sample(SOUND_FUSION_WARMUP, F1_0);
				}
				next_fusion_sound_time = game_time + F1_0 / 8 + game_rand() / 4;
			}
		}
	}
	// The other primaries fire on every frame the control is held and the fire test passes, a pending
	// fusion shot or not (the game loop calls nothing else for them).
	if (ps.primary_weapon != FUSION_CANNON)
	{
		ps.auto_fire_fusion_cannon_time = 0;
		if (held && fire_test)
			player_primary_fire_frame(vmobjptridx(static_cast<unsigned>(&ship - Objects.items.data())));
		return;
	}
	if (!ps.auto_fire_fusion_cannon_time)
		return;
	// While the control is held, the due time was just set one unit past this sum, so the test
	// fails. At game time 1000 with a frame of 400 it is 1201 against 1200. After release it is no
	// longer pushed ahead, and the shot leaves as soon as the clock catches up.
	if (game_time + frame_delta / 2 >= ps.auto_fire_fusion_cannon_time)
	{
		ps.auto_fire_fusion_cannon_time = 0;
		player_primary_fire_frame(vmobjptridx(static_cast<unsigned>(&ship - Objects.items.data())));
	}
	else if (tick_this_frame)
	{
		// The wobble is added on ticks rather than on every frame, so its strength does not grow
		// with the frame rate. Subtracting 0x4000 lets the random turn go either way.
		vec3 &rotvel = ship.mtype.phys_info.rotvel;
		rotvel.x += (game_rand() - 0x4000) / 8;
		rotvel.z += (game_rand() - 0x4000) / 8;
		apply_fusion_shake_force(ship, static_cast<fixed32>(std::clamp<std::int64_t>(4 * std::int64_t(ps.fusion_charge), 4 * F1_0, INT32_MAX)));
	}
}

void game_powerup_sweep()
{
	object &ship = local_ship();
	if (!segment_number_valid(ship.segnum))
		return;
	int objnum = Segments[ship.segnum].objects;
	// A damaged list could run in a circle: no segment holds more objects than the table.
	for (unsigned guard = 0; objnum >= 0 && unsigned(objnum) < MAX_OBJECTS && guard < MAX_OBJECTS; ++guard)
	{
		object &o = Objects[unsigned(objnum)];
		// Read before the touch, because picking the powerup up may change this object and its
		// link in the list.
		const std::uint16_t next = o.next;
		// Reaches out to twice the sum of both radii, so a powerup is taken well before the
		// spheres meet: sizes 2 and 4 touch at any distance below 12. Only the ship's own segment
		// is searched.
		if (o.type == OBJ_POWERUP && !(o.flags & OF_SHOULD_BE_DEAD) &&
			zvc::vec3_dist_quick(o.pos, ship.pos) < 2 * (o.size + ship.size))
			player_touch_powerup(vmobjptridx(unsigned(objnum)));
		objnum = next == OBJECT_NONE ? -1 : next;
	}
}

// ---- Sliding textures and flickering lights ----

#if ZV_GAME >= 2
void game_slide_textures()
{
	const std::size_t n = std::min<std::size_t>(Segments.count, zvc::MAX_SEGMENTS);
	for (std::size_t s = 0; s < n; ++s)
	{
		// Most of the work is saved here: segments without a sliding side have a zero mask, built
		// by compute_sliding_side_masks, and are passed over without looking at their textures.
		const std::uint8_t mask = Sliding_side_masks[s];
		if (!mask)
			continue;
		segment &seg = Segments[s];
		for (unsigned i = 0; i < zvc::MAX_SIDES_PER_SEGMENT; ++i)
		{
			if (!(mask & (1u << i)))
				continue;
			side &sd = seg.sides[i];
			const unsigned tmap = static_cast<std::uint16_t>(sd.tmap_num);
			if (tmap >= MAX_TEXTURES)
				continue;
			const tmap_info &ti = TmapInfo[tmap];
			if (!ti.slide_u && !ti.slide_v)
				continue;
			// The slide speeds count 256ths of a texture per second: a value of 16 moves 16 * 256
			// = 4096 units, or 1/16 of a texture, in one second.
			const fixed32 du = zvc::fixed_mul(frame_delta, fixed32(ti.slide_u) * 256);
			const fixed32 dv = zvc::fixed_mul(frame_delta, fixed32(ti.slide_v) * 256);
			for (unsigned k = 0; k < zvc::MAX_VERTICES_PER_SIDE; ++k)
			{
				sd.uvls[k].u += du;
				// When one corner leaves the range of -2 to 2, all corners shift by one whole
				// texture together. The picture repeats after 1.0, so nothing visible changes,
				// while the numbers stay bounded. Shifting a single corner would stretch the
				// texture.
				if (sd.uvls[k].u > 2 * F1_0)
					for (auto &c : sd.uvls)
						c.u -= F1_0;
				else if (sd.uvls[k].u < -2 * F1_0)
					for (auto &c : sd.uvls)
						c.u += F1_0;
				sd.uvls[k].v += dv;
				if (sd.uvls[k].v > 2 * F1_0)
					for (auto &c : sd.uvls)
						c.v -= F1_0;
				else if (sd.uvls[k].v < -2 * F1_0)
					for (auto &c : sd.uvls)
						c.v += F1_0;
			}
		}
	}
}

namespace {

bool side_carries_light(const side &sd)
{
	const unsigned base = static_cast<std::uint16_t>(sd.tmap_num);
	// The mask drops the top two bits of the overlay value, leaving the texture number. Overlay 0
	// means that there is none, so it is not looked up.
	const unsigned overlay = sd.tmap_num2 & 0x3fff;
	return (base < MAX_TEXTURES && TmapInfo[base].lighting) || (overlay && overlay < MAX_TEXTURES && TmapInfo[overlay].lighting);
}

}

void game_flicker_lights()
{
	for (flickering_light &fl : ZV_PARTIAL_RANGE(Flickering_lights.items, 0, Flickering_lights.count))
	{
		// A delay of 0 or less is turned away here because it divides the overdue time below.
		if (fl.timer == FLICKERING_LIGHT_STOPPED || fl.delay <= 0 || fl.sidenum >= zvc::MAX_SIDES_PER_SEGMENT ||
			!segment_number_valid(fl.segnum))
			continue;
		const segment &seg = *vcsegptridx(fl.segnum);
		const side &sd = seg.sides[fl.sidenum];
		if (!side_carries_light(sd))
			continue;
		const std::int16_t child = seg.children[fl.sidenum];
		if (child != zvc::segment_none)
		{
			// A side leading to another segment flickers only if it has a wall that is currently
			// drawn; an open passage shows no texture that could be lit.
			if (child == zvc::segment_exit || !sd.has_wall())
				continue;
			if (!(wall_side_pass_flags(seg, fl.sidenum) & WID_RENDER_FLAG))
				continue;
		}
		// In 64 bits: a timer read from a level may be anything.
		const std::int64_t timer = std::int64_t(fl.timer) - frame_delta;
		if (timer >= 0)
		{
			fl.timer = static_cast<fixed32>(timer);
			continue;
		}
		// As many whole steps as bring the timer back to 0 or more.
		const std::int64_t steps = (-timer + fl.delay - 1) / fl.delay;
		// With -5 left and a delay of 3, steps is (5 + 2) / 3 = 2 and the timer becomes 1. The
		// mask still turns by only one bit after a long frame, so the light changes at most once
		// per frame.
		fl.timer = static_cast<fixed32>(timer + steps * fl.delay);
		// The mask is rotated left, and the bit that arrives at the bottom decides on or off. The
		// top bit comes back in at the bottom, so the pattern repeats after 32 steps.
		fl.mask = (fl.mask << 1) | (fl.mask >> 31);
		if (fl.mask & 1)
			turn_on_side_light(fl.segnum, fl.sidenum);
		else
			turn_off_side_light(fl.segnum, fl.sidenum);
	}
}
#else
void game_slide_textures()
{
}

void game_flicker_lights()
{
}
#endif

// ---- The game frame ----

namespace {

void ambient_segment_sound(const object &ship)
{
	if constexpr (ZV_GAME == 1)
		return;
	if (!segment_number_valid(ship.segnum))
		return;
	const unsigned flags = Segments[ship.segnum].s2_flags & (zvc::S2F_AMBIENT_WATER | zvc::S2F_AMBIENT_LAVA);
	if (!flags)
		return;
	int sound;
	if (flags == zvc::S2F_AMBIENT_LAVA)
		sound = SOUND_AMBIENT_LAVA;
	else if (flags == zvc::S2F_AMBIENT_WATER)
		sound = SOUND_AMBIENT_WATER;
	else
		sound = (game_rand() & 1) ? SOUND_AMBIENT_WATER : SOUND_AMBIENT_LAVA;
	// The longer the frame, the likelier the sound, which keeps its average rate independent of
	// the frame rate. For random numbers spread evenly below 0x8000, it plays about once in four
	// seconds.
	if (game_rand() * 8 < frame_delta)
		digi_play_2d_sound(sound, game_rand() + 0x8000);
}

// Steps 20 to 26 (a playing demo joins at step 22: its recorded frame stands for the fusion charge and
// the weapon choice). shields and death_state are the ship's at the frame's start.
void game_frame_end(object &ship, fixed32 shields, std::uint8_t death_state, bool playing_demo)
{
	if (!playing_demo)
	{
		game_fusion_charge_frame();
		weapon_pending_select_frame(ship);
	}
	if (Player_arrival_effect_requested)
	{
		Player_arrival_effect_requested = false;
		spawn_player_arrival_effect(ship);
	}
	omega_recharge_frame(ship);
	game_slide_textures();
	game_flicker_lights();
	// Any change of the shields during the frame, a gain as well as a loss, ends the player's
	// control of a guided missile.
	if (ship.shields != shields)
		guided_missile_release(Player_num);
	if (network_game() && get_local_player().connected == CONNECT_PLAYING)
	{
		// In a network game the world runs on behind open menus. They are closed when the ship
		// loses shields, the death state changes, the exit sequence runs or the reactor has 9
		// seconds or less to go, so the player can react.
		const bool reactor_close = Reactor_destroyed && Countdown_timer >= 0 && Countdown_timer <= 9 * F1_0;
		if ((exit_sequence_state || local_player_death_state() != death_state || ship.shields < shields ||
			reactor_close) && current_game_window)
			game_pop_windows_above();
	}
}

}

window_event_result game_frame()
{
	game_frame_time_update();
	object &ship = local_ship();
	// Shields and death state are noted before the frame's steps may change them; game_frame_end
	// compares against these to learn what happened during the frame.
	const fixed32 start_shields = ship.shields;
	const std::uint8_t start_death_state = local_player_death_state();
	accumulate_play_time();
	game_palette_flash_frame();
	game_afterburner_sound_frame();
	game_timed_effects_frame();
	wall_check_stuck_object(unsigned(frame_counter));
	ai_track_player_cloak(ship.ctype.player_info.powerup_flags);
	window_event_result result = final_boss_exit_countdown_frame();
	if (result >= window_event_result::close)
		return result;
	game_headlight_frame();
	if (network_game())
	{
		multi_per_frame();
		// One unit of the time limit is 300 seconds, so a setting of 2 ends the level after ten
		// minutes.
		if (Netgame.play_time_allowed && level_time_for_limit >= Netgame.play_time_allowed * 300 * F1_0)
			multi_announce_best_score();
	}
	if (merge(result, player_death_sequence_frame_step()))
		return result;
	if (!demo_playing() && merge(result, reactor_countdown_frame()))
		return result;
	mine_proximity_check_frame();
	mine_quake_frame();
	ambient_segment_sound(ship);
	if (network_game() && Netgame.play_time_allowed)
		level_time_for_limit += frame_delta;
	digi_update_sound_objects();
	if (exit_sequence_state)
	{
		if (merge(result, endlevel_frame()))
			return result;
		// The exit sequence may finish inside the step just called, so its state is read again.
		// Powerups are collected only if the player is back in normal flight.
		if (!exit_sequence_state && player_alive())
			game_powerup_sweep();
		effects_frame();
		return result;
	}
	if (!demo_playing())
		exploding_walls_frame();
	if (!(demo_playing() && demo_vcr_state == ND_STATE_PAUSED))
	{
		effects_frame();
		walls_update_frame();
		if (demo_recording() && Reactor_destroyed)
			newdemo_write_reactor_destroyed(Countdown_timer);
	}
	update_alert_light_pulse();
	if (demo_playing())
	{
		if (merge(result, newdemo_play_tick()))
			return result;
		// The playback step can end the demo itself. The frame then asks for the window to close
		// instead of running its last steps on a game that is no longer playing.
		if (!demo_playing())
			return zvc::max_result(result, window_event_result::close);
		game_frame_end(ship, start_shields, start_death_state, true);
		return result;
	}
	// Objects move before the sweep, the fuel centres and the awareness events, so those work with
	// this frame's positions. If a move started the exit sequence, the rest of the frame is
	// dropped, and the next frame takes the exit branch.
	if (merge(result, movement_result(move_all_objects())) || exit_sequence_state)
		return result;
	if (player_alive())
	{
		game_powerup_sweep();
		if (exit_sequence_state)
			return result;
	}
	fuelcen_frame();
	ai_process_awareness_events();
	game_frame_end(ship, start_shields, start_death_state, false);
	return result;
}

// ---- The window ----

namespace {

void game_render_step()
{
	if (Automap_active)
		return;
	if (cockpit_reinit_pending)
	{
		if (game_screen_mode == SCREEN_GAME)
			game_reinit_cockpit_view();
		cockpit_reinit_pending = 0;
	}
	gamerend_frame();
}

void end_game_input()
{
	zvc::event_end_game_input();
	zvc::key_enable_repeat();
}

}

window_event_result game_event_handler(zvc::window *wind, const zvc::window_event &event, void *userdata)
{
	(void)wind, (void)userdata;
	switch (event.type)
	{
	case zvc::EVENT_WINDOW_ACTIVATED:
		set_screen_mode(SCREEN_GAME);
		zvc::event_begin_game_input();
		zvc::key_disable_repeat();
		// Input that gathered while another window was in front is thrown away, both the control
		// state and the queued events, so a key used in a menu does not fire or steer in the game.
		Controls = {};
		zvc::event_flush_pending();
		zvc::key_flush();
		zvc::joy_flush();
		zvc::mouse_flush();
		// The count is tested because a network game may have kept its clock running while
		// deactivated, and then there is no pause to undo.
		if (game_clock_pause_count > 0)
			game_clock_resume();
		if (!network_game() || demo_playing())
		{
			digi_resume_sounds();
			game_palette_flash_restore();
		}
		// The cockpit is rebuilt by the next draw, not here, and the unknown last cockpit makes
		// its picture count as changed, since the other window has drawn over it.
		cockpit_reinit_pending = 1;
		last_drawn_cockpit = -1;
		return window_event_result::ignored;
	case zvc::EVENT_WINDOW_DEACTIVATED:
		if (!network_game() || demo_playing() || exit_sequence_state)
			game_clock_pause();
		if (!network_game() || demo_playing())
		{
			digi_suspend_sounds();
			game_palette_flash_suspend();
		}
		end_game_input();
		return window_event_result::ignored;
	case zvc::EVENT_WINDOW_DRAW:
	{
		window_event_result result = window_event_result::ignored;
		// A paused game still draws its view; only the advance of the world is skipped.
		if (!game_clock_pause_count)
			result = game_frame();
		// The window is gone (a level change destroyed it): nothing of it is left to draw.
		if (result == window_event_result::deleted)
			return result;
		game_render_step();
		return result;
	}
	case zvc::EVENT_WINDOW_CLOSE:
		digi_stop_all_sounds();
		if (demo_recording())
			newdemo_finish_recording();
		multi_leave_game();
		if (demo_playing())
			newdemo_end_playback();
		music_start_slot(0, 1);
		// Must come before game_cheats_reset, which zeroes the cheat words and with them the sign
		// that the homing weapons were changed.
		if (cheat_state[CHEAT_WORD_HOMING])
			homing_weapons_cheat_off();
		game_mode_flags = GM_GAME_OVER;
		game_cheats_reset();
		zvc::unhide_windows();
		end_game_input();
		current_game_window = nullptr;
		return window_event_result::ignored;
	case zvc::EVENT_QUIT:
	case zvc::EVENT_MOUSE_DOUBLE_CLICKED:
	case zvc::EVENT_WINDOW_CREATED:
		return window_event_result::ignored;
	default:
		if (event.type > zvc::EVENT_WINDOW_CLOSE)
			return window_event_result::ignored;
		return gamecntl_input_handler(event);
	}
}

zvc::window *game_create_window()
{
	last_drawn_cockpit = -1;
	exit_sequence_state = 0;
	cockpit_mode = saved_cockpit_mode;
	if (!zvc::gr_current_screen)
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot set screen mode for game!");
	zvc::gr_screen &screen = *zvc::gr_current_screen;
	auto *wind = new zvc::callback_window(screen.canvas, 0, 0, screen.width, screen.height, game_event_handler, nullptr);
	// The window is current before its activation switches the screen into game mode.
	current_game_window = wind;
	zvc::window_send_creation_events(wind);
	palette_flash = {};
	if (game_screen_mode == SCREEN_GAME)
		game_reinit_cockpit_view();
	gauges_reset_old_values();
	object &ship = local_ship();
	ship.control_type = CT_FLYING;
	ship.movement_type = MT_PHYSICS;
	physics_state &ph = ship.mtype.phys_info;
	// Stops the ship completely, so no speed, spin or thrust left from before carries into the new
	// window.
	ph.velocity = ph.thrust = ph.rotvel = ph.rotthrust = vec3{};
	Viewer_object = &ship;
	// Taken after the slow setup above, so that time is not counted as part of the first frame.
	last_frame_stamp = zvc::timer_update();
	frame_delta = 0;
	fix_object_segments();
	if (zvc::Game_args.sys_auto_record_demo && demo_state == ND_STATE_NORMAL)
		newdemo_begin_recording();
	return wind;
}

void game_start()
{
	// Hides the windows instead of closing them; the game window's close event shows them again.
	zvc::hide_all_windows();
	current_game_window = game_create_window();
}

void game_pop_windows_above()
{
	while (zvc::window *front = zvc::window_get_front())
	{
		// A window that refuses to close stays: waiting for it would never end.
		if (front == current_game_window || !zvc::window_close(front))
			break;
	}
}

void game_return_to_game_window()
{
	if (current_game_window)
		game_pop_windows_above();
}

// ---- Cockpit view and screen modes ----

void game_set_view_subcanvas(int x, int y, int w, int h)
{
	zvc::gr_canvas &screen = zvc::gr_select_screen_canvas();
	const int sw = screen.bitmap.width, sh = screen.bitmap.height;
	// The corner is clamped first and the size is then limited to what remains beyond it: on a 640
	// wide screen, x 600 with a width of 100 leaves 40. The canvas therefore never reaches past
	// the screen's pixels.
	x = std::clamp(x, 0, sw);
	y = std::clamp(y, 0, sh);
	w = std::clamp(w, 0, sw - x);
	h = std::clamp(h, 0, sh - y);
	game_view_rect = {x, y, w, h};
	zvc::gr_canvas_init_sub(View_canvas, screen, unsigned(x), unsigned(y), unsigned(w), unsigned(h));
}

namespace {

bool standard_cockpit_resolution()
{
	const screen_resolution r = Game_config.GameResolution;
	if (ZV_GAME >= 2 && zvc::Game_args.gfx_low_res_graphics)
		return r.width == 320 && r.height == 200;
	return r.width == 640 && r.height == 480;
}

// The rear-view cockpit's window: the transparent area of its picture, scaled to the screen; false
// when the picture has none.
bool rear_view_window(int w, int h, view_rectangle &out)
{
	const bool hires = w >= 640 && h >= 480 && !zvc::Game_args.gfx_low_res_graphics;
	// The cockpit table holds its high-resolution pictures in the second half, hence the offset by
	// half the count.
	const unsigned index = CM_REAR_VIEW + (hires ? Num_cockpits / 2 : 0);
	if (index >= N_COCKPIT_BITMAPS || index >= Num_cockpits)
		return false;
	const bitmap_index bi = cockpit_bitmap[index];
	if (bi.index >= MAX_BITMAP_FILES)
		return false;
	// The bitmap's size, flags and pixels are read only after this, as the picture may not be in
	// memory yet.
	PIGGY_PAGE_IN(bi);
	const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
	if (!bm.width || !bm.height || !bm.pixels || !(bm.flags & zvc::BM_FLAG_TRANSPARENT))
		return false;
	int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
	zvc::gr_bitmap_transparent_bounds(bm, x0, y0, x1, y1);
	if (x1 < x0 || y1 < y0)
		return false;
	const auto sx = [&](int v) { return int(std::int64_t(v) * w / bm.width); };
	const auto sy = [&](int v) { return int(std::int64_t(v) * h / bm.height); };
	// Edges are scaled from picture to screen size. For a 320 wide picture on a 640 wide screen,
	// columns 50 to 269 become x 100 and width 440, the + 1 counting both end columns.
	out = {sx(x0), sy(y0), sx(x1 - x0 + 1), sy(y1 - y0 + 2)};
	return true;
}

}

void game_reinit_cockpit_view()
{
	if (game_screen_mode != SCREEN_GAME || !zvc::gr_current_screen)
		return;
	// A resolution the cockpits are not drawn for shows the view full screen; the pilot's mode comes
	// back at a resolution they are drawn for.
	if (cockpit_mode != CM_LETTERBOX && !standard_cockpit_resolution())
	{
		// The mode is stored only the first time, so calling this again at the same resolution
		// does not replace the pilot's choice with the forced full screen.
		if (cockpit_mode != CM_FULL_SCREEN && Cockpit_mode_before_forced < 0)
			Cockpit_mode_before_forced = cockpit_mode;
		cockpit_mode = CM_FULL_SCREEN;
	}
	else if (Cockpit_mode_before_forced >= 0 && standard_cockpit_resolution())
	{
		// The stored mode returns only if the view is still full screen; a mode chosen in the
		// meantime is kept, and the stored one is forgotten either way.
		if (cockpit_mode == CM_FULL_SCREEN)
			cockpit_mode = Cockpit_mode_before_forced;
		Cockpit_mode_before_forced = -1;
	}
	zvc::gr_canvas &screen = zvc::gr_select_screen_canvas();
	const int w = screen.bitmap.width, h = screen.bitmap.height;
	const bool hires = w >= 640 && h >= 480 && !zvc::Game_args.gfx_low_res_graphics;
	switch (cockpit_mode)
	{
	case CM_FULL_COCKPIT:
		// The cockpit picture covers the lower third, so the view takes the upper part: 320 of 480
		// lines.
		game_set_view_subcanvas(0, 0, w, 2 * h / 3);
		break;
	case CM_REAR_VIEW:
	{
		view_rectangle r{};
		if (rear_view_window(w, h, r))
			game_set_view_subcanvas(r.x, r.y, r.w, r.h);
		else
			game_set_view_subcanvas(0, 0, w, h);
		break;
	}
	case CM_STATUS_BAR:
		game_set_view_subcanvas(0, 0, w, hires ? 20 * h / 26 : 200 * h / 272);
		break;
	case CM_LETTERBOX:
	{
		const int ch = Game_config.GameResolution.height;
		zvc::gr_clear_canvas(screen, 0);
		game_set_view_subcanvas(0, ch / 8, w, 3 * ch / 4);
		break;
	}
	default:
		game_set_view_subcanvas(0, 0, w, h);
		break;
	}
}

void game_request_cockpit_reinit()
{
	cockpit_reinit_pending = 1;
}

void game_select_cockpit_mode(int mode)
{
	if (mode == cockpit_mode)
		return;
	// The saved mode is left alone on purpose of the rear view: leaving it goes back to
	// saved_cockpit_mode, so a caller that wants a lasting choice must set that as well.
	cockpit_mode = mode;
	if (game_screen_mode == SCREEN_GAME)
		game_reinit_cockpit_view();
}

int set_screen_mode(int mode)
{
	if (mode != SCREEN_MENU && mode != SCREEN_GAME && mode != SCREEN_MOVIE)
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Invalid screen mode %d", mode);
	if (mode == SCREEN_MOVIE && game_screen_mode == SCREEN_MOVIE)
		return 1;
	game_screen_mode = mode;
	unsigned w = Game_config.GameResolution.width, h = Game_config.GameResolution.height;
	if (mode == SCREEN_MOVIE)
	{
		const bool low = ZV_GAME >= 2 && zvc::Game_args.gfx_low_res_movies;
		w = low ? 320 : 640;
		h = low ? 200 : 480;
	}
	if (!zvc::gr_current_screen)
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, mode == SCREEN_MOVIE ? "Cannot set screen mode for game!" : "Cannot set screen mode.");
	// The video mode is set only when the size differs, so switching between menu and game at one
	// resolution leaves the display untouched.
	if (zvc::gr_current_screen->width != w || zvc::gr_current_screen->height != h)
	{
		if (gr_set_mode(ZV_NS::screen_mode(w, h)) != 0)
			zvc::error_fatal_printf(__FILE__, __LINE__, __func__, mode == SCREEN_MOVIE ? "Cannot set screen mode for game!" : "Cannot set screen mode.");
	}
	if (mode == SCREEN_MOVIE)
		gr_apply_palette(zvc::gr_game_palette);
	return 1;
}

// ---- The rear view ----

void game_rear_view_frame()
{
	if (demo_playing())
		return;
	std::uint8_t &control = Controls.state[CONTROL_REAR_VIEW];
	// The state tells a tap from a hold. 0 waits for a press, 1 times it, 2 is a hold longer than
	// a quarter second, which ends on release, and 3 is a tap, after which the rear view stays
	// until the next press.
	switch (rear_view_key_state)
	{
	case 0:
		if (!control)
			break;
		if (rear_view_active)
			game_leave_rear_view();
		else
		{
			rear_view_active = 1;
			rear_view_key_state = 1;
			rear_view_press_time = game_time;
			if (cockpit_mode == CM_FULL_COCKPIT)
				game_select_cockpit_mode(CM_REAR_VIEW);
			if (demo_recording())
				newdemo_write_rear_view();
		}
		break;
	case 1:
		if (!control)
			rear_view_key_state = 3;
		else if (game_time > rear_view_press_time + F1_0 / 4)
			rear_view_key_state = 2;
		break;
	case 2:
		if (!control)
		{
			rear_view_key_state = 0;
			game_leave_rear_view();
		}
		break;
	default:
		if (control)
		{
			// The press that ends a tapped rear view is used up here. Left set, it could be seen
			// in state 0 on the next frame and open the rear view again.
			control = 0;
			rear_view_key_state = 0;
			game_leave_rear_view();
		}
		break;
	}
}

void game_leave_rear_view()
{
	rear_view_active = 0;
	if (cockpit_mode == CM_REAR_VIEW)
		game_select_cockpit_mode(saved_cockpit_mode);
	if (demo_recording())
		newdemo_write_restore_rear_view();
}

void game_cancel_rear_view()
{
	// Unlike game_leave_rear_view, this may be called when no rear view is open, so the demo
	// record is written only if there was one to end.
	if (rear_view_active && demo_recording())
		newdemo_write_restore_rear_view();
	rear_view_active = 0;
	game_select_cockpit_mode(saved_cockpit_mode);
}

// ---- Fire-rate tests ----

bool player_can_fire_primary(object &ship)
{
	if (!player_alive())
	{
		// The test also has an effect: for a dead player it clears the shots still queued.
		Primary_firing_count = 0;
		return false;
	}
	return game_time >= ship.ctype.player_info.next_primary_fire;
}

bool player_can_fire_secondary(const object &ship)
{
	return game_time >= ship.ctype.player_info.next_secondary_fire;
}

bool player_can_fire_flare(object &ship)
{
	player_ship_state &ps = ship.ctype.player_info;
	if (game_time < ps.next_flare_fire)
		return false;
	const fixed32 cost = FLARE_WEAPON < MAX_WEAPON_TYPES ? Weapon_info[FLARE_WEAPON].energy_usage : 0;
	// A true answer already books the next flare, so call this only when the flare is really to be
	// fired. With too little energy for a flare the wait is 2 seconds instead of a quarter second.
	ps.next_flare_fire = game_time + (ps.energy < cost ? 2 * F1_0 : F1_0 / 4);
	return true;
}

// ---- Screenshots and help ----

void game_save_screenshot(int silent)
{
	if (!zvc::gr_current_screen)
		return;
	if (!zvc::PHYSFSX_exists(SCREENSHOT_DIR))
		zvc::PHYSFSX_mkdir(SCREENSHOT_DIR);
	// Holds the game clock for the file search and the saving, and lets go on every way out of the
	// function, so the slow disk work does not show up as one long frame.
	game_pause_guard pause;
	char name[64];
	bool found = false;
	while (screenshot_counter < SCREENSHOT_NUMBERS)
	{
		// The counter moves on with each name tried and keeps its place between calls, so later
		// screenshots do not test the numbers already passed.
		std::snprintf(name, sizeof name, "%sscrn%04u.pcx", SCREENSHOT_DIR, screenshot_counter++);
		if (!zvc::PHYSFSX_exists(name))
		{
			found = true;
			break;
		}
	}
	// Every number is taken: writing over the last would lose a picture the user kept.
	if (!found)
	{
		hud_message_printf(HM_DEFAULT, "No screenshot saved: %sscrn0000.pcx to scrn%04u.pcx all exist", SCREENSHOT_DIR,
			SCREENSHOT_NUMBERS - 1);
		return;
	}
	if (!silent)
		hud_message_printf(HM_DEFAULT, "%s '%s'", text_string(TXT_SCREENSHOT_SAVED), name + std::strlen(SCREENSHOT_DIR));
	const zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	zvc::gr_canvas_ptr copy = zvc::gr_canvas_create(screen.bitmap.width, screen.bitmap.height);
	copy_canvas(*copy, screen);
	zvc::gr_palette palette{};
	gr_read_palette(palette);
	pcx_save_file(name, copy->bitmap, palette);
}

void show_game_help_screen()
{
	const char *items[] = {
		text_string(TXT_HELP_GAME_MENU),
		"SHIFT-ESC\t  SHOW GAME LOG",
		"F1\t  THIS SCREEN",
		text_string(TXT_HELP_OPTIONS),
		"Alt-F2/F3\t  SAVE/LOAD GAME",
		"Alt-Shift-F2/F3\t  Fast Save",
		"F3\t  SWITCH COCKPIT MODES",
		text_string(TXT_HELP_AUTOMAP),
		text_string(TXT_HELP_RECORD),
		"ALT-F7\t  SWITCH HUD MODES",
		text_string(TXT_HELP_PAUSE),
		text_string(TXT_HELP_SCREENSHOT),
		text_string(TXT_HELP_MESSAGE),
		text_string(TXT_HELP_MACRO),
		"Shift-F1/F2\t  Cycle left/right window",
		"Shift-F4\t  GuideBot menu",
		"Alt-Shift-F4\t  Rename GuideBot",
		"Shift-F5/F6\t  Drop primary/secondary",
		"Shift-number\t  GuideBot commands",
		"Alt-Shift-F9\t  Eject Audio CD",
		"Alt-Shift-F10\t  Play/Pause Jukebox/Audio CD",
		"Alt-Shift-F11/F12\t  Previous/Next Song",
	};
	// The first game's list below is cut out by position, so an entry added or removed above must
	// be matched by new offsets there.
	static_assert(std::size(items) == 22);
	if constexpr (ZV_GAME == 1)
	{
		// No cockpit windows, guide-bot or weapon dropping.
		const char *first[std::size(items) - 5];
		// Takes entries 0 to 13 and 19 to 21, leaving out the five at 14 to 18: 22 - 5 = 17
		// entries.
		std::copy(items, items + 14, first);
		std::copy(items + 19, items + 22, first + 14);
		show_help_list(text_string(TXT_KEYS_TITLE), first, unsigned(std::size(first)));
	}
	else
		show_help_list(text_string(TXT_KEYS_TITLE), items, unsigned(std::size(items)));
}

void show_netgame_help_screen()
{
	static const char *const items[] = {
		"F1\t  THIS SCREEN",
		"ALT-0\t  DROP FLAG",
		"Alt-F2/F3\t  SAVE/LOAD COOP GAME",
		"ALT-F4\t  SHOW PLAYER NAMES ON HUD",
		"F7\t  TOGGLE KILL LIST",
		"F8\t  SEND MESSAGE",
		"(SHIFT-)F9 to F12\t  (DEFINE)SEND MACRO",
		"PAUSE\t  SHOW NETGAME INFORMATION",
		"SHIFT-PAUSE\t  SHOW NETGAME INFO & RULES",
		"",
		"MULTIPLAYER MESSAGE COMMANDS:",
		"(*): TEXT\t  SEND TEXT TO PLAYER/TEAM (*)",
		"/Handicap: (*)\t  SET YOUR STARTING SHIELDS TO (*) [10-100]",
		"/move: (*)\t  MOVE PLAYER (*) TO OTHER TEAM (Host-only)",
		"/kick: (*)\t  KICK PLAYER (*) FROM GAME (Host-only)",
		"/KillReactor\t  BLOW UP THE MINE (Host-only)",
	};
	static_assert(std::size(items) == 16);
	show_help_list(text_string(TXT_KEYS_TITLE), items, unsigned(std::size(items)));
}

void show_demo_help_screen()
{
	const char *const items[] = {
		"ESC\t  QUIT DEMO PLAYBACK",
		"F1\t  THIS SCREEN",
		text_string(TXT_HELP_OPTIONS),
		"F3\t  SWITCH COCKPIT MODES",
		"F4\t  TOGGLE PERCENTAGE DISPLAY",
		"UP\t  PLAY",
		"DOWN\t  PAUSE",
		"RIGHT\t  ONE FRAME FORWARD",
		"LEFT\t  ONE FRAME BACKWARD",
		"SHIFT-RIGHT\t  FAST FORWARD",
		"SHIFT-LEFT\t  FAST BACKWARD",
		"CTRL-RIGHT\t  JUMP TO END",
		"CTRL-LEFT\t  JUMP TO START",
	};
	static_assert(std::size(items) == 13);
	show_help_list("DEMO PLAYBACK CONTROLS", items, unsigned(std::size(items)));
}

// ---- Level support ----

object *find_guide_bot_object(unsigned *objnum)
{
	if constexpr (ZV_GAME >= 2)
	{
		for (unsigned i = 0; i <= highest_object_index(); ++i)
		{
			object &o = Objects[i];
			if (o.type == OBJ_ROBOT && o.id < MAX_ROBOT_TYPES && Robot_info[o.id].companion)
			{
				if (objnum)
					*objnum = i;
				return &o;
			}
		}
	}
	// Without a guide-bot the caller gets a null pointer and OBJECT_NONE, so the number is never
	// left unset.
	if (objnum)
		*objnum = OBJECT_NONE;
	return nullptr;
}

int light_path_to_exit()
{
	int exit_seg = -1;
	for (int s = 0; s <= highest_segment_index() && exit_seg < 0; ++s)
		for (std::int16_t child : Segments[unsigned(s)].children)
			if (child == zvc::segment_exit)
			{
				exit_seg = s;
				break;
			}
	// Does nothing when the level has no exit segment or when the beacons for this exit were
	// already placed, so asking twice does not double them.
	if (exit_seg < 0 || exit_seg == Exit_path_segment)
		return 0;
	object &ship = local_ship();
	constexpr int MAX_PATH = 100;
	// The path is written straight into the shared point table, so room for the longest one is
	// needed beforehand. If it is short, all paths are reset and this call gives up; a later one
	// can succeed.
	if (Point_segs_free + MAX_PATH > MAX_POINT_SEGS)
	{
		aipath_reset_all_paths();
		return 0;
	}
	point_seg *const path = &Point_segs[Point_segs_free];
	int length = 0;
	if (aipath_create_path_points(ship, local_ship_number(), ship.segnum, exit_seg, path, &length, MAX_PATH, 0, 0, -1) == -1)
		return 0;
	length = std::clamp(length, 0, MAX_PATH);
	// Claims only the points really used, so other paths can follow directly after them.
	Point_segs_free += std::size_t(length);
	Exit_path_segment = exit_seg;
	if (length <= 1)
		return 1;
	const powerup_type_info &pi = Powerup_info[POWERUP_BEACON];
	// Starts at 1 because the path begins in the ship's own segment, where a beacon would be of no
	// use.
	for (int i = 1; i < length; ++i)
	{
		if (!segment_number_valid(path[i].segnum))
			continue;
		const optobjptridx made = object_create(OBJ_POWERUP, POWERUP_BEACON, vmsegptridx(path[i].segnum), path[i].point,
			nullptr, pi.size, CT_POWERUP, MT_NONE, RT_POWERUP);
		if (!made)
			continue;
		object &o = *made.get_pointer();
		o.rtype.vclip_info.vclip_num = pi.vclip_num;
		o.rtype.vclip_info.frametime = pi.vclip_num >= 0 && std::size_t(pi.vclip_num) < VCLIP_MAX_NUM ? Vclip[std::size_t(pi.vclip_num)].frame_time : 0;
		o.rtype.vclip_info.framenum = 0;
		// The random part makes the beacons burn out one after another rather than all in the same
		// frame.
		o.lifeleft = 100 * F1_0 + game_rand() * 4;
	}
	return 1;
}

void game_move_player_to_segment(int segnum, unsigned sidenum)
{
	object &ship = local_ship();
	const auto seg = vmsegptridx(segnum);
	ship.pos = segment_center_point(*seg);
	vec3 forward = zvc::vec3_sub(segment_side_center(*seg, sidenum % zvc::MAX_SIDES_PER_SEGMENT), ship.pos);
	// If the side's centre coincides with the segment's, there is no direction to face, and the
	// ship keeps its old orientation.
	if (zvc::vec3_normalize(forward))
		zvc::mat3_from_vectors(ship.orient, forward, nullptr, nullptr);
	obj_move_to_segment(vmobjptridx(local_ship_number()), seg);
}

int game_cheats_active()
{
	return cheat_state[0];
}

void game_cheats_reset()
{
	cheat_state.fill(0);
}

void game_init_object_system()
{
	init_object_table();
	clear_view_mode = CLEAR_VIEW_TERMINAL_WINDOWS;
	effects_reset_timers();
}

void game_free_at_exit()
{
	// The view canvas lies on the screen's pixels, so it is emptied here rather than left pointing
	// at a screen that is going away.
	zvc::gr_canvas_init(View_canvas, nullptr, zvc::bm_mode::linear, 0, 0);
	game_view_rect = {};
}

#if ZV_GAME >= 2
mine_table<flickering_light, MAX_FLICKERING_LIGHTS> Flickering_lights;
std::array<std::uint8_t, zvc::MAX_SEGMENTS> Sliding_side_masks{};

bool flickering_light_read(zvc::byte_reader &r, flickering_light &fl)
{
	const std::uint16_t segnum = r.u16();
	const std::uint16_t sidenum = r.u16();
	const std::uint32_t mask = r.u32();
	const fixed32 timer = r.s32();
	const fixed32 delay = r.s32();
	// All fields are read into locals first, so a record cut short leaves the caller's light
	// unchanged instead of half filled.
	if (r.short_read())
		return false;
	fl.segnum = segnum;
	fl.sidenum = static_cast<std::uint8_t>(sidenum);
	fl.mask = mask;
	fl.timer = timer;
	fl.delay = delay;
	return true;
}

void flickering_light_write(zvc::byte_writer &out, const flickering_light &fl)
{
	out.u16(fl.segnum);
	out.u16(fl.sidenum);
	out.u32(fl.mask);
	out.s32(fl.timer);
	out.s32(fl.delay);
}

static flickering_light *find_flickering_light(int segnum, unsigned sidenum)
{
	const std::size_t n = std::min<std::size_t>(Flickering_lights.count, MAX_FLICKERING_LIGHTS);
	for (std::size_t i = 0; i < n; ++i)
		if (Flickering_lights[i].segnum == segnum && Flickering_lights[i].sidenum == sidenum)
			return &Flickering_lights[i];
	return nullptr;
}

void flickering_light_disable(int segnum, unsigned sidenum)
{
	if (flickering_light *fl = find_flickering_light(segnum, sidenum))
		fl->timer = FLICKERING_LIGHT_STOPPED;
}

void flickering_light_enable(int segnum, unsigned sidenum)
{
	// A timer of 0 goes negative at the next flicker pass, so the light takes its next step right
	// away. The mask was kept while it was stopped, and the pattern goes on where it left off.
	if (flickering_light *fl = find_flickering_light(segnum, sidenum))
		fl->timer = 0;
}

void compute_sliding_side_masks()
{
	Sliding_side_masks.fill(0);
	const std::size_t n = std::min<std::size_t>(Segments.count, zvc::MAX_SEGMENTS);
	for (std::size_t s = 0; s < n; ++s)
	{
		const segment &seg = Segments[s];
		std::uint8_t mask = 0;
		for (unsigned i = 0; i < zvc::MAX_SIDES_PER_SEGMENT; ++i)
		{
			const side &sd = seg.sides[i];
			const unsigned tmap = static_cast<std::uint16_t>(sd.tmap_num);
			if (tmap >= NumTextures || tmap >= MAX_TEXTURES)
				continue;
			const tmap_info &ti = TmapInfo[tmap];
			if (ti.slide_u == 0 && ti.slide_v == 0)
				continue;
			// A side that opens into another segment without a wall shows no texture, so it needs
			// no sliding. The masks are a snapshot: when a texture or wall changes so that a new
			// side should slide, they must be computed again.
			if (!child_is_segment(seg.children[i]) || sd.has_wall())
				mask = static_cast<std::uint8_t>(mask | (1u << i));
		}
		Sliding_side_masks[s] = mask;
	}
}
#endif

}
