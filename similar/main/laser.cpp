// Weapon objects and firing: shots, guns, homing, smart children, the omega chain and the guided missile.
#include "similar/main/laser.h"

#include "common/arch/sdl/timer.h"
#include "common/include/unbuilt.h"
#include "common/main/console.h"
#include "common/misc/error.h"
#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/lighting.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/playsave.h"
#include "similar/main/polyobj.h"
#include "similar/main/render.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <stdexcept>

namespace ZV_NS {

using zvc::F1_0;
using zvc::fixed_mul;

unsigned Difficulty_level = 2;
std::array<guided_missile_ref, MAX_PLAYERS> Player_guided_missiles{};
guided_missile_ref Released_guided_missile{};
guided_missile_ref Missile_viewer{};
std::int16_t Last_homing_target = -1;
std::int16_t Last_primary_shot = -1;
bool Guided_missile_from_message = false;
bool Spreadfire_toggle = false;
std::uint8_t Helix_orientation = 0;

namespace {

constexpr fixed32 MAX_GUN_DISTANCE = 5 * F1_0;            // a gun point farther from the ship fires nothing
constexpr fixed32 RAPID_FIRE_WAIT = F1_0 / 25;            // 0.04 s between shots under the rapid-fire cheat
constexpr fixed32 OMEGA_FIRE_WAIT = F1_0 / 20;
constexpr fixed32 OMEGA_CHARGE_PER_SHOT = F1_0 / 20;
constexpr fixed32 OMEGA_RECHARGE_DELAY = F1_0 / 3;
constexpr fixed32 OMEGA_ENERGY_RATE = 732461;             // 11.1764 energy per unit of charge
constexpr fixed32 OMEGA_SHORT_LINE = 9 * F1_0;            // below it: blobs every 3.0
constexpr fixed32 OMEGA_WAVE_LENGTH = 12 * F1_0;          // beyond it the chain waves
constexpr unsigned OMEGA_MIN_BLOBS = 3, OMEGA_MAX_BLOBS = 16;
constexpr fixed32 HOMING_MIN_DOT = 0xE000;                // 0.875
constexpr fixed32 OMEGA_MIN_DOT = 61440;                  // 0.9375
constexpr fixed32 HOMING_KEEP_DOT = 52087;                // 0.795
constexpr fixed32 HOMING_RANGE = 250 * F1_0;
constexpr fixed32 SMART_RANGE = 150 * F1_0;
constexpr fixed32 MIN_WEAPON_SPEED = 2 * F1_0;            // slower shots are deleted
constexpr fixed32 HOMING_START_AGE = F1_0 / 8;
constexpr fixed32 ORIENT_TURN_SHARE = 34930;              // 0.533 of the new direction added to the forward vector
constexpr fixed32 GUN_SPREAD_CENTRE = 2047;               // vulcan and gauss: random/8 - 2047
constexpr std::uint32_t SHIP_CLOAKED = PLAYER_FLAGS_CLOAKED;
constexpr int AWARENESS_PLAYER_FIRED = 2;
constexpr int POW_VULCAN_AMMO = 22;
constexpr unsigned FUSION_PUSH = 128;

// The helix's four outer shots (spread right, spread up) for each of its eight positions.
constexpr fixed32 helix_spreads[8][4][2] = {
	{{4096, 0}, {-4096, 0}, {8192, 0}, {-8192, 0}},
	{{3855, 1560}, {-3855, -1560}, {7710, 3120}, {-7710, -3120}},
	{{2978, 2978}, {-2978, -2978}, {5956, 5956}, {-5956, -5956}},
	{{1560, 3855}, {-1560, -3855}, {3120, 7710}, {-3120, -7710}},
	{{0, 4096}, {0, -4096}, {0, 8192}, {0, -8192}},
	{{-1560, 3855}, {1560, -3855}, {-3120, 7710}, {3120, -7710}},
	{{-2978, 2978}, {2978, -2978}, {-5956, 5956}, {5956, -5956}},
	{{-3855, 1560}, {3855, -1560}, {-7710, 3120}, {7710, -3120}},
};

unsigned Muzzle_ring_index = 0;
// Weapon types already reported (not loaded, or a record of render kind 0), so each is logged once.
std::bitset<256> Reported_unloaded;
std::bitset<256> Reported_render_kind;

bool network_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

unsigned difficulty()
{
	return std::min<unsigned>(Difficulty_level, NDL - 1);
}

fixed32 weapon_speed(const weapon_info &wi)
{
	return wi.speed[difficulty()];
}

// The energy a use costs: half at the easiest level, three quarters at the next.
fixed32 scale_by_difficulty(fixed32 cost)
{
	switch (difficulty())
	{
		case 0: return fixed_mul(cost, F1_0 / 2);
		case 1: return fixed_mul(cost, 3 * F1_0 / 4);
		default: return cost;
	}
}

bool weapon_type_loaded(unsigned type)
{
	if (type < N_weapon_types && type < MAX_WEAPON_TYPES)
		return true;
	if (!Reported_unloaded.test(type & 0xff))
	{
		Reported_unloaded.set(type & 0xff);
		zvc::console_printf(zvc::CON_WARNING, "weapon type %u is not loaded (%u types); nothing fired", type,
			N_weapon_types);
	}
	return false;
}

bool is_mine(std::uint8_t id)
{
	if constexpr (ZV_GAME == 1)
		return id == PROXIMITY_ID;
	else
		return id == PROXIMITY_ID || id == SUPERPROX_ID;
}

bool is_live(const object &o)
{
	return o.type != OBJ_NONE;
}

// The object of a stored number when it is still the one with the signature.
object *live_object(int objnum, std::int16_t signature)
{
	if (objnum < 0 || static_cast<unsigned>(objnum) >= MAX_OBJECTS)
		return nullptr;
	object &o = Objects[static_cast<unsigned>(objnum)];
	return is_live(o) && o.signature == signature ? &o : nullptr;
}

object *live_object(int objnum)
{
	if (objnum < 0 || static_cast<unsigned>(objnum) >= MAX_OBJECTS)
		return nullptr;
	object &o = Objects[static_cast<unsigned>(objnum)];
	return is_live(o) ? &o : nullptr;
}

bool is_local_ship(const object &o)
{
	return o.type == OBJ_PLAYER && o.id == Player_num;
}

player_ship_state *local_ship_state()
{
	return Local_player_object ? obj_player_state(*Local_player_object) : nullptr;
}

fixed64 weapon_age(const object &w)
{
	return game_time - w.ctype.laser_info.creation_time;
}

// A random direction: each axis from the generator, normalised (a zero draw is drawn again).
vec3 make_random_vector()
{
	for (;;)
	{
		vec3 v{zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000};
		if (zvc::vec3_normalize(v) != 0)
			return v;
	}
}

void unexpected_weapon_warning(std::uint8_t type, const object &parent, unsigned parent_num, unsigned segnum)
{
	bool unexpected;
	if constexpr (ZV_GAME == 1)
		unexpected = type == 4 || type == 7 || type == 12 || type > 29;
	else
		unexpected = type == 4 || type == 7 || type == 56 || type > 62;
	if (unexpected)
		zvc::console_printf(zvc::CON_WARNING,
			"similar\\main\\laser.cpp:726: BUG: unexpected weapon id %u fired by parent %hu (type %u) in segment %hu", type,
			static_cast<unsigned short>(parent_num), parent.type, static_cast<unsigned short>(segnum));
}

// Dynamic lighting shows the last 8 robot shots as muzzle flashes.
void record_robot_muzzle_flash(unsigned segnum, const vec3 &pos)
{
	muzzle_info &m = muzzle_flash_queue[Muzzle_ring_index];
	m.create_time = zvc::timer_query();
	m.segnum = static_cast<std::uint16_t>(segnum);
	m.pos = pos;
	Muzzle_ring_index = (Muzzle_ring_index + 1) % MUZZLE_QUEUE_MAX;
}

// The muzzle flash of a shot: an explosion of the weapon's flash clip, when it has one.
void make_muzzle_flash(const weapon_info &wi, segptridx seg, const vec3 &pos)
{
	if (static_cast<std::int8_t>(wi.flash_vclip) >= 0)
		object_create_explosion(seg, pos, wi.flash_size, wi.flash_vclip);
}

void play_flash_sound(const weapon_info &wi, std::uint8_t type, const object &parent, unsigned segnum,
	const vec3 &pos, bool make_sound)
{
	if (!make_sound || wi.flash_sound < 0)
		return;
	if (&parent == Viewer_object)
		digi_play_2d_sound(wi.flash_sound, type == VULCAN_ID ? F1_0 / 2 : F1_0);
	else
		digi_attach_sound_to_side(wi.flash_sound, static_cast<int>(segnum), 0, pos, false, F1_0);
}

// The pushes of the fusion, mega and earthshaker: the ship is thrown back and spun at random.
void recoil_push(object &ship)
{
	const vec3 &f = ship.orient.forward;
	vec3 force{-f.x * static_cast<fixed32>(FUSION_PUSH), -f.y * static_cast<fixed32>(FUSION_PUSH),
		-f.z * static_cast<fixed32>(FUSION_PUSH)};
	phys_apply_push(ship, force);
	force.x = (force.x >> 4) + zvc::game_rand() - 0x4000;
	force.y = (force.y >> 4) + zvc::game_rand() - 0x4000;
	force.z = (force.z >> 4) + zvc::game_rand() - 0x4000;
	phys_apply_spin(ship, force);
}

fixed32 fusion_multiplier(fixed32 charge)
{
	fixed32 m;
	if (charge < 1)   // below one unit
		m = F1_0;
	else if (charge > 4 * F1_0)
		m = 4 * F1_0;
	else
		m = charge / 2 + F1_0;
	if constexpr (ZV_GAME == 1)
		if (network_game() && !(game_mode_flags & GM_MULTI_COOP))
			m = std::min(m, 2 * F1_0) / 2;
	return m;
}

bool is_slow_bouncing(std::uint8_t id)
{
	if constexpr (ZV_GAME == 1)
		return id == PLAYER_SMART_HOMING_ID || id == ROBOT_SMART_HOMING_ID;
	else
		return id == PLAYER_SMART_HOMING_ID || id == EARTHSHAKER_MEGA_ID || id == ROBOT_SMART_HOMING_ID ||
			id == ROBOT_SMART_MINE_HOMING_ID || id == ROBOT_SMART_MINE_ID;
}

bool is_missile_for_view(std::uint8_t id)
{
	return id == CONCUSSION_ID || id == HOMING_ID || id == SMART_ID || id == MEGA_ID || id == FLASH_ID ||
		id == MERCURY_ID || id == EARTHSHAKER_ID;
}

// Walks up from a weapon firer to the first firer that is not a weapon (at most 10 steps, while each
// parent still lives and differs from the one before).
void set_weapon_parent(weapon_object_state &ws, const object &parent, unsigned parent_num)
{
	ws.parent_type = parent.type;
	ws.parent_num = static_cast<std::int16_t>(parent_num);
	ws.parent_signature = parent.signature;
	const object *p = &parent;
	for (unsigned step = 0; step < 10 && p->type == OBJ_WEAPON; ++step)
	{
		const weapon_object_state &pw = p->ctype.laser_info;
		const object *up = live_object(pw.parent_num, pw.parent_signature);
		if (!up || up == p)
			break;
		ws.parent_type = up->type;
		ws.parent_num = pw.parent_num;
		ws.parent_signature = up->signature;
		p = up;
	}
}

// A segment beside the hint that holds the point, -1 none.
int segment_of_point(const vec3 &point, int hint)
{
	return find_segment_of_point(point, hint);
}

// The omega cannon: a chain of short-lived blobs from the gun to the target, or straight ahead.
void omega_create_blobs(unsigned firing_seg, const vec3 &fire_pnt, const vec3 &goal_pnt, const object &parent,
	unsigned parent_num)
{
	const weapon_info &wi = Weapon_info[OMEGA_ID];
	vec3 dir;
	const fixed32 dist = zvc::vec3_normalize_copy(dir, zvc::vec3_sub(goal_pnt, fire_pnt));
	unsigned blobs;
	fixed32 step;
	if (dist < OMEGA_SHORT_LINE)
	{
		step = 3 * F1_0;
		blobs = std::max(1u, static_cast<unsigned>(dist / step));
	}
	else
	{
		step = 5 * F1_0;
		blobs = static_cast<unsigned>(dist / step);
		if (blobs > OMEGA_MAX_BLOBS || blobs < OMEGA_MIN_BLOBS)
		{
			blobs = std::clamp(blobs, OMEGA_MIN_BLOBS, OMEGA_MAX_BLOBS);
			step = dist / static_cast<fixed32>(blobs);
		}
	}
	const vec3 delta = zvc::vec3_copy_scale(dir, step);
	const bool wave = dist > OMEGA_WAVE_LENGTH;
	vec3 perturb = zvc::VEC3_ZERO;
	int last_seg = static_cast<int>(firing_seg);
	// The first blob stands half a step out.
	vec3 blob_pos = zvc::vec3_scale_add(fire_pnt, delta, F1_0 / 2);
	optobjptridx last_blob;
	for (unsigned i = 0; i < blobs; ++i)
	{
		vec3 p = blob_pos;
		if (wave)
		{
			if ((i & 3) == 0)
				zvc::vec3_scale_add_to(perturb, make_random_vector(), F1_0 / 4);
			// Rising from both ends: 0.25, 1.25, ... from the start; 0, 1, ... from the end.
			const fixed32 from_start = F1_0 / 4 + static_cast<fixed32>(i) * F1_0;
			const fixed32 from_end = static_cast<fixed32>(blobs - 1 - i) * F1_0;
			zvc::vec3_scale_add_to(p, perturb, std::min(from_start, from_end));
		}
		zvc::vec3_add_to(blob_pos, delta);
		const int seg = segment_of_point(p, last_seg);
		if (seg < 0)
			continue;
		last_seg = seg;
		const auto h = object_create(OBJ_WEAPON, OMEGA_ID, vmsegptridx(seg), p, nullptr, wi.blob_size, CT_WEAPON,
			MT_PHYSICS, RT_WEAPON_VCLIP);
		if (!h)
			break;
		object &b = *h.get_pointer();
		b.lifeleft = F1_0 / 20 + zvc::game_rand() / 8;
		b.mtype.phys_info.velocity = zvc::vec3_copy_scale(dir, 4 * F1_0);
		b.mtype.phys_info.mass = wi.mass;
		b.mtype.phys_info.drag = wi.drag;
		b.size = wi.blob_size;
		b.shields = fixed_mul(F1_0 * 8 / 5, wi.strength[difficulty()]);
		b.rtype.vclip_info.vclip_num = wi.weapon_vclip;
		b.movement_type = MT_NONE;
		weapon_object_state &ws = b.ctype.laser_info;
		ws.parent_type = OBJ_PLAYER;
		ws.parent_num = static_cast<std::int16_t>(parent_num);
		ws.parent_signature = parent.signature;
		ws.track_goal = -1;
		last_blob = h;
	}
	// The last blob flies on.
	if (last_blob)
	{
		object &b = *last_blob.get_pointer();
		b.movement_type = MT_PHYSICS;
		b.mtype.phys_info.velocity = zvc::vec3_copy_scale(dir, weapon_speed(wi) / 4);
	}
}

// The omega shot in place of a plain one: the charge pays for it, the chain goes to the target.
void omega_fire(objptridx first, objptridx parent, const vec3 &pos, unsigned segnum)
{
	object &p = *parent;
	const weapon_info &wi = Weapon_info[OMEGA_ID];
	if (&p != Viewer_object && p.type != OBJ_WEAPON)
		make_muzzle_flash(wi, vmsegptridx(segnum), pos);
	if (is_local_ship(p))
		if (player_ship_state *ps = obj_player_state(p))
		{
			if ((ps->omega_charge < MAX_OMEGA_CHARGE / 8 && ps->energy > 0) || ps->omega_charge <= 0)
			{
				object_delete(first);
				return;
			}
			ps->omega_charge = std::max(0, ps->omega_charge - OMEGA_CHARGE_PER_SHOT);
			ps->omega_recharge_delay = OMEGA_RECHARGE_DELAY;
		}
	weapon_object_state &ws = first->ctype.laser_info;
	ws.parent_type = OBJ_PLAYER;
	ws.parent_num = static_cast<std::int16_t>(parent.get_index());
	ws.parent_signature = p.signature;
	const int target = find_homing_object(pos, first);
	play_flash_sound(wi, OMEGA_ID, p, segnum, pos, true);
	object_delete(first);

	vec3 goal;
	if (const object *t = live_object(target))
		goal = t->pos;
	else
	{
		vec3 aim = zvc::vec3_scale_add(p.orient.forward, make_random_vector(), F1_0 / 16);
		zvc::vec3_normalize(aim);
		goal = zvc::vec3_scale_add(pos, aim, OMEGA_MAX_DIST);
		fvi_request fq;
		fq.p0 = &pos;
		fq.p1 = &goal;
		fq.startseg = static_cast<std::uint16_t>(segnum);
		fq.thisobjnum = static_cast<std::uint16_t>(parent.get_index());
		fq.rad = 0;
		fq.flags = FQ_CHECK_OBJS | FQ_TRANSPOINT | FQ_IGNORE_POWERUPS;
		fvi_hit hit;
		if (fvi_trace_path(fq, hit) != HIT_NONE && hit.hit_seg >= 0)
			goal = hit.hit_pnt;
	}
	omega_create_blobs(segnum, pos, goal, p, parent.get_index());
}

// A target a homing weapon may keep or take: not a cloaked ship or robot, not the guide-bot for a
// player's shot.
bool homing_target_valid(const object &target, const object &weapon)
{
	const weapon_object_state &ws = weapon.ctype.laser_info;
	switch (target.type)
	{
		case OBJ_PLAYER:
			if (is_local_ship(target) && !(game_mode_flags & GM_MULTI_COOP) &&
				(target.ctype.player_info.powerup_flags & SHIP_CLOAKED))
				return false;
			return true;
		case OBJ_ROBOT:
			if (target.control_type == CT_AI && target.ctype.ai_info.cloaked)
				return false;
			if (ws.parent_type == OBJ_PLAYER && target.id < MAX_ROBOT_TYPES && Robot_info[target.id].companion)
				return false;
			return true;
		case OBJ_CNTRLCEN:
			return true;
		case OBJ_WEAPON:
			return is_mine(target.id);
		default:
			return false;
	}
}

fixed32 dot_to(const object &weapon, const vec3 &point)
{
	vec3 d;
	zvc::vec3_normalize_copy(d, zvc::vec3_sub(point, weapon.pos));
	return zvc::vec3_dot(d, weapon.orient.forward);
}

// On a tick: keeps the weapon's target while it is still good, else (on its own ticks) looks again.
int homing_retarget(objptridx weapon)
{
	object &w = *weapon;
	weapon_object_state &ws = w.ctype.laser_info;
	const unsigned num = weapon.get_index();
	const unsigned tick = static_cast<unsigned>(frame_counter);
	object *current = live_object(ws.track_goal);
	if (current && homing_target_valid(*current, w) && dot_to(w, current->pos) > HOMING_KEEP_DOT &&
		object_to_object_visibility(w, *current, FQ_TRANSWALL) && ((num ^ tick) & 7) != 0)
		return ws.track_goal;
	if (((num ^ tick) & 3) != 0)
		return -1;
	int kind_a = -1, kind_b = -1;
	if (ws.parent_type == OBJ_ROBOT || ws.parent_type == OBJ_CNTRLCEN)
	{
		kind_a = OBJ_PLAYER;
		if (cheat_robots_hit_robots())
			kind_b = OBJ_ROBOT;
	}
	else if (current && (current->type == OBJ_PLAYER || current->type == OBJ_ROBOT || current->type == OBJ_GHOST))
		kind_a = current->type == OBJ_ROBOT ? OBJ_ROBOT : OBJ_PLAYER;
	else if (!network_game())
		kind_a = OBJ_ROBOT;   // single player: robots only, as find_homing_object picks
	else if (game_mode_flags & GM_MULTI_COOP)
		kind_a = OBJ_ROBOT;
	else
	{
		kind_a = OBJ_PLAYER;
		if (game_mode_flags & GM_MULTI_ROBOTS)
			kind_b = OBJ_ROBOT;
	}
	return find_homing_object_complete(w.pos, weapon, kind_a, kind_b);
}

void homing_weapon_frame(objptridx weapon, const weapon_info &wi)
{
	object &w = *weapon;
	weapon_object_state &ws = w.ctype.laser_info;
	if constexpr (ZV_GAME >= 2)
	{
		if (w.id == PLAYER_SMART_HOMING_ID || w.id == ROBOT_SMART_HOMING_ID || w.id == EARTHSHAKER_MEGA_ID ||
			w.id == ROBOT_SMART_MINE_HOMING_ID || w.id == ROBOT_SMART_MINE_ID)
			w.mtype.phys_info.flags &= static_cast<std::uint16_t>(~PF_BOUNCE);
	}
	else if (w.id == PLAYER_SMART_HOMING_ID || w.id == ROBOT_SMART_HOMING_ID)
		w.mtype.phys_info.flags &= static_cast<std::uint16_t>(~PF_BOUNCE);
	if (!Weapon_tick_this_frame)
		return;
	const int goal = homing_retarget(weapon);
	ws.track_goal = static_cast<std::int16_t>(goal);
	const object *target = live_object(goal);
	if (!target)
		return;
	if (target == Local_player_object)
		if (player_ship_state *ps = local_ship_state())
		{
			const fixed32 d = zvc::vec3_dist(w.pos, target->pos);
			if (d < ps->homing_object_dist || ps->homing_object_dist < 0)
				ps->homing_object_dist = d;
		}
	vec3 to_target;
	zvc::vec3_normalize_copy(to_target, zvc::vec3_sub(target->pos, w.pos));
	const fixed32 dot = zvc::vec3_dot(to_target, w.orient.forward);
	vec3 dir = w.mtype.phys_info.velocity;
	fixed32 speed = zvc::vec3_normalize(dir);
	const fixed32 max_speed = weapon_speed(wi);
	if (speed + F1_0 < max_speed)
		speed = std::min(speed + max_speed / 60, max_speed);
	zvc::vec3_add_to(dir, to_target);
	if (wi.render_type != WEAPON_RENDER_POLYMODEL)
		zvc::vec3_add_to(dir, to_target);
	zvc::vec3_normalize(dir);
	w.mtype.phys_info.velocity = zvc::vec3_copy_scale(dir, speed);
	// Turning costs life: a full turn about a second.
	w.lifeleft -= std::abs(F1_0 - dot) * 32 / 30;
	if (wi.render_type == WEAPON_RENDER_POLYMODEL)
	{
		const vec3 goal_fvec = zvc::vec3_scale_add(w.orient.forward, dir, ORIENT_TURN_SHARE);
		zvc::mat3_from_vectors(w.orient, goal_fvec, nullptr, nullptr);
	}
}

}

object *guided_missile_of(unsigned pnum)
{
	if constexpr (ZV_GAME == 1)
	{
		(void)pnum;
		return nullptr;
	}
	else
	{
		if (pnum >= MAX_PLAYERS)
			return nullptr;
		const guided_missile_ref &g = Player_guided_missiles[pnum];
		if (!g.obj || g.obj < Objects.items.data() || g.obj >= Objects.items.data() + MAX_OBJECTS)
			return nullptr;
		object &o = *g.obj;
		return o.type == OBJ_WEAPON && o.id == GUIDEDMISS_ID && o.signature == g.signature ? &o : nullptr;
	}
}

optobjptridx create_weapon_object(const vec3 &direction, const vec3 &position, segptridx seg, objptridx parent,
	std::uint8_t weapon_type, bool make_sound)
{
	if (!weapon_type_loaded(weapon_type))
		return {};
	object &p = *parent;
	const unsigned parent_num = parent.get_index();
	unexpected_weapon_warning(weapon_type, p, parent_num, seg.get_index());
	const weapon_info &wi = Weapon_info[weapon_type];
	if (p.type == OBJ_ROBOT)
		record_robot_muzzle_flash(seg.get_index(), position);

	std::uint8_t rtype;
	fixed32 size;
	switch (wi.render_type)
	{
		case WEAPON_RENDER_BLOB:
			rtype = RT_LASER;
			size = wi.blob_size;
			break;
		case WEAPON_RENDER_POLYMODEL:
			rtype = RT_POLYOBJ;
			size = 0;
			break;
		case WEAPON_RENDER_VCLIP:
			rtype = RT_WEAPON_VCLIP;
			size = wi.blob_size;
			break;
		case WEAPON_RENDER_NONE:
			rtype = RT_NONE;
			size = F1_0;
			break;
		case WEAPON_RENDER_LASER:
			// A record of this kind has nothing to draw: it flies undrawn at size 1.0 rather than
			// stopping the game when drawn and giving the casts a negative radius.
			if (!Reported_render_kind.test(weapon_type))
			{
				Reported_render_kind.set(weapon_type);
				zvc::console_printf(zvc::CON_WARNING, "weapon type %u has render kind 0; drawn as none", weapon_type);
			}
			rtype = RT_NONE;
			size = F1_0;
			break;
		default:
			zvc::error_fatal(__FILE__, __LINE__, "create_weapon_object", "Invalid weapon render type in Laser_create_new\n");
	}
	const bool omega = ZV_GAME >= 2 && weapon_type == OMEGA_ID;
	mat3 aim = zvc::MAT3_IDENTITY;
	zvc::mat3_from_vectors(aim, direction, nullptr, nullptr);
	// The omega's search for a target looks along the aim.
	const auto h = object_create(OBJ_WEAPON, weapon_type, seg, position, omega ? &aim : nullptr, size, CT_WEAPON,
		MT_PHYSICS, rtype);
	if (!h)
		return {};
	const objptridx obj = h.require();
	object &o = *obj;
	if (wi.render_type == WEAPON_RENDER_POLYMODEL)
	{
		o.rtype.pobj_info.model_num = wi.model_num;
		if (wi.model_num >= 0 && static_cast<unsigned>(wi.model_num) < MAX_POLYGON_MODELS)
			o.size = zvc::fixed_div(Polygon_models[static_cast<unsigned>(wi.model_num)].rad, wi.po_len_to_width_ratio);
	}
	else if (rtype == RT_WEAPON_VCLIP)
		o.rtype.vclip_info.vclip_num = wi.weapon_vclip;

	physics_state &ph = o.mtype.phys_info;
	ph.mass = wi.mass;
	ph.drag = wi.drag;
	ph.velocity = ph.thrust = zvc::VEC3_ZERO;
	if (wi.bounce == 1)
		ph.flags |= PF_BOUNCE;
	if (wi.bounce == 2 || cheat_bouncing_weapons())
		ph.flags |= PF_BOUNCE | PF_BOUNCES_TWICE;

	if (omega)
	{
		omega_fire(obj, parent, position, seg.get_index());
		return {};
	}

	weapon_object_state &ws = o.ctype.laser_info;
	if (p.type == OBJ_PLAYER)
	{
		if (weapon_type == FUSION_ID)
		{
			if (const player_ship_state *ps = obj_player_state(p))
				ws.multiplier = fusion_multiplier(ps->fusion_charge);
		}
		else if ((weapon_type <= 3 || weapon_type == SUPER_LASER_ID || weapon_type == SUPER_LASER_ID + 1) &&
			(p.ctype.player_info.powerup_flags & PLAYER_FLAGS_QUAD_LASERS))
			ws.multiplier = 3 * F1_0 / 4;
		if constexpr (ZV_GAME >= 2)
			if (weapon_type == GUIDEDMISS_ID && &p == Local_player_object)
			{
				Player_guided_missiles[Player_num < MAX_PLAYERS ? Player_num : 0] = {&o, o.signature};
				if (demo_state == ND_STATE_RECORDING)
					newdemo_write_guided_start();
			}
	}
	const bool slow = is_slow_bouncing(weapon_type);
	if (slow)
		ph.flags |= PF_BOUNCE;
	if (weapon_type == FLARE_ID)
		ph.flags |= PF_STICK;

	o.shields = wi.strength[difficulty()];
	o.lifeleft = wi.lifetime;
	set_weapon_parent(ws, p, parent_num);

	if (wi.homing_flag)
	{
		ws.track_goal = -1;
		o.orient = aim;
	}
	else
		ws.track_goal = -1;
	if (wi.render_type == WEAPON_RENDER_POLYMODEL)
		o.orient = aim;

	if (&p == Viewer_object)
		play_flash_sound(wi, weapon_type, p, o.segnum, o.pos, make_sound);
	else if (p.type != OBJ_WEAPON)
	{
		make_muzzle_flash(wi, vmsegptridx(o.segnum), o.pos);
		play_flash_sound(wi, weapon_type, p, o.segnum, o.pos, make_sound);
	}

	// A model shot from a ship starts one model radius ahead, so it leaves from the gun's mouth.
	if (p.type == OBJ_PLAYER && wi.render_type == WEAPON_RENDER_POLYMODEL && weapon_type != FLARE_ID &&
		wi.model_num >= 0 && static_cast<unsigned>(wi.model_num) < MAX_POLYGON_MODELS)
	{
		const vec3 ahead = zvc::vec3_scale_add(o.pos, direction, Polygon_models[static_cast<unsigned>(wi.model_num)].rad);
		const int s = segment_of_point(ahead, o.segnum);
		if (s >= 0)
		{
			o.pos = ahead;
			if (static_cast<unsigned>(s) != o.segnum)
				obj_move_to_segment(obj, vmsegptridx(s));
		}
	}

	fixed32 parent_speed = 0;
	if (is_mine(weapon_type) && p.movement_type == MT_PHYSICS)
	{
		parent_speed = zvc::vec3_mag(p.mtype.phys_info.velocity);
		if (zvc::vec3_dot(p.mtype.phys_info.velocity, p.orient.forward) < 0)
			parent_speed = -parent_speed;
	}
	fixed32 speed = weapon_speed(wi);
	if constexpr (ZV_GAME >= 2)
		if (wi.speedvar != 128)
			speed = fixed_mul(speed, F1_0 - ((zvc::game_rand() * static_cast<fixed32>(wi.speedvar)) >> 6));
	if (slow)
		speed /= 4;
	if (wi.thrust != 0)
		speed /= 2;
	const fixed32 total = parent_speed + speed;
	ph.velocity = zvc::vec3_copy_scale(direction, total);
	// A shot of no speed gets no thrust (the thrust is given per unit of speed).
	if (wi.thrust != 0 && total != 0)
		ph.thrust = zvc::vec3_copy_scale(ph.velocity, zvc::fixed_div(wi.thrust, total));

	if (weapon_type == FLARE_ID)
		o.lifeleft += zvc::game_rand() * 4 - F1_0;
	return obj;
}

optobjptridx launch_weapon_from_point(const vec3 &gun_point, const vec3 &direction, objptridx parent,
	std::uint8_t weapon_type, bool make_sound)
{
	const object &p = *parent;
	fvi_request fq;
	fq.p0 = &p.pos;
	fq.p1 = &gun_point;
	fq.startseg = p.segnum;
	fq.thisobjnum = static_cast<std::uint16_t>(parent.get_index());
	fq.rad = 0;
	fq.flags = FQ_CHECK_OBJS | FQ_TRANSWALL;
	fvi_hit hit;
	if (fvi_trace_path(fq, hit) != HIT_NONE || hit.hit_seg < 0 || static_cast<unsigned>(hit.hit_seg) >= Segments.count)
		return {};
	return create_weapon_object(direction, hit.hit_pnt, vmsegptridx(hit.hit_seg), parent, weapon_type, make_sound);
}

optobjptridx player_fire_from_gun_spread(objptridx ship, std::uint8_t weapon_type, unsigned gun, fixed32 spread_right,
	fixed32 spread_up, fixed32 delay, bool make_sound, const vec3 &direction)
{
	object &s = *ship;
	if (!weapon_type_loaded(weapon_type))
		return {};
	ai_add_awareness_event(s, AWARENESS_PLAYER_FIRED);
	const vec3 local = Player_ship_record.gun_points[gun < MAX_GUNS ? gun : 0];
	vec3 gun_point = zvc::vec3_add(s.pos, zvc::vec3_rotate(local, zvc::mat3_transpose(s.orient)));
	if (delay)
		zvc::vec3_scale_add_to(gun_point, direction, -fixed_mul(delay, weapon_speed(Weapon_info[weapon_type])));

	fvi_request fq;
	fq.p0 = &s.pos;
	fq.p1 = &gun_point;
	fq.startseg = s.segnum;
	fq.thisobjnum = static_cast<std::uint16_t>(ship.get_index());
	fq.rad = 0x10;
	fq.flags = FQ_CHECK_OBJS | FQ_IGNORE_POWERUPS;
	fvi_hit hit;
	const int fate = fvi_trace_path(fq, hit);
	if (hit.hit_seg < 0 || static_cast<unsigned>(hit.hit_seg) >= Segments.count || fate == HIT_WALL ||
		zvc::vec3_dist(s.pos, gun_point) > MAX_GUN_DISTANCE)
		return {};

	vec3 dir = direction;
	zvc::vec3_scale_add_to(dir, s.orient.right, spread_right);
	zvc::vec3_scale_add_to(dir, s.orient.up, spread_up);
	const auto h = create_weapon_object(dir, gun_point, vmsegptridx(hit.hit_seg), ship, weapon_type, make_sound);
	if constexpr (ZV_GAME >= 2)
		if (weapon_type == OMEGA_ID)
			return {};
	if (!h)
		return {};
	object &o = *h.get_pointer();
	weapon_object_state &ws = o.ctype.laser_info;
	const bool local_ship = is_local_ship(s);

	if constexpr (ZV_GAME >= 2)
	{
		if (weapon_type == GUIDEDMISS_ID && Guided_missile_from_message)
		{
			if (s.id < MAX_PLAYERS)
				Player_guided_missiles[s.id] = {&o, o.signature};
			Guided_missile_from_message = false;
		}
		if (is_missile_for_view(weapon_type))
		{
			const object *mv = Missile_viewer.obj;
			const bool own_view = mv && mv->type == OBJ_WEAPON && mv->signature == Missile_viewer.signature &&
				mv->ctype.laser_info.parent_type == OBJ_PLAYER &&
				static_cast<unsigned>(mv->ctype.laser_info.parent_num) == Players[Player_num % MAX_PLAYERS].objnum;
			if (!own_view || local_ship)
			{
				const bool friendly = PlayerCfg.missile_view == 2 && s.type == OBJ_PLAYER &&
					((game_mode_flags & GM_MULTI_COOP) ||
						((game_mode_flags & GM_TEAM) && multi_player_team(s.id) == multi_player_team(Player_num)));
				if (local_ship || friendly)
					Missile_viewer = {&o, o.signature};
			}
		}
	}
	if (!make_sound)
	{
		o.flags |= OF_SILENT;
		if (!local_ship)
		{
			if (Weapon_info[weapon_type].homing_flag)
				ws.track_goal = Last_homing_target;
			return h;
		}
	}
	if (local_ship && !is_mine(weapon_type))
		Last_primary_shot = static_cast<std::int16_t>(h.get_index());
	if (Weapon_info[weapon_type].homing_flag)
	{
		if (local_ship)
		{
			ws.track_goal = static_cast<std::int16_t>(find_homing_object(gun_point, h.require()));
			Last_homing_target = ws.track_goal;
		}
		else
			ws.track_goal = Last_homing_target;
	}
	return h;
}

optobjptridx player_fire_from_gun(objptridx ship, std::uint8_t weapon_type, unsigned gun, bool make_sound,
	const vec3 &direction)
{
	return player_fire_from_gun_spread(ship, weapon_type, gun, 0, 0, 0, make_sound, direction);
}

unsigned fire_primary_shots(objptridx ship, unsigned slot, unsigned laser_level, unsigned flags, unsigned count,
	const vec3 &direction)
{
	object &s = *ship;
	const auto fire = [&](std::uint8_t type, unsigned gun, bool sound, fixed32 r = 0, fixed32 u = 0, fixed32 delay = 0) {
		player_fire_from_gun_spread(ship, type, gun, r, u, delay, sound, direction);
	};
	const auto gun_spread = [] { return zvc::game_rand() / 8 - GUN_SPREAD_CENTRE; };
	unsigned sent_flags = flags;
	// The first game has five primaries.
	if constexpr (ZV_GAME == 1)
		if (slot >= PRIMARY_SUPER_LASER)
			return count;
	if (slot == PRIMARY_SUPER_LASER)
		slot = PRIMARY_LASER;
	switch (slot)
	{
		case PRIMARY_LASER:
		{
			const std::uint8_t type = laser_level <= MAX_LASER_LEVEL
				? static_cast<std::uint8_t>(LASER_ID_L1 + laser_level)
				: static_cast<std::uint8_t>(SUPER_LASER_ID + (laser_level > MAX_LASER_LEVEL + 1 ? 1 : 0));
			fire(type, 0, true);
			fire(type, 1, false);
			if (flags & LASER_QUAD)
			{
				fire(type, 2, false);
				fire(type, 3, false);
			}
			break;
		}
		case PRIMARY_VULCAN:
			for (unsigned i = 0; i < std::clamp(count, 1u, 3u); ++i)
			{
				const fixed32 r = gun_spread();
				const fixed32 u = gun_spread();
				fire(VULCAN_ID, 6, i == 0, r, u);
			}
			break;
		case PRIMARY_SPREADFIRE:
			if (flags & LASER_SPREADFIRE_TOGGLED)
			{
				fire(SPREADFIRE_ID, 6, false, F1_0 / 16, 0);
				fire(SPREADFIRE_ID, 6, false, -F1_0 / 16, 0);
			}
			else
			{
				fire(SPREADFIRE_ID, 6, false, 0, F1_0 / 16);
				fire(SPREADFIRE_ID, 6, false, 0, -F1_0 / 16);
			}
			fire(SPREADFIRE_ID, 6, true);
			break;
		case PRIMARY_PLASMA:
		case PRIMARY_PHOENIX:
		{
			const std::uint8_t type = slot == PRIMARY_PLASMA ? PLASMA_ID : PHOENIX_ID;
			fire(type, 0, true);
			fire(type, 1, false);
			if (count > 1)
			{
				fire(type, 0, true, 0, 0, frame_delta / 2);
				fire(type, 1, false, 0, 0, frame_delta / 2);
			}
			break;
		}
		case PRIMARY_FUSION:
		{
			fire(FUSION_ID, 0, true);
			fire(FUSION_ID, 1, true);
			if (player_ship_state *ps = obj_player_state(s))
			{
				sent_flags = static_cast<unsigned>(ps->fusion_charge >> 12);
				ps->fusion_charge = 0;
			}
			recoil_push(s);
			break;
		}
		case PRIMARY_GAUSS:
			for (unsigned i = 0; i < count; ++i)
			{
				const fixed32 r = gun_spread() / 5;
				const fixed32 u = gun_spread() / 5;
				fire(GAUSS_ID, 6, i == 0, r, u);
			}
			break;
		case PRIMARY_HELIX:
		{
			fire(HELIX_ID, 6, true);
			const auto &spreads = helix_spreads[flags & LASER_HELIX_MASK];
			for (const auto &sp : spreads)
				fire(HELIX_ID, 6, false, sp[0], sp[1]);
			break;
		}
		case PRIMARY_OMEGA:
			fire(OMEGA_ID, 1, true);
			break;
		default:
			return count;
	}
	if (network_game() && is_local_ship(s))
		multi_send_fire(static_cast<int>(slot), static_cast<int>(laser_level), static_cast<int>(sent_flags & 0xff),
			static_cast<int>(count), -1, -1);
	return count;
}

void player_primary_fire_frame(objptridx ship)
{
	object &s = *ship;
	player_ship_state *ps = obj_player_state(s);
	if (!ps || Player_death_state != DEATH_ALIVE)
		return;
	const unsigned slot = ps->primary_weapon < MAX_PRIMARY_WEAPONS ? ps->primary_weapon : 0;
	if constexpr (ZV_GAME == 1)
		if (slot >= 5)
			return;
	const std::uint8_t type = Primary_weapon_to_weapon_info[slot];
	if (!weapon_type_loaded(type))
		return;
	const weapon_info &wi = Weapon_info[type];
	fixed32 energy_cost = slot == PRIMARY_OMEGA ? 0 : scale_by_difficulty(wi.energy_usage);
	if (type == HELIX_ID && network_game())
		energy_cost *= 2;
	const unsigned ammo_cost = slot == PRIMARY_VULCAN || slot == PRIMARY_GAUSS ? wi.ammo_usage : 0;
	const auto can_fire = [&] { return (!energy_cost || ps->energy >= energy_cost) && ps->vulcan_ammo >= ammo_cost; };
	if (!can_fire())
	{
		primary_weapon_autoselect(s);
		return;
	}
	// A fire count of 0 fires one shot for the energy of one.
	const unsigned fire_count = std::max<unsigned>(wi.fire_count, 1);
	fixed32 wait = wi.fire_wait;
	if (slot == PRIMARY_OMEGA)
		wait = OMEGA_FIRE_WAIT;
	if (cheat_rapid_fire())
		wait = RAPID_FIRE_WAIT;
	while (ps->next_primary_fire <= game_time)
	{
		if (!can_fire())
		{
			ps->next_primary_fire = game_time;
			break;
		}
		ps->next_primary_fire = std::max<fixed64>(ps->next_primary_fire, game_time - frame_delta) + wait;
		// A weapon without a fire wait fires one set a frame instead of without end.
		if (wait <= 0)
			ps->next_primary_fire = game_time + 1;
		unsigned flags = 0;
		if (slot == PRIMARY_SPREADFIRE)
		{
			flags = Spreadfire_toggle ? LASER_SPREADFIRE_TOGGLED : 0;
			Spreadfire_toggle = !Spreadfire_toggle;
		}
		else if (slot == PRIMARY_HELIX)
		{
			flags = Helix_orientation & LASER_HELIX_MASK;
			Helix_orientation = static_cast<std::uint8_t>((Helix_orientation + 1) & LASER_HELIX_MASK);
		}
		else if (slot == PRIMARY_LASER || slot == PRIMARY_SUPER_LASER)
			flags = (ps->powerup_flags & PLAYER_FLAGS_QUAD_LASERS) ? LASER_QUAD : 0;
		const unsigned shots = fire_primary_shots(ship, slot, ps->laser_level, flags, fire_count, s.orient.forward);
		const fixed32 used = static_cast<fixed32>(static_cast<std::int64_t>(energy_cost) * shots / fire_count);
		ps->energy = std::max(0, ps->energy - used);
		if (ammo_cost)
		{
			ps->vulcan_ammo = static_cast<std::uint16_t>(ps->vulcan_ammo > ammo_cost ? ps->vulcan_ammo - ammo_cost : 0);
			net_powerup_redrop(POW_VULCAN_AMMO, true, false);
		}
		primary_weapon_autoselect(s);
		if (ps->primary_weapon != slot)
			break;
	}
}

void player_fire_secondary(bool drop_bomb)
{
	Last_homing_target = -1;
	object *ship = Local_player_object;
	if (!ship)
		return;
	player_ship_state *ps = obj_player_state(*ship);
	if (!ps)
		return;
	const unsigned slot = drop_bomb ? gamecntl_select_bomb_type() : ps->secondary_weapon;
	const fixed64 overshoot = std::clamp<fixed64>(game_time - ps->next_secondary_fire, 0, std::max(0, frame_delta));
	if (guided_missile_of(Player_num))
	{
		guided_missile_release(Player_num);
		ps->next_secondary_fire = game_time + Weapon_info[GUIDEDMISS_ID].fire_wait - overshoot;
		return;
	}
	if (Player_death_state != DEATH_ALIVE || slot >= MAX_SECONDARY_WEAPONS)
		return;
	if constexpr (ZV_GAME == 1)
		if (slot >= 5)
			return;
	if (!ps->secondary_ammo[slot])
		return;
	const std::uint8_t type = Secondary_weapon_to_weapon_info[slot];
	if (!weapon_type_loaded(type))
		return;
	--ps->secondary_ammo[slot];
	ps->next_secondary_fire = game_time - overshoot + (cheat_rapid_fire() ? RAPID_FIRE_WAIT : Weapon_info[type].fire_wait);
	unsigned gun = Secondary_weapon_to_gun_num[slot];
	unsigned gun_flag = 0;
	if (gun == 4)
	{
		gun_flag = ps->missile_gun & 1;
		gun += gun_flag;
		ps->missile_gun = static_cast<std::uint8_t>(ps->missile_gun + 1);
	}
	const objptridx shipp = vmobjptridx(ship);
	const auto shot = player_fire_from_gun(shipp, type, gun, true, ship->orient.forward);
	if (slot != 0)
		net_powerup_redrop(Secondary_weapon_to_powerup[slot], true, false);
	if (slot == SECONDARY_MEGA || slot == SECONDARY_EARTHSHAKER)
		recoil_push(*ship);
	if (network_game())
	{
		const bool mine = slot == SECONDARY_PROXIMITY || slot == SECONDARY_SMART_MINE;
		multi_send_fire(static_cast<int>(100 + slot), 0, static_cast<int>(gun_flag), 1, Last_homing_target,
			mine && shot ? static_cast<int>(shot.get_index()) : -1);
	}
	secondary_weapon_autoselect();
}

void player_fire_flare(objptridx ship)
{
	object &s = *ship;
	if (!weapon_type_loaded(FLARE_ID))
		return;
	if (player_ship_state *ps = local_ship_state())
		ps->energy = std::max(0, ps->energy - scale_by_difficulty(Weapon_info[FLARE_ID].energy_usage));
	player_fire_from_gun(ship, FLARE_ID, 6, true, s.orient.forward);
	if (network_game())
		multi_send_fire(127, 0, 0, 1, -1, -1);
}

int find_homing_object(const vec3 &point, objptridx weapon)
{
	const object &w = *weapon;
	if (!network_game())
		return find_homing_object_complete(point, weapon, OBJ_ROBOT, -1);
	if (w.ctype.laser_info.parent_type != OBJ_PLAYER)
		return find_homing_object_complete(point, weapon, OBJ_PLAYER, cheat_robots_hit_robots() ? OBJ_ROBOT : -1);
	if (game_mode_flags & GM_MULTI_COOP)
		return find_homing_object_complete(point, weapon, OBJ_ROBOT, -1);
	return find_homing_object_complete(point, weapon, OBJ_PLAYER, OBJ_ROBOT);
}

int find_homing_object_complete(const vec3 &point, objptridx weapon, int kind_a, int kind_b)
{
	object &w = *weapon;
	const bool omega = ZV_GAME >= 2 && w.id == OMEGA_ID;
	if (!omega && (w.id >= MAX_WEAPON_TYPES || !Weapon_info[w.id].homing_flag))
		throw std::logic_error("tracking without homing_flag");
	const weapon_object_state &ws = w.ctype.laser_info;
	const fixed32 min_dot = omega ? OMEGA_MIN_DOT : HOMING_MIN_DOT;
	const fixed32 range = omega ? OMEGA_MAX_DIST : HOMING_RANGE;
	const fixed64 max_dist_sq = static_cast<fixed64>(range) * range;
	const bool team = network_game() && (game_mode_flags & GM_TEAM);
	fixed32 best_dot = min_dot;
	int best = -1;
	for (unsigned i = 0; i <= highest_object_index(); ++i)
	{
		object &c = Objects[i];
		if (!is_live(c) || &c == &w || static_cast<int>(i) == ws.parent_num)
			continue;
		const bool mine = c.type == OBJ_WEAPON && is_mine(c.id) && c.ctype.laser_info.parent_num != ws.parent_num;
		if (!mine && c.type != kind_a && c.type != kind_b)
			continue;
		if (c.type == OBJ_PLAYER)
		{
			if (c.ctype.player_info.powerup_flags & SHIP_CLOAKED)
				continue;
			if (team && ws.parent_type == OBJ_PLAYER && ws.parent_num >= 0 &&
				static_cast<unsigned>(ws.parent_num) < MAX_OBJECTS &&
				multi_player_team(c.id) == multi_player_team(Objects[static_cast<unsigned>(ws.parent_num)].id))
				continue;
		}
		else if (c.type == OBJ_ROBOT)
		{
			if (c.control_type == CT_AI && c.ctype.ai_info.cloaked)
				continue;
			if (ws.parent_type == OBJ_PLAYER && c.id < MAX_ROBOT_TYPES && Robot_info[c.id].companion)
				continue;
		}
		if (zvc::vec3_dist_squared(c.pos, point) >= max_dist_sq)
			continue;
		vec3 d;
		zvc::vec3_normalize_copy(d, zvc::vec3_sub(c.pos, point));
		fixed32 dot = zvc::vec3_dot(d, w.orient.forward);
		if (mine)
			dot = fixed_mul(dot, 9 * F1_0 / 8);
		if (dot > best_dot && object_to_object_visibility(w, c, FQ_TRANSWALL))
		{
			best_dot = dot;
			best = static_cast<int>(i);
		}
	}
	return best;
}

void create_smart_children(objptridx obj, unsigned count, std::uint8_t child_type, std::int16_t parent_type,
	std::int16_t parent_num, std::int16_t parent_signature)
{
	if (!weapon_type_loaded(child_type))
		return;
	if (network_game())
		zvc::game_srand(SMART_CHILDREN_SEED);
	object &o = *obj;
	const object *parent = live_object(parent_num);
	const bool parent_player = parent_type == OBJ_PLAYER;
	const bool parent_robot = parent_type == OBJ_ROBOT;
	const bool team = network_game() && (game_mode_flags & GM_TEAM);
	std::array<std::int16_t, MAX_SMART_TARGETS> targets;
	unsigned n = 0;
	const fixed64 max_dist_sq = static_cast<fixed64>(SMART_RANGE) * SMART_RANGE;
	for (unsigned i = 0; i <= highest_object_index() && n < MAX_SMART_TARGETS; ++i)
	{
		object &c = Objects[i];
		if (!is_live(c) || &c == &o || static_cast<int>(i) == parent_num)
			continue;
		if (c.type == OBJ_ROBOT)
		{
			if (parent_robot || (c.control_type == CT_AI && c.ctype.ai_info.cloaked))
				continue;
			if (parent_player && c.id < MAX_ROBOT_TYPES && Robot_info[c.id].companion)
				continue;
		}
		else if (c.type == OBJ_PLAYER)
		{
			if (parent_player && (game_mode_flags & GM_MULTI_COOP))
				continue;
			if (team && parent_player && parent && multi_player_team(c.id) == multi_player_team(parent->id))
				continue;
			if (c.ctype.player_info.powerup_flags & SHIP_CLOAKED)
				continue;
		}
		else
			continue;
		if (zvc::vec3_dist_squared(c.pos, o.pos) >= max_dist_sq)
			continue;
		if (!object_to_object_visibility(o, c, FQ_TRANSWALL))
			continue;
		targets[n++] = static_cast<std::int16_t>(i);
	}
	int last_pick = -1;
	for (unsigned k = 0; k < count; ++k)
	{
		int pick = -1;
		if (n == 1)
			pick = targets[0];
		else if (n > 1)
		{
			unsigned sel;
			do
				sel = static_cast<unsigned>(zvc::game_rand() * static_cast<int>(n)) >> 15;
			while (static_cast<int>(targets[sel]) == last_pick);
			pick = targets[sel];
		}
		last_pick = pick;
		vec3 dir;
		if (pick < 0)
			dir = make_random_vector();
		else
		{
			zvc::vec3_normalize_copy(dir, zvc::vec3_sub(Objects[static_cast<unsigned>(pick)].pos, o.pos));
			zvc::vec3_scale_add_to(dir, make_random_vector(), F1_0 / 4);
			zvc::vec3_normalize(dir);
		}
		const objptridx firer = parent ? vmobjptridx(static_cast<unsigned>(parent_num)) : obj;
		const auto h = create_weapon_object(dir, o.pos, vmsegptridx(o.segnum), firer, child_type, k + 1 == count);
		if (!h)
			continue;
		weapon_object_state &ws = h.get_pointer()->ctype.laser_info;
		ws.parent_type = parent_type;
		ws.parent_num = parent_num;
		ws.parent_signature = parent_signature;
		ws.track_goal = static_cast<std::int16_t>(pick);
	}
}

void weapon_release_smart_children(objptridx weapon)
{
	object &w = *weapon;
	if (w.id >= MAX_WEAPON_TYPES || Weapon_info[w.id].children == 0xff)
		return;
	if constexpr (ZV_GAME >= 2)
		if (w.id == EARTHSHAKER_ID)
			wall_shatter_nearby_glass(w, Weapon_info[w.id].strength[difficulty()]);
	const weapon_object_state &ws = w.ctype.laser_info;
	create_smart_children(weapon, SMART_CHILDREN, Weapon_info[w.id].children, ws.parent_type, ws.parent_num,
		ws.parent_signature);
}

void robot_release_smart_children(objptridx robot, unsigned count)
{
	const object &r = *robot;
	create_smart_children(robot, count, ROBOT_SMART_HOMING_ID, OBJ_ROBOT, static_cast<std::int16_t>(robot.get_index()),
		r.signature);
}

fixed32 omega_energy_cost(fixed32 amount)
{
	return scale_by_difficulty(fixed_mul(amount, OMEGA_ENERGY_RATE));
}

void omega_recharge_frame(object &ship)
{
	player_ship_state *ps = obj_player_state(ship);
	if (!ps || !(ps->primary_weapon_flags & HAS_OMEGA_FLAG) || ps->omega_charge >= MAX_OMEGA_CHARGE ||
		Player_death_state != DEATH_ALIVE)
		return;
	if (ps->omega_recharge_delay > 0)
	{
		ps->omega_recharge_delay -= frame_delta;
		return;
	}
	if (ps->energy <= 0)
		return;
	const fixed32 old = ps->omega_charge;
	ps->omega_charge = std::min(old + frame_delta / 4, MAX_OMEGA_CHARGE);
	ps->energy = std::max(0, ps->energy - omega_energy_cost(ps->omega_charge - old));
}

bool omega_damage_allowed(const object &weapon)
{
	if (!network_game())
		return true;
	const weapon_object_state &ws = weapon.ctype.laser_info;
	const object *parent = live_object(ws.parent_num, ws.parent_signature);
	if (!parent)
		return true;
	return zvc::vec3_dist(weapon.pos, parent->pos) <= OMEGA_MAX_DIST;
}

void guided_missile_release(unsigned pnum)
{
	if (pnum >= MAX_PLAYERS)
		return;
	if (pnum == Player_num)
	{
		if (object *m = guided_missile_of(pnum))
		{
			Missile_viewer = {m, m->signature};
			Released_guided_missile = Player_guided_missiles[pnum];
			if (network_game())
				multi_send_guided_info(*m, true);
			if (demo_state == ND_STATE_RECORDING)
				newdemo_write_guided_end();
		}
	}
	Player_guided_missiles[pnum] = {};
}

ZV_UNBUILT bool omega_hit_allowed(const object &weapon, const object &target)
{
	(void)weapon, (void)target;
	return true; // TODO(unbuilt): the omega hits only what its beam was aimed at
}

int objects_are_weapon_related(const object &a, unsigned anum, const object &b, unsigned bnum)
{
	const auto parent_of = [](const object &w, unsigned pnum, const object &p) {
		return w.type == OBJ_WEAPON && w.ctype.laser_info.parent_num == static_cast<std::int16_t>(pnum) &&
			w.ctype.laser_info.parent_signature == p.signature;
	};
	if constexpr (ZV_GAME == 1)
	{
		if (parent_of(a, bnum, b))
			return a.id != PROXIMITY_ID || weapon_age(a) <= 2 * F1_0;
		if (parent_of(b, anum, a))
			return 1;
		if (a.type != OBJ_WEAPON || b.type != OBJ_WEAPON)
			return 0;
		if (a.ctype.laser_info.parent_signature == b.ctype.laser_info.parent_signature)
			return a.id != PROXIMITY_ID && b.id != PROXIMITY_ID;
		return 0;
	}
	else
	{
		const auto own_shot_related = [](const object &w) {
			const fixed64 age = weapon_age(w);
			if (is_mine(w.id))
				return age <= 4 * F1_0;
			if (w.id == GUIDEDMISS_ID)
				return age <= 2 * F1_0;
			if (w.id == PHOENIX_ID)
				return age <= F1_0 / 4;
			return true;
		};
		if (parent_of(a, bnum, b))
			return own_shot_related(a);
		if (parent_of(b, anum, a))
			return own_shot_related(b);
		if (a.type != OBJ_WEAPON || b.type != OBJ_WEAPON)
			return 0;
		if (a.ctype.laser_info.parent_signature == b.ctype.laser_info.parent_signature)
		{
			if (!is_mine(a.id) && !is_mine(b.id))
				return 1;
			return weapon_age(a) < F1_0 / 2 && weapon_age(b) < F1_0 / 2;
		}
		const auto hits_shots = [](std::uint8_t id) {
			return id == ROBOT_SUPERPROX_ID || id == PROXIMITY_ID || id == SUPERPROX_ID || id == 51;
		};
		return !hits_shots(a.id) && !hits_shots(b.id);
	}
}

bool weapon_hit_list_contains(const object &weapon, unsigned objnum)
{
	const weapon_object_state &ws = weapon.ctype.laser_info;
	// A saved game or a peer can carry any count: more than the ring holds is the whole ring.
	const unsigned n = std::min<unsigned>(ws.hitobj_count, MAX_HITOBJ_VALUES);
	for (unsigned i = 0; i < n; ++i)
		if (ws.hitobj_values[i] == objnum)
			return true;
	return false;
}

void weapon_hit_list_add(object &weapon, unsigned objnum)
{
	if (weapon_hit_list_contains(weapon, objnum))
		return;
	weapon_object_state &ws = weapon.ctype.laser_info;
	const unsigned pos = ws.hitobj_pos < MAX_HITOBJ_VALUES ? ws.hitobj_pos : 0;
	ws.hitobj_values[pos] = static_cast<std::uint16_t>(objnum);
	ws.hitobj_pos = static_cast<std::uint8_t>(pos + 1 < MAX_HITOBJ_VALUES ? pos + 1 : 0);
	ws.hitobj_count = static_cast<std::uint8_t>(std::min<unsigned>(ws.hitobj_count, MAX_HITOBJ_VALUES - 1) + 1);
}

void weapon_object_frame(objptridx obj)
{
	object &o = *obj;
	if (!obj_weapon_state(o) || o.id >= MAX_WEAPON_TYPES)
		return;
	// A spent shot is flagged (and a splash weapon explodes) by the object frame right after this;
	// doing it here too would explode it twice.
	if (o.lifeleft < 0)
		return;
	const weapon_info &wi = Weapon_info[o.id];
	weapon_object_state &ws = o.ctype.laser_info;
	if constexpr (ZV_GAME >= 2)
		if (o.id == OMEGA_ID)
			if (const object *parent = live_object(ws.parent_num, ws.parent_signature))
				if (zvc::vec3_dist(o.pos, parent->pos) > OMEGA_MAX_DIST)
				{
					o.flags |= OF_SHOULD_BE_DEAD;
					return;
				}
	const fixed32 max_speed = weapon_speed(wi);
	if (((obj.get_index() ^ static_cast<unsigned>(frame_counter)) & 3) == 0 && o.id != FLARE_ID && max_speed != 0 &&
		zvc::vec3_mag(o.mtype.phys_info.velocity) < MIN_WEAPON_SPEED)
	{
		o.flags |= OF_SHOULD_BE_DEAD;
		return;
	}
	if (o.id == FUSION_ID)
	{
		vec3 &v = o.mtype.phys_info.velocity;
		zvc::vec3_normalize(v);
		zvc::vec3_scale(v, max_speed);
	}
	bool steered = false;
	if constexpr (ZV_GAME >= 2)
		if (o.id == GUIDEDMISS_ID && ws.parent_type == OBJ_PLAYER && ws.parent_num >= 0 &&
			static_cast<unsigned>(ws.parent_num) < MAX_OBJECTS)
			steered = guided_missile_of(Objects[static_cast<unsigned>(ws.parent_num)].id) == &o;
	if (wi.homing_flag && !steered && game_time - ws.creation_time >= HOMING_START_AGE)
		homing_weapon_frame(obj, wi);
	if (max_speed != 0)
	{
		vec3 &v = o.mtype.phys_info.velocity;
		const fixed32 speed = zvc::vec3_mag(v);
		if (speed > max_speed)
			zvc::vec3_scale_frac(v, max_speed, speed);
	}
}

void Laser_render(zvc::gr_canvas &canvas, object &obj)
{
	if (obj.id >= MAX_WEAPON_TYPES)
		zvc::error_fatal(__FILE__, __LINE__, "Laser_render", "Invalid weapon render type in Laser_render\n");
	const weapon_info &wi = Weapon_info[obj.id];
	switch (wi.render_type)
	{
		case WEAPON_RENDER_BLOB:
			draw_object_blob(canvas, obj, wi.bitmap);
			break;
		case WEAPON_RENDER_LASER:
		case WEAPON_RENDER_POLYMODEL:
			break;
		default:
			zvc::error_fatal(__FILE__, __LINE__, "Laser_render", "Invalid weapon render type in Laser_render\n");
	}
}

void weapon_laser_tick()
{
	// The game clock's tick: the carry (capped at three ticks), the flag and the frame counter.
	game_tick_only();
	if (tick_this_frame)
		if (player_ship_state *ps = local_ship_state())
			ps->homing_object_dist = -F1_0;
}

}
