// Damage: shields of ships, robots and bumped objects, and the weapons that end on a hit.
#include "similar/main/damage.h"

#include "common/include/unbuilt.h"
#include "similar/main/ai.h"
#include "similar/main/aiboss.h"
#include "similar/main/digiobj.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gauges.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "similar/main/weapon.h"
#include "second_game/main/thief.h"

#include <algorithm>
#include <array>

namespace ZV_NS {

using zvc::F1_0;

// Takes shield damage from its cause to the victim's death. Weapon hits enter through the
// functions ending in hit_by_weapon and bumps through apply_force_damage; both pass an amount to
// the take_damage function for the victim's kind. Those subtract it from the shields and start the
// death once the shields fall below zero, so an object with exactly zero lives on. Amounts are
// fixed-point, with F1_0 as one unit. A weapon is not freed here: weapon_hit_remove marks it at
// the end of a hit, and an early return before that call leaves it flying.
bool Final_boss_is_dead = false;

namespace {

// Names the shooter by slot and signature, because the slot may hold a different object by the
// time the shot lands.
struct laser_parent
{
	int num;
	std::int16_t signature;
};

bool network_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

// Null when the id lies beyond the loaded robot types or the table, so callers test the result
// before reading from it.
const robot_info *robot_kind(const object &o)
{
	return o.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) ? &Robot_info[o.id] : nullptr;
}

// The palette flash of a hit, each amount kept within -30 .. 30.
void flash_add(int red, int green, int blue)
{
	const auto add = [](int &v, int d) { v = std::clamp(v + d, -30, 30); };
	add(palette_flash.red, red);
	add(palette_flash.green, green);
	add(palette_flash.blue, blue);
}

}

// Acts on the local player's living ship alone and returns for any other. The killer may be null;
// otherwise it must be an element of Objects, as its index is taken by pointer subtraction.
void player_take_damage(objptridx ship, const object *killer, fixed32 damage, bool test_friendly)
{
	object &o = *ship;
	if (&o != Local_player_object || Player_death_state != DEATH_ALIVE)
		return;
	player_ship_state *ps = obj_player_state(o);
	if (!ps || (ps->powerup_flags & PLAYER_FLAGS_INVULNERABLE))
		return;
	// Ramming passes false for test_friendly and so skips this check, while weapon hits pass true.
	if (test_friendly && killer && network_game() && multi_hit_is_friendly(o, *killer))
		return;
	if (cheat_invulnerability())
		return;
	// A hit of 4 units adds 16 to red and takes 2 from green and blue; 10 units would add 40 to
	// red, which flash_add holds at 30.
	flash_add(4 * zvc::f2i(damage), -zvc::f2i(damage / 2), -zvc::f2i(damage / 2));
	if (o.shields < 0)
		return;
	o.shields -= damage;
	if (o.shields >= 0)
		return;
	// The ship is only marked here, and its killer recorded, with -1 for none.
	o.flags |= OF_SHOULD_BE_DEAD;
	ps->killer_objnum = killer ? static_cast<std::int16_t>(killer - Objects.items.data()) : -1;
	if (killer && killer->type == OBJ_ROBOT)
		ai_escort_note_kill(*killer);
}

