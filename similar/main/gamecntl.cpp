// In-game keys and cheats: the game window's input handler, the pause window and the cheat codes.
#include "similar/main/gamecntl.h"
#include "similar/main/state.h"
#include "common/include/unbuilt.h"

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/rbaudio.h"
#include "common/arch/sdl/timer.h"
#include "common/include/unbuilt.h"
#include "common/main/window.h"
#include "common/raster/gr.h"
#include "similar/main/aiboss.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/gamerend.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/lighting.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/songs.h"
#include "similar/main/text.h"
#include "similar/main/weapon.h"
#if ZV_GAME >= 2
#include "second_game/main/escort.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace ZV_NS {

using zvc::fixed32;
using zvc::fixed64;
using zvc::F1_0;
using zvc::window_event_result;

// One 32-bit word per cheat, indexed by the byte offset in Cheat_codes divided by 4. Word 0 is the
// general flag: in the first game the other codes work only once it is set, and in both games a
// successful cheat sets it.
std::array<std::int32_t, CHEAT_STATE_WORDS> cheat_state{};
int kill_list_mode;
int show_player_names;
int hud_mode;
// Game time at which energy_to_shield last played its sound, kept so that a held key does not
// restart the sound every event.
fixed64 last_energy_transfer_time;

// This build's own cheat codes. The second game: the eight punishment codes, then one code per effect;
// the first game: the enabling code first, then one per effect (some effects have two).
const std::array<cheat_record, CHEAT_RECORDS> Cheat_codes{{
#if ZV_GAME >= 2
	{"zvscoldone", 56}, {"zvscoldtwo", 56}, {"zvscoldthree", 56}, {"zvscoldfour", 56},
	{"zvscoldfive", 56}, {"zvscoldsix", 56}, {"zvscoldseven", 56}, {"zvscoldeight", 56},
	{"zvarsenal", 4}, {"zvkeyring", 8}, {"zvgadgets", 60}, {"zvarmour", 12}, {"zvrecharge", 16},
	{"zvclearout", 20}, {"zvleapfrog", 28}, {"zvcartograph", 32}, {"zvrapid", 40}, {"zvbounce", 64},
	{"zvhoming", 68}, {"zvpacifist", 48}, {"zvtoaster", 72}, {"zvrabid", 76}, {"zvkaiju", 80},
	{"zvnewbuddy", 84}, {"zvgrumpy", 88}, {"zvbreadcrumb", 24}, {"zvphantom", 36}, {"zvhurry", 44},
	{"zvwobble", 52},
#else
	{"zvunlocked", 0}, {"zvarmour", 12}, {"zvkeyring", 8}, {"zvrecharge", 16}, {"zvarsenal", 4},
	{"zvclearout", 20}, {"zvspare", 56}, {"zvsuperlaser", 60}, {"zvbreadcrumb", 24}, {"zvphantom", 36},
	{"zvrapid", 40}, {"zvhurry", 44}, {"zvpacifist", 48}, {"zvwobble", 52}, {"zvshieldwall", 12},
	{"zvtoolkit", 4}, {"zvmedic", 16},
#endif
}};

