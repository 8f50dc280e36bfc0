// Collisions: the object-pair dispatch and the object-against-wall reactions.
#include "similar/main/collide.h"

#include "common/include/unbuilt.h"
#include "common/misc/error.h"
#include "common/misc/rand.h"
#include "common/raster/rle.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/damage.h"
#include "similar/main/endlevel.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/hostage.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/powerup.h"
#include "similar/main/switch.h"
#include "similar/main/vclip.h"
#include "similar/main/wall.h"
#include "second_game/main/thief.h"

#include <algorithm>
#include <utility>

namespace ZV_NS {

using zvc::F1_0;

namespace {

constexpr fixed32 FINAL_BOSS_EXIT_DELAY = 2 * F1_0;
fixed32 Final_boss_exit_delay_left = FINAL_BOSS_EXIT_DELAY;
bool Final_boss_exit_started = false;

}

// Meant to run once a frame. It returns handled in one frame only, the one that starts the exit,
// and ignored before and after it.
ZV_SEAM_POINT zvc::window_event_result final_boss_exit_countdown_frame()
{
	// The delay starts afresh whenever the final boss is not (or no longer) dead, so every level and
	// every game gets its own 2.0 s; the exit sequence starts once.
	if (!Final_boss_is_dead || !Reactor_destroyed)
	{
		Final_boss_exit_delay_left = FINAL_BOSS_EXIT_DELAY;
		Final_boss_exit_started = false;
		return zvc::window_event_result::ignored;
	}
	if (Final_boss_exit_started)
		return zvc::window_event_result::ignored;
	// Time is counted only while both conditions above hold, so the boss's death alone doesn't use
	// up the delay.
	Final_boss_exit_delay_left -= frame_delta;
	if (Final_boss_exit_delay_left > 0)
		return zvc::window_event_result::ignored;
	Final_boss_exit_started = true;
	endlevel_begin_exit();
	return zvc::window_event_result::handled;
}


namespace {

constexpr fixed32 COLLISION_SOUND_GAP = 21845;   // 1/3 s
zvc::fixed64 Next_collision_sound_time = 0;

}

void collision_sound_reset()
{
	Next_collision_sound_time = 0;
}

// A true result also claims the next time slot, so call this only when the sound will really be
// played.
bool collision_sound_allowed()
{
	// The second comparison covers a clock that has gone back, as when game_time drops from 100 to
	// 5: the stored time then lies further ahead than one gap, and without the test sounds would
	// stay blocked until the clock caught up.
	if (game_time < Next_collision_sound_time && game_time >= Next_collision_sound_time - COLLISION_SOUND_GAP)
		return false;
	// The random part takes up to about a quarter second off the gap, so repeated bumps are
	// between roughly 1/12 and 1/3 s apart and don't fall into a steady beat.
	Next_collision_sound_time = game_time + COLLISION_SOUND_GAP - zvc::game_rand() / 2;
	return true;
}

// Applies one side of a collision: the push on obj and, if asked for, the damage that follows from
// the push. The other object is left alone, so a mutual bump takes two calls with opposite forces.
void bump_one_object(objptridx obj, const object &other, const vec3 &force, bool with_damage)
{
	object &o = *obj;
	// The movement type is tested first, since phys_info has a meaning only for objects moved by
	// physics.
	if (o.movement_type == MT_PHYSICS && (o.mtype.phys_info.flags & PF_PERSISTENT))
		return;
	const robot_info *other_kind =
		other.type == OBJ_ROBOT && other.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) ? &Robot_info[other.id] : nullptr;
	switch (o.type)
	{
		case OBJ_PLAYER:
		{
			// A companion robot neither shoves nor hurts the player.
			if (other_kind && other_kind->companion)
				return;
			// A ship takes a quarter of the force, and its damage is worked out from that quarter
			// too. Callers that pass a fixed push must reckon with this.
			const vec3 quarter = zvc::vec3_copy_scale(force, zvc::F1_0 / 4);
			phys_apply_push(o, quarter);
			if (with_damage)
				apply_force_damage(obj, zvc::vec3_mag_quick(quarter), other);
			break;
		}
		case OBJ_ROBOT:
		case OBJ_CNTRLCEN:
		case OBJ_CLUTTER:
		{
			const bool boss = o.type == OBJ_ROBOT && o.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) &&
				Robot_info[o.id].boss_flag;
			// A boss is neither moved nor hurt by bumps.
			if (boss)
				return;
			phys_apply_push(o, force);
			if (with_damage)
				apply_force_damage(obj, zvc::vec3_mag_quick(force), other);
			break;
		}
		default:
			break;
	}
}

// Shares the shock between two moving objects, or stops the one that moves when the other is
// fixed.
void bump_two_objects(objptridx a, objptridx b, bool with_damage)
{
	const bool a_moves = a->movement_type == MT_PHYSICS, b_moves = b->movement_type == MT_PHYSICS;
	if (!a_moves || !b_moves)
	{
		if (a_moves == b_moves)
			return;
		object &t = a_moves ? *a : *b;
		// The push is the object's own momentum reversed. It is applied directly rather than
		// through bump_one_object, so this case does no damage, whatever with_damage says.
		phys_apply_push(t, zvc::vec3_copy_scale(t.mtype.phys_info.velocity, -t.mtype.phys_info.mass));
		return;
	}
	const fixed32 ma = a->mtype.phys_info.mass, mb = b->mtype.phys_info.mass;
	// Two massless objects would make the divisor below zero.
	if (ma + mb == 0)
		return;
	vec3 force = zvc::vec3_sub(a->mtype.phys_info.velocity, b->mtype.phys_info.velocity);
	// This is the impulse of a fully elastic collision, 2 x ma x mb / (ma + mb) times the relative
	// velocity. Masses of 1 and 3 give a factor of 1.5; for equal masses it equals the mass, so
	// along the line of motion the two swap velocities.
	zvc::vec3_scale_frac(force, 2 * zvc::fixed_mul(ma, mb), ma + mb);
	// The force was taken as a's velocity minus b's, so it drives b onward, and a gets the same
	// force reversed.
	bump_one_object(b, *a, force, with_damage);
	bump_one_object(a, *b, {-force.x, -force.y, -force.z}, with_damage);
}