// Returns true when this damage killed the robot, which robot_hit_by_weapon uses to award points.
// In a network game a fatal hit returns whatever multi_robot_killed answers.
bool robot_take_damage(objptridx robot, fixed32 damage, int killer_pnum)
{
	object &o = *robot;
	// A boss or rolling robot can stay around with shields below zero while it dies; refusing
	// further damage keeps the kill from being counted twice.
	if ((o.flags & OF_EXPLODING) || o.shields < 0)
		return false;
	const robot_info *ri = robot_kind(o);
	const bool boss = ri && ri->boss_flag;
	if (boss)
		ai_boss_hit(o);
	bool final_boss = false;
	if constexpr (ZV_GAME >= 2)
	{
		const bool final_level = final_boss_level();
		// The companion takes no damage on the final boss level.
		if (ri && ri->companion && final_level)
			return false;
		final_boss = boss && final_level;
	}
	o.shields -= damage;
	// The final boss may die only if the win can stand: multi_final_boss_may_die must agree in a
	// network game, and otherwise the local player must be alive with shields not below zero. If
	// not, the boss is put back to one unit and the hit reports no kill.
	if (final_boss && o.shields < 0)
	{
		if (network_game())
		{
			if (!multi_final_boss_may_die())
			{
				o.shields = F1_0;
				return false;
			}
		}
		else if (Player_death_state != DEATH_ALIVE || !Local_player_object || Local_player_object->shields < 0)
		{
			o.shields = F1_0;
			return false;
		}
		else
			final_boss_killed();
	}
	if (o.shields >= 0)
		return false;
	// Network kills are handed over here, before the local kill counts and the choice of death
	// below.
	if (network_game())
		return multi_robot_killed(robot, killer_pnum);
	player_record &p = Players[Player_num];
	++p.num_kills_level;
	++p.num_kills_total;
	if constexpr (ZV_GAME >= 2)
		if (robot_is_thief(o))
			thief_robot_killed(robot);
	// The boss death takes precedence over the death roll, and the plain explosion is left for the
	// rest, including a robot whose type is unknown.
	if (boss)
		ai_boss_dying_start(o);
	else if (ZV_GAME >= 2 && ri && ri->death_roll)
		ai_robot_dying_start(o);
	else
	{
		object_start_explosion(robot, ZV_GAME >= 2 && ri && ri->kamikaze ? KAMIKAZE_DEATH_DELAY : ROBOT_DEATH_DELAY);
	}
	return true;
}

// Secures the win for the local player: shields are raised to at least one unit and
// invulnerability starts, so that a late hit can't kill the victor.
void final_boss_killed()
{
	Player_death_state = DEATH_ALIVE;
	if (Local_player_object)
	{
		object &ship = *Local_player_object;
		ship.shields = std::max(ship.shields, F1_0);
		// A ship that is already invulnerable keeps its earlier start time.
		if (player_ship_state *ps = obj_player_state(ship); ps && !(ps->powerup_flags & PLAYER_FLAGS_INVULNERABLE))
		{
			ps->powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
			ps->invulnerable_time = game_time;
		}
	}
	if (!network_game())
		hud_message_printf(HM_DEFAULT, "Nice job, %s!", Players[Player_num].callsign.data());
	Final_boss_is_dead = true;
}

// Turns the force of a bump into damage by dividing it by the mass of the object hit, so heavy
// objects suffer less. Objects without mass are unhurt unless the ramming cheat is on and a player
// does the bumping.
void apply_force_damage(objptridx obj, fixed32 force, const object &other)
{
	object &o = *obj;
	if (o.flags & (OF_EXPLODING | OF_SHOULD_BE_DEAD))
		return;
	const fixed32 mass = o.movement_type == MT_PHYSICS ? o.mtype.phys_info.mass : 0;
	const bool ramming = cheat_ramming() && other.type == OBJ_PLAYER;
	if (mass == 0 && !ramming)
		return;
	// A force of 20 units on a mass of 4 gives 5 units of damage. The zero test guards the
	// division, as ramming lets massless objects through.
	fixed32 damage = mass ? zvc::fixed_div(force, mass) : 0;
	// Replaces the computed amount with the largest fixed32 value, or half of it on difficulty 0.
	// Robots are not in the list and keep the force-based damage.
	if (ramming && (o.type == OBJ_PLAYER || o.type == OBJ_CNTRLCEN || o.type == OBJ_CLUTTER))
		damage = Difficulty_level == 0 ? 0x7FFFFFFF / 2 : 0x7FFFFFFF;
	switch (o.type)
	{
		case OBJ_ROBOT:
			// The result is dropped, so a robot killed by a bump brings no points here.
			robot_take_damage(obj, damage, other.type == OBJ_PLAYER ? other.id : -1);
			break;
		case OBJ_CNTRLCEN:
			reactor_take_damage(obj, damage, other);
			break;
		case OBJ_PLAYER:
			if (ramming)
				player_take_damage(obj, &other, damage, false);
			break;
		default:
			break;
	}
}

