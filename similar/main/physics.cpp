// Physics: the per-frame motion of physics objects and the pushes, spins and turns given to them.
#include "similar/main/physics.h"

#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/collide.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gameseg.h"
#include "similar/main/wall.h"

#include <algorithm>
#include <cstdlib>

namespace ZV_NS {

using zvc::F1_0;
using zvc::fixed_div;
using zvc::fixed_mul;
using zvc::mat3;

// Shared with other modules: the segments a player ship passed through in its last simulated move.
// phys_simulate empties it for every object that moves, but only players fill it.
phys_segment_list phys_seglist;

namespace {

constexpr fixed32 DRAG_STEP = F1_0 / 64;         // drag is applied in whole steps of 1/64 s
constexpr fixed32 TURNROLL_SCALE = 0x4EC4 / 2;   // bank angle per unit of heading rate
constexpr fixed32 ROLL_RATE = 0x2000;            // bank change per second (1/8 turn)
constexpr fixed32 DAMP_ANG = 0x400;              // auto-levelling ignores smaller bank errors
constexpr fixed32 WALL_PUSH_RATE = 10 * F1_0;    // push out of a wall per second
constexpr std::uint8_t WEAPON_PROXIMITY_ID = 16;
constexpr std::uint8_t WEAPON_SUPERPROX_ID = 38;

bool vec_is_zero(const vec3 &v)
{
	return v.x == 0 && v.y == 0 && v.z == 0;
}

// The orientation turned by the angles in the object's own frame.
mat3 turned(const mat3 &orient, const zvc::angles3 &a)
{
	return zvc::mat3_mul(zvc::mat3_from_angles(a), orient);
}

// Drag (and thrust for thrust-driven objects) applied to a velocity over the frame time, in whole
// steps of 1/64 s and one fractional step.
void apply_drag(vec3 &vel, const vec3 &thrust, fixed32 mass, fixed32 drag, bool thrust_driven, bool skip_pure_drag,
	fixed32 frame_time)
{
	// A frame of 1/30 s is 2184 units and a step is 1024, which gives 2 whole steps and r = 136 /
	// 1024, about 0.13 of a step.
	const int steps = frame_time / DRAG_STEP;
	const fixed32 r = fixed_div(frame_time % DRAG_STEP, DRAG_STEP);
	if (thrust_driven)
	{
		// This is the velocity gained per 1/64 s step, not per second. Zero mass yields no
		// acceleration rather than a division by zero.
		const vec3 accel = mass ? zvc::vec3_copy_scale(thrust, fixed_div(F1_0, mass)) : zvc::VEC3_ZERO;
		const bool has_accel = !vec_is_zero(accel);
		for (int i = 0; i < steps; ++i)
		{
			// Thrust comes before drag in each step; phys_thrust_from_velocity relies on this
			// order when it works out the thrust that holds a speed.
			if (has_accel)
				zvc::vec3_add_to(vel, accel);
			zvc::vec3_scale(vel, F1_0 - drag);
		}
		zvc::vec3_scale_add_to(vel, accel, r);
		zvc::vec3_scale(vel, F1_0 - fixed_mul(r, drag));
	}
	else if (!skip_pure_drag)
	{
		fixed32 total = F1_0;
		for (int i = 0; i < steps; ++i)
			total = fixed_mul(total, F1_0 - drag);
		zvc::vec3_scale(vel, fixed_mul(total, F1_0 - fixed_mul(r, drag)));
	}
}

// Step 1: rotational drag and thrust, the turn itself, and the bank into turns.
void rotate_object(object &obj, physics_state &pi, fixed32 ft)
{
	// Without spin or rotational thrust the bank is left as it is too, since it is only adjusted
	// further down.
	if (vec_is_zero(pi.rotvel) && vec_is_zero(pi.rotthrust))
		return;
	if (pi.drag)
	{
		// Spin is damped 2.5 times as strongly as linear motion.
		const fixed32 k = fixed_mul(pi.drag, F1_0 * 5 / 2);
		apply_drag(pi.rotvel, pi.rotthrust, pi.mass, k, (pi.flags & PF_USES_THRUST) != 0,
			(pi.flags & PF_FREE_SPINNING) != 0, ft);
	}
	// The bank from the previous frame is taken out first, so that the turn acts on the unbanked
	// frame; the updated bank goes back in after the turn.
	if (pi.turnroll)
		obj.orient = turned(obj.orient, {0, static_cast<zvc::angle16>(-pi.turnroll), 0});
	// The angle order is pitch, bank, heading, so rotvel's z comes before its y.
	const zvc::angles3 turn{static_cast<zvc::angle16>(fixed_mul(pi.rotvel.x, ft)),
		static_cast<zvc::angle16>(fixed_mul(pi.rotvel.z, ft)), static_cast<zvc::angle16>(fixed_mul(pi.rotvel.y, ft))};
	obj.orient = turned(obj.orient, turn);
	if (pi.flags & PF_TURNROLL)
	{
		// A heading rate of 0.5 turns per second asks for a bank of about -5041 angle units, or 28
		// degrees against the turn's sign.
		const fixed32 desired = -fixed_mul(pi.rotvel.y, TURNROLL_SCALE);
		if (pi.turnroll != desired)
		{
			fixed32 step = fixed_mul(ROLL_RATE, ft);
			const fixed32 delta = desired - pi.turnroll;
			// The last step is cut to the remaining difference, so the bank lands on the wanted
			// value instead of swinging around it.
			if (std::abs(delta) < step)
				step = delta;
			else if (delta < 0)
				step = -step;
			pi.turnroll = static_cast<zvc::angle16>(pi.turnroll + step);
		}
	}
	if (pi.turnroll)
		obj.orient = turned(obj.orient, {0, pi.turnroll, 0});
	// Repeated fixed-point products wear the axes away from right angles and unit length.
	matrix_reorthogonalize(obj.orient);
}

// Step 9: banks toward the side of the segment whose normal is nearest the up vector.
void align_object(object &obj, physics_state &pi, fixed32 ft)
{
	const segment &seg = Segments[obj.segnum];
	fixed32 largest = -F1_0;
	unsigned best = 0;
	for (unsigned i = 0; i < zvc::MAX_SIDES_PER_SEGMENT; ++i)
	{
		const fixed32 d = zvc::vec3_dot(seg.sides[i].normals[0], obj.orient.up);
		if (d > largest)
		{
			largest = d;
			best = i;
		}
	}
	const side &s = seg.sides[best];
	vec3 desired_up = s.normals[0];
	if (!side_type_is_quad(seg, s))
	{
		// A side split into two triangles has two normals, and their normalized sum serves as the
		// common up direction.
		desired_up = zvc::vec3_add(s.normals[0], s.normals[1]);
		zvc::vec3_normalize(desired_up);
	}
	// With the nose within 60 degrees of the side's normal line, the bank toward it is poorly
	// defined, so no levelling is done.
	if (std::abs(zvc::vec3_dot(desired_up, obj.orient.forward)) >= F1_0 / 2)
		return;
	mat3 wanted;
	if (!zvc::mat3_from_vectors(wanted, obj.orient.forward, &desired_up, nullptr))
		return;
	// Adding turnroll keeps the deliberate bank of a turn from being levelled away.
	const fixed32 delta = static_cast<fixed32>(zvc::vec3_delta_angle(obj.orient.up, wanted.up, &obj.orient.forward)) +
		pi.turnroll;
	if (std::abs(delta) <= DAMP_ANG)
		return;
	fixed32 roll = fixed_mul(ft, ROLL_RATE);
	if (std::abs(delta) < roll)
		roll = delta;
	else if (delta < 0)
		roll = -roll;
	obj.orient = turned(obj.orient, {0, static_cast<zvc::angle16>(roll), 0});
}

// An object whose centre lies in no segment goes back where it can be: a player ship to its last
// position when a segment holds it, else to its segment's centre moved by its slot number along x; a
// weapon is flagged to die. False when the object is inside a segment (relinked if that changed).
bool recover_outside(objptridx obj)
{
	object &o = *obj;
	if (point_vs_segment_masks(o.pos, Segments[o.segnum], 0).centermask == 0)
		return false;
	// A centre outside its own segment may just have crossed into another; then relinking is
	// enough.
	if (obj_update_segment(obj))
		return false;
	const int n = o.type == OBJ_PLAYER ? find_segment_of_point(o.last_pos, o.segnum) : -1;
	if (n != -1)
	{
		o.pos = o.last_pos;
		if (static_cast<unsigned>(n) != o.segnum)
			obj_move_to_segment(obj, vmsegptridx(n));
	}
	else
	{
		o.pos = segment_center_point(Segments[o.segnum]);
		// The slot number is added in raw units, so slot 5 shifts by 5/65536. Objects sent to the
		// same centre thus do not coincide exactly.
		o.pos.x += static_cast<fixed32>(obj.get_index());
	}
	if (o.type == OBJ_WEAPON)
		o.flags |= OF_SHOULD_BE_DEAD;
	return true;
}

void seglist_append(const fvi_segment_list &src)
{
	// Consecutive casts share a segment, which is stored once: 3, 7 followed by 7, 9 becomes 3, 7,
	// 9. Entries beyond PHYS_SEGLIST_FILL are dropped.
	int i = 0;
	if (phys_seglist.count > 0 && src.count > 0 && phys_seglist.segs[phys_seglist.count - 1] == static_cast<std::uint16_t>(src.segs[0]))
		i = 1;
	for (; i < src.count && phys_seglist.count < PHYS_SEGLIST_FILL; ++i)
		phys_seglist.segs[phys_seglist.count++] = static_cast<std::uint16_t>(src.segs[static_cast<std::size_t>(i)]);
}

bool side_is_force_field(const side &s)
{
	if constexpr (ZV_GAME == 1)
		return false;
	const unsigned tmap = static_cast<std::uint16_t>(s.tmap_num);
	return tmap < MAX_TEXTURES && (TmapInfo[tmap].flags & TMI_FORCE_FIELD);
}

// Step 10: a player ship that went through a side it may not pass is pushed back in front of it.
void push_back_through_side(objptridx obj, unsigned orig_segnum, const vec3 &start_pos)
{
	object &o = *obj;
	const segment &orig = Segments[orig_segnum];
	// Works only when the ship is now in a direct neighbour of its starting segment; otherwise no
	// side is found and nothing is moved.
	const unsigned sidenum = side_toward_neighbour(static_cast<int>(o.segnum), orig);
	if (sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
		return;
	if (wall_side_pass_flags(orig, sidenum) & WID_FLY_FLAG)
		return;
	const side &s = orig.sides[sidenum];
	const auto verts = side_vertex_numbers(orig, sidenum);
	const std::uint32_t vertnum = *std::min_element(verts.begin(), verts.end());
	const fixed32 dist = zvc::vec3_dist_to_plane(start_pos, s.normals[0], Vertices[vertnum]);
	// The ship ends exactly one radius in front of the side: with size 5 and a start 3 from the
	// plane, the start moves 2 along the normal.
	o.pos = zvc::vec3_scale_add(start_pos, s.normals[0], o.size - dist);
	obj_update_segment(obj);
}

}

void matrix_reorthogonalize(mat3 &m)
{
	mat3 out;
	// Forward keeps its direction and up is corrected to fit. If no matrix can be built, the old
	// one stays.
	if (zvc::mat3_from_vectors(out, m.forward, &m.up, nullptr))
		m = out;
}

// Turns the object, then moves it through the frame as a series of casts, each using the time the
// last one left over. Returns 1 unless a wall collision gave another result, in which case the
// last such result stands.
std::uint8_t phys_simulate(objptridx obj)
{
	object &o = *obj;
	if (o.movement_type != MT_PHYSICS)
		return 1;
	physics_state &pi = o.mtype.phys_info;
	const fixed32 ft = frame_delta;
	rotate_object(o, pi, ft);

	if (vec_is_zero(pi.velocity) && vec_is_zero(pi.thrust))
		return 1;

	// Reached only by objects with velocity or thrust; the returns above leave the list as it was.
	phys_seglist.count = 0;
	const vec3 start_pos = o.pos;
	const unsigned orig_segnum = o.segnum;

	if (pi.drag)
		apply_drag(pi.velocity, pi.thrust, pi.mass, pi.drag, (pi.flags & PF_USES_THRUST) != 0, false, ft);

	std::uint8_t result = 1;
	std::array<std::int16_t, PHYS_MAX_IGNORE> ignore{};
	std::size_t n_ignore = 0;
	fixed32 sim_time = ft;
	unsigned tries = 0;
	bool bounced = false, stopped = false, hit_something = false, scraped = false;
	bool try_again;
	do
	{
		try_again = false;
		const vec3 frame_vec = zvc::vec3_copy_scale(pi.velocity, sim_time);
		if (vec_is_zero(frame_vec))
			break;
		const vec3 new_pos = zvc::vec3_add(o.pos, frame_vec);
		fvi_request fq;
		fq.p0 = &o.pos;
		fq.p1 = &new_pos;
		fq.startseg = static_cast<std::uint16_t>(o.segnum);
		fq.thisobjnum = static_cast<std::uint16_t>(obj.get_index());
		fq.rad = o.size;
		fq.ignore_obj_list = std::span<const std::int16_t>(ignore.data(), n_ignore);
		fq.flags = FQ_CHECK_OBJS;
		if (o.type == OBJ_WEAPON)
			fq.flags |= FQ_TRANSPOINT;
		if (o.type == OBJ_PLAYER)
			fq.flags |= FQ_GET_SEGLIST;
		fvi_hit hit;
		const int fate = fvi_trace_path(fq, hit);

		// Powerups and the two mine weapons do not use up a try while the ignore list has room, so
		// a cluster of them cannot stop the move. The loop still ends, because each such hit
		// either adds to that list or finishes the loop.
		bool counts = true;
		if (fate == HIT_OBJECT && hit.hit_object >= 0)
		{
			const object &other = Objects[static_cast<std::size_t>(hit.hit_object)];
			if (other.type == OBJ_POWERUP ||
				(other.type == OBJ_WEAPON && (other.id == WEAPON_PROXIMITY_ID || other.id == WEAPON_SUPERPROX_ID)))
				counts = n_ignore >= PHYS_MAX_IGNORE;
		}
		if (counts)
			++tries;

		if (o.type == OBJ_PLAYER)
			seglist_append(hit.seglist);

		if (hit.hit_seg == -1)
		{
			if (o.type == OBJ_WEAPON)
				o.flags |= OF_SHOULD_BE_DEAD;
			break;
		}

		const vec3 save_pos = o.pos;
		const unsigned save_seg = o.segnum;
		o.pos = hit.hit_pnt;
		if (static_cast<unsigned>(hit.hit_seg) != o.segnum)
			obj_move_to_segment(obj, vmsegptridx(hit.hit_seg));
		// The object was relocated, so the rest of the move, including the velocity correction, no
		// longer applies.
		if (recover_outside(obj))
			return result;

		const vec3 moved = zvc::vec3_sub(o.pos, save_pos);
		const fixed32 attempted = zvc::vec3_mag(frame_vec);
		const fixed32 actual = zvc::vec3_mag(moved);
		const fixed32 old_sim_time = sim_time;
		if (attempted == 0)
			break;
		// Time is used in proportion to distance: 0.1 s for 10 units with 4 covered leaves 0.06 s.
		// The clamp handles a cast that ends slightly farther than asked.
		sim_time = zvc::fixed_mul_div(sim_time, attempted - actual, attempted);
		sim_time = std::clamp(sim_time, fixed32{0}, old_sim_time);
		const fixed32 moved_time = old_sim_time - sim_time;

		if (fate == HIT_WALL && (hit.hit_side_seg < 0 || hit.hit_side < 0))
			break;   // a wall hit the cast could not place
		if (fate == HIT_WALL)
		{
			hit_something = true;
			if (zvc::vec3_dot(moved, frame_vec) < 0)
			{
				o.pos = save_pos;
				if (o.segnum != save_seg)
					obj_move_to_segment(obj, vmsegptridx(save_seg));
			}
			else
			{
				// The wall normal points away from the wall, so movement into it is negative: -2
				// units in 0.04 s gives a hit speed of 50.
				const fixed32 wall_part = zvc::vec3_dot(moved, hit.hit_wallnorm);
				const fixed32 hit_speed = wall_part != 0 && moved_time > 0 ? -fixed_div(wall_part, moved_time) : 0;
				// Weapons and debris react even at zero hit speed, while a player merely sliding
				// along walls is scraped at most once per frame.
				if (hit_speed > 0 || o.type == OBJ_WEAPON || o.type == OBJ_DEBRIS)
					result = collide_object_with_wall(obj, hit_speed, vmsegptridx(hit.hit_side_seg), static_cast<unsigned>(hit.hit_side),
						hit.hit_pnt);
				else if (o.type == OBJ_PLAYER && !scraped)
				{
					scraped = true;
					scrape_player_on_wall(obj, vmsegptridx(hit.hit_side_seg), static_cast<unsigned>(hit.hit_side), hit.hit_pnt);
				}
			}
			if (!(o.flags & OF_SHOULD_BE_DEAD))
			{
				const side &s = Segments[hit.hit_side_seg].sides[static_cast<std::size_t>(hit.hit_side)];
				const bool force_field = side_is_force_field(s);
				if (force_field || !(pi.flags & PF_STICK))
				{
					fixed32 w = zvc::vec3_dot(hit.hit_wallnorm, pi.velocity);
					// Very slow contact is raised to 1.0, so the object really leaves the wall
					// rather than creeping against it.
					if (w != 0 && w > -F1_0 && w < F1_0)
						w = w < 0 ? -F1_0 : F1_0;
					bool bounce = false;
					if (force_field)
					{
						// The factor on w sets the response. With a speed of 10 into the wall, w
						// alone cancels it and the object slides, 2w sends it back at 10, and 4w
						// at 30.
						w *= o.type == OBJ_PLAYER ? 4 : 2;
						bounce = true;
					}
					else if (pi.flags & PF_BOUNCE)
					{
						w *= 2;
						bounce = true;
						if constexpr (ZV_GAME >= 2)
							if (pi.flags & PF_BOUNCES_TWICE)
							{
								// The first hit sets the mark and the second clears all three
								// flags; both still bounce, but the third hit does not.
								if (pi.flags & PF_BOUNCED_ONCE)
									pi.flags &= static_cast<std::uint16_t>(~(PF_BOUNCE | PF_BOUNCED_ONCE | PF_BOUNCES_TWICE));
								else
									pi.flags |= PF_BOUNCED_ONCE;
							}
					}
					zvc::vec3_scale_add_to(pi.velocity, hit.hit_wallnorm, -w);
					if (force_field)
					{
						const fixed32 speed = zvc::vec3_mag(pi.velocity);
						if (speed > MAX_OBJECT_VEL)
							zvc::vec3_scale_frac(pi.velocity, MAX_OBJECT_VEL, speed);
					}
					if (bounce)
					{
						bounced = true;
						if (o.type == OBJ_WEAPON)
							zvc::mat3_from_vectors(o.orient, pi.velocity, &o.orient.up, nullptr);
					}
					try_again = true;
				}
				else
				{
					// try_again stays false here, so a stuck object ends its move at the wall.
					wall_add_stuck_object(obj, vmsegptridx(hit.hit_side_seg), static_cast<unsigned>(hit.hit_side));
					pi.velocity = zvc::VEC3_ZERO;
					stopped = true;
				}
			}
		}
		else if (fate == HIT_OBJECT)
		{
			hit_something = true;
			auto other = vmobjptridx(hit.hit_object);
			const fixed32 size0 = other->size, size1 = o.size;
			vec3 contact = other->pos;
			// The contact point divides the line between the centres by size: with sizes 6 and 2
			// it lies 0.75 of the way from the other object.
			if (size0 + size1 != 0)
				contact = zvc::vec3_scale_add(other->pos, zvc::vec3_sub(o.pos, other->pos), fixed_div(size0, size0 + size1));
			const vec3 old_vel = pi.velocity;
			collide_object_pair(obj, other, contact);
			if (o.flags & OF_SHOULD_BE_DEAD)
				break;
			// An object that passes through, or whose velocity the collision left alone, ignores
			// the other one and goes on. Otherwise the rest of the frame's time is given up.
			if ((pi.flags & PF_PERSISTENT) || old_vel == pi.velocity)
			{
				if (n_ignore < PHYS_MAX_IGNORE)
					ignore[n_ignore++] = hit.hit_object;
				try_again = true;
			}
		}
	} while (try_again && tries < PHYS_MAX_TRIES && !(o.flags & OF_SHOULD_BE_DEAD));

	if (ai_local_state *ai = o.control_type == CT_AI ? obj_ai_state(o) : nullptr)
		if (tries > 0)
			ai->physics_tries = static_cast<std::uint8_t>(tries - 1);

	// The velocity becomes the distance really covered over the frame, so blocked motion does not
	// build up speed. Bounces and sticking have already set theirs. This must precede the wall
	// push below, which would otherwise count as speed.
	if (hit_something && !bounced && !stopped && ft > 0 &&
		(o.type == OBJ_ROBOT || o.type == OBJ_PLAYER || o.type == OBJ_DEBRIS))
	{
		pi.velocity = zvc::vec3_sub(o.pos, start_pos);
		zvc::vec3_scale_frac(pi.velocity, F1_0, ft);
	}

	if (o.type == OBJ_ROBOT || o.type == OBJ_PLAYER)
	{
		int hseg = -1, hside = -1;
		if (object_wall_contact(o, hseg, hside) && hseg >= 0 && hside >= 0)
		{
			zvc::vec3_scale_add_to(o.pos, Segments[hseg].sides[static_cast<std::size_t>(hside)].normals[0],
				fixed_mul(WALL_PUSH_RATE, ft));
			obj_update_segment(obj);
		}
	}

	if (pi.flags & PF_LEVELLING)
		align_object(o, pi, ft);

	if (o.type == OBJ_PLAYER && o.segnum != orig_segnum && !cheat_fly_through_walls())
		push_back_through_side(obj, orig_segnum, start_pos);

	// The pushes above can move the centre out of the mine again.
	recover_outside(obj);
	return result;
}

void phys_apply_push(object &obj, const vec3 &force)
{
	if (obj.movement_type != MT_PHYSICS || obj.mtype.phys_info.mass == 0)
		return;
	// The force acts as an impulse: it is divided by mass but not scaled by frame time.
	zvc::vec3_scale_add_to(obj.mtype.phys_info.velocity, force, fixed_div(F1_0, obj.mtype.phys_info.mass));
}

void phys_apply_spin(object &obj, const vec3 &force)
{
	if (obj.movement_type != MT_PHYSICS)
		return;
	const fixed32 mass = obj.mtype.phys_info.mass;
	const fixed32 mag = zvc::vec3_mag(force);
	fixed32 rate = 4 * F1_0;
	// rate is a turning time, so larger means slower, and weak pushes keep the slow 4.0. The
	// second test also holds the quotient below to about 16384, which fits a 16.16 number.
	if (mag >= F1_0 / 32 && mag >= mass / 2048)
	{
		rate = fixed_div(mass, mag / 8);
		if (obj.type == OBJ_ROBOT)
		{
			rate = std::max(rate, F1_0 / 4);
			if (ai_local_state *ai = obj_ai_state(obj))
			{
				if constexpr (ZV_GAME == 1)
					ai->stun_count = 2;
				else
				{
					// Claw robots are exempt: a stun would stop them in the middle of an attack.
					const robot_info *ri = obj.id < N_robot_types && obj.id < MAX_ROBOT_TYPES ? &Robot_info[obj.id] : nullptr;
					const fixed32 ft = frame_delta;
					// No more stun is added once the count, taken as frames, already covers about
					// 0.75 s.
					if (ri && !ri->boss_flag && !ri->attack_type && ft > 0 &&
						static_cast<std::int64_t>(ai->stun_count) * ft <= 0xBFFF)
					{
						// Adds 1/8 s worth of frames: at 1/60 s that is 7.5, so 7 frames plus a
						// random chance of one more.
						const fixed32 tval = fixed_div(F1_0, 8 * ft);
						int add = zvc::f2i(tval);
						if (zvc::game_rand() * 2 < (tval & 0xFFFF))
							++add;
						ai->stun_count = static_cast<std::int16_t>(std::min(ai->stun_count + add, 0x7FFF));
					}
				}
			}
		}
		else
			rate = std::max(rate, F1_0 / 2);
	}
	phys_turn_toward_vector(force, obj, rate);
}

// The caller must make sure that the object uses physics movement and that rate is not zero;
// neither is checked here.
void phys_turn_toward_vector(const vec3 &goal, object &obj, fixed32 rate)
{
	if (vec_is_zero(goal))
		return;
	if (obj.control_type == CT_MORPH)
		rate *= 2;
	const zvc::angles3 dest = zvc::vec3_to_angles(goal);
	const zvc::angles3 cur = zvc::vec3_to_angles(obj.orient.forward);
	vec3 &rotvel = obj.mtype.phys_info.rotvel;
	const auto axis_rate = [rate](int delta, fixed32 current) {
		// Takes the short way round: a difference of 0xE000 becomes -0x2000.
		if (delta > F1_0 / 2)
			delta -= F1_0;
		if (delta < -F1_0 / 2)
			delta += F1_0;
		fixed32 d = fixed_div(delta, rate);
		if (std::abs(d) < F1_0 / 16)
			d *= 4;
		// A small rate against the current spin is softened, which damps jitter about the goal.
		if (((current < 0 && d > 0) || (current > 0 && d < 0)) && std::abs(d) < F1_0 / 8)
			d /= 4;
		return d;
	};
	const fixed32 p = axis_rate(dest.pitch - cur.pitch, rotvel.x);
	const fixed32 h = axis_rate(dest.heading - cur.heading, rotvel.y);
	// Replaces the old spin outright, bank included.
	rotvel = {p, h, 0};
}

void phys_thrust_from_velocity(object &obj)
{
	if (obj.movement_type != MT_PHYSICS)
		return;
	physics_state &pi = obj.mtype.phys_info;
	// Full drag would make the divisor below zero or negative.
	if (pi.drag >= F1_0)
	{
		pi.thrust = zvc::VEC3_ZERO;
		return;
	}
	// Solves (v + thrust / mass) * (1 - drag) = v. With drag 0.1, mass 2 and speed 9 the thrust is
	// 2: each step adds 1, and 10 * 0.9 is 9 again.
	pi.thrust = zvc::vec3_copy_scale(pi.velocity, fixed_div(fixed_mul(pi.mass, pi.drag), F1_0 - pi.drag));
}

}