namespace {

constexpr int SOUND_ROBOT_HIT_PLAYER = 17;
constexpr int SOUND_ROBOT_HIT = 20;
constexpr int SOUND_FORCEFIELD_BOUNCE_PLAYER = 40;
constexpr int SOUND_PLAYER_HIT_WALL = 70;
constexpr fixed32 WALL_DAMAGE_SCALE = 128;
constexpr fixed32 WALL_DAMAGE_THRESHOLD = F1_0 / 3;
constexpr fixed32 WALL_LOUDNESS_SCALE = 20;
constexpr fixed32 SHIELDS_SPARED_FROM_BUMPS = 10 * F1_0;   // a ship at or below this takes no wall damage
constexpr int AWARENESS_WALL_HIT = 2;
constexpr int AWARENESS_COLLISION = 3;
constexpr std::uint8_t ROBOT_BRAIN_ID = 7;
constexpr std::uint8_t AIM_GOTO_OBJECT = 8;
constexpr std::uint8_t WEAPON_GUIDED = 37;
constexpr fixed32 DEBRIS_SAFE_AGE = F1_0 / 2;              // young mines don't explode debris
constexpr fixed32 SAME_PARENT_GRACE = F1_0 / 5;            // shots of one parent this young don't meet
constexpr fixed32 SPLASH_DETONATE_DISTANCE = 5 * F1_0;

bool network_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

const robot_info *robot_kind(const object &o)
{
	// The id must lie below both the loaded count and the array size. The null result covers other
	// object types as well, so callers need only one test.
	return o.type == OBJ_ROBOT && o.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) ? &Robot_info[o.id] : nullptr;
}

const weapon_info *weapon_kind(const object &o)
{
	return o.type == OBJ_WEAPON && o.id < MAX_WEAPON_TYPES ? &Weapon_info[o.id] : nullptr;
}

const tmap_info *side_tmap(const side &s)
{
	const unsigned t = static_cast<std::uint16_t>(s.tmap_num);
	return t < MAX_TEXTURES ? &TmapInfo[t] : nullptr;
}

bool is_local_ship(const object &o)
{
	// Other players' ships have the same type, so the object's address decides.
	return o.type == OBJ_PLAYER && &o == Local_player_object;
}

void sound_at(int sound, unsigned segnum, const vec3 &point, fixed32 volume)
{
	digi_attach_sound_to_side(sound, static_cast<int>(segnum), 0, point, false, volume);
}

vec3 random_unit_vector()
{
	vec3 v{};
	// The draw is repeated while the vector has no length, so the result can be used as a
	// direction.
	do
		v = {zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000};
	while (zvc::vec3_normalize(v) == 0);
	return v;
}

unsigned local_keys()
{
	const player_ship_state *ps = Local_player_object ? obj_player_state(*Local_player_object) : nullptr;
	// The key bits are compared directly with a wall's keys, so the two sets of flags must keep
	// the same values. Without a ship no key is held.
	return ps ? ps->powerup_flags & (PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_RED_KEY | PLAYER_FLAGS_GOLD_KEY) : 0;
}

bool fired_by_player(const object &weapon)
{
	return weapon.ctype.laser_info.parent_type == OBJ_PLAYER;
}

// Robots that open doors: the brain robot, runners and snipers, guide-bots and thieves.
void collide_robot_and_wall(objptridx robot, segptridx seg, unsigned sidenum)
{
	object &r = *robot;
	const robot_info *ri = robot_kind(r);
	const ai_local_state *ai = obj_ai_state(r);
	const bool companion = ZV_GAME >= 2 && ri && ri->companion;
	const bool thief = ZV_GAME >= 2 && ri && ri->thief;
	const bool opener = r.id == ROBOT_BRAIN_ID || (ai && (ai->behavior == AIB_RUN_FROM || ai->behavior == AIB_SNIPE));
	if (!opener && !companion && !thief)
		return;
	const side &s = seg->sides[sidenum];
	if (!s.has_wall())
		return;
	const wall &w = Walls[vcwallptridx.index(s.wall_num)];
	if (w.type != WALL_DOOR)
		return;
	// A locked door stays shut to all of them; the key rules below apply to unlocked doors only.
	const bool unlocked = !(w.flags & WALL_DOOR_LOCKED);
	const bool keyless = w.keys == KEY_NONE && unlocked;
	const bool player_has_key = unlocked && (w.keys & local_keys()) != 0;
	// Openers and companions pass doors that need no key. A companion on its way to an object
	// opens any unlocked door, even one whose key the player lacks. A thief depends on the player:
	// he must hold the key that the door asks for.
	if (keyless && (opener || companion))
		wall_open_door(seg, sidenum);
	else if (companion && ai && ai->mode == AIM_GOTO_OBJECT && (player_has_key || unlocked))
		wall_open_door(seg, sidenum);
	else if (thief && player_has_key)
		wall_open_door(seg, sidenum);
}

