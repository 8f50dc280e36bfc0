// The thief: its loot, the theft on contact, the loot's drop at its death, its AI modes and its re-creation.
#include "second_game/main/thief.h"

#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/aipath.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/powerup.h"
#include "similar/main/segment.h"
#include "similar/main/text.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include <vector>

namespace ZV_NS {

// The slots work as a ring: a theft overwrites whatever its slot still holds, so old loot can
// vanish without ever being dropped.
std::array<std::uint8_t, MAX_STOLEN_ITEMS> Stolen_items{};
unsigned Stolen_item_index = 0;
// Zero also stands for "no theft yet", for which thief_touched_player skips the interval test.
zvc::fixed64 Thief_last_steal_time = 0;

namespace {

using zvc::F1_0;
using zvc::game_rand;

// The powerup that gives back each primary slot.
constexpr std::array<std::uint8_t, MAX_PRIMARY_WEAPONS> Thief_primary_powerup{POW_LASER, POW_VULCAN_WEAPON,
	POW_SPREADFIRE_WEAPON, POW_PLASMA_WEAPON, POW_FUSION_WEAPON, POW_SUPER_LASER, POW_GAUSS_WEAPON,
	POW_HELIX_WEAPON, POW_PHOENIX_WEAPON, POW_OMEGA_WEAPON};
// The two strongest secondaries of the weapon set (the mega missile and the earthshaker): a theft of
// one passes only with a further one-in-four chance.
constexpr std::array<unsigned, 2> Thief_guarded_secondaries{SECONDARY_MEGA, SECONDARY_EARTHSHAKER};
// Primaries that fire the gun rounds (the vulcan cannon and the gauss cannon).
constexpr bool primary_uses_rounds(unsigned slot) { return slot == PRIMARY_VULCAN || slot == PRIMARY_GAUSS; }

bool network_game() { return (game_mode_flags & GM_NETWORK) != 0; }

// One try's chance: one in two.
bool thief_roll() { return game_rand() <= 16383; }

// Outcome of one attempt; a powerup still at its default means that nothing was taken.
struct theft
{
	std::uint8_t powerup = STOLEN_ITEM_NONE;
};

// A device flag of the ship, with its message.
bool steal_flag(player_ship_state &ps, std::uint32_t flag, std::uint8_t powerup, const char *message, theft &t)
{
	// The flag is tested first, so a device the ship lacks uses up no random number.
	if (!(ps.powerup_flags & flag) || !thief_roll())
		return false;
	ps.powerup_flags &= ~flag;
	// The lit state goes with the device, else the ship would keep a light it no longer owns.
	if (flag == PLAYER_FLAGS_HEADLIGHT)
		ps.powerup_flags &= ~PLAYER_FLAGS_HEADLIGHT_ON;
	if (flag == PLAYER_FLAGS_INVULNERABLE)
		ps.invulnerable_time = 0;
	if (flag == PLAYER_FLAGS_CLOAKED)
		ps.cloak_time = 0;
	hud_message_text(HM_DEFAULT, message);
	t.powerup = powerup;
	return true;
}

// Takes one laser level, or a whole weapon from the other slots. Nothing on the ship changes
// unless it returns true.
bool steal_primary(object &ship, player_ship_state &ps, unsigned slot, theft &t)
{
	const char *name = text_string(TXT_PRIMARY_NAMES + slot);
	if (slot == PRIMARY_LASER)
	{
		// At level 0 there is no level left to take, so the basic laser itself is never stolen.
		if (ps.laser_level == 0 || !thief_roll())
			return false;
		// The powerup is picked before the decrement because it stands for the level being lost:
		// at MAX_LASER_LEVEL + 1 a super laser goes, and the ship falls back to MAX_LASER_LEVEL.
		t.powerup = ps.laser_level > MAX_LASER_LEVEL ? POW_SUPER_LASER : POW_LASER;
		--ps.laser_level;
		hud_message_printf(HM_DEFAULT, "%s level decreased!", name);
		return true;
	}
	if (!(ps.primary_weapon_flags & (1u << slot)))
		return false;
	// The selected cannon without rounds isn't worth taking.
	if (slot == ps.primary_weapon && primary_uses_rounds(slot) && ps.vulcan_ammo == 0)
		return false;
	if (!thief_roll())
		return false;
	// For slot 3 the mask is 1u << 3 = 8 and just that bit is cleared. The arithmetic is wider
	// than 16 bits, hence the cast.
	ps.primary_weapon_flags = std::uint16_t(ps.primary_weapon_flags & ~(1u << slot));
	hud_message_printf(HM_DEFAULT, "%s stolen!", name);
	t.powerup = Thief_primary_powerup[slot];
	// This comes after the bit is cleared, so the weapon no longer counts as owned when a
	// replacement is chosen.
	if (slot == ps.primary_weapon)
		primary_weapon_autoselect(ship);
	return true;
}

// Takes a single missile, not the whole stock of the slot.
bool steal_secondary(player_ship_state &ps, unsigned slot, theft &t)
{
	if (ps.secondary_ammo[slot] == 0 || !thief_roll())
		return false;
	// The second draw is made for a guarded slot only. Together with thief_roll its chance is 1/2
	// * 1/4 = 1/8 a try.
	for (unsigned guarded : Thief_guarded_secondaries)
		if (slot == guarded && game_rand() > 8191)
			return false;
	--ps.secondary_ammo[slot];
	hud_message_printf(HM_DEFAULT, "%s stolen!", text_string(TXT_SECONDARY_NAMES + slot));
	t.powerup = Secondary_weapon_to_powerup[slot];
	// A new secondary is selected only when the last round of the selected one went.
	if (ps.secondary_ammo[slot] == 0 && slot == ps.secondary_weapon)
		secondary_weapon_autoselect();
	return true;
}

// The tries in their order; the first success ends them.
theft steal_one_item(object &ship, player_ship_state &ps)
{
	theft t;
	// Tried here and again further down, so invulnerability gets a second chance to go when
	// nothing in between does.
	if (steal_flag(ps, PLAYER_FLAGS_INVULNERABLE, POW_INVULNERABILITY, "Invulnerability stolen!", t))
		return t;
	if (ps.primary_weapon == PRIMARY_LASER &&
		steal_flag(ps, PLAYER_FLAGS_QUAD_LASERS, POW_QUAD_FIRE, "Quad lasers stolen!", t))
		return t;
	// A selection outside the table falls back to the laser slot, which keeps the shift and the
	// table lookup in steal_primary in range.
	const unsigned primary = ps.primary_weapon < MAX_PRIMARY_WEAPONS ? ps.primary_weapon : PRIMARY_LASER;
	// Two tries at one in two each give the selected primary a chance of 3/4, provided it can be
	// taken at all.
	for (int i = 0; i < 2; ++i)
		if (steal_primary(ship, ps, primary, t))
			return t;
	if (ps.secondary_weapon < MAX_SECONDARY_WEAPONS && steal_secondary(ps, ps.secondary_weapon, t))
		return t;
	// The || chain stops at its first success, so at most one device is lost.
	if (steal_flag(ps, PLAYER_FLAGS_INVULNERABLE, POW_INVULNERABILITY, "Invulnerability stolen!", t) ||
		steal_flag(ps, PLAYER_FLAGS_CLOAKED, POW_CLOAK, "Cloak stolen!", t) ||
		steal_flag(ps, PLAYER_FLAGS_QUAD_LASERS, POW_QUAD_FIRE, "Quad lasers stolen!", t) ||
		steal_flag(ps, PLAYER_FLAGS_AFTERBURNER, POW_AFTERBURNER, "Afterburner stolen!", t) ||
		steal_flag(ps, PLAYER_FLAGS_CONVERTER, POW_CONVERTER, "Converter stolen!", t) ||
		steal_flag(ps, PLAYER_FLAGS_HEADLIGHT, POW_HEADLIGHT, "Headlight stolen!", t) ||
		steal_flag(ps, PLAYER_FLAGS_MAP_ALL, POW_FULL_MAP, "Full map stolen!", t))
		return t;
	// From the highest slot down, the primary before the secondary. One n indexes both sets, so
	// there must be at least as many secondary slots as primary ones; n is signed so that the loop
	// can end below 0.
	for (int n = int(MAX_PRIMARY_WEAPONS) - 1; n >= 0; --n)
		if (steal_primary(ship, ps, unsigned(n), t) || steal_secondary(ps, unsigned(n), t))
			return t;
	return t;
}

// The thief turns to flee along a random path away from the player.
void thief_start_retreat(object &thief)
{
	ai_local_state *ai = obj_ai_state(thief);
	if (!ai)
		return;
	// The number is the object's offset in the Objects array, so the reference must be to an
	// element of it and not to a copy.
	const unsigned objnum = unsigned(&thief - Objects.items.data());
	aipath_random_path(thief, objnum, THIEF_RETREAT_DEPTH, Ai_assumed_player_seg);
	ai->mode = AIM_THIEF_RETREAT;   // the path maker sets its own mode
	ai->next_action_time = THIEF_RETREAT_TIME;
}

// One of the three is enough: an unseen player 60 units away wakes the thief, since 60 is below
// THIEF_WAKE_DISTANCE (80).
bool thief_attack_may_start(const ai_local_state &ai, zvc::fixed32 dist, int visibility)
{
	return visibility > 0 || dist < THIEF_WAKE_DISTANCE || ai.player_awareness_type >= 4;
}

}

bool robot_is_thief(const object &o)
{
	// Both limits are checked before the id indexes Robot_info.
	return o.type == OBJ_ROBOT && o.id < N_robot_types && o.id < MAX_ROBOT_TYPES && Robot_info[o.id].thief != 0;
}

void thief_reset_loot()
{
	Stolen_items.fill(STOLEN_ITEM_NONE);
	Stolen_item_index = 0;
	Thief_last_steal_time = 0;
	// Network games start with no loot. Elsewhere the index stays 0, so the first theft replaces
	// the shield boost in slot 0.
	if (!network_game())
		for (unsigned i = 0; i < 6; ++i)
			Stolen_items[i] = (i & 1) ? POW_ENERGY : POW_SHIELD_BOOST;
}

void thief_validate_loot()
{
	for (std::uint8_t &item : Stolen_items)
		if (item != STOLEN_ITEM_NONE && (item >= N_powerup_types || item >= MAX_POWERUP_TYPES))
			item = STOLEN_ITEM_NONE;
	// A bad index is reset, not wrapped: 12 becomes 0, not 2.
	if (Stolen_item_index >= MAX_STOLEN_ITEMS)
		Stolen_item_index = 0;
}

bool thief_steal_from_player(object &thief, object &player)
{
	player_ship_state *ps = obj_player_state(player);
	if (!ps)
		return false;
	// The ship has already lost the item when this returns, so a success must be recorded below.
	const theft t = steal_one_item(player, *ps);
	if (t.powerup == STOLEN_ITEM_NONE)
		return false;
	// Must come before the write, which uses the index unchecked.
	thief_validate_loot();
	Stolen_items[Stolen_item_index] = t.powerup;
	digi_play_2d_sound(SOUND_THIEF_STEAL, F1_0);
	// Usually the next slot, but a draw above 20000 (about 39 in 100) skips one. From slot 9 a
	// step of 2 gives 11 % 10 = 1.
	unsigned step = 1;
	if (game_rand() > 20000)
		++step;
	Stolen_item_index = (Stolen_item_index + step) % MAX_STOLEN_ITEMS;
	Thief_last_steal_time = game_time;
	thief_start_retreat(thief);
	return true;
}

void thief_touched_player(object &thief, object &player)
{
	const ai_local_state *ai = obj_ai_state(thief);
	if (!ai || ai->mode != AIM_THIEF_ATTACK)
		return;
	// After a theft at 100 seconds, contact at 101 is refused and at 102 allowed. A clock that
	// stands before the last theft does not block, so a game time set back cannot lock the thief
	// out.
	if (Thief_last_steal_time != 0 && game_time - Thief_last_steal_time < THIEF_STEAL_INTERVAL &&
		game_time >= Thief_last_steal_time)
		return;
	thief_steal_from_player(thief, player);
}

void thief_drop_loot(objptridx thief)
{
	object &o = *thief;
	if (!segment_number_valid(o.segnum))
		return;
	thief_validate_loot();
	// The physics data is read only for an object that moves by physics; for others the loot gets
	// no velocity.
	const vec3 velocity = o.movement_type == MT_PHYSICS ? o.mtype.phys_info.velocity : vec3{};
	for (std::uint8_t &item : Stolen_items)
	{
		if (item == STOLEN_ITEM_NONE)
			continue;
		drop_powerup(OBJ_POWERUP, item, 1, velocity, o.pos, vmsegptridx(o.segnum), false);
		// Emptied at once, so a second call cannot drop the same item again.
		item = STOLEN_ITEM_NONE;
	}
}

void thief_robot_killed(objptridx thief)
{
	// Negative level numbers are the secret levels, where the loot stays in Stolen_items for the
	// successor.
	if (Current_level_num >= 0)
	{
		thief_drop_loot(thief);
		return;
	}
	const object &o = *thief;
	if (o.id < N_robot_types && o.id < MAX_ROBOT_TYPES && !Robot_info[o.id].death_roll)
		thief_respawn(o.id);
}

// This function sets next_action_time and tests it, but does not count it down; that has to happen
// before the call.
void thief_frame(object &robot, unsigned objnum, zvc::fixed32 dist_to_player, int player_visibility,
	const zvc::vec3 &vec_to_player)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	switch (ai->mode)
	{
	case AIM_THIEF_WAIT:
		// Hiding: still until the player comes near or shows up.
		if (physics_state *phys = obj_physics(robot))
			phys->velocity = {};
		if (thief_attack_may_start(*ai, dist_to_player, player_visibility))
		{
			ai->mode = AIM_THIEF_ATTACK;
			// Zero makes the first attack step build a path at once if the player is out of sight;
			// the old path is dropped below.
			ai->next_action_time = 0;
			ai->hide_index = -1;
			ai->path_length = 0;
		}
		break;
	case AIM_THIEF_RETREAT:
		// The retreat ends by time, not on reaching the end of a path.
		if (ai->next_action_time <= 0)
		{
			ai->mode = AIM_THIEF_WAIT;
			ai->hide_index = -1;
			ai->path_length = 0;
			break;
		}
		// A path used up early is replaced, so the thief keeps moving until its time is over.
		if (ai->path_length <= 0 || ai->cur_path_index >= ai->path_length || ai->cur_path_index < 0)
			aipath_random_path(robot, objnum, THIEF_RETREAT_DEPTH, Ai_assumed_player_seg);
		aipath_travel(robot, objnum, player_visibility, &vec_to_player);
		ai->mode = AIM_THIEF_RETREAT;   // the path's end changes no mode of the thief
		break;
	case AIM_THIEF_ATTACK:
	default:
		// A mode other than the three also lands here and becomes an attack.
		ai->mode = AIM_THIEF_ATTACK;
		if (player_visibility > 0)
		{
			// In sight: straight at the player until contact.
			ai_steer_toward(robot, vec_to_player, 0);
			ai_rotate_robot_to_goal(vec_to_player, robot, F1_0 / 2);
		}
		else
		{
			// Limits path building to one every THIEF_REPATH_TIME, that is two a second; between
			// them the thief follows the path it has.
			if (ai->next_action_time <= 0)
			{
				aipath_path_to_player(robot, objnum, AIPATH_DEFAULT_DEPTH, 1);
				ai->next_action_time = THIEF_REPATH_TIME;
			}
			aipath_travel(robot, objnum, player_visibility, &vec_to_player);
			ai->mode = AIM_THIEF_ATTACK;   // the path maker and the path's end set modes of their own
		}
		break;
	}
}