namespace {

// Text-table entries of the messages here.
constexpr unsigned TXT_DIFFICULTY_0 = 13;
constexpr unsigned TXT_ON = 96;
constexpr unsigned TXT_INVULNERABILITY = 95;
constexpr unsigned TXT_CHEAT_ALL_WEAPONS = 281;
constexpr unsigned TXT_CHEAT_ALL_KEYS = 282;
constexpr unsigned TXT_CHEAT_FULL_SHIELDS = 283;
constexpr unsigned TXT_CHEAT_WARP_PROMPT = 284;
constexpr unsigned TXT_CHEATS_ENABLED = 285;
constexpr const char *OFF_WORD = "off";

constexpr int SOUND_CHEATER = 200;
constexpr int SOUND_BAD_SELECTION = 156;
constexpr int SOUND_GOOD_SELECTION = 154;
constexpr int SOUND_CONVERT_ENERGY = 241;

// Bit of secondary_last_was_super that holds the bomb choice: clear means proximity bombs, set
// means smart mines.
constexpr std::uint8_t BOMB_TOGGLE_BIT = 1u << 4;
// The transfer works only with the energy above this floor and stops exactly on it, so it cannot
// drain a ship completely.
constexpr fixed32 TRANSFER_ENERGY_FLOOR = 100 * F1_0;
constexpr fixed32 MAX_SHIELDS = 200 * F1_0;
constexpr fixed32 MAX_ENERGY = 200 * F1_0;
constexpr fixed32 TRANSFER_SOUND_INTERVAL = F1_0 / 2;
// 1000 seconds in 16.16 form, 65,536,000 units, typed as fixed64 because it is added to the 64-bit
// game time.
constexpr fixed64 INVULNERABILITY_CHEAT_TIME = 1000 * static_cast<fixed64>(F1_0);

// A sliding window over the typed characters, the newest at the end. Zeros fill the part not typed
// yet and match no code, since typed_ends_with compares only a code's own characters.
std::array<char, CHEAT_TYPED_CHARS> cheat_typed_buffer{};
// Shots still owed by the secondary weapon. A weapon that fires several shots spreads them over
// successive events, so the count must outlive a single call.
int Secondary_firing_count;
// Set once the inputs were flushed for the current explosion, so that the flush happens a single
// time and not on every event; cleared again as soon as the death state is anything else.
bool death_inputs_flushed;

bool network_game() { return (game_mode_flags & GM_NETWORK) != 0; }

object &local_ship()
{
	// A player number outside the table falls back to slot 0 instead of indexing past the end of
	// Players.
	return Objects[Players[Player_num < MAX_PLAYERS ? Player_num : 0].objnum];
}

// Every state other than DEATH_ALIVE counts, so the answer is true from the start of the death
// sequence and also after the ship has exploded.
bool player_is_dead()
{
	return Player_death_state != DEATH_ALIVE;
}

// The lower-case letter of a key, 0 for a key that types none.
char key_letter(int raw)
{
	// Key codes follow the position on the keyboard, not the alphabet, so each row is a run of
	// consecutive codes from its first key. For example KEY_A + 2 lies in the second row at index
	// 2 and gives 'd'.
	constexpr const char *rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
	constexpr int starts[] = {zvc::KEY_Q, zvc::KEY_A, zvc::KEY_Z};
	for (unsigned r = 0; r < 3; ++r)
	{
		const int n = static_cast<int>(std::strlen(rows[r]));
		if (raw >= starts[r] && raw < starts[r] + n)
			return rows[r][raw - starts[r]];
	}
	// The digits 1 to 9 are consecutive codes, so KEY_1 + 4 gives '5'. The zero key comes after
	// the nine and needs its own test below.
	if (raw >= zvc::KEY_1 && raw <= zvc::KEY_9)
		return static_cast<char>('1' + raw - zvc::KEY_1);
	if (raw == zvc::KEY_0)
		return '0';
	return 0;
}

bool typed_ends_with(const char *code)
{
	// The length test must come before the loop: a code longer than the buffer would make the
	// unsigned CHEAT_TYPED_CHARS - n wrap to a huge index. An empty code is refused because it
	// would match anything typed.
	const std::size_t n = std::strlen(code);
	if (!n || n > CHEAT_TYPED_CHARS)
		return false;
	// Compares the last n characters regardless of case. The casts to unsigned char are needed
	// because std::tolower is undefined for negative values other than EOF.
	for (std::size_t i = 0; i < n; ++i)
		if (std::tolower(static_cast<unsigned char>(cheat_typed_buffer[CHEAT_TYPED_CHARS - n + i])) !=
			std::tolower(static_cast<unsigned char>(code[i])))
			return false;
	return true;
}

const char *on_off(std::int32_t word) { return word ? text_string(TXT_ON) : OFF_WORD; }

// The effect of a cheat by the offset of its word; the word was toggled already.
void cheat_effect(std::int32_t offset)
{
	object &ship = local_ship();
	player_ship_state &ps = ship.ctype.player_info;
	// This is the value after the toggle, so non-zero means the cheat was just switched on. Cases
	// that ignore it act again each time their code is typed. Cases that only show a message need
	// no more, because the word itself is the lasting state.
	const std::int32_t word = cheat_state[static_cast<std::size_t>(offset) / 4];
	switch (offset)
	{
	case 56:
		// This function is no template, so the branch not taken is still compiled. Names used in
		// either branch must therefore exist in both games.
		if constexpr (ZV_GAME >= 2)
		{
			ship.shields = F1_0;
			ps.energy = F1_0;
			hud_message_text(HM_DEFAULT, "Take that...cheater!");
		}
		else
		{
			++get_local_player().lives;
			hud_message_text(HM_DEFAULT, "Extra life!");
		}
		break;
	case 4:
		// Replaces the flags instead of adding to them: the ten lowest bits in the second game,
		// the five lowest in the first.
		ps.primary_weapon_flags = ZV_GAME >= 2 ? 0x3ff : 0x1f;
		ps.vulcan_ammo = 10000;
		for (auto &ammo : ps.secondary_ammo)
			ammo = 20;
		ps.laser_level = ZV_GAME >= 2 ? 5 : 3;
		if constexpr (ZV_GAME >= 2)
			ps.powerup_flags |= PLAYER_FLAGS_QUAD_LASERS;
		ps.energy = MAX_ENERGY;
		// TODO(unbuilt): a recording demo notes the laser level change
		hud_message_text(HM_DEFAULT, text_string(TXT_CHEAT_ALL_WEAPONS));
		break;
	case 8:
		ps.powerup_flags |= PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_RED_KEY | PLAYER_FLAGS_GOLD_KEY;
		hud_message_text(HM_DEFAULT, text_string(TXT_CHEAT_ALL_KEYS));
		break;
	case 60:
		if constexpr (ZV_GAME >= 2)
		{
			ps.powerup_flags |= PLAYER_FLAGS_AMMO_RACK | PLAYER_FLAGS_CONVERTER | PLAYER_FLAGS_AFTERBURNER |
				PLAYER_FLAGS_HEADLIGHT;
			hud_message_text(HM_DEFAULT, "Accessories!!");
		}
		else
		{
			ps.laser_level = 3;   // TODO(unbuilt): the super laser levels of the first game
			hud_message_printf(HM_DEFAULT, "SUPER %s", text_string(TXT_CHEAT_ALL_WEAPONS));
		}
		break;
	case 12:
		if (word)
		{
			ps.powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
			// The time is set 1000 seconds ahead of the game clock. Switching the cheat off only
			// clears the flag and leaves this time as it is.
			ps.invulnerable_time = game_time + INVULNERABILITY_CHEAT_TIME;
		}
		else
			ps.powerup_flags &= ~PLAYER_FLAGS_INVULNERABLE;
		hud_message_printf(HM_DEFAULT, "%s %s!", text_string(TXT_INVULNERABILITY), on_off(word));
		break;
	case 16:
		ship.shields = MAX_SHIELDS;
		hud_message_text(HM_DEFAULT, text_string(TXT_CHEAT_FULL_SHIELDS));
		break;
	case 20:
		// TODO(unbuilt): every robot flagged to die, every powerup picked up, the reactor destroyed, the ship moved to the exit
		hud_message_text(HM_DEFAULT, "Killing, awarding, etc.!");
		break;
	case 28:
		// TODO(unbuilt): asks for a level number and starts that level of the mission
		hud_message_text(HM_DEFAULT, text_string(TXT_CHEAT_WARP_PROMPT));
		break;
	case 32:
		hud_message_text(HM_DEFAULT, word ? "FULL MAP!" : "REGULAR MAP");
		break;
	case 40:
		hud_message_printf(HM_DEFAULT, "Rapid fire %s!", on_off(word));
		break;
	case 64:
		hud_message_printf(HM_DEFAULT, "Bouncing weapons %s!", on_off(word));
		break;
	case 68:
		if (word)
			homing_weapons_cheat_on();
		else
			homing_weapons_cheat_off();
		hud_message_printf(HM_DEFAULT, "Homing weapons %s!", on_off(word));
		break;
	case 48:
		// The word means that robots hold their fire, so it is inverted for the message: a set
		// word reads "off".
		hud_message_printf(HM_DEFAULT, "Robot firing %s!", on_off(!word));
		break;
	case 72:
		// TODO(unbuilt): flags every robot but the companions and bosses to die (the companions when none)
		hud_message_printf(HM_DEFAULT, "%i robots toasted!", 0);
		break;
	case 76:
		hud_message_text(HM_DEFAULT, word ? "Rabid robots!" : "Kill the player!");
		break;
	case 80:
		hud_message_text(HM_DEFAULT, word ? "Oh no, there goes Tokyo!" : "What have you done, I'm shrinking!!");
		break;
	case 84:
		hud_message_text(HM_DEFAULT, "What's this? Another buddy bot!");
		ai_spawn_guide_bot_at_player();
		break;
	case 88:
		// TODO(unbuilt): the guide-bot takes its angry name, and its own back when calmed
		hud_message_printf(HM_DEFAULT, word ? "%s gets angry!" : "%s calms down", "GUIDE-BOT");
		break;
	case 24:
		// The message depends on the result, so a failed attempt to light the path shows no text
		// although the cheat sound has already played.
		if (light_path_to_exit())
			hud_message_text(HM_DEFAULT, "Exit path illuminated!");
		break;
	case 36:
		hud_message_printf(HM_DEFAULT, "%s %s!", "Ghosty mode", on_off(word));
		break;
	case 44:
		hud_message_printf(HM_DEFAULT, "%s %s!", "Turbo mode", on_off(word));
		break;
	case 52:
		hud_message_text(HM_DEFAULT, word ? "Going up!" : "Coming down!");
		break;
	default:
		break;
	}
}

// Shots per firing of the selected secondary's weapon record (at least one).
int secondary_fire_count(const object &ship)
{
	// Both lookups are checked before use, the slot against the slot table and the type against
	// the loaded count and the array size. A bad value counts as one shot.
	const unsigned slot = ship.ctype.player_info.secondary_weapon;
	if (slot >= Secondary_weapon_to_weapon_info.size())
		return 1;
	const unsigned type = Secondary_weapon_to_weapon_info[slot];
	// A record with a count of 0 is raised to 1, as otherwise holding the fire key would add
	// nothing and the weapon would not fire.
	return type < N_weapon_types && type < MAX_WEAPON_TYPES ? std::max(1, int(Weapon_info[type].fire_count)) : 1;
}

// The secondary fire: while held and the fire time has come, the weapon's fire count is added; one shot
// per event while the count is positive (the firing sets the next fire time).
void secondary_fire_step(object &ship)
{
	// With a fire count of 2, a ready weapon raises the count from 0 to 2; this event fires one
	// shot and leaves 1, and the next event fires the second even if the key was released by then.
	if (Controls.state[CONTROL_FIRE_SECONDARY] && player_can_fire_secondary(ship))
		Secondary_firing_count += secondary_fire_count(ship);
	if (Secondary_firing_count > 0)
	{
		player_fire_secondary(false);
		--Secondary_firing_count;
	}
	if (Secondary_firing_count < 0)
		Secondary_firing_count = 0;
}

void toggle_bomb(object &ship)
{
	player_ship_state &ps = ship.ctype.player_info;
	// Going back from smart mines to proximity bombs just clears the bit and checks no ammunition;
	// the checks below apply to the other direction.
	const bool smart = ps.secondary_last_was_super & BOMB_TOGGLE_BIT;
	if (smart)
	{
		ps.secondary_last_was_super &= static_cast<std::uint8_t>(~BOMB_TOGGLE_BIT);
		digi_play_2d_sound(SOUND_GOOD_SELECTION, F1_0);
		return;
	}
	if (!ps.secondary_ammo[SECONDARY_PROXIMITY])
	{
		hud_message_text(HM_DEFAULT, "No bombs available!");
		digi_play_2d_sound(SOUND_BAD_SELECTION, F1_0);
		return;
	}
	if (!ps.secondary_ammo[SECONDARY_SMART_MINE])
	{
		hud_message_printf(HM_DEFAULT, "No %s available!", "Smart mines");
		digi_play_2d_sound(SOUND_BAD_SELECTION, F1_0);
		return;
	}
	// The bit is known to be clear here, because the set case returned above, so the exclusive-or
	// sets it.
	ps.secondary_last_was_super ^= BOMB_TOGGLE_BIT;
	digi_play_2d_sound(SOUND_GOOD_SELECTION, F1_0);
}

void energy_to_shield(object &ship)
{
	player_ship_state &ps = ship.ctype.player_info;
	if (!(ps.powerup_flags & PLAYER_FLAGS_CONVERTER))
		return;
	// The smallest of three limits: 20 energy units per second, the energy above the floor, and
	// twice the missing shields, since two units of energy buy one of shields. With a
	// quarter-second frame, energy 105 and shields 199 the limits are 5, 5 and 2, so 2 is taken,
	// leaving energy 103 and shields 200. The product is formed in 64 bits before it is narrowed.
	const fixed32 amount = std::min({static_cast<fixed32>(20 * static_cast<fixed64>(frame_delta)),
		ps.energy - TRANSFER_ENERGY_FLOOR, 2 * (MAX_SHIELDS - ship.shields)});
	// A zero or negative amount must not go further, or it would move shields back into energy.
	// The reason shown is the energy floor first, then full shields; when neither applies, as with
	// a frame time of 0, there is no message.
	if (amount <= 0)
	{
		if (ps.energy <= TRANSFER_ENERGY_FLOOR)
			hud_message_printf(HM_DEFAULT, "Need more than %i energy to enable transfer", 100);
		else if (ship.shields >= MAX_SHIELDS)
			hud_message_text(HM_DEFAULT, "No transfer: Shields already at max");
		return;
	}
	ps.energy -= amount;
	ship.shields += amount / 2;
	// The first test covers a game clock that now stands before the stored time; without it the
	// sound would stay silent until the clock had caught up.
	if (game_time < last_energy_transfer_time || game_time - last_energy_transfer_time >= TRANSFER_SOUND_INTERVAL)
	{
		digi_play_2d_sound(SOUND_CONVERT_ENERGY, F1_0);
		last_energy_transfer_time = game_time;
	}
}

// The control record's one-shot actions after an event.
void control_actions()
{
	object &ship = local_ship();
	// Handled before the death check, so the automap also opens while the player is dead. The
	// return leaves the other requests in the control record for a later event.
	if (Controls.state[CONTROL_AUTOMAP])
	{
		Controls.state[CONTROL_AUTOMAP] = 0;
		// TODO(unbuilt): a network game's reactor countdown below 10 s keeps the automap closed
		do_automap();
		return;
	}
	if (player_is_dead())
		return;
	// One-shot requests are cleared before they are carried out, so one press gives one action.
	// The clearing happens even when the flare cannot be fired, which drops the request instead of
	// saving it up.
	if (Controls.state[CONTROL_FIRE_FLARE])
	{
		Controls.state[CONTROL_FIRE_FLARE] = 0;
		if (player_can_fire_flare(ship))
			player_fire_flare(vmobjptridx(&ship));
	}
	secondary_fire_step(ship);
	if (Controls.state[CONTROL_CYCLE_PRIMARY])
	{
		Controls.state[CONTROL_CYCLE_PRIMARY] = 0;
		primary_weapon_cycle(ship);
	}
	if (Controls.state[CONTROL_CYCLE_SECONDARY])
	{
		Controls.state[CONTROL_CYCLE_SECONDARY] = 0;
		secondary_weapon_cycle(ship);
	}
	// Requests 1 to 5 select primary slots 0 to 4 and 6 to 10 select secondary slots 0 to 4; a
	// request of 7 gives secondary slot 1. Resetting to 0 marks the request as done.
	if (const unsigned r = Controls.weapon_select_request; r >= 1 && r <= 10)
	{
		if (r <= 5)
			primary_weapon_key_select(ship, r - 1);
		else
			secondary_weapon_key_select(ship, r - 6);
		Controls.weapon_select_request = 0;
	}
	if constexpr (ZV_GAME >= 2)
		if (Controls.state[CONTROL_HEADLIGHT])
		{
			Controls.state[CONTROL_HEADLIGHT] = 0;
			toggle_player_headlight(ship);
		}
	if (Controls.state[CONTROL_DROP_BOMB])
	{
		Controls.state[CONTROL_DROP_BOMB] = 0;
		player_fire_secondary(true);
	}
	if constexpr (ZV_GAME >= 2)
	{
		if (Controls.state[CONTROL_TOGGLE_BOMB])
		{
			Controls.state[CONTROL_TOGGLE_BOMB] = 0;
			toggle_bomb(ship);
		}
		// Unlike the toggles above, this state is not cleared here: the transfer goes on as long
		// as the control is held, with the amount scaled by the frame time.
		if (Controls.state[CONTROL_ENERGY_TO_SHIELD])
			energy_to_shield(ship);
	}
}

// The pause window: the text over the game, closed by ESC or PAUSE.
window_event_result pause_handler(zvc::window *wind, const zvc::window_event &event, void *userdata)
{
	(void)wind;
	auto *text = static_cast<std::string *>(userdata);
	switch (event.type)
	{
	// Drops the inputs collected so far when the pause window becomes active.
	case zvc::EVENT_WINDOW_ACTIVATED:
		game_flush_inputs();
		return window_event_result::ignored;
	case zvc::EVENT_KEY_COMMAND:
		switch (zvc::event_key_get_code(event))
		{
		case zvc::KEY_ESC:
		case zvc::KEY_PAUSE:
			return window_event_result::close;
		case zvc::KEY_F1:
			show_game_help_screen();
			return window_event_result::handled;
		default:
			return window_event_result::handled;
		}
	// Sleeping 20 ms per idle event limits the loop to about 50 rounds a second, so a paused game
	// does not keep the processor busy.
	case zvc::EVENT_IDLE:
		zvc::timer_delay_ms(20);
		return window_event_result::ignored;
	case zvc::EVENT_WINDOW_DRAW:
		gamerend_draw_message_box(text->c_str(), true);
		return window_event_result::handled;
	case zvc::EVENT_WINDOW_CLOSE:
		// The window owns the string passed as userdata, and this is where it is freed. The clock
		// and the music resume here rather than at the key press, so it does not matter what
		// closed the window.
		delete text;
		game_clock_resume();
		music_resume();
		return window_event_result::ignored;
	default:
		return window_event_result::ignored;
	}
}

std::string format_play_time(fixed32 time, std::int32_t hours)
{
	// Negative times count as 0. The hours add up from both parameters: a time of 3725 seconds
	// with 2 stored hours gives "3:02:05".
	const std::uint32_t seconds = static_cast<std::uint32_t>(std::max(0, zvc::f2i(time)));
	char buf[32];
	std::snprintf(buf, sizeof buf, "%1u:%02u:%02u", static_cast<unsigned>(hours) + seconds / 3600,
		seconds / 60 % 60, seconds % 60);
	return buf;
}

// Tells which keys do not cut the death sequence short: F1 to F10, PAUSE and whatever is bound to
// primary or secondary fire. The caller passes the raw code, so held modifiers make no difference.
bool is_death_key_excepted(int raw)
{
	if (raw >= zvc::KEY_F1 && raw <= zvc::KEY_F10)
		return true;
	if (raw == zvc::KEY_PAUSE)
		return true;
	// Item i and binding i describe the same control, so both tables must keep the same order.
	const kc_items_view items = kconfig_items(KCONFIG_KEYBOARD);
	for (std::size_t i = 0; i < items.size(); ++i)
		if ((items[i].action == CONTROL_FIRE_PRIMARY || items[i].action == CONTROL_FIRE_SECONDARY) &&
			Kconfig_bindings[BINDING_KEYBOARD][i] == raw)
			return true;
	return false;
}

}