void collide_player_and_wall(objptridx ship, fixed32 hit_speed, segptridx seg, unsigned sidenum, const vec3 &point)
{
	object &o = *ship;
	if (!is_local_ship(o))
		return;
	const side &s = seg->sides[sidenum];
	const tmap_info *ti = side_tmap(s);
	bool force_field = false;
	if (ti && ti->damage == 0)
	{
		if (ZV_GAME >= 2 && (ti->flags & TMI_FORCE_FIELD))
		{
			force_field = true;
			palette_flash.blue = std::clamp(palette_flash.blue + 60, -60, 60);
			// Each axis gets a random spin between about -10.0 and +10.0: the random number times
			// 40 spans 0 to just under 20.0, less 10.0.
			const vec3 spin{zvc::game_rand() * 40 - 10 * F1_0, zvc::game_rand() * 40 - 10 * F1_0,
				zvc::game_rand() * 40 - 10 * F1_0};
			phys_apply_spin(o, spin);
			sound_at(SOUND_FORCEFIELD_BOUNCE_PLAYER, seg.get_index(), point, F1_0);
		}
		else
			wall_react_to_hit(local_keys(), seg, sidenum, 20 * F1_0, o.id, o);
	}
	const unsigned overlay = s.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK;
	// Either layer can make the side volatile. Such sides do no impact damage; check_volatile_wall
	// deals with contact.
	const bool volatile_side = (ti && (ti->flags & (TMI_VOLATILE | TMI_WATER))) ||
		(overlay && overlay < MAX_TEXTURES && (TmapInfo[overlay].flags & (TMI_VOLATILE | TMI_WATER)));
	if (volatile_side)
		return;
	// A speed of 64.0 gives 0.5 damage, or 4.5 on a force field. The limit of 1/3 is met from a
	// speed of about 42.7 on an ordinary wall and from about 4.7 on a force field.
	const fixed32 damage = (hit_speed / WALL_DAMAGE_SCALE) * (force_field ? 9 : 1);
	if (damage < WALL_DAMAGE_THRESHOLD)
		return;
	// Loudness starts near 0 at the speed where damage begins and is full 20.0 above it: a speed
	// of 50.0 gives about 0.37. A force field is loud at any speed.
	const fixed32 volume = force_field ? F1_0
		: std::min((hit_speed - WALL_DAMAGE_SCALE * WALL_DAMAGE_THRESHOLD) / WALL_LOUDNESS_SCALE, F1_0);
	if (volume > 0)
		sound_at(SOUND_PLAYER_HIT_WALL, seg.get_index(), point, volume);
	ai_add_awareness_event(o, AWARENESS_WALL_HIT);
	const player_ship_state *ps = obj_player_state(o);
	const bool invulnerable = ps && (ps->powerup_flags & PLAYER_FLAGS_INVULNERABLE);
	// Plain walls can't wear a ship down to nothing, since at 10.0 shields or less they stop
	// hurting; force fields go on.
	if (!invulnerable && (o.shields > SHIELDS_SPARED_FROM_BUMPS || force_field))
		player_take_damage(ship, &o, damage, false);
}

std::uint8_t collide_weapon_and_wall(objptridx weapon, segptridx seg, unsigned sidenum, const vec3 &point)
{
	object &w = *weapon;
	const weapon_info *wi = weapon_kind(w);
	if (!wi)
		return 1;
	physics_state &pi = w.mtype.phys_info;
	const side &s = seg->sides[sidenum];
	if constexpr (ZV_GAME >= 2)
	{
		// A guided missile that meets the wall more than slightly head-on loses its bounce and
		// explodes below; at a shallow angle it keeps the flag and glances off. This must come
		// before the bounce flag is tested.
		if (w.id == WEAPON_GUIDED && zvc::vec3_dot(w.orient.forward, s.normals[0]) < -F1_0 / 6)
			pi.flags &= static_cast<std::uint16_t>(~PF_BOUNCE);
		const tmap_info *ti = side_tmap(s);
		if (ti && (ti->flags & TMI_FORCE_FIELD))
			return 1;   // thrown back by the physics
	}
	const bool by_player = fired_by_player(w);
	// The texture goes first, and its result is kept: a blown-up texture makes its own explosion,
	// so the plain impact below is left out.
	const bool blew_up = try_blow_up_wall_texture(seg, sidenum, point, w, false, false);
	if (by_player)
	{
		// The trigger code takes the shot's firer: only a ship or a robot may set a trigger off.
		const int firer = w.ctype.laser_info.parent_num;
		if (firer >= 0 && unsigned(firer) < MAX_OBJECTS && Objects[unsigned(firer)].type == OBJ_PLAYER)
			trigger_side_crossed(seg, sidenum, Objects[unsigned(firer)], true, 1);
	}
	// Only players' shots make the wall react. For the others hit stays at nothing, which also
	// lets the weapon's own impact sound play.
	wall_hit_result hit = wall_hit_result::nothing;
	if (by_player)
		hit = wall_react_to_hit(local_keys(), seg, sidenum, w.shields, static_cast<unsigned>(Player_num), w);
	const bool silent = (w.flags & OF_SILENT) != 0;
	// Bouncing and sticking weapons survive the contact, so they leave before the explosion and
	// the dead flag.
	if (pi.flags & (PF_BOUNCE | PF_STICK))
	{
		if (!silent && wi->wall_hit_sound >= 0)
			sound_at(wi->wall_hit_sound, w.segnum, point, F1_0);
		return 1;
	}
	// A splash weapon explodes even if it blew up the texture, because its blast also reaches
	// nearby objects.
	if (wi->damage_radius)
		weapon_splash_explosion(weapon, point);
	else if (!blew_up)
	{
		create_simple_explosion(vmsegptridx(w.segnum), point, wi->impact_size, wi->wall_hit_vclip);
		if (!silent && hit == wall_hit_result::nothing && wi->wall_hit_sound >= 0)
			sound_at(wi->wall_hit_sound, w.segnum, point, F1_0);
	}
	// The weapon is only marked here; the object stays in place, so callers may still read it
	// after this returns.
	w.flags |= OF_SHOULD_BE_DEAD;
	return 1;
}