void thief_respawn(unsigned robot_id)
{
	const object *ship = Local_player_object;
	// Without a ship in a valid segment the search starts from segment 0.
	const int start = ship && segment_number_valid(ship->segnum) ? ship->segnum : 0;
	if (!segment_number_valid(start))
		return;
	// The farthest segment from the player by the segment graph (flight through open sides).
	std::vector<std::int16_t> queue;
	// Segments are marked when queued, not when visited, so each enters the queue once and the
	// search ends.
	std::vector<bool> seen(Segments.count, false);
	queue.push_back(std::int16_t(start));
	seen[unsigned(start)] = true;
	// An index is used because the queue grows inside the loop, which could invalidate iterators.
	for (std::size_t head = 0; head < queue.size(); ++head)
	{
		const segment &seg = Segments[unsigned(queue[head])];
		for (unsigned side = 0; side < zvc::MAX_SIDES_PER_SEGMENT; ++side)
		{
			const int child = seg.children[side];
			if (!segment_number_valid(child) || seen[unsigned(child)])
				continue;
			// A side with a wall counts as passable even when closed, so a shut door does not hide
			// the segments behind it.
			if (!(wall_side_pass_flags(seg, side) & WID_FLY_FLAG) && !seg.sides[side].has_wall())
				continue;
			seen[unsigned(child)] = true;
			queue.push_back(std::int16_t(child));
		}
	}
	// The queue is in order of distance, so its last entry is a farthest one: a chain 0-1-2
	// searched from 0 gives 2. It holds at least the start.
	const unsigned segnum = unsigned(queue.back());
	segment &seg = Segments[segnum];
	const auto thief = spawn_robot_object(seg, segnum, segment_center_point(seg), robot_id);
	if (!thief)
		return;
	if (ai_local_state *ai = obj_ai_state(*thief.require().get_pointer()))
	{
		// Set after the spawn, so the new thief begins in hiding. Stolen_items is not touched
		// here.
		ai->behavior = AIB_SNIPE;
		ai->mode = AIM_THIEF_WAIT;
	}
}

}