bool cheat_fly_through_walls() { return cheat_state[CHEAT_WORD_GHOSTY] != 0; }
bool cheat_invulnerability() { return cheat_state[CHEAT_WORD_INVULNERABLE] != 0; }
bool cheat_ramming() { return cheat_state[CHEAT_WORD_MONSTER] != 0; }
bool cheat_vertex_warp() { return cheat_state[CHEAT_WORD_ACID] != 0; }

// Forgets the typed characters, so that letters from before the call cannot complete a code
// afterwards.
void gamecntl_reset_typed_chars()
{
	cheat_typed_buffer.fill(0);
}

// Returns true only when a code took effect, and the key is then used up. A letter that completes
// nothing is remembered but returned as false, so it still works as an ordinary game key.
bool gamecntl_cheat_keys(int key)
{
	if (network_game())
		return false;
	const char c = key_letter(key & 0xff);
	// Keys that type nothing and keys with a modifier leave the buffer untouched, so they do not
	// break up a half-typed code.
	if (!c || (key & ~0xff))
		return false;
	std::memmove(cheat_typed_buffer.data(), cheat_typed_buffer.data() + 1, CHEAT_TYPED_CHARS - 1);
	cheat_typed_buffer[CHEAT_TYPED_CHARS - 1] = c;
	for (const cheat_record &r : Cheat_codes)
	{
		if (!typed_ends_with(r.code))
			continue;
		// The offsets count bytes and a word has 4, so offset 12 is word 3 and offset 64 is word
		// 16.
		const std::size_t wordnum = static_cast<std::size_t>(r.offset) / 4;
		if constexpr (ZV_GAME == 1)
		{
			// Offset 0 is the enabling code. It sets its word instead of toggling it, so typing it
			// again does not switch the cheats off.
			if (r.offset == 0)
			{
				cheat_state[0] = 1;
				digi_play_2d_sound(SOUND_CHEATER, F1_0);
				hud_message_text(HM_DEFAULT, text_string(TXT_CHEATS_ENABLED));
				return true;
			}
			if (!cheat_state[0])
				return false;
		}
		// Toggled before cheat_effect runs, because that function reads the new value. Codes that
		// share an offset share the word, so one can switch off what the other switched on.
		cheat_state[wordnum] = !cheat_state[wordnum];
		cheat_state[0] = 1;
		digi_play_2d_sound(SOUND_CHEATER, F1_0);
		// Every successful cheat ends the invulnerability after a respawn, whatever its own effect
		// is.
		local_ship().ctype.player_info.ship_state[PLAYER_SHIP_STATE_RESPAWN_INVULNERABLE] = 0;
		cheat_effect(r.offset);
		cheat_typed_buffer.fill(0);
		return true;
	}
	return false;
}