// The hitter must be an element of Objects, since its index is taken by pointer subtraction.
// Hitters other than players are ignored.
void reactor_take_damage(objptridx reactor, fixed32 damage, const object &hitter)
{
	object &r = *reactor;
	if (hitter.type != OBJ_PLAYER)
		return;
	// Outside cooperative play, the reactor can't be hurt while multi_reactor_invulnerable_left
	// reports time remaining.
	if (network_game() && !(game_mode_flags & GM_MULTI_COOP) && multi_reactor_invulnerable_left(hitter) > 0)
		return;
	const bool local = &hitter == Local_player_object;
	if (local)
		ai_note_reactor_attacked();
	r.shields -= damage;
	// The flags keep a reactor that is already going up from being destroyed, and scored, a second
	// time.
	if (r.shields >= 0 || (r.flags & (OF_EXPLODING | OF_DESTROYED)))
		return;
	const int hitter_num = static_cast<int>(&hitter - Objects.items.data());
	reactor_on_destroyed(reactor, hitter_num);
	// Only the machine whose player struck the blow adds the points and sends the news.
	if (local)
	{
		add_points_to_score_checked(Player_num, REACTOR_SCORE);
		if (network_game())
			multi_send_destroy_reactor(static_cast<int>(reactor.get_index()), Player_num);
	}
	digi_attach_sound_to_side(SOUND_REACTOR_DESTROYED, static_cast<int>(r.segnum), 0, r.pos, false, F1_0);
	object_start_explosion(reactor, 0);
}

// Destroys the reactor without a hitter, hence the -1, and without points. Nothing happens once
// Reactor_destroyed is set.
void reactor_blow_up(objptridx reactor)
{
	object &r = *reactor;
	if (Reactor_destroyed)
		return;
	reactor_on_destroyed(reactor, -1);
	if (r.flags & (OF_EXPLODING | OF_DESTROYED))
		return;
	digi_attach_sound_to_side(SOUND_REACTOR_DESTROYED, static_cast<int>(r.segnum), 0, r.pos, false, F1_0);
	object_start_explosion(reactor, 0);
}