void collide_robot_and_player(objptridx robot, objptridx ship, const vec3 &point)
{
	object &r = *robot;
	if (r.flags & OF_EXPLODING)
		return;
	if (!is_local_ship(*ship))
		return;   // a remote ship's contact is the multiplayer robot code's
	const robot_info *ri = robot_kind(r);
	if (ZV_GAME >= 2 && ri && ri->companion)
		return;
	// A kamikaze robot gets its whole shields plus 1.0 as damage, so 20.0 shields take 21.0. When
	// the call reports true, the robot's end replaces the ordinary bump.
	if (ZV_GAME >= 2 && ri && ri->kamikaze)
		if (robot_take_damage(robot, r.shields + F1_0, static_cast<int>(Player_num)))
			return;
	ai_add_awareness_event(*ship, AWARENESS_COLLISION);
	ai_robot_touched_player(robot, *ship);
	if constexpr (ZV_GAME >= 2)
		if (robot_is_thief(r))
			thief_touched_player(r, *ship);
	// The sound and the small explosion share one limit, so a robot grinding against the ship
	// doesn't make new ones every frame. The bump below is applied at each contact.
	if (collision_sound_allowed())
	{
		sound_at(SOUND_ROBOT_HIT_PLAYER, ship->segnum, point, F1_0);
		create_simple_explosion(vmsegptridx(ship->segnum), point, PLAYER_HIT_EXPLOSION_SIZE, VCLIP_PLAYER_HIT);
	}
	bump_two_objects(robot, ship, true);
}

void collide_hostage_and_player(objptridx hostage, objptridx ship)
{
	if (!is_local_ship(*ship))
		return;
	hostage_take_aboard();
	// The hostage is marked for removal as soon as it is counted aboard, since it must not be
	// picked up twice.
	hostage->flags |= OF_SHOULD_BE_DEAD;
}

void collide_player_and_bumper(objptridx ship, objptridx other, const vec3 &point, bool with_damage)
{
	if (collision_sound_allowed())
		sound_at(SOUND_ROBOT_HIT_PLAYER, ship->segnum, point, F1_0);
	bump_two_objects(ship, other, with_damage);
}

// A destroyable weapon met by another: a splash weapon close by explodes, one farther off soon ends;
// true when the meeting counts (the other weapon is then removed).
bool maybe_detonate_weapon(objptridx w, const object &other, const vec3 &point)
{
	const weapon_info *wi = weapon_kind(*w);
	if (!wi || !wi->damage_radius)
		return false;
	// Beyond 5.0 the distance sets the remaining life, a 64th of it in seconds and 1.0 at most:
	// 32.0 away leaves half a second.
	const fixed32 dist = zvc::vec3_dist_quick(w->pos, other.pos);
	if (dist < SPLASH_DETONATE_DISTANCE)
	{
		weapon_hit_remove(*w);
		// weapon_hit_remove may leave a weapon alive, so the blast depends on the flag it sets,
		// not on the call itself.
		if (w->flags & OF_SHOULD_BE_DEAD)
		{
			weapon_splash_explosion(w, point);
			sound_at(wi->robot_hit_sound, w->segnum, point, F1_0);
		}
	}
	else
		w->lifeleft = std::min(dist / 64, F1_0);
	return true;
}

void collide_weapon_and_weapon(objptridx a, objptridx b, const vec3 &point)
{
	const weapon_info *wa = weapon_kind(*a), *wb = weapon_kind(*b);
	if (!wa || !wb || (!wa->destroyable && !wb->destroyable))
		return;
	if (ZV_GAME >= 2 && a->id == WEAPON_PHOENIX_MINE && b->id == WEAPON_PHOENIX_MINE)
		return;
	const weapon_object_state &la = a->ctype.laser_info, &lb = b->ctype.laser_info;
	// Object numbers are used again after an object is gone; the signature tells a new parent from
	// an old one with the same number.
	const bool same_parent = la.parent_num == lb.parent_num && la.parent_signature == lb.parent_signature;
	// Shots of one kind from one parent never meet, whatever their age. Different kinds ignore
	// each other until both are 0.2 s old, so a ship's fresh shots don't set each other off at the
	// guns.
	if (same_parent && (a->id == b->id || la.creation_time + SAME_PARENT_GRACE > game_time ||
			lb.creation_time + SAME_PARENT_GRACE > game_time))
		return;
	// Each weapon is tested in its own right, so two destroyable splash weapons can both go off.
	// One that can't be destroyed is removed only if the other detonated or was cut short.
	if (wa->destroyable && maybe_detonate_weapon(a, *b, point))
		weapon_hit_remove(*b);
	if (wb->destroyable && maybe_detonate_weapon(b, *a, point))
		weapon_hit_remove(*a);
}

void collide_weapon_and_debris(objptridx weapon, objptridx debris, const vec3 &point)
{
	object &w = *weapon;
	// Only players' shots break debris; the rest fly on unchanged.
	if (!fired_by_player(w))
		return;
	if ((w.id == WEAPON_PROXIMITY || w.id == WEAPON_SUPERPROX) && w.ctype.laser_info.creation_time + DEBRIS_SAFE_AGE > game_time)
		return;
	sound_at(SOUND_ROBOT_HIT, debris->segnum, point, F1_0);
	object_start_explosion(debris, 0);
	if (const weapon_info *wi = weapon_kind(w); wi && wi->damage_radius)
		weapon_splash_explosion(weapon, point);
	weapon_hit_remove(w);
}