bool gamecntl_system_keys(int key)
{
	const bool dead = player_is_dead();
	// The full key code with its modifiers is compared, so F2 and Alt+F2 are separate cases. True
	// means the key is used up. Several keys return false while the player is dead, whereas
	// cockpit, pause, screenshot, music, save and load do not depend on that.
	switch (key)
	{
	case zvc::KEY_ESC:
		if (dead)
			return false;
		open_game_menu();
		return true;
	case zvc::KEY_F1:
		if (dead)
			return false;
		if (network_game())
			show_netgame_help_screen();
		else
			show_game_help_screen();
		return true;
	case zvc::KEY_F2:
		if (dead)
			return false;
		open_options_menu();
		return true;
	case zvc::KEY_F3:
		if (Viewer_object && Viewer_object->type == OBJ_PLAYER)
			gamerend_cycle_cockpit();
		return true;
	case zvc::KEY_F5:
		if (dead)
			return false;
		if (demo_state == ND_STATE_RECORDING)
			newdemo_finish_recording();
		else if (demo_state == ND_STATE_NORMAL)
			newdemo_begin_recording();
		return true;
	case zvc::KEY_F7:
		if (dead)
			return false;
		// Team games have four modes and others three. A mode of 3 left from a team game also
		// comes back into range: (3 + 1) % 3 is 1.
		kill_list_mode = (kill_list_mode + 1) % ((game_mode_flags & GM_TEAM) ? 4 : 3);
		return true;
	case zvc::KEY_PAUSE:
		gamecntl_pause_screen();
		return true;
	case zvc::KEY_PRINT_SCREEN:
		// TODO(unbuilt): the "prshot" form renders the frame without the cockpit and marks it
		game_save_screenshot(0);
		return true;
	case zvc::KEY_ALTED | zvc::KEY_F2:
	case zvc::KEY_ALTED | zvc::KEY_SHIFTED | zvc::KEY_F2:
		state_save_all(STATE_SAVE_SLOT, (key & zvc::KEY_SHIFTED) != 0);
		return true;
	case zvc::KEY_ALTED | zvc::KEY_F3:
	case zvc::KEY_ALTED | zvc::KEY_SHIFTED | zvc::KEY_F3:
		// In a network game that is not cooperative the key is used up without loading anything.
		if (network_game() && !(game_mode_flags & GM_MULTI_COOP))
			return true;
		state_restore_game(true, STATE_RESTORE_SLOT, nullptr, (key & zvc::KEY_SHIFTED) != 0);
		return true;
	case zvc::KEY_ALTED | zvc::KEY_F4:
		show_player_names = !show_player_names;
		return true;
#if ZV_GAME >= 2
	// The preprocessor is needed here instead of if constexpr, because the escort header is
	// included only for the second game and the calls would not compile in the first.
	case zvc::KEY_SHIFTED | zvc::KEY_F4:
		if (dead)
			return false;
		escort_show_goal_menu();
		return true;
	case zvc::KEY_ALTED | zvc::KEY_SHIFTED | zvc::KEY_F4:
		if (dead)
			return false;
		escort_enter_name();
		return true;
#endif
	case zvc::KEY_ALTED | zvc::KEY_MINUS:
	case zvc::KEY_ALTED | zvc::KEY_SHIFTED | zvc::KEY_F11:
		songs_play_previous();
		return true;
	case zvc::KEY_ALTED | zvc::KEY_EQUAL:
	case zvc::KEY_ALTED | zvc::KEY_SHIFTED | zvc::KEY_F12:
		songs_play_next();
		return true;
	case zvc::KEY_ALTED | zvc::KEY_SHIFTED | zvc::KEY_F9:
		if (music_type() == MUSIC_TYPE_REDBOOK)
			zvc::rbaudio_eject_disc();
		return true;
	case zvc::KEY_ALTED | zvc::KEY_SHIFTED | zvc::KEY_F10:
		music_toggle_pause();
		return true;
	case zvc::KEY_SHIFTED | zvc::KEY_F1:
	case zvc::KEY_SHIFTED | zvc::KEY_F2:
		if constexpr (ZV_GAME >= 2)
		{
			gamecntl_cycle_window(key == (zvc::KEY_SHIFTED | zvc::KEY_F1) ? 0 : 1);
			return true;
		}
		return false;
	default:
		// TODO(unbuilt): the network keys (messages, macros, netgame rules), the CD keys
		return false;
	}
}

