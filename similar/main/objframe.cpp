// The object frame: steps every live object once per game frame.
#include "similar/main/objframe.h"

#include "common/include/unbuilt.h"
#include "common/misc/error.h"
#include "similar/main/text.h"
#include "similar/main/hud.h"
#include "similar/main/fvi.h"
#include "common/misc/rand.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/collide.h"
#include "similar/main/digiobj.h"
#include "similar/main/fireball.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/morph.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/physics.h"
#include "similar/main/playsave.h"
#include "similar/main/powerup.h"
#include "similar/main/switch.h"

#include <algorithm>
#include <array>
#include <string>

namespace ZV_NS {

using zvc::F1_0;

// Steps the object table once per game frame and carries the local player's ship through its
// death. move_all_objects frees slots when the table is crowded, deletes objects flagged earlier,
// then sends the remaining ones through object_move_one: lifetime, controller, expiry, movement,
// then the effects of that movement. Expired objects are flagged with OF_SHOULD_BE_DEAD and go in
// a later deletion pass. A flagged local ship is not deleted; it enters the death sequence, which
// player_death_sequence_frame advances and stop_player_death_view ends. Those functions share the
// globals below for the camera, the timer and the saved ship state.
std::uint8_t Player_death_state = DEATH_ALIVE;
// Equals Viewer_save when no camera object could be created and the old viewer stands in. Code
// that deletes or replaces the death camera has to tell these two cases apart.
object *Dead_player_camera = nullptr;
object *Viewer_save = nullptr;
fixed32 Death_sequence_time = 0;
bool Death_sequence_aborted = false;
death_saved_ship Death_saved_ship;
int Death_saved_cockpit_mode = 0;
bool Death_belongings_dropped = false;
bool Drop_afterburner_blob_flag = false;
unsigned Game_suspended = 0;
std::array<std::uint8_t, MAX_PLAYERS> Player_in_volatile_wall{};

namespace {

constexpr fixed32 ENERGY_MAX = 100 * F1_0;   // stations fill energy and shields up to this
constexpr fixed32 WAKE_AI_TIME = 3 * F1_0;
constexpr std::uint8_t AI_FLAG_WOKEN = 0x04;  // in ai_local_state::flags[4]
constexpr std::uint8_t AWARENESS_WOKEN = 4;
constexpr std::uint8_t AI_STATE_WOKEN = 2;
constexpr unsigned HOARD_MAX_ORBS = 12;

bool network_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

bool is_local_ship(const object &o)
{
	return o.type == OBJ_PLAYER && o.id == Player_num;
}

// The local player's death begins: the ship stays in the table with its controls off while a camera
// object watches it.
void start_player_death(objptridx ship)
{
	object &o = *ship;
	game_cancel_rear_view();
	if (network_game())
	{
		Death_sequence_aborted = false;
		if constexpr (ZV_GAME >= 2)
			if (game_mode_flags & GM_HOARD)
			{
				player_ship_state *ps = obj_player_state(o);
				const int killer = ps ? ps->killer_objnum : -1;
				// The extra orb goes to the dead ship's own count, not to the killer's. It needs a
				// killer slot inside the table that holds another player's ship, and in team games
				// one of another team. A ship with 11 orbs goes to 12; one with 12 stays there.
				if (ps && ps->orb_count < HOARD_MAX_ORBS && killer >= 0 && killer < static_cast<int>(MAX_OBJECTS) &&
					killer != static_cast<int>(ship.get_index()))
				{
					const object &k = Objects[static_cast<std::size_t>(killer)];
					if (k.type == OBJ_PLAYER &&
						(!(game_mode_flags & GM_TEAM) || multi_player_team(k.id) != multi_player_team(Player_num)))
						++ps->orb_count;
				}
			}
		multi_send_kill(ship);
	}
	palette_flash = {};

	o.mtype.phys_info.thrust = zvc::VEC3_ZERO;
	o.mtype.phys_info.rotthrust = zvc::VEC3_ZERO;
	Player_death_state = DEATH_DYING;
	Death_sequence_time = 0;
	const auto camera = object_create(OBJ_CAMERA, 0, vmsegptridx(o.segnum), o.pos, &o.orient, 0, CT_NONE, MT_NONE,
		RT_NONE);
	// The old viewer is saved before the switch to the camera. If object_create gave nothing,
	// Viewer_object is unchanged, so Dead_player_camera ends up equal to Viewer_save, and
	// player_death_sequence_frame tries again on its next call.
	Viewer_save = Viewer_object;
	if (camera)
		Viewer_object = camera.get_pointer();
	Dead_player_camera = Viewer_object;

	Death_saved_cockpit_mode = PlayerCfg.cockpit_mode;
	game_select_cockpit_mode(CM_LETTERBOX);
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_letterbox();

	// The saved flags leave out the to-be-deleted flag: put back at the end of the death, it would only
	// start the death again.
	o.flags &= static_cast<std::uint8_t>(~OF_SHOULD_BE_DEAD);
	// Taken before the controls are switched off in the next statement; otherwise the ship would
	// come back from its death with CT_NONE and ignore the player.
	Death_saved_ship = {o.flags, o.control_type, o.render_type};
	o.control_type = CT_NONE;
}

// The deletion pass: flagged objects go, except player ships; the local ship starts its death.
void delete_flagged_objects()
{
	bool local_met = false;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		object &o = Objects[i];
		if (o.type == OBJ_NONE || !(o.flags & OF_SHOULD_BE_DEAD))
			continue;
		if (o.type != OBJ_PLAYER)
		{
			object_delete(vmobjptridx(i));
			continue;
		}
		// Other players' ships are left in the table with their flag still set, so the stepping
		// loop passes over them. Only the first flagged object carrying the local player's number
		// is considered.
		if (o.id != Player_num || local_met)
			continue;
		local_met = true;
		// The death starts only from the alive state with no death camera left over, and in a
		// network game only while the player is connected and playing. start_player_death clears
		// the ship's flag, so the ship is still stepped in this same frame, now without controls.
		if (Player_death_state == DEATH_ALIVE && !Dead_player_camera &&
			(!network_game() || Players[Player_num].connected == CONNECT_PLAYING))
			start_player_death(vmobjptridx(i));
	}
}

// Stations and goals of the local ship's segment.
void local_ship_segment_work(object &o)
{
	segment &seg = Segments[o.segnum];
	if constexpr (ZV_GAME >= 2)
	{
		if (game_mode_flags & GM_CAPTURE)
			goal_segment_check_flag(seg);
		if (game_mode_flags & GM_HOARD)
			goal_segment_check_orbs(seg);
	}
	if (player_ship_state *ps = obj_player_state(o))
	{
		// The request is what is missing up to 100.0: a ship with 70.0 asks for 30.0. Above 100.0
		// the request turns negative, and the test that follows ignores an answer of zero or less,
		// so a station visit never lowers the energy.
		const fixed32 energy = fuelcen_give_energy(seg, ENERGY_MAX - ps->energy);
		if (energy > 0)
			ps->energy += energy;
	}
	if constexpr (ZV_GAME >= 2)
	{
		const fixed32 shields = fuelcen_give_shields(seg, ENERGY_MAX - o.shields);
		if (shields > 0)
			o.shields += shields;
	}
}

// The AI row of the dispatch; false when robots are frozen (no movement this frame).
bool robot_ai_frame(objptridx obj)
{
	// A false result makes object_move_one return early, so a frozen robot neither moves nor
	// reaches the expiry check, though its lifetime has already been counted down for this frame.
	if (Game_suspended & SUSP_ROBOTS)
		return false;
	ai_do_robot_frame(obj);
	return true;
}

// The control dispatch; false when the object does not move this frame.
bool control_dispatch(objptridx obj)
{
	object &o = *obj;
	switch (o.control_type)
	{
		case CT_NONE:
		case CT_REPAIRCEN:
		case CT_LIGHT:
		case CT_REMOTE:
			return true;
		case CT_AI:
			return robot_ai_frame(obj);
		case CT_EXPLOSION:
			explosion_object_frame(obj);
			return true;
		case CT_FLYING:
			apply_flight_controls(o);
			return true;
		case CT_WEAPON:
			weapon_object_frame(obj);
			return true;
		// The morph itself goes on while robots are frozen; only the AI and the movement that
		// follow it are held back.
		case CT_MORPH:
			morph_frame(obj);
			return robot_ai_frame(obj);
		case CT_DEBRIS:
			if (o.lifeleft < 0)
				object_start_explosion(obj, 0);
			return true;
		case CT_POWERUP:
			powerup_object_frame(obj);
			return true;
		case CT_CNTRLCEN:
			reactor_fire_frame(obj);
			return true;
		default:
			zvc::error_fatal_printf(__FILE__, __LINE__, "object_move_one",
				"Unknown control type %d in object %hu, sig/type/id = %i/%i/%i", o.control_type,
				static_cast<unsigned short>(obj.get_index()), o.signature, o.type, o.id);
	}
}

void spin_object(object &o)
{
	const vec3 &rate = o.mtype.spin_rate;
	const fixed32 ft = frame_delta;
	// The rate is scaled by the frame time, so the speed of the spin doesn't depend on the frame
	// rate: 0.5 over a frame of 0.25 seconds turns by 0.125. The second and third angles take z
	// and y in that order, not y and z.
	const zvc::angles3 turn{static_cast<zvc::angle16>(zvc::fixed_mul(rate.x, ft)),
		static_cast<zvc::angle16>(zvc::fixed_mul(rate.z, ft)), static_cast<zvc::angle16>(zvc::fixed_mul(rate.y, ft))};
	o.orient = zvc::mat3_mul(zvc::mat3_from_angles(turn), o.orient);
	// Rounding errors from one small rotation per frame would add up and slowly skew the axes, so
	// the matrix is squared up again after each turn.
	matrix_reorthogonalize(o.orient);
}

// The sides a player ship crossed this step, handed to the trigger code; false when a trigger changed
// the level.
bool report_crossed_sides(object &o)
{
	// A list of n segments holds n - 1 crossings, so one entry or none means no side was crossed.
	// The list 5, 9, 12 gives two: from 5 to 9 and from 9 to 12.
	if (phys_seglist.count <= 1)
		return true;
	if (phys_seglist.count > PHYS_SEGLIST_SIZE)
		zvc::throw_partial_range_error(__FILE__, __LINE__, "end", phys_seglist.count, phys_seglist.segs.data(),
			PHYS_SEGLIST_SIZE, "phys_seglist");
	for (unsigned i = 0; i + 1 < phys_seglist.count; ++i)
	{
		const unsigned from = phys_seglist.segs[i], to = phys_seglist.segs[i + 1];
		const unsigned sidenum = side_toward_neighbour(static_cast<int>(to), Segments[from]);
		if (sidenum >= zvc::MAX_SIDES_PER_SEGMENT)
			continue;
		const int level = Current_level_num;
		trigger_side_crossed(vmsegptridx(from), sidenum, o, false, 0);
		// After a level change the remaining segment numbers belong to the old level, so the walk
		// ends here and object_move_one skips the rest of the ship's step.
		if (Current_level_num != level)
			return false;
	}
	return true;
}

// The looped hiss of a ship touching a volatile illusory wall, started once and stopped when it leaves.
void check_volatile_walls(objptridx obj)
{
	object &o = *obj;
	if (o.id >= MAX_PLAYERS)
		return;
	const segment &seg = Segments[o.segnum];
	const unsigned sidemask = point_vs_segment_masks(o.pos, seg, o.size).sidemask;
	bool touching = false;
	// An empty mask skips the loop rather than leaving the function, because the check after it
	// must still run to stop the sound of a ship that has just moved clear.
	for (unsigned s = 0; sidemask && s < zvc::MAX_SIDES_PER_SEGMENT; ++s)
	{
		if (!(sidemask & (1u << s)) || !seg.sides[s].has_wall())
			continue;
		if (Walls[vcwallptridx.index(seg.sides[s].wall_num)].type != WALL_ILLUSION)
			continue;
		const int kind = check_volatile_wall(obj, vmsegptridx(o.segnum), s);
		if (kind == VOLATILE_WALL_NONE)
			continue;
		touching = true;
		// The byte is set with the first wall found, so a ship touching two such walls, or staying
		// at one for many frames, starts a single looped sound.
		if (!Player_in_volatile_wall[o.id])
		{
			Player_in_volatile_wall[o.id] = 1;
			digi_attach_sound_dist(kind ? VOLATILE_WALL_SOUND_LAVA : VOLATILE_WALL_SOUND_WATER, obj, true, F1_0,
				256 * F1_0);
		}
	}
	if (!touching && Player_in_volatile_wall[o.id])
	{
		Player_in_volatile_wall[o.id] = 0;
		digi_stop_object_sounds(obj);
	}
}

#if ZV_GAME >= 2
// The local guided missile ends when it flies through the exit.
void check_guided_missile_exit(object &o, unsigned prev_segnum)
{
	const guided_missile_ref &g = Player_guided_missiles[Player_num];
	// The signature is compared as well as the pointer, because a table slot can be used again and
	// the same address may then hold a different object.
	if (g.obj != &o || g.signature != o.signature || o.segnum == prev_segnum)
		return;
	const segment &prev = Segments[prev_segnum];
	const unsigned sidenum = side_toward_neighbour(static_cast<int>(o.segnum), prev);
	if (sidenum >= zvc::MAX_SIDES_PER_SEGMENT || !prev.sides[sidenum].has_wall())
		return;
	const wall &w = Walls[vcwallptridx.index(prev.sides[sidenum].wall_num)];
	if (w.trigger == zvc::trigger_none)
		return;
	// Zero isn't yet expired, since the test in object_move_one is for less than zero. The
	// missile's next step takes off the frame time and then finds it expired.
	if (Triggers[vctrgptridx.index(w.trigger)].type == TT_EXIT)
		o.lifeleft = 0;
}

// A weapon with a trail leaves a blob now and then, more often the faster it flies.
void weapon_trail(objptridx obj)
{
	object &o = *obj;
	weapon_object_state *ws = obj_weapon_state(o);
	if (!ws || o.id >= MAX_WEAPON_TYPES || !Weapon_info[o.id].afterburner_size)
		return;
	const fixed32 speed = zvc::vec3_mag_quick(o.mtype.phys_info.velocity);
	fixed32 delay, life;
	if (speed > 200 * F1_0)
	{
		delay = F1_0 / 16;
		life = 3 * F1_0 / 32;
	}
	else if (speed > 40 * F1_0)
	{
		// A speed of 100.0 gives a blob every 0.13 seconds that lives 0.195 seconds. Outside
		// network games the adjustment below turns this into every 0.065 seconds and 0.39 seconds,
		// so four times as many blobs are alive at once.
		delay = zvc::fixed_div(13 * F1_0, speed);
		life = delay * 3 / 2;
	}
	else
	{
		delay = F1_0 / 4;
		life = 3 * F1_0 / 8;
	}
	if (!network_game())
	{
		life *= 2;
		delay /= 2;
	}
	if (game_time > ws->last_afterburner_time + delay)
	{
		emit_afterburner_trail(obj, 1, zvc::i2f(Weapon_info[o.id].afterburner_size) / 16, life);
		ws->last_afterburner_time = game_time;
	}
}
#endif

// One object's step; its movement result.
std::uint8_t object_move_one(objptridx obj)
{
	object &o = *obj;
	// Recorded before anything can move the object. The segment number is kept below for the same
	// reason: the trigger and exit checks compare it with the segment after the move.
	o.last_pos = o.pos;
	const unsigned prev_segnum = o.segnum;
	if (is_local_ship(o))
		local_ship_segment_work(o);
	if (o.lifeleft != IMMORTAL_LIFELEFT)
		o.lifeleft -= frame_delta;

	if (!control_dispatch(obj))
		return 1;
	if (o.lifeleft < 0)
	{
		// The flag only marks the object; its slot is released by the deletion pass of a later
		// frame. Splash weapons and robots get their explosion here, while the position is still
		// valid.
		o.flags |= OF_SHOULD_BE_DEAD;
		if (o.type == OBJ_WEAPON && o.id < MAX_WEAPON_TYPES && Weapon_info[o.id].damage_radius)
			weapon_splash_explosion(obj, o.pos);
		else if (o.type == OBJ_ROBOT)
			object_start_explosion(obj, 0);
	}
	// The controller may have deleted or flagged the object during its own work, so this is tested
	// again before any movement.
	if (o.type == OBJ_NONE || (o.flags & OF_SHOULD_BE_DEAD))
		return 1;

	std::uint8_t result = 1;
	switch (o.movement_type)
	{
		case MT_PHYSICS:
			result = phys_simulate(obj);
			break;
		case MT_SPINNING:
			spin_object(o);
			break;
		default:
			break;
	}

	if (o.type == OBJ_PLAYER && o.movement_type == MT_PHYSICS && o.segnum != prev_segnum)
		if (!report_crossed_sides(o))
			return 0;
	if (o.type == OBJ_PLAYER)
		check_volatile_walls(obj);
#if ZV_GAME >= 2
	if (o.type == OBJ_WEAPON)
		check_guided_missile_exit(o, prev_segnum);
#endif
	// Comes after the movement, so the blobs start from the ship's new position. The request is
	// cleared only here; if the ship's step ends early, it waits for a later one.
	if (Drop_afterburner_blob_flag && &o == Local_player_object)
	{
		emit_afterburner_trail(obj, 2, AFTERBURNER_BLOB_SIZE, -1);
		if (network_game())
			multi_send_afterburner_trail(Player_num);
		Drop_afterburner_blob_flag = false;
	}
#if ZV_GAME >= 2
	if (o.type == OBJ_WEAPON && o.movement_type == MT_PHYSICS)
		weapon_trail(obj);
#endif
	return result;
}

}

