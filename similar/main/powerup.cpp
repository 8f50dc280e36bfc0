// Powerups: their animation and expiry, their drawing, and the pickup by the local ship.
#include "similar/main/powerup.h"

#include "common/include/unbuilt.h"
#include "common/main/console.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/objframe.h"
#include "similar/main/objrender.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/render.h"
#include "similar/main/text.h"
#include "similar/main/vclip.h"
#include "similar/main/weapon.h"
#include "second_game/main/escort.h"
#if ZV_GAME == 1
#include "first_game/main/ammopickup.h"
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace ZV_NS {

using zvc::F1_0;
using zvc::fixed32;

namespace {

constexpr int HUD_PICKUP_REFUSED = HM_DEFAULT | HM_REDUNDANT | HM_MAYDUPL;   // class 13
constexpr unsigned VULCAN_AMMO_NET_KEEP = 98;     // a network game leaves this much in an owned gun's powerup

bool network_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

fixed32 round_fixed(fixed32 v)
{
	return (v + F1_0 / 2) >> 16;
}

// The energy (or shields) one boost powerup gives at the current difficulty.
fixed32 boost_amount()
{
	const int d = int(std::min<unsigned>(Difficulty_level, 4));
	fixed32 amount = (18 - 3 * d) * F1_0;
	// Level 0 gets half as much again, so 18 becomes 27. Levels 1 to 4 give 15, 12, 9 and 6, and
	// higher levels count as 4.
	if (d == 0)
		amount += amount / 2;
	return amount;
}

// Returns whether the powerup is used up, as the other pick_up functions here do; on false it
// stays where it is.
bool pick_up_energy(player_ship_state &ps)
{
	// The 1 is a single fixed-point step, 1/65536 of a unit, so this refuses only from MAX_ENERGY
	// upwards. A nearly full ship still takes the powerup and loses what std::min cuts off.
	if (ps.energy > MAX_ENERGY - 1)
	{
		hud_message_printf(HUD_PICKUP_REFUSED, "%s", text_string(TXT_MAXED_OUT_ENERGY));
		return false;
	}
	ps.energy = std::min(MAX_ENERGY, ps.energy + boost_amount());
	powerup_basic_pickup(15, 15, 7, 0, "%s %s %d", text_string(TXT_ENERGY), text_string(TXT_BOOSTED_TO),
		round_fixed(ps.energy));
	return true;
}

bool pick_up_shields(object &ship)
{
	if (ship.shields > MAX_SHIELDS - 1)
	{
		hud_message_printf(HUD_PICKUP_REFUSED, "%s", text_string(TXT_MAXED_OUT_SHIELD));
		return false;
	}
	ship.shields = std::min(MAX_SHIELDS, ship.shields + boost_amount());
	powerup_basic_pickup(0, 0, 15, 0, "%s %s %d", text_string(TXT_SHIELD), text_string(TXT_BOOSTED_TO),
		round_fixed(ship.shields));
	return true;
}

// Something the ship has already: in single player it is taken as energy.
bool pick_up_already_have(player_ship_state &ps, const char *name)
{
	hud_message_printf(HUD_PICKUP_REFUSED, "%s %s!", text_string(TXT_ALREADY_HAVE), name);
	// The message above comes up in either case. A network game leaves the powerup in place; in
	// single player a ship with full energy refuses it too, with the maxed-out message on top.
	return !network_game() && pick_up_energy(ps);
}

bool pick_up_primary_or_energy(object &ship, player_ship_state &ps, unsigned slot)
{
	if (weapon_pick_up_primary(ship, slot))
		return true;
	return !network_game() && pick_up_energy(ps);
}

bool pick_up_key(int r, int g, int b, player_ship_state &ps, std::uint32_t flag, const char *name, unsigned id)
{
	if (ps.powerup_flags & flag)
		return false;
	ps.powerup_flags |= flag;
	powerup_basic_pickup(r, g, b, 0, "%s %s", name, text_string(TXT_ACCESS_GRANTED));
	// In a network game this function returns false even though the key was given, so
	// pick_up_powerup stops before it plays its own sound. Without this call that pickup would be
	// silent.
	if (id < MAX_POWERUP_TYPES && Powerup_info[id].hit_sound >= 0)
		digi_play_2d_sound(Powerup_info[id].hit_sound, F1_0);
	// In a network game the key stays in place, so the other players can take it as well.
	return !network_game();
}

void laser_level_set(player_ship_state &ps, unsigned level)
{
	// The demo gets both the old and the new level, so this has to come before the assignment
	// below.
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_laser_level(ps.laser_level, int(level));
	ps.laser_level = static_cast<std::uint8_t>(level);
}

// The vulcan and gauss cannons: the gun, or when owned its rounds.
bool pick_up_gun(object &ship, player_ship_state &ps, object &powerup, unsigned slot, int &sound_id)
{
	powerup_object_state &st = powerup.ctype.powerup_info;
	// A negative count is read as no rounds; a plain cast would turn it into a huge supply.
	const unsigned rounds = st.count > 0 ? unsigned(st.count) : 0;
	// A newly gained gun uses up the powerup even if some of its rounds could not be taken.
	if (weapon_pick_up_primary(ship, slot))
	{
		st.count -= int(weapon_pick_up_gun_rounds(ship, rounds, true));
		return true;
	}
	unsigned offered = rounds;
	// With 250 rounds in the powerup a network game offers 152, so 98 stay; with 98 or fewer it
	// offers none. The comparison comes first because the unsigned difference would wrap round.
	// Single player offers everything.
	if (network_game())
		offered = rounds > VULCAN_AMMO_NET_KEEP ? rounds - VULCAN_AMMO_NET_KEEP : 0;
	const unsigned taken = weapon_pick_up_gun_rounds(ship, offered, true);
	if (!taken)
		return false;
	st.count -= int(taken);
	powerup_basic_pickup(7, 14, 21, 0, "%s!", text_string(TXT_VULCAN_AMMO));
	// Replaces the gun's own sound with the ammo sound; pick_up_powerup plays it only if this
	// pickup uses the powerup up.
	sound_id = POW_VULCAN_AMMO;
	// The other machines are sent the count that is left. The subtraction yields the object number
	// only for an element of Objects, so this function must never be handed a copy of the powerup.
	if (network_game())
		multi_send_powerup_count(unsigned(&powerup - &Objects[0]));
	return st.count <= 0;
}

bool pick_up_vulcan_ammo(object &ship)
{
#if ZV_GAME == 1
	return powerup_pick_up_vulcan_ammo(ship) != 0;
#else
	{
		const player_ship_state *ps = obj_player_state(ship);
		if (weapon_pick_up_gun_rounds(ship, VULCAN_AMMO_AMOUNT, true))
		{
			powerup_basic_pickup(7, 14, 21, 0, "%s!", text_string(TXT_VULCAN_AMMO));
			return true;
		}
		// The HUD's rounds at the full supply.
		const unsigned shown = ps && (ps->powerup_flags & PLAYER_FLAGS_AMMO_RACK) ? 40000 : 20000;
		hud_message_printf(HUD_PICKUP_REFUSED, "%s %u %s!", text_string(TXT_FULL_SUPPLY), shown, text_string(TXT_ROUNDS));
		return false;
	}
#endif
}

// The pickups of the first game's ids and of the second game's that both share.
bool pick_up_shared(object &ship, player_ship_state &ps, object &powerup, unsigned id, int &sound_id, bool &handled)
{
	// Stays true for every id listed below, taken or refused; only the default case clears it.
	// Without it pick_up_powerup could not tell a refused pickup from an id that
	// pick_up_second_game has to try.
	handled = true;
	switch (id)
	{
		case POW_EXTRA_LIFE:
			++get_local_player().lives;
			powerup_announce(15, 15, 15, 0, text_string(TXT_EXTRA_LIFE));
			return true;
		case POW_ENERGY:
			return pick_up_energy(ps);
		case POW_SHIELD_BOOST:
			return pick_up_shields(ship);
		case POW_LASER:
			if (ps.laser_level >= MAX_LASER_LEVEL)
			{
				hud_message_printf(HUD_PICKUP_REFUSED, "%s", text_string(TXT_LASER_MAXED));
				return !network_game() && pick_up_energy(ps);
			}
			laser_level_set(ps, ps.laser_level + 1u);
			// Levels are stored from 0 and shown from 1: after the step from 0 to 1 the message
			// says 2.
			powerup_basic_pickup(10, 0, 10, 0, "%s %s %d", text_string(TXT_PRIMARY_NAMES), text_string(TXT_LASER_BOOSTED_TO),
				ps.laser_level + 1);
			weapon_pick_up_primary(ship, PRIMARY_LASER);
			return true;
		case POW_KEY_BLUE:
			return pick_up_key(0, 0, 15, ps, PLAYER_FLAGS_BLUE_KEY, text_string(TXT_KEY_BLUE), id);
		case POW_KEY_RED:
			return pick_up_key(15, 0, 0, ps, PLAYER_FLAGS_RED_KEY, text_string(TXT_KEY_RED), id);
		case POW_KEY_GOLD:
			return pick_up_key(15, 15, 7, ps, PLAYER_FLAGS_GOLD_KEY, text_string(TXT_KEY_GOLD), id);
		case POW_MISSILE_1:
		case POW_MISSILE_4:
			return weapon_pick_up_secondary(ship, SECONDARY_CONCUSSION, id == POW_MISSILE_1 ? 1 : 4) != 0;
		case POW_QUAD_FIRE:
			if (ps.powerup_flags & PLAYER_FLAGS_QUAD_LASERS)
				return pick_up_already_have(ps, text_string(TXT_QUAD_LASERS));
			ps.powerup_flags |= PLAYER_FLAGS_QUAD_LASERS;
			powerup_basic_pickup(15, 15, 7, 0, "%s!", text_string(TXT_QUAD_LASERS));
			return true;
		case POW_VULCAN_WEAPON:
			return pick_up_gun(ship, ps, powerup, PRIMARY_VULCAN, sound_id);
		case POW_SPREADFIRE_WEAPON:
			return pick_up_primary_or_energy(ship, ps, PRIMARY_SPREADFIRE);
		case POW_PLASMA_WEAPON:
			return pick_up_primary_or_energy(ship, ps, PRIMARY_PLASMA);
		case POW_FUSION_WEAPON:
			return pick_up_primary_or_energy(ship, ps, PRIMARY_FUSION);
		case POW_PROXIMITY_WEAPON:
			return weapon_pick_up_secondary(ship, SECONDARY_PROXIMITY, 4) != 0;
		case POW_HOMING_AMMO_1:
		case POW_HOMING_AMMO_4:
			return weapon_pick_up_secondary(ship, 1, id == POW_HOMING_AMMO_1 ? 1 : 4) != 0;
		case POW_SMARTBOMB_WEAPON:
			return weapon_pick_up_secondary(ship, 3, 1) != 0;
		case POW_MEGA_WEAPON:
			return weapon_pick_up_secondary(ship, SECONDARY_MEGA, 1) != 0;
		case POW_VULCAN_AMMO:
			return pick_up_vulcan_ammo(ship);
		case POW_CLOAK:
			// A second cloak is refused in every game mode and is not turned into energy, so the
			// start time of the running cloak stays as it was.
			if (ps.powerup_flags & PLAYER_FLAGS_CLOAKED)
			{
				hud_message_printf(HUD_PICKUP_REFUSED, "%s %s!", text_string(TXT_ALREADY_HAVE), text_string(TXT_CLOAKING_DEVICE));
				return false;
			}
			ps.powerup_flags |= PLAYER_FLAGS_CLOAKED;
			// Flag and start time are set before the two calls below, so both run with the cloak
			// already in force.
			ps.cloak_time = game_time;
			ai_update_cloak_sightings();
			if (network_game())
				multi_send_cloak();
			powerup_basic_pickup(-10, -10, -10, 0, "%s!", text_string(TXT_CLOAKING_DEVICE));
			return true;
		case POW_INVULNERABILITY:
			if (ps.powerup_flags & PLAYER_FLAGS_INVULNERABLE)
			{
				hud_message_printf(HUD_PICKUP_REFUSED, "%s %s!", text_string(TXT_ALREADY_HAVE), text_string(TXT_INVULNERABILITY));
				return false;
			}
			ps.powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
			ps.invulnerable_time = game_time;
			powerup_basic_pickup(7, 14, 21, 0, "%s!", text_string(TXT_INVULNERABILITY));
			return true;
		default:
			handled = false;
			return false;
	}
}

#if ZV_GAME >= 2
// An accessory flag of the second game: taken once, else the "already have" rule.
bool pick_up_accessory(player_ship_state &ps, std::uint32_t flag, const char *text, const char *name)
{
	if (ps.powerup_flags & flag)
		return pick_up_already_have(ps, name);
	ps.powerup_flags |= flag;
	powerup_announce(15, 0, 15, 0, text);
	return true;
}

bool pick_up_second_game(object &ship, player_ship_state &ps, object &powerup, unsigned id, int &sound_id)
{
	switch (id)
	{
		case POW_HOARD_ORB:
			if (!(game_mode_flags & GM_HOARD) || ps.orb_count >= MAX_HOARD_ORBS)
				return false;
			++ps.orb_count;
			ps.powerup_flags |= PLAYER_FLAGS_FLAG;
			powerup_announce(15, 0, 15, 0, "Orb!!!");
			multi_send_orb_pickup();
			return true;
		case POW_GAUSS_WEAPON:
			return pick_up_gun(ship, ps, powerup, PRIMARY_GAUSS, sound_id);
		case POW_HELIX_WEAPON:
			return pick_up_primary_or_energy(ship, ps, PRIMARY_HELIX);
		case POW_PHOENIX_WEAPON:
			return pick_up_primary_or_energy(ship, ps, PRIMARY_PHOENIX);
		case POW_OMEGA_WEAPON:
			if (weapon_pick_up_primary(ship, PRIMARY_OMEGA))
			{
				// For this weapon the powerup's count holds a charge and not rounds. It is copied
				// only with a newly gained gun, so a ship that already owns one keeps its own
				// charge.
				ps.omega_charge = powerup.ctype.powerup_info.count;
				return true;
			}
			return !network_game() && pick_up_energy(ps);
		case POW_SUPER_LASER:
			if (ps.laser_level > 4)
			{
				ps.laser_level = 5;
				hud_message_printf(HUD_PICKUP_REFUSED, "SUPER LASER MAXED OUT!");
				return !network_game() && pick_up_energy(ps);
			}
			{
				const unsigned old = ps.laser_level;
				// Any level below 4 jumps straight to 4, and 4 goes to 5. From stored level 1 the
				// message therefore shows 5, and from 4 it shows 6.
				laser_level_set(ps, old == 4 ? 5u : 4u);
				powerup_basic_pickup(10, 0, 10, 0, "Super Boost to Laser level %d", ps.laser_level + 1);
				if (ps.primary_weapon == PRIMARY_LASER)
					weapon_pick_up_super_laser_check(ship);
			}
			return true;
		case POW_FULL_MAP:
			return pick_up_accessory(ps, PLAYER_FLAGS_MAP_ALL, "FULL MAP!", "the FULL MAP");
		case POW_CONVERTER:
			return pick_up_accessory(ps, PLAYER_FLAGS_CONVERTER, "Energy -> shield converter!", "the Converter");
		case POW_AMMO_RACK:
			return pick_up_accessory(ps, PLAYER_FLAGS_AMMO_RACK, "AMMO RACK!", "the Ammo rack");
		case POW_AFTERBURNER:
			if (ps.powerup_flags & PLAYER_FLAGS_AFTERBURNER)
				return pick_up_already_have(ps, "the Afterburner");
			ps.powerup_flags |= PLAYER_FLAGS_AFTERBURNER;
			afterburner_charge = F1_0;
			powerup_announce(15, 0, 15, 0, "AFTERBURNER!");
			return true;
		case POW_HEADLIGHT:
		{
			if (ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT)
				return pick_up_already_have(ps, "the Headlight boost");
			ps.powerup_flags |= PLAYER_FLAGS_HEADLIGHT;
			const bool on = PlayerCfg.headlight_on_when_picked_up != 0;
			if (on)
			{
				ps.powerup_flags |= PLAYER_FLAGS_HEADLIGHT_ON;
				if (network_game())
					multi_send_player_flags(Player_num);
			}
			powerup_basic_pickup(15, 0, 15, 0, "HEADLIGHT BOOST! (Headlight is O%s)", on ? "N" : "FF");
			return true;
		}
		case POW_FLASH_1:
		case POW_FLASH_4:
			return weapon_pick_up_secondary(ship, 5, id == POW_FLASH_1 ? 1 : 4) != 0;
		case POW_GUIDED_1:
		case POW_GUIDED_4:
			return weapon_pick_up_secondary(ship, SECONDARY_GUIDED, id == POW_GUIDED_1 ? 1 : 4) != 0;
		case POW_SMART_MINE:
			return weapon_pick_up_secondary(ship, SECONDARY_SMART_MINE, 4) != 0;
		case POW_MERCURY_1:
		case POW_MERCURY_4:
			return weapon_pick_up_secondary(ship, 8, id == POW_MERCURY_1 ? 1 : 4) != 0;
		case POW_EARTHSHAKER:
			return weapon_pick_up_secondary(ship, SECONDARY_EARTHSHAKER, 1) != 0;
		case POW_FLAG_BLUE:
		case POW_FLAG_RED:
		{
			if (!(game_mode_flags & GM_CAPTURE))
				return false;
			// The blue flag is taken by the red team (1), the red flag by the blue team (0).
			const unsigned team = multi_player_team(Player_num);
			if (team != (id == POW_FLAG_BLUE ? 1u : 0u))
				return false;
			ps.powerup_flags |= PLAYER_FLAGS_FLAG;
			powerup_announce(15, 0, 15, 0, id == POW_FLAG_BLUE ? "BLUE FLAG!" : "RED FLAG!");
			multi_send_flag_pickup(id);
			return true;
		}
		default:
			return false;
	}
}
#endif

}

void powerup_basic_pickup(int red, int green, int blue, int points, const char *format, ...)
{
	char text[HUD_PRINTF_BYTES];
	va_list args;
	va_start(args, format);
	// A text too long for the buffer is cut but still terminated.
	std::vsnprintf(text, sizeof text, format, args);
	va_end(args);
	powerup_announce(red, green, blue, points, text);
}

void powerup_announce(int red, int green, int blue, int points, const char *text)
{
	// The text goes in as an argument and not as the format, so a percent sign in it is shown as
	// it is.
	hud_message_printf(HM_DEFAULT, "%s", text);
	game_palette_flash_add(red, green, blue);
	add_bonus_points_to_score(Player_num, points);
}

// Returns 1 only when the powerup is used up. The ship may have gained something even on 0, such
// as a key in a network game or part of a gun's rounds, so 0 does not mean that nothing happened.
int pick_up_powerup(objptridx powerup)
{
	object &pw = *powerup;
	object *ship = Local_player_object;
	if (!ship || ship->type != OBJ_PLAYER || Player_death_state != DEATH_ALIVE || ship->shields < 0)
		return 0;
	player_ship_state *ps = obj_player_state(*ship);
	if (!ps)
		return 0;
	const powerup_object_state &st = pw.ctype.powerup_info;
	// For a short time after its creation a dropped powerup can't be taken, so a ship doesn't at
	// once swallow what it has just let go.
	if ((st.flags & POWERUP_FLAG_DROPPED) && game_time - st.creation_time < POWERUP_DROP_IGNORE_TIME)
		return 0;
	if (network_game() && multi_other_player_nearer(pw.pos, vec3_dist(ship->pos, pw.pos)))
		return 0;
	const unsigned id = pw.id;
	// Starts as the powerup's own id; pick_up_gun changes it when only rounds are taken.
	int sound_id = int(id);
	bool handled = false;
	bool used = pick_up_shared(*ship, *ps, pw, id, sound_id, handled);
#if ZV_GAME >= 2
	if (!handled)
		used = pick_up_second_game(*ship, *ps, pw, id, sound_id);
#endif
	if (!used)
		return 0;
	if (sound_id >= 0 && unsigned(sound_id) < MAX_POWERUP_TYPES && Powerup_info[unsigned(sound_id)].hit_sound >= 0)
		digi_play_2d_sound(Powerup_info[unsigned(sound_id)].hit_sound, F1_0);
	// The function is not a template, so the discarded branch must still compile for the first
	// game, which therefore needs the escort declaration too.
	if constexpr (ZV_GAME >= 2)
		escort_check_goal_object_taken(pw);
	return 1;
}

void player_touch_powerup(objptridx powerup)
{
	// A taken powerup is only flagged below and not removed on the spot; this test keeps a further
	// touch from giving it twice.
	if (powerup->flags & OF_SHOULD_BE_DEAD)
		return;
	if (pick_up_powerup(powerup))
	{
		powerup->flags |= OF_SHOULD_BE_DEAD;
		if (network_game())
			multi_send_remobj(unsigned(powerup.get_index()));
	}
}

void powerup_object_frame(objptridx obj)
{
	object &o = *obj;
	vclip_render_info &vi = o.rtype.vclip_info;
	const int vc = vi.vclip_num;
	if (vc >= 0 && std::size_t(vc) < Vclip.size())
	{
		const vclip &clip = Vclip[unsigned(vc)];
		const unsigned number = unsigned(obj.get_index());
		// A clip without frames or frame time keeps its frame: stepping it would never end.
		if (clip.num_frames > 0 && clip.frame_time > 0)
		{
			// The two low bits of the object number add 0 to 3 sixteenths to the speed, so
			// powerups side by side drift out of step; number 6 runs 2/16 faster. The product is
			// formed in 64 bits because it could overflow 32.
			vi.frametime -= frame_delta + fixed32((std::int64_t(frame_delta) * (number & 3)) / 16);
			if (vi.frametime < 0)
			{
				// As many frames as times the timer gains the frame time to get back to 0 or above (a
				// long frame or a short frame time steps several at once, without a loop over them).
				const std::int64_t t = clip.frame_time;
				// This is a division rounded up. With the timer at -25 and a frame time of 10, (25
				// + 9) / 10 gives 3 steps and the timer ends at 5; exactly -20 gives 2 steps and
				// ends at 0.
				const std::int64_t steps = (-std::int64_t(vi.frametime) + t - 1) / t;
				vi.frametime = fixed32(vi.frametime + steps * t);
				const std::int64_t n = clip.num_frames;
				const std::int64_t frame = vi.framenum < n ? vi.framenum : 0;
				// Odd object numbers play the clip backwards, even ones forwards.
				const std::int64_t moved = (number & 1) ? frame - steps % n : frame + steps % n;
				// The C++ remainder keeps the sign, so stepping back can give a negative number:
				// frame 2 of 8 less 3 steps is -1, and adding 8 makes it 7.
				vi.framenum = static_cast<std::uint8_t>(((moved % n) + n) % n);
			}
		}
	}
	if (o.lifeleft <= 0)
	{
		// The explosion needs a valid segment to be placed in; without one only the sound below is
		// left.
		if (o.segnum < Segments.count)
			object_create_explosion(vmsegptridx(o.segnum), o.pos, POWERUP_VANISH_SIZE, POWERUP_VANISH_VCLIP);
		const int sound = Vclip[POWERUP_VANISH_VCLIP].sound_num;
		if (sound > -1)
			digi_attach_sound(sound, o, unsigned(obj.get_index()), false, F1_0);
	}
}

void draw_powerup_object(zvc::gr_canvas &canvas, object &obj)
{
	const int vc = obj.rtype.vclip_info.vclip_num;
	if (vc < 0 || std::size_t(vc) >= Vclip.size())
		return;
	const vclip &clip = Vclip[unsigned(vc)];
	const int frames = std::min<int>(clip.num_frames, int(clip.frames.size()));
	if (frames <= 0)
		return;
	// A frame number past the end draws the last frame: 9 in a clip of 5 frames draws frame 4. The
	// check above makes sure that there is a last frame.
	const unsigned frame = std::min<unsigned>(obj.rtype.vclip_info.framenum, unsigned(frames - 1));
	draw_object_blob(canvas, obj, clip.frames[frame]);
}

void cheat_mega_armament(unsigned count)
{
	object *ship = Local_player_object;
	player_ship_state *ps = ship ? obj_player_state(*ship) : nullptr;
	if (!ps)
		return;
	powerup_announce(30, 0, 30, 1, "MEGA-WOWIE-ZOWIE!");
	ps->vulcan_ammo = VULCAN_AMMO_MAX;
	if constexpr (ZV_GAME >= 2)
	{
		ps->primary_weapon_flags = 991;
		// The first three weapons get the full count and the others a fifth of it: 200 gives 200
		// and 40. Each amount is stored in one byte, so count has to stay at 255 or below.
		for (unsigned i = 0; i < MAX_SECONDARY_WEAPONS; ++i)
			ps->secondary_ammo[i] = static_cast<std::uint8_t>(i < 3 ? count : count / 5);
		ps->omega_charge = F1_0;
		if (game_mode_flags & GM_HOARD)
			ps->orb_count = MAX_HOARD_ORBS;
		laser_level_set(*ps, 5);
	}
	else
	{
		ps->primary_weapon_flags = 0x1f;
		for (unsigned i = 0; i < 5; ++i)
			ps->secondary_ammo[i] = static_cast<std::uint8_t>(i < 3 ? count : count / 5);
		laser_level_set(*ps, MAX_LASER_LEVEL);
	}
	ps->energy = MAX_ENERGY;
	ship->shields = MAX_SHIELDS;
	ps->powerup_flags |= PLAYER_FLAGS_QUAD_LASERS;
}

}