bool gamecntl_game_keys(int key)
{
	if (player_is_dead())
		return false;
	switch (key)
	{
	case zvc::KEY_ALTED | zvc::KEY_F7:
		if constexpr (ZV_GAME >= 2)
		{
			constexpr const char *names[] = {"Standard HUD", "Alternative HUD #1", "Alternative HUD #2", "No HUD"};
			// The remainder must equal the number of names above, since the new mode directly
			// indexes them.
			hud_mode = (hud_mode + 1) % 4;
			hud_message_text(HM_DEFAULT, names[hud_mode]);
			return true;
		}
		return false;
	case zvc::KEY_F4:
		do_automap();
		return true;
	case zvc::KEY_SHIFTED | zvc::KEY_F5:
		drop_primary_weapon(local_ship());
		return true;
	case zvc::KEY_SHIFTED | zvc::KEY_F6:
		drop_secondary_weapon(local_ship());
		return true;
	default:
#if ZV_GAME >= 2
		// The range test relies on the digit codes being consecutive with 0 after 9. The modifier
		// is removed before the goal is chosen, so Shift+3 arrives as plain 3.
		if (key >= (zvc::KEY_SHIFTED | zvc::KEY_1) && key <= (zvc::KEY_SHIFTED | zvc::KEY_0) && PlayerCfg.escorthotkeys)
		{
			if (network_game())
				hud_message_text(HM_DEFAULT, "No Guide-Bot in Multiplayer!");
			else
				escort_goal_key(key & ~zvc::KEY_SHIFTED);
			game_flush_inputs();
			return true;
		}
#endif
		// TODO(unbuilt): the network game's keys (accepting a joining player, dropping the flag)
		return false;
	}
}