std::uint8_t move_all_objects()
{
	// Reclaiming only sets flags, so it has to run before the deletion pass for the slots to come
	// free in this same frame.
	if (Objects.count > OBJ_RECLAIM_COUNT)
		obj_reclaim_slots();
	delete_flagged_objects();

	if (Local_player_object && Local_player_object->movement_type == MT_PHYSICS)
	{
		std::uint16_t &flags = Local_player_object->mtype.phys_info.flags;
		if (PlayerCfg.auto_leveling)
			flags |= PF_LEVELLING;
		else
			flags &= static_cast<std::uint16_t>(~PF_LEVELLING);
	}

	std::uint8_t result = 0;
	// The count is read again on each turn, so an object created during the loop in a slot further
	// on is stepped in this frame too, if it raises the count.
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		if (o.type == OBJ_NONE || (o.flags & OF_SHOULD_BE_DEAD))
			continue;
		// The largest result wins, so the frame returns 0 only when every stepped object returned
		// 0 or none was stepped.
		result = std::max(result, object_move_one(vmobjptridx(i)));
	}
	return result;
}

void obj_reclaim_slots()
{
	unsigned free_slots = MAX_OBJECTS - Objects.count;
	std::array<std::uint16_t, MAX_OBJECTS> candidates;
	unsigned n_candidates = 0;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects[i];
		if (o.type == OBJ_NONE || (o.flags & OF_SHOULD_BE_DEAD))
		{
			// Flagged slots count as free because the next deletion pass empties them. Slots
			// beyond Objects.count were counted at the start, so the scan can stop as soon as the
			// target of 20 is reached.
			if (++free_slots >= OBJ_RECLAIM_FREE)
				return;
		}
		else if (o.type == OBJ_FIREBALL || o.type == OBJ_WEAPON || o.type == OBJ_DEBRIS)
			candidates[n_candidates++] = static_cast<std::uint16_t>(i);
	}
	if (free_slots >= OBJ_RECLAIM_FREE)
		return;
	unsigned needed = OBJ_RECLAIM_FREE - free_slots;
	// All passes look at the same first candidates in slot order, as many as there are slots
	// missing. With 14 slots free and 40 candidates, 6 are needed and only the first 6 are looked
	// at.
	const unsigned considered = std::min(n_candidates, needed);
	const auto pass = [&](auto &&takes) {
		for (unsigned k = 0; k < considered && needed; ++k)
		{
			object &o = Objects[candidates[k]];
			if (!(o.flags & OF_SHOULD_BE_DEAD) && takes(o))
			{
				o.flags |= OF_SHOULD_BE_DEAD;
				--needed;
			}
		}
	};
	pass([](object &o) { return o.type == OBJ_DEBRIS; });
	pass([](object &o) {
		// A fireball whose delete_objnum names another object is kept; one without state, or with
		// -1 there, may go.
		const explosion_object_state *e = o.type == OBJ_FIREBALL ? obj_explosion_state(o) : nullptr;
		return o.type == OBJ_FIREBALL && (!e || e->delete_objnum == -1);
	});
	pass([](object &o) { return o.type == OBJ_WEAPON && o.id == WEAPON_FLARE_ID; });
	pass([](object &o) { return o.type == OBJ_WEAPON && o.id != WEAPON_FLARE_ID; });
}