// The order matters: the checks that let a shot pass through come first, then the splash, then the
// direct damage of players' shots, and last the removal of the weapon.
void robot_hit_by_weapon(objptridx robot, objptridx weapon, const vec3 &point)
{
	object &r = *robot;
	object &w = *weapon;
	if (w.id >= MAX_WEAPON_TYPES)
		return;
	const weapon_info &wi = Weapon_info[w.id];
	const robot_info *ri = robot_kind(r);
	if (ZV_GAME >= 2 && w.id == WEAPON_OMEGA && !omega_hit_allowed(w, r))
		return;
	bool deflected = false;
	if (ri && ri->boss_flag)
	{
		ai_boss_hit(r);
		// A deflected shot still splashes, shows its explosion and ends, but deals no direct
		// damage and makes no hit sound.
		deflected = ai_boss_weapon_hit(robot, w, point);
	}
	weapon_object_state &ls = w.ctype.laser_info;
	const bool by_player = ls.parent_type == OBJ_PLAYER;
	if (ZV_GAME >= 2 && ri && ri->companion && ls.parent_type != OBJ_ROBOT)
		return;   // the guide-bot minds only robots' shots
	if (ZV_GAME >= 2 && w.id == WEAPON_EARTHSHAKER)
		mine_quake_add_start();
	if (ls.parent_num == static_cast<int>(robot.get_index()))
		return;   // never hurt by its own shot
	if (w.mtype.phys_info.flags & PF_PERSISTENT)
	{
		// Only the first hitobj_count entries are valid, so the search stops there.
		const auto hit = std::find(ls.hitobj_values.begin(), ls.hitobj_values.begin() + ls.hitobj_count,
			static_cast<std::uint16_t>(robot.get_index()));
		if (hit != ls.hitobj_values.begin() + ls.hitobj_count)
			return;   // a persistent shot hits each object once
		ls.hitobj_values[ls.hitobj_pos] = static_cast<std::uint16_t>(robot.get_index());
		// The list is a ring: the position wraps to 0 after the last entry while the count stays
		// at the maximum, so a full list forgets its oldest robot first.
		ls.hitobj_pos = static_cast<std::uint8_t>((ls.hitobj_pos + 1) % MAX_HITOBJ_VALUES);
		ls.hitobj_count = static_cast<std::uint8_t>(std::min<std::size_t>(ls.hitobj_count + 1u, MAX_HITOBJ_VALUES));
	}
	if (wi.damage_radius)
	{
		// A splash shot inside the robot goes off at its surface.
		vec3 at = point;
		// For a robot of size 4 hit 1 unit from its centre, the point moves out along the same
		// direction until it is 4 units away.
		if (zvc::vec3_dist(at, r.pos) < r.size)
		{
			vec3 out = zvc::vec3_sub(at, r.pos);
			// A point exactly at the centre has no direction, so the z axis is used.
			if (zvc::vec3_normalize(out) == 0)
				out = {0, 0, F1_0};
			at = zvc::vec3_scale_add(r.pos, out, r.size);
		}
		weapon_splash_explosion(weapon, at);
	}
	if (by_player)
	{
		if (&Objects[static_cast<std::size_t>(std::clamp<int>(ls.parent_num, 0, MAX_OBJECTS - 1))] == Local_player_object)
		{
			ai_add_awareness_event(w, 4);
			ai_react_to_hit(r, static_cast<unsigned>(robot.get_index()), 4);
		}
		// The robot's own explosion clip, at 3/8 of its size, takes precedence over the weapon's:
		// a robot of size 8 gets one of size 3.
		const int clip = ri && ri->exp1_vclip_num > -1 ? ri->exp1_vclip_num : wi.robot_hit_vclip;
		const fixed32 size = ri && ri->exp1_vclip_num > -1 ? r.size * 3 / 8 : wi.impact_size;
		if (const auto e = create_simple_explosion(vmsegptridx(r.segnum), point, size, clip))
			obj_attach_to_parent(robot, e.require());
		if (!deflected)
		{
			if (ri && ri->exp1_sound_num > -1)
				digi_attach_sound_to_side(ri->exp1_sound_num, static_cast<int>(r.segnum), 0, point, false, F1_0);
			fixed32 damage = zvc::fixed_mul(wi.strength[std::min<std::size_t>(Difficulty_level, NDL - 1)], ls.multiplier);
			const int killer_pnum =
				ls.parent_num >= 0 && ls.parent_num < static_cast<int>(MAX_OBJECTS) ? Objects[static_cast<std::size_t>(ls.parent_num)].id : -1;
			// The damage call stands first in the condition so that it runs whatever the other
			// tests say. Points go to the local player's own kills of known robot types.
			if (robot_take_damage(robot, damage, killer_pnum) && ri && killer_pnum == static_cast<int>(Player_num))
				add_points_to_score_checked(Player_num, ri->score_value);
		}
	}
	weapon_hit_remove(w);
}