void collide_weapon_and_clutter(objptridx weapon, objptridx clutter, const vec3 &point)
{
	object &c = *clutter;
	// The push is the weapon's momentum. No damage goes with it, because the clutter is made to
	// explode below anyway.
	bump_one_object(clutter, *weapon, zvc::vec3_copy_scale(weapon->mtype.phys_info.velocity, weapon->mtype.phys_info.mass), false);
	create_simple_explosion(vmsegptridx(c.segnum), point, c.size / 4, VCLIP_SMALL_EXPLOSION);
	// Clutter already blowing up must not start a second explosion, though it still stops the
	// shot.
	if (!(c.flags & (OF_EXPLODING | OF_DESTROYED)))
		object_start_explosion(clutter, 0);
	weapon_hit_remove(*weapon);
}

// Builds one number from two types, so that a switch can name a pair. The smaller type must come
// first, in the labels and in the value tested; a label written the other way round would never
// match.
constexpr unsigned pair_key(unsigned a, unsigned b)
{
	return a * MAX_OBJECT_TYPES + b;
}

}

void robot_claw_player(objptridx robot, objptridx ship, const vec3 &point)
{
	const robot_info *ri = robot_kind(*robot);
	if (ri && ri->claw_sound)
		sound_at(ri->claw_sound, ship->segnum, point, F1_0);
	create_simple_explosion(vmsegptridx(ship->segnum), point, PLAYER_HIT_EXPLOSION_SIZE, VCLIP_PLAYER_HIT);
	// The bump does no damage of its own, because the claw has a fixed amount: 1.0 at difficulty 0
	// up to 5.0 at difficulty 4.
	bump_two_objects(robot, ship, false);
	player_take_damage(ship, &*robot, static_cast<fixed32>(Difficulty_level + 1) * F1_0, false);
}