// A viewer of type OBJ_WEAPON must be an element of Objects.items, because its slot number is
// worked out by pointer subtraction at the end.
void wake_robots_in_view(const object &viewer, std::span<const std::uint16_t> visible, bool drawn_this_frame)
{
	if constexpr (ZV_GAME == 1)
		return;
	if (!drawn_this_frame)
		return;
	const unsigned phase = static_cast<unsigned>(frame_counter) & 3u;
	for (const std::uint16_t objnum : visible)
	{
		// Spreads the work over four frames by slot number: slot 6 has the low bits 2, so it is
		// looked at when frame_counter is 2, 6, 10 and so on.
		if (objnum >= MAX_OBJECTS || (objnum & 3u) != phase)
			continue;
		object &o = Objects[objnum];
		if (o.type != OBJ_ROBOT || zvc::vec3_dist_quick(viewer.pos, o.pos) >= WAKE_DISTANCE)
			continue;
		ai_local_state *ai = obj_ai_state(o);
		// A robot that is already aware of the player keeps its state and timer; waking it again
		// would overwrite both.
		if (!ai || ai->player_awareness_type != 0)
			continue;
		ai->flags[4] |= AI_FLAG_WOKEN;
		ai->player_awareness_type = AWARENESS_WOKEN;
		ai->player_awareness_time = WAKE_AI_TIME;
		ai->ai_state = AI_STATE_WOKEN;
		// Robots woken through a guided missile's view look at the missile until the camera ends.
		if (viewer.type == OBJ_WEAPON)
			Ai_waking_camera = static_cast<int>(&viewer - Objects.items.data());
	}
}