window_event_result gamecntl_death_keys(const zvc::window_event &event)
{
	if (event.type != zvc::EVENT_KEY_COMMAND)
		return window_event_result::ignored;
	// Excepted keys are reported as ignored, so gamecntl_input_handler goes on with them instead
	// of ending the death sequence.
	if (is_death_key_excepted(zvc::event_key_get_raw_code(event)))
		return window_event_result::ignored;
	Death_sequence_aborted = true;
	return window_event_result::handled;
}

unsigned gamecntl_select_bomb_type(object &ship)
{
	player_ship_state &ps = ship.ctype.player_info;
	if constexpr (ZV_GAME == 1)
		return SECONDARY_PROXIMITY;
	const bool smart = ps.secondary_last_was_super & BOMB_TOGGLE_BIT;
	const unsigned kind = smart ? SECONDARY_SMART_MINE : SECONDARY_PROXIMITY;
	const unsigned other = smart ? SECONDARY_PROXIMITY : SECONDARY_SMART_MINE;
	if (!ps.secondary_ammo[kind] && ps.secondary_ammo[other])
		ps.secondary_last_was_super ^= BOMB_TOGGLE_BIT;
	return kind;
}

void gamecntl_cycle_window(int side)
{
	// The side becomes an unsigned array index below, where -1 would turn into a huge number.
	if (side < 0 || side > 1)
		return;
	PlayerCfg.cockpit_window_views[static_cast<std::size_t>(side)] =
		(PlayerCfg.cockpit_window_views[static_cast<std::size_t>(side)] + 1) % 5;
	// TODO(unbuilt): the window's view skips the choices with nothing to show
}