namespace {

// The direction from the object to the centre of the first side of its segment it can fly through.
bool robot_maker_exit_dir(const object &o, vec3 &dir)
{
	const segment &seg = Segments[o.segnum];
	// The lowest-numbered passable side wins, even if another is nearer. On false dir is left
	// unset, so callers must test the result before using it.
	for (unsigned s = 0; s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
		if (child_is_segment(seg.children[s]) && (wall_side_pass_flags(seg, s) & WID_FLY_FLAG))
		{
			dir = zvc::vec3_sub(segment_side_center(seg, s), o.pos);
			zvc::vec3_normalize_quick(dir);
			return true;
		}
	return false;
}

constexpr fixed32 ROBOT_MAKER_PUSH_ROBOT = 8 * F1_0;
constexpr fixed32 ROBOT_MAKER_PUSH_PLAYER = F1_0;
constexpr fixed32 ROBOT_MAKER_DAMAGE_ROBOT = F1_0;
constexpr fixed32 ROBOT_MAKER_DAMAGE_PLAYER = 4 * F1_0;

}

void robot_maker_hits_robot(objptridx robot)
{
	object &r = *robot;
	sound_at(SOUND_ROBOT_HIT, r.segnum, r.pos, F1_0);
	if (const robot_info *ri = robot_kind(r); ri && ri->exp1_vclip_num > -1)
		create_simple_explosion(vmsegptridx(r.segnum), r.pos, r.size * 3 / 8, ri->exp1_vclip_num);
	vec3 dir;
	// Without a way out there is no push and no damage either; only the sound and the explosion
	// happen.
	if (!robot_maker_exit_dir(r, dir))
		return;
	phys_apply_push(r, zvc::vec3_copy_scale(dir, ROBOT_MAKER_PUSH_ROBOT));
	// The damage comes after the push, as it may end the robot. The -1 stands where a player's
	// number would name the one responsible.
	robot_take_damage(robot, ROBOT_MAKER_DAMAGE_ROBOT, -1);
}

void robot_maker_hits_player(objptridx ship)
{
	object &o = *ship;
	if (!is_local_ship(o))
		return;
	sound_at(SOUND_PLAYER_GOT_HIT, o.segnum, o.pos, F1_0);
	create_simple_explosion(vmsegptridx(o.segnum), o.pos, PLAYER_HIT_EXPLOSION_SIZE, VCLIP_PLAYER_HIT);
	vec3 dir;
	// As with robots, a ship in a closed segment is spared both push and damage. Otherwise it gets
	// an eighth of a robot's push and four times its damage.
	if (!robot_maker_exit_dir(o, dir))
		return;
	phys_apply_push(o, zvc::vec3_copy_scale(dir, ROBOT_MAKER_PUSH_PLAYER));
	player_take_damage(ship, &o, ROBOT_MAKER_DAMAGE_PLAYER, false);
}

// Accepts the types in either order. Its list must be kept in step with the switch in
// collide_object_pair: a pair missing here never reaches its handler by way of the ray cast.
bool collision_pair_handled(unsigned type_a, unsigned type_b)
{
	if (type_a > type_b)
		std::swap(type_a, type_b);
	// A type at or above the limit would give the key of a different pair, so it is turned away
	// first.
	if (type_b >= MAX_OBJECT_TYPES)
		return false;
	// The pairs collide_object_pair has a row for; the ray cast passes through every other pair, so that
	// shots fly through powerups and hostages and ships through explosions.
	switch (pair_key(type_a, type_b))
	{
		// Robots stop at each other although the dispatcher does nothing for this pair; without
		// the entry they would fly through one another.
		case pair_key(OBJ_ROBOT, OBJ_ROBOT):
		case pair_key(OBJ_ROBOT, OBJ_PLAYER):
		case pair_key(OBJ_ROBOT, OBJ_WEAPON):
		case pair_key(OBJ_ROBOT, OBJ_CNTRLCEN):
		case pair_key(OBJ_HOSTAGE, OBJ_PLAYER):
		case pair_key(OBJ_PLAYER, OBJ_PLAYER):
		case pair_key(OBJ_PLAYER, OBJ_WEAPON):
		case pair_key(OBJ_PLAYER, OBJ_POWERUP):
		case pair_key(OBJ_PLAYER, OBJ_CNTRLCEN):
		case pair_key(OBJ_PLAYER, OBJ_CLUTTER):
		case pair_key(OBJ_PLAYER, OBJ_MARKER):
		case pair_key(OBJ_WEAPON, OBJ_WEAPON):
		case pair_key(OBJ_WEAPON, OBJ_DEBRIS):
		case pair_key(OBJ_WEAPON, OBJ_CNTRLCEN):
		case pair_key(OBJ_WEAPON, OBJ_CLUTTER):
			return true;
		default:
			return false;
	}
}

// A kind listed here must also have a case in collide_object_with_wall, where an unknown one is
// fatal.
bool collision_kind_hits_walls(unsigned type)
{
	// The kinds collide_object_with_wall takes (the others stop the program there): these move and meet
	// walls with their size; the rest are tested against walls as points.
	switch (type)
	{
		case OBJ_FIREBALL:
		case OBJ_ROBOT:
		case OBJ_HOSTAGE:
		case OBJ_PLAYER:
		case OBJ_WEAPON:
		case OBJ_CAMERA:
		case OBJ_POWERUP:
		case OBJ_DEBRIS:
		case OBJ_GHOST:
			return true;
		default:
			return false;
	}
}

void collide_object_pair(objptridx a, objptridx b, const vec3 &point)
{
	// Handlers receive the lower type first, whichever way the caller passed them. That is why the
	// reactor's handler further down takes its arguments reversed.
	if (a->type > b->type)
		std::swap(a, b);
	if (a->type >= MAX_OBJECT_TYPES)
		ZV_FATAL("illegal object type A");
	if (b->type >= MAX_OBJECT_TYPES)
		ZV_FATAL("illegal object type B");
	switch (pair_key(a->type, b->type))
	{
		case pair_key(OBJ_ROBOT, OBJ_PLAYER):
			collide_robot_and_player(a, b, point);
			break;
		case pair_key(OBJ_ROBOT, OBJ_WEAPON):
			robot_hit_by_weapon(a, b, point);
			break;
		case pair_key(OBJ_ROBOT, OBJ_CNTRLCEN):
		{
			// The robot is nudged straight away from the reactor with a push of length 1.0,
			// whatever its speed. The reactor isn't moved, and bump_one_object leaves a boss where
			// it is.
			vec3 away = zvc::vec3_sub(a->pos, b->pos);
			zvc::vec3_normalize_quick(away);
			bump_one_object(a, *b, away, false);
			break;
		}
		case pair_key(OBJ_HOSTAGE, OBJ_PLAYER):
			collide_hostage_and_player(a, b);
			break;
		case pair_key(OBJ_PLAYER, OBJ_PLAYER):
			// In a network game, two remote ships bump here without damage; it is counted only
			// when the local ship is one of the pair.
			collide_player_and_bumper(a, b, point, !network_game() || is_local_ship(*a) || is_local_ship(*b));
			break;
		case pair_key(OBJ_PLAYER, OBJ_WEAPON):
			player_hit_by_weapon(a, b, point);
			break;
		case pair_key(OBJ_PLAYER, OBJ_POWERUP):
			// A dying ship, or one with shields below zero, can't pick things up any more.
			if (is_local_ship(*a) && Player_death_state == DEATH_ALIVE && a->shields >= 0)
				player_touch_powerup(b);
			break;
		case pair_key(OBJ_PLAYER, OBJ_CNTRLCEN):
		case pair_key(OBJ_PLAYER, OBJ_CLUTTER):
			collide_player_and_bumper(a, b, point, true);
			break;
		case pair_key(OBJ_PLAYER, OBJ_MARKER):
			if constexpr (ZV_GAME >= 2)
				if (is_local_ship(*a))
					collide_player_and_marker(a, b);
			break;
		case pair_key(OBJ_WEAPON, OBJ_WEAPON):
			collide_weapon_and_weapon(a, b, point);
			break;
		case pair_key(OBJ_WEAPON, OBJ_DEBRIS):
			collide_weapon_and_debris(a, b, point);
			break;
		case pair_key(OBJ_WEAPON, OBJ_CNTRLCEN):
			reactor_hit_by_weapon(b, a, point);
			break;
		case pair_key(OBJ_WEAPON, OBJ_CLUTTER):
			collide_weapon_and_clutter(a, b, point);
			break;
		default:   // robot against robot, and every pair without a handler
			break;
	}
}

std::uint8_t collide_object_with_wall(objptridx obj, fixed32 hit_speed, segptridx hitseg, unsigned hitside,
	const vec3 &hit_point)
{
	switch (obj->type)
	{
		case OBJ_FIREBALL:
		case OBJ_HOSTAGE:
		case OBJ_CAMERA:
		case OBJ_POWERUP:
		case OBJ_GHOST:
			return 1;
		case OBJ_ROBOT:
			collide_robot_and_wall(obj, hitseg, hitside);
			return 1;
		case OBJ_PLAYER:
			collide_player_and_wall(obj, hit_speed, hitseg, hitside, hit_point);
			return 1;
		case OBJ_WEAPON:
			// Weapons are the one kind whose handler supplies the result itself.
			return collide_weapon_and_wall(obj, hitseg, hitside, hit_point);
		case OBJ_DEBRIS:
			object_start_explosion(obj, 0);
			return 1;
		case OBJ_NONE:
			ZV_FATAL("%s", "A object of type NONE hit a wall!\n");
		default:
			ZV_FATAL("%s", "Unhandled object type hit wall in collide.c\n");
	}
}

int check_volatile_wall(objptridx obj, segptridx seg, unsigned sidenum)
{
	object &o = *obj;
	const tmap_info *ti = side_tmap(seg->sides[sidenum]);
	// A side counts as volatile if its base texture hurts or is water. The overlay isn't looked at
	// here, unlike in collide_player_and_wall.
	if (!ti || (ti->damage <= 0 && !(ti->flags & TMI_WATER)))
		return VOLATILE_WALL_NONE;
	if (is_local_ship(o))
	{
		if (ti->damage > 0)
		{
			// Texture damage is per second, so it is scaled by the frame time, taken as at least
			// 1/30 s. A side of 10.0 thus costs about 0.33 per contact even at 60 frames a second,
			// where the frame time alone would give 0.17.
			fixed32 damage = zvc::fixed_mul(ti->damage, std::max(frame_delta, F1_0 / 30));
			if (Difficulty_level == 0)
				damage /= 2;
			const player_ship_state *ps = obj_player_state(o);
			if (!ps || !(ps->powerup_flags & PLAYER_FLAGS_INVULNERABLE))
			{
				// The red flash grows by four times the damage in whole steps, so very small
				// damage adds nothing; the clamp keeps repeated contact from flooding the screen.
				palette_flash.red = std::clamp(palette_flash.red + zvc::f2i(damage * 4), -30, 30);
				player_take_damage(obj, &o, damage, false);
			}
		}
		vec3 &rv = o.mtype.phys_info.rotvel;
		// The ship is shaken on water too, and even when it is invulnerable; only damage and flash
		// depend on those.
		rv.x += (zvc::game_rand() - 0x4000) / 2;
		rv.z += (zvc::game_rand() - 0x4000) / 2;
	}
	return ti->damage > 0 ? 1 : 0;
}

void scrape_player_on_wall(objptridx obj, segptridx hitseg, unsigned hitside, const vec3 &hit_point)
{
	(void)hit_point;
	if (!is_local_ship(*obj))
		return;
	if (check_volatile_wall(obj, hitseg, hitside) == VOLATILE_WALL_NONE)
		return;
	// The ship is thrown off along the wall's normal with a little scatter: an eighth of a random
	// unit vector is added before the length is set back to 1.
	vec3 dir = zvc::vec3_scale_add(hitseg->sides[hitside].normals[0], random_unit_vector(), F1_0 / 8);
	zvc::vec3_normalize_quick(dir);
	// The ship is passed as its own counterpart, since no other object takes part. Of the 8.0 push
	// a quarter arrives, 2.0, because bump_one_object cuts the force on ships.
	bump_one_object(obj, *obj, zvc::vec3_copy_scale(dir, 8 * F1_0), false);
}

namespace {

constexpr int VCLIP_BLOWN_TEXTURE = 3;
constexpr int SOUND_BLOWN_TEXTURE = 157;
constexpr fixed32 BLOWN_TEXTURE_EXPLOSION_SIZE = 20 * F1_0;

// The overlay's texel under the point (turned by the overlay's rotation) is not transparent.
bool overlay_opaque_at(const vec3 &point, const segment &seg, unsigned sidenum, unsigned overlay, std::uint16_t rotation)
{
	const bitmap_index bi = Textures[overlay];
	if (bi.index >= MAX_BITMAP_FILES)
		return false;
	// The bitmap must be in memory before its fields are read, as the pixels and flags may not be
	// there until it is paged in.
	PIGGY_PAGE_IN(bi);
	const zvc::gr_bitmap *bm = &GameBitmaps[bi.index];
	// Packed rows can't be indexed by texel, so a run-length bitmap is unpacked into the cache
	// first.
	if (bm->flags & zvc::BM_FLAG_RLE)
		bm = &zvc::gr_rle_cache_expand(*bm);
	if (!bm->pixels || bm->width == 0 || bm->height == 0)
		return false;
	side_uv uv;
	if (!side_uv_at_point(point, seg, sidenum, 0, uv))
		return false;
	const unsigned w = bm->width, h = bm->height;
	// A coordinate of 1.0 spans the whole bitmap and the remainder repeats it: u = 1.25 on a width
	// of 64 gives 80, then texel 16. The product is formed in 64 bits, so large coordinates don't
	// overflow.
	unsigned x = static_cast<unsigned>(zvc::f2i(static_cast<fixed32>((static_cast<zvc::fixed64>(uv.u) * w)))) % w;
	unsigned y = static_cast<unsigned>(zvc::f2i(static_cast<fixed32>((static_cast<zvc::fixed64>(uv.v) * h)))) % h;
	// Turns the texel the way the overlay is turned on the wall. On a 64 x 64 bitmap, texel (10,
	// 20) becomes (43, 10) at 0x4000, (53, 43) at 0x8000 and (20, 53) at 0xC000. The extra
	// remainders keep the swapped coordinates inside a bitmap that isn't square.
	switch (rotation)
	{
		case 0x4000:
		{
			const unsigned t = y;
			y = x % h;
			x = (w - t % w - 1);
			break;
		}
		case 0x8000:
			y = h - y - 1;
			x = w - x - 1;
			break;
		case 0xC000:
		{
			const unsigned t = x;
			x = y % w;
			y = h - t % h - 1;
			break;
		}
		default:
			break;
	}
	// Rows are row_size apart, which may be more than the width.
	return bm->pixels[static_cast<std::size_t>(y) * bm->row_size + x] != zvc::TRANSPARENT_COLOUR;
}

// Whether the hitter may set off the side's trigger by blowing up its texture.
bool may_fire_trigger(const object &hitter, bool remote)
{
	if (hitter.type != OBJ_WEAPON)
		return false;
	const weapon_object_state &ls = hitter.ctype.laser_info;
	// In a network game only the machine whose own ship fired may set the trigger off, and not for
	// an event reported from elsewhere; otherwise one shot would count once on every machine.
	if (ls.parent_type == OBJ_PLAYER)
		return !network_game() || (!remote && ls.parent_num >= 0 && ls.parent_num < static_cast<int>(MAX_OBJECTS) &&
			&Objects[static_cast<std::size_t>(ls.parent_num)] == Local_player_object);
	if (ZV_GAME >= 2 && ls.parent_type == OBJ_ROBOT && !network_game() && ls.parent_num >= 0 &&
		ls.parent_num < static_cast<int>(MAX_OBJECTS))
	{
		const robot_info *ri = robot_kind(Objects[static_cast<std::size_t>(ls.parent_num)]);
		return ri && ri->companion;
	}
	return false;
}

}

bool try_blow_up_wall_texture(segptridx seg, unsigned sidenum, const vec3 &point, const object &hitter, bool forced,
	bool remote)
{
	side &s = seg->sides[sidenum];
	// If the wall has a trigger that the hitter may not fire, the texture must stay too, or it
	// would be gone without the trigger's effect.
	if (s.has_wall() && Walls[vcwallptridx.index(s.wall_num)].trigger != zvc::trigger_none && !may_fire_trigger(hitter, remote))
		return false;
	const unsigned overlay = s.tmap_num2 & zvc::OVERLAY_TEXTURE_MASK;
	if (!overlay || overlay >= MAX_TEXTURES)
		return false;
	const std::uint16_t rotation = s.tmap_num2 & zvc::OVERLAY_ROTATION_MASK;
	const tmap_info &ti = TmapInfo[overlay];
	const int ec = ti.eclip_num;
	effect_clip *effect = ec >= 0 && static_cast<unsigned>(ec) < std::min<std::size_t>(Num_effects, MAX_EFFECTS)
		? &Effects[static_cast<std::size_t>(ec)]
		: nullptr;
	int destroyed;
	if (effect)
	{
		// Nothing to change to, or a side already playing its one-time destruction: both leave the
		// texture alone.
		if (effect->dest_bm_num == -1 || (effect->flags & EF_ONE_SHOT))
			return false;
		destroyed = effect->dest_bm_num;
	}
	else
	{
		if (ti.destroyed == -1)
			return false;
		destroyed = ti.destroyed;
	}
	// A shot through a transparent part of the overlay misses it. A forced call skips this test
	// and so doesn't depend on the exact point.
	if (!forced && !overlay_opaque_at(point, *seg, sidenum, overlay, rotation))
		return false;
	const unsigned segnum = seg.get_index();
	if (!effect)
	{
		// The upper bits hold the overlay's rotation and are put back with the new texture, so the
		// wreck faces the same way.
		s.tmap_num2 = static_cast<std::uint16_t>(destroyed | rotation);
		create_simple_explosion(seg, point, BLOWN_TEXTURE_EXPLOSION_SIZE, VCLIP_BLOWN_TEXTURE);
		sound_at(SOUND_BLOWN_TEXTURE, segnum, point, F1_0);
		return true;
	}
	create_simple_explosion(seg, point, effect->dest_size, effect->dest_vclip);
	if (effect->dest_vclip >= 0 && static_cast<std::size_t>(effect->dest_vclip) < VCLIP_MAX_NUM &&
		Vclip[static_cast<std::size_t>(effect->dest_vclip)].sound_num != -1)
		sound_at(Vclip[static_cast<std::size_t>(effect->dest_vclip)].sound_num, segnum, point, F1_0);
	// The running effect's own sound belongs to the intact texture and must end with it.
	if (effect->sound_num != -1)
		digi_stop_side_sound(static_cast<int>(segnum), sidenum, effect->sound_num);
	const int next = effect->dest_eclip;
	// A clip can play its destruction on one side at a time, and 0xFFFF marks it as free. If it is
	// busy or there is none, the side goes straight to its final texture.
	if (next >= 0 && static_cast<unsigned>(next) < std::min<std::size_t>(Num_effects, MAX_EFFECTS) &&
		Effects[static_cast<std::size_t>(next)].segnum == 0xFFFF)
	{
		effect_clip &n = Effects[static_cast<std::size_t>(next)];
		// The clip starts at its first frame with full frame time, bound to this side. It also
		// takes over the final texture, because by the time it ends the side no longer shows the
		// original effect.
		n.time_left = n.vc.frame_time;
		n.frame_count = 0;
		n.segnum = static_cast<std::uint16_t>(segnum);
		n.sidenum = static_cast<std::uint8_t>(sidenum);
		n.flags |= EF_ONE_SHOT;
		n.dest_bm_num = effect->dest_bm_num;
		s.tmap_num2 = static_cast<std::uint16_t>(n.changing_wall_texture | rotation);
	}
	else
		s.tmap_num2 = static_cast<std::uint16_t>(destroyed | rotation);
	return true;
}

ZV_UNBUILT void collide_player_and_marker(objptridx ship, objptridx marker)
{
	(void)ship, (void)marker; // TODO(unbuilt): the marker's owner and text on the HUD, sound 50, the guide-bot's notice
}

}