namespace {

// A camera object at the ship, made the viewer and the death camera; when none can be made the old
// viewer serves.
void make_death_camera(const object &ship)
{
	const auto camera = object_create(OBJ_CAMERA, 0, vmsegptridx(ship.segnum), ship.pos, &ship.orient, 0, CT_NONE,
		MT_NONE, RT_NONE);
	// Viewer_save is left alone here, since it still holds the viewer from before the death that
	// has to come back at the end.
	if (camera)
		Viewer_object = camera.get_pointer();
	Dead_player_camera = Viewer_object;
}

vec3 random_unit_vector()
{
	vec3 v{};
	// Subtracting 0x4000 lets each component take either sign. A zero vector has no direction to
	// normalise, so it is drawn again.
	do
		v = {zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000, zvc::game_rand() - 0x4000};
	while (zvc::vec3_normalize(v) == 0);
	return v;
}

// The text table's format with its one number: the text comes from a data file, so it is not handed to
// printf; its first %d (or %i, %u) takes the number, %% is a percent sign, anything else stays as it is.
std::string format_count(const char *format, unsigned n)
{
	std::string out;
	bool used = false;
	for (const char *p = format; *p; ++p)
	{
		// Reading one character ahead stays inside the string, because the terminator ends the
		// comparison. With n = 3, "%d of 5%%" becomes "3 of 5%"; a lone percent sign at the end is
		// copied as it is.
		if (p[0] == '%' && p[1] == '%')
		{
			out += '%';
			++p;
		}
		else if (!used && p[0] == '%' && (p[1] == 'd' || p[1] == 'i' || p[1] == 'u'))
		{
			out += std::to_string(n);
			used = true;
			++p;
		}
		else
			out += *p;
	}
	return out;
}

void drop_belongings(objptridx ship)
{
	drop_player_belongings(ship);
	Death_belongings_dropped = true;
	if (network_game())
		multi_send_player_explode(0);
}

// The ship's own explosion, once: the hostages on board are lost, its belongings drop, it blows up and
// becomes a ghost.
void explode_dead_ship(objptridx ship)
{
	object &o = *ship;
	player_record &p = Players[Player_num];
	if (p.hostages_on_board == 0)
		hud_message_printf(HM_DEFAULT, "%s", text_string(TXT_HOSTAGES_LOST_NONE));
	else if (p.hostages_on_board == 1)
		hud_message_printf(HM_DEFAULT, "%s", text_string(TXT_HOSTAGE_LOST));
	else
		hud_message_printf(HM_DEFAULT, "%s", format_count(text_string(TXT_HOSTAGES_LOST), p.hostages_on_board).c_str());
	p.hostages_on_board = 0;
	// player_death_sequence_frame tests this state before calling, which is what keeps the
	// explosion to a single time per death.
	Player_death_state = DEATH_EXPLODED;
	drop_player_belongings(ship);
	Death_belongings_dropped = true;
	if (network_game())
		multi_send_player_explode(0);
	create_object_blast(ship);
	object_start_explosion(ship, 0);
	// Needed before the type changes: delete_flagged_objects spares only OBJ_PLAYER, so a flagged
	// ghost would be deleted and the player's ship lost from the table.
	o.flags &= static_cast<std::uint8_t>(~OF_SHOULD_BE_DEAD);
	o.render_type = RT_NONE;
	o.type = OBJ_GHOST;
	if (player_ship_state *ps = obj_player_state(o))
		ps->powerup_flags &= ~PLAYER_FLAGS_HEADLIGHT_ON;
}

// The camera backs away from the ship toward the goal distance, around walls.
void back_camera_off(object &camera, const object &ship, unsigned shipnum, fixed32 goal)
{
	if (zvc::vec3_dist(camera.pos, ship.pos) >= goal)
		return;
	vec3 dir = zvc::vec3_sub(camera.pos, ship.pos);
	// A camera still at the ship's centre, as it is when just created, gives no direction to back
	// off in, so a small push along x supplies one.
	if (dir == zvc::VEC3_ZERO)
		dir.x = zvc::F1_0 / 16;
	for (unsigned i = 0; i < DEATH_CAMERA_TRIES; ++i)
	{
		zvc::vec3_normalize(dir);
		zvc::vec3_scale(dir, goal);
		const vec3 goal_point = zvc::vec3_add(ship.pos, dir);
		// The first try checks the path just as far as the goal. Later random directions must be
		// clear for one and a half times that: for a goal of 20.0 the trace runs 30.0, while the
		// camera still goes to 20.0. If every try hits something, the camera stays where it is.
		const vec3 end = zvc::vec3_scale_add(ship.pos, dir, i == 0 ? zvc::F1_0 : zvc::F1_0 * 3 / 2);
		fvi_request fq;
		fq.p0 = &ship.pos;
		fq.p1 = &end;
		fq.startseg = static_cast<std::uint16_t>(ship.segnum);
		fq.thisobjnum = static_cast<std::uint16_t>(shipnum);
		fq.rad = 0;
		fvi_hit hit;
		if (fvi_trace_path(fq, hit) == HIT_NONE)
		{
			camera.pos = goal_point;
			obj_update_segment(vmobjptridx(&camera));
			return;
		}
		dir = random_unit_vector();
	}
}

}