void reactor_hit_by_weapon(objptridx reactor, objptridx weapon, const vec3 &point)
{
	object &r = *reactor;
	object &w = *weapon;
	if (w.id >= MAX_WEAPON_TYPES)
		return;
	const weapon_info &wi = Weapon_info[w.id];
	const weapon_object_state &ls = w.ctype.laser_info;
	// Only the players' shots hurt the reactor; its own and the robots' shots just end on it.
	if (ls.parent_type == OBJ_PLAYER)
	{
		if (const auto e = create_simple_explosion(vmsegptridx(r.segnum), point, r.size * 3 / 20, VCLIP_SMALL_EXPLOSION))
			(void)e;
		digi_attach_sound_to_side(SOUND_REACTOR_HIT, static_cast<int>(r.segnum), 0, point, false, F1_0);
		if (wi.damage_radius)
			weapon_splash_explosion(weapon, point);
		const int parent = ls.parent_num;
		if (parent >= 0 && parent < static_cast<int>(MAX_OBJECTS))
		{
			const object &hitter = Objects[static_cast<std::size_t>(parent)];
			// The signature must still match, otherwise the slot has passed to another object and
			// the shot does no direct damage.
			if (hitter.type == OBJ_PLAYER && hitter.signature == ls.parent_signature)
				reactor_take_damage(reactor, zvc::fixed_mul(wi.strength[std::min<std::size_t>(Difficulty_level, NDL - 1)],
					ls.multiplier), hitter);
		}
	}
	weapon_hit_remove(w);
}

// Effects and damage apply to the local player's ship only; on any other ship the shot just goes
// to weapon_hit_remove.
void player_hit_by_weapon(objptridx ship, objptridx weapon, const vec3 &point)
{
	object &s = *ship;
	object &w = *weapon;
	if (w.id >= MAX_WEAPON_TYPES)
		return;
	const weapon_info &wi = Weapon_info[w.id];
	if (&s == Local_player_object)
	{
		fixed32 damage = zvc::fixed_mul(wi.strength[std::min<std::size_t>(Difficulty_level, NDL - 1)],
			w.ctype.laser_info.multiplier);
		// With a strength of 10, a multiplier of 1.5 and a scale of 0.5, a network hit costs 7.5
		// units.
		if (network_game())
			damage = zvc::fixed_mul(damage, wi.multi_damage_scale);
		if (const auto e = create_simple_explosion(vmsegptridx(s.segnum), point, PLAYER_HIT_EXPLOSION_SIZE, VCLIP_PLAYER_HIT))
			(void)e;
		const player_ship_state *ps = obj_player_state(s);
		const bool invulnerable = ps && (ps->powerup_flags & PLAYER_FLAGS_INVULNERABLE);
		// An invulnerable ship sounds like a wall being hit; the explosion and the splash happen
		// all the same.
		digi_attach_sound_to_side(invulnerable ? wi.wall_hit_sound : SOUND_PLAYER_GOT_HIT, static_cast<int>(s.segnum), 0,
			point, false, F1_0);
		if (wi.damage_radius)
			weapon_splash_explosion(weapon, point);
		const laser_parent p{w.ctype.laser_info.parent_num, w.ctype.laser_info.parent_signature};
		// Stays null when the shooter's slot is empty or reused; the damage still counts, but no
		// killer is recorded and the friendly-fire test is skipped.
		const object *killer = nullptr;
		if (p.num >= 0 && p.num < static_cast<int>(MAX_OBJECTS) && Objects[static_cast<std::size_t>(p.num)].type != OBJ_NONE &&
			Objects[static_cast<std::size_t>(p.num)].signature == p.signature)
			killer = &Objects[static_cast<std::size_t>(p.num)];
		player_take_damage(ship, killer, damage, true);
	}
	weapon_hit_remove(w);
}

// Persistent shots fly on after a hit, except the three mine types named here, which end even if
// they carry that flag.
void weapon_hit_remove(object &weapon)
{
	if (weapon.id == WEAPON_PROXIMITY || weapon.id == WEAPON_SUPERPROX || weapon.id == WEAPON_PHOENIX_MINE ||
		!(weapon.mtype.phys_info.flags & PF_PERSISTENT))
		weapon.flags |= OF_SHOULD_BE_DEAD;
}

}