std::string gamecntl_pause_text()
{
	if (demo_state == ND_STATE_PLAYBACK)
		return "PAUSE\n\n";
	const player_record &p = get_local_player();
	// The five difficulty names are consecutive text entries from 13, so level 4 gives entry 17.
	// Limiting the level keeps a larger value from picking unrelated text.
	const unsigned level = std::min<unsigned>(Difficulty_level, 4);
	char buf[256];
	std::snprintf(buf, sizeof buf, "PAUSE\n\nSkill level:  %s\nHostages on board:  %d\nTime on level: %s\nTotal time in game: %s",
		text_string(TXT_DIFFICULTY_0 + level), int(p.hostages_on_board),
		format_play_time(p.time_level, p.hours_level).c_str(), format_play_time(p.time_total, p.hours_total).c_str());
	return buf;
}

void gamecntl_pause_screen()
{
	// A network game is not stopped, since the other players carry on; neither the clock nor the
	// music is touched.
	if (network_game())
	{
		// TODO(unbuilt): toggles the netgame information display
		return;
	}
	game_clock_pause();
	music_pause();
	// Allocated on the heap because it must outlive this function: the window draws it until
	// pause_handler deletes it on closing.
	auto *text = new std::string(gamecntl_pause_text());
	set_screen_mode(SCREEN_MENU);
	if (!zvc::gr_current_screen)
	{
		delete text;
		game_clock_resume();
		return;
	}
	zvc::gr_screen &screen = *zvc::gr_current_screen;
	auto *wind = new zvc::callback_window(screen.canvas, 0, 0, screen.width, screen.height, pause_handler, text);
	zvc::window_send_creation_events(wind);
}