std::uint8_t player_death_sequence_frame()
{
	if (Player_death_state == DEATH_ALIVE)
	{
		Death_sequence_time = 0;
		return 1;
	}
	if (!Local_player_object)
		return 1;
	const auto ship = vmobjptridx(Local_player_object);
	object &o = *ship;
	Death_sequence_time += frame_delta;
	const fixed32 t = Death_sequence_time;
	if (!Dead_player_camera || Dead_player_camera == Viewer_save)
		make_death_camera(o);

	const fixed32 left = t < DEATH_SPIN_TIME ? DEATH_SPIN_TIME - t : 0;
	// The spin slows evenly to a stop at DEATH_SPIN_TIME. With 2.0 seconds left the rates are 0.5,
	// 1.0 and about 0.67.
	o.mtype.phys_info.rotvel = {left / 4, left / 2, left / 3};

	object &camera = *Dead_player_camera;
	// The distance grows by 8.0 per second up to its limit, measured from the ship's edge: after 1
	// second it is 8.0 plus the ship's size, if the limit allows.
	const fixed32 goal = std::min(t * 8, DEATH_CAMERA_MAX_DIST) + o.size;
	if (&camera != &o)
		back_camera_off(camera, o, ship.get_index(), goal);

	if (t > DEATH_CAMERA_PHYSICS_TIME)
	{
		// From here the object frame moves the camera like any physics object, using the motion
		// last copied from the ship in the branch below.
		camera.movement_type = MT_PHYSICS;
		if (Player_death_state != DEATH_EXPLODED)
			explode_dead_ship(ship);
	}
	else
	{
		// The camera can be the ship itself when the old viewer stands in for it. The direction to
		// look in would then be a zero vector, so the aiming and copying are skipped.
		if (&camera != &o)
		{
			zvc::mat3_from_vectors(camera.orient, zvc::vec3_sub(o.pos, camera.pos), nullptr, nullptr);
			camera.mtype.phys_info = o.mtype.phys_info;
			camera.mtype.phys_info.flags &= static_cast<std::uint16_t>(~PF_WIGGLE);
		}
		if (t > DEATH_SPIN_TIME)
		{
			if (Player_death_state != DEATH_EXPLODED)
				explode_dead_ship(ship);
		}
		else if (zvc::game_rand() < frame_delta * 4)
		{
			// The chance grows with the frame time, so the number of small explosions per second
			// stays about the same at different frame rates.
			create_attached_explosion(ship, zvc::F1_0, true);
			if (network_game())
				multi_send_create_explosion(Player_num);
		}
	}

	if (Death_sequence_aborted)
	{
		// A player who cuts the sequence short before the explosion still has the belongings
		// aboard, so they drop now. After the explosion the flag is set and they don't drop twice.
		if (!Death_belongings_dropped)
			drop_belongings(ship);
		return handle_player_death();
	}
	return 1;
}

void stop_player_death_view()
{
	if (Player_death_state == DEATH_ALIVE)
		return;
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_restore_cockpit();
	Player_death_state = DEATH_ALIVE;
	// Only a camera made for the death is deleted. When the old viewer stood in, it equals
	// Viewer_save and is needed again a few lines below.
	if (Dead_player_camera && Dead_player_camera != Viewer_save && Dead_player_camera->type == OBJ_CAMERA)
		object_delete(vmobjptridx(Dead_player_camera));
	Dead_player_camera = nullptr;
	game_select_cockpit_mode(Death_saved_cockpit_mode);
	if (Viewer_save)
		Viewer_object = Viewer_save;
	Viewer_save = nullptr;
	if (Local_player_object)
	{
		object &o = *Local_player_object;
		if (player_ship_state *ps = obj_player_state(o))
			ps->powerup_flags &= ~PLAYER_FLAGS_INVULNERABLE;
		o.flags = Death_saved_ship.flags;
		o.control_type = Death_saved_ship.control_type;
		o.render_type = Death_saved_ship.render_type;
		// Undoes the ghost type given by explode_dead_ship; the saved render type above makes the
		// ship visible again in the same way.
		o.type = OBJ_PLAYER;
	}
	Death_belongings_dropped = false;
}

void create_attached_explosion(objptridx obj, fixed32 size, bool with_sound)
{
	object &o = *obj;
	const vec3 point = zvc::vec3_scale_add(o.pos, random_unit_vector(), o.size / 2);
	const fixed32 fsize = zvc::fixed_mul(size, zvc::F1_0 / 2 + zvc::game_rand() * 2);
	const int seg = find_segment_of_point(point, static_cast<int>(o.segnum));
	// The point lies half the object's size from its centre and may fall outside the level. No
	// fireball is made then, but the sound below can still play.
	if (seg != -1)
		if (const auto expl = create_simple_explosion(vmsegptridx(seg), point, fsize, VCLIP_SMALL_EXPLOSION))
			obj_attach_to_parent(obj, expl.require());
	if (with_sound && zvc::game_rand() < 0x2000)
		digi_attach_sound_dist(SOUND_ATTACHED_EXPLOSION, obj, false, o.type == OBJ_ROBOT ? zvc::F1_0 : zvc::F1_0 / 2,
			256 * zvc::F1_0);
}

}