window_event_result gamecntl_input_handler(const zvc::window_event &event)
{
	// The first event after the explosion clears the inputs, so controls held before it do not
	// carry over.
	if (Player_death_state == DEATH_EXPLODED)
	{
		if (!death_inputs_flushed)
		{
			game_flush_inputs();
			death_inputs_flushed = true;
		}
	}
	else
		death_inputs_flushed = false;
	// In single-player games this comes before all other keys, so a key that ends the death
	// sequence does nothing else. Network games skip it.
	if (player_is_dead() && !network_game())
		if (gamecntl_death_keys(event) == window_event_result::handled)
			return window_event_result::handled;

	if (event.type == zvc::EVENT_KEY_COMMAND)
	{
		const int key = zvc::event_key_get_code(event);
		// During the exit sequence the cheat, system and game keys are not reached. In normal play
		// they are tried in that order, and the first one that uses the key ends the handling.
		if (exit_sequence_state)
		{
			if (key == zvc::KEY_ESC)
			{
				// TODO(unbuilt): asks the exit sequence to stop
				return window_event_result::handled;
			}
			if (key == zvc::KEY_PAUSE)
			{
				gamecntl_pause_screen();
				return window_event_result::handled;
			}
		}
		else if (demo_state == ND_STATE_PLAYBACK)
		{
			// TODO(unbuilt): the demo-playback keys
		}
		else if (gamecntl_cheat_keys(key) || gamecntl_system_keys(key) || gamecntl_game_keys(key))
			return window_event_result::handled;
	}

	// The exit sequence and demo playback stop here, before any controls are read, so the player's
	// input does not move the ship.
	if (exit_sequence_state || demo_state == ND_STATE_PLAYBACK)
		return event.type == zvc::EVENT_KEY_COMMAND ? zvc::event_pass_to_standard_handler(event)
			: window_event_result::ignored;
	// The order matters: the event first updates the control record, then the rear view is
	// handled, and control_actions carries out the requests. A key used up above does not get
	// here, so it cannot also trigger a bound control.
	kconfig_read_event(event, 0);
	game_rear_view_frame();
	control_actions();
	if (event.type == zvc::EVENT_KEY_COMMAND)
		return zvc::event_pass_to_standard_handler(event);
	return window_event_result::ignored;
}

// ---- What other modules open ----

ZV_UNBUILT void open_game_menu()
{
	// TODO(unbuilt): the "Game Menu" list: abort game, options, save and load
}

ZV_UNBUILT void open_options_menu()
{
	// TODO(unbuilt): the options menu of the main menu module
}

ZV_UNBUILT bool cheat_bouncing_weapons()
{
	return false; // TODO(unbuilt): reads the bouncing-weapons toggle of the cheat state
}

ZV_UNBUILT bool cheat_rapid_fire()
{
	return false; // TODO(unbuilt): reads the rapid-fire toggle of the cheat state
}

ZV_UNBUILT bool cheat_robots_hit_robots()
{
	return false; // TODO(unbuilt): reads the robots-hit-robots toggle of the cheat state
}

unsigned gamecntl_select_bomb_type()
{
	// Without a local ship there is no stored choice to read, so the answer is the proximity bomb,
	// the kind both games have.
	return Local_player_object ? gamecntl_select_bomb_type(*Local_player_object) : SECONDARY_PROXIMITY;
}

bool cheat_full_map()
{
	return false; // TODO(unbuilt): reads the full-map toggle of the cheat state
}

}
