/*
 * Carries a level's reactor from the loading of its trigger links to the white flash that ends the
 * mine. A trigger block is read first, then reactor_triggers_check_level trims it against the
 * loaded segments, and reactor_init_for_level clears the shared countdown and alert state before
 * it picks the reactor object. From then on reactor_fire_frame moves Reactor_fire between idle and
 * alert and shoots, while reactor_countdown_frame does nothing until reactor_on_destroyed sets
 * Reactor_destroyed and loads Countdown_timer. The gun positions that firing uses are worked out
 * once at level start, so they hold as long as the reactor neither moves nor turns.
 */
#include "similar/main/cntrlcen.h"

#include "common/main/console.h"
#include "common/misc/physfsx.h"
#include "similar/main/bm.h"
#include "similar/main/ai.h"
#include "similar/main/digiobj.h"
#include "similar/main/endlevel.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/gameseq.h"
#include "similar/main/gauges.h"
#include "similar/main/laser.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/player.h"
#include "similar/main/wall.h"
#include "common/misc/rand.h"
#include "common/include/unbuilt.h"

#include <algorithm>
#include <cstdlib>

namespace ZV_NS {

reactor_trigger_block Reactor_triggers;
int Reactor_destroyed = 0;
fixed32 Countdown_timer = -1;
int Total_countdown_time = 0;
int Countdown_seconds_left = 0;
int Base_reactor_explosion_time = DEFAULT_REACTOR_EXPLOSION_TIME;
int Reactor_present = 0;
int Dead_reactor_object_num = -1;

namespace {

const char *const Report_author = "  Please report this to the level author, not to the Tessary maintainers.";

}

bool reactor_triggers_read(zvc::byte_reader &r, reactor_trigger_block &rt)
{
	// The stored order is the count, then all segments, then all sides: 2 + 10 x 2 + 10 x 2 = 42
	// bytes. The writer below must keep the same order.
	rt.num_links = r.s16();
	for (auto &s : rt.seg)
		s = r.s16();
	for (auto &s : rt.side)
		s = r.s16();
	// The length is judged once, after the fields are assigned, so on false rt has already been
	// overwritten and its contents mean nothing.
	return !r.short_read();
}

void reactor_triggers_write(zvc::byte_writer &w, const reactor_trigger_block &rt)
{
	w.s16(rt.num_links);
	for (auto s : rt.seg)
		w.s16(s);
	for (auto s : rt.side)
		w.s16(s);
}

void reactor_triggers_read(PHYSFS_File *fp, reactor_trigger_block &rt)
{
	// The buffer has exactly the size of one record, which is why the result of the inner read
	// isn't looked at.
	const auto bytes = zvc::PHYSFSX_read_record<REACTOR_TRIGGER_BLOCK_BYTES>(fp);
	zvc::byte_reader r{bytes};
	reactor_triggers_read(r, rt);
}

void reactor_triggers_write(PHYSFS_File *fp, const reactor_trigger_block &rt)
{
	std::array<std::uint8_t, REACTOR_TRIGGER_BLOCK_BYTES> bytes{};
	zvc::byte_writer w{bytes};
	reactor_triggers_write(w, rt);
	zvc::PHYSFSX_write_record(fp, bytes);
}

unsigned reactor_triggers_check_level()
{
	reactor_trigger_block &rt = Reactor_triggers;
	unsigned repaired = 0;
	// The count must be cut to the range before the loop: there it is cast to unsigned, and a
	// negative count would run far past both arrays.
	if (rt.num_links < 0 || static_cast<std::size_t>(rt.num_links) > zvc::MAX_WALLS_PER_LINK)
	{
		zvc::console_printf(zvc::CON_WARNING, "Reactor trigger has %i links; keeping at most %u.%s", rt.num_links,
			static_cast<unsigned>(zvc::MAX_WALLS_PER_LINK), Report_author);
		rt.num_links = rt.num_links < 0 ? 0 : static_cast<std::int16_t>(zvc::MAX_WALLS_PER_LINK);
		++repaired;
	}
	// Good links are packed towards the front in their old order. With 3 links of which link 1 is
	// bad, link 2 moves to slot 1, num_links becomes 2 and the result is 1; the old contents of
	// slot 2 stay behind, out of reach of the count.
	unsigned kept = 0;
	for (unsigned i = 0; i < static_cast<unsigned>(rt.num_links); ++i)
	{
		if (!segment_number_valid(rt.seg[i]) || rt.side[i] < 0 ||
			static_cast<std::size_t>(rt.side[i]) >= zvc::MAX_SIDES_PER_SEGMENT)
		{
			zvc::console_printf(zvc::CON_WARNING,
				"Reactor trigger link %u references segment %i, side %i which doesn't exist; ignoring.%s", i, rt.seg[i],
				rt.side[i], Report_author);
			++repaired;
			continue;
		}
		rt.seg[kept] = rt.seg[i];
		rt.side[kept] = rt.side[i];
		++kept;
	}
	rt.num_links = static_cast<std::int16_t>(kept);
	return repaired;
}

#if ZV_GAME >= 2
void reactor_read_n(PHYSFS_File *fp, std::span<reactor> records, std::size_t count)
{
	for (reactor &rc : ZV_PARTIAL_RANGE(records, 0, count))
	{
		rc.model_num = zvc::PHYSFSX_read_s32(fp);
		rc.n_guns = zvc::PHYSFSX_read_s32(fp);
		// Initialisers in braces are evaluated left to right, so the three reads fill the vector
		// in file order. Passing the reads as function arguments would not guarantee that.
		for (auto &p : rc.gun_points)
			p = {zvc::PHYSFSX_read_s32(fp), zvc::PHYSFSX_read_s32(fp), zvc::PHYSFSX_read_s32(fp)};
		for (auto &d : rc.gun_dirs)
			d = {zvc::PHYSFSX_read_s32(fp), zvc::PHYSFSX_read_s32(fp), zvc::PHYSFSX_read_s32(fp)};
	}
}
#endif

void reactor_calc_gun_points(object &reactor_obj)
{
	reactor_object_state *const st = obj_reactor_state(reactor_obj);
	// The type number indexes Reactors, so an object with an id beyond the table keeps its gun
	// state as it was.
	if (!st || reactor_obj.id >= MAX_REACTORS)
		return;
	const reactor &rc = Reactors[reactor_obj.id];
	// The transpose of a rotation matrix is its inverse, so this turns vectors from the object's
	// own axes back into the mine's.
	const mat3 to_mine = zvc::mat3_transpose(reactor_obj.orient);
	const std::size_t n = rc.n_guns < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(rc.n_guns), MAX_CONTROLCEN_GUNS);
	for (std::size_t g = 0; g < n; ++g)
	{
		// A point is rotated and then moved to the object's position; a direction is only rotated,
		// since moving it would change where it points.
		st->gun_pos[g] = zvc::vec3_add(zvc::vec3_rotate(rc.gun_points[g], to_mine), reactor_obj.pos);
		st->gun_dir[g] = zvc::vec3_rotate(rc.gun_dirs[g], to_mine);
	}
}

void reactor_init_for_level(int level_num, fixed32 level_strength)
{
	// All state is reset before the first return, so a level without a reactor, or one ruled by a
	// boss, doesn't inherit the countdown or the alert of the level before.
	Reactor_destroyed = 0;
	Countdown_timer = -1;
	Total_countdown_time = 0;
	Countdown_seconds_left = 0;
	Reactor_present = 0;
	Dead_reactor_object_num = -1;
	Reactor_fire = {};
	Reactor_white_out = false;
	int reactor_num = -1;
	bool boss = false;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects.items[i];
		// The first reactor in the object list wins; the loop still runs to the end, because a
		// boss may come after it.
		if (o.type == OBJ_CNTRLCEN && reactor_num < 0)
			reactor_num = static_cast<int>(i);
		else if (o.type == OBJ_ROBOT && o.id < MAX_ROBOT_TYPES && Robot_info[o.id].boss_flag)
			boss = true;
	}
	if (reactor_num < 0)
		return;
	object &r = Objects.items[static_cast<std::size_t>(reactor_num)];
	// Reactor_present stays 0 and Dead_reactor_object_num stays -1 on this path, so a later
	// reactor_on_destroyed(-1) takes its number as given.
	if (boss && !(game_mode_flags & GM_NETWORK))
	{
		r.type = OBJ_GHOST;
		r.control_type = CT_NONE;
		r.render_type = RT_NONE;
		return;
	}
	reactor_calc_gun_points(r);
	Reactor_present = 1;
	// In spite of the name, this holds the live reactor's number from level start on.
	Dead_reactor_object_num = reactor_num;
	// The "none" mark is the raw value -1, not -1.0. Without a set strength, level 1 gives 250.0
	// and level 10 gives 700.0, while secret level -2 gives 200.0 + 300.0 = 500.0.
	if (level_strength != -1)
		r.shields = level_strength;
	else if (level_num >= 0)
		r.shields = 200 * zvc::F1_0 + 50 * zvc::F1_0 * level_num;
	else
		r.shields = 200 * zvc::F1_0 + 150 * zvc::F1_0 * -level_num;
}

namespace {

constexpr fixed32 REACTOR_FIELD_OF_VIEW = -zvc::F1_0;   // a dot above -1: the reactor sees in every direction
constexpr int SOUND_REACTOR_DESTROYED = 31;
constexpr int SOUND_SIREN = 32;
constexpr int SOUND_MINE_BLOWS_UP = 33;
constexpr int SOUND_COUNTDOWN_0_SECS = 100;          // 100 + n: the spoken second n below 10
constexpr int SOUND_COUNTDOWN_13_SECS = 113;
constexpr int SOUND_COUNTDOWN_29_SECS = 114;
constexpr fixed32 COUNTDOWN_VOICE_VOLUME = 3 * zvc::F1_0;
constexpr fixed32 THIRTEEN_SECONDS_MARK = 0xCC000;   // 12.75 s
constexpr fixed32 SIREN_INTERVAL = 42598;           // 0.65 s
constexpr int WHITE_OUT_FLASH = 64;                 // the flash beyond which the screen is white
constexpr std::uint8_t REACTOR_WEAPON = 6;
constexpr fixed32 REACTOR_SIGHT_REACH = 200 * zvc::F1_0;
constexpr fixed32 REACTOR_FIRE_REACH = 300 * zvc::F1_0;
constexpr fixed32 REACTOR_RECHECK_TIME = 5 * zvc::F1_0;
constexpr fixed32 REACTOR_FORGET_TIME = 2 * zvc::F1_0;
constexpr int REACTOR_POINTS = 5000;

bool network_game() { return (game_mode_flags & GM_NETWORK) != 0; }

bool player_is_dead()
{
	return Player_death_state != 0 || !Local_player_object || Local_player_object->type != OBJ_PLAYER;
}

// The gun whose direction points most nearly at the target; -1 when every gun faces away.
int reactor_best_gun(const reactor_object_state &st, unsigned n_guns, const vec3 &target)
{
	// The start value is raw -1, a hair below zero, so a gun needs a dot of 0 or more to be taken.
	// The strict comparison keeps the lower gun on a tie: dots of -0.5, 0.3 and 0.3 choose gun 1.
	// With no guns the result is -1.
	int best = -1;
	fixed32 best_dot = -1;
	for (unsigned g = 0; g < n_guns; ++g)
	{
		vec3 to = zvc::vec3_sub(target, st.gun_pos[g]);
		zvc::vec3_normalize_quick(to);
		const fixed32 dot = zvc::vec3_dot(st.gun_dir[g], to);
		if (dot > best_dot)
			best_dot = dot, best = static_cast<int>(g);
	}
	return best_dot < 0 ? -1 : best;
}

// Uses the same limits as reactor_calc_gun_points, so that only guns whose positions were filled
// in are considered for firing.
unsigned reactor_gun_count(const object &r)
{
	if (r.id >= MAX_REACTORS)
		return 0;
	const int n = Reactors[r.id].n_guns;
	return n < 0 ? 0 : std::min<unsigned>(static_cast<unsigned>(n), MAX_CONTROLCEN_GUNS);
}

// A random direction of length up to about 1.0 (normalised).
vec3 make_random_vector()
{
	// The draw is repeated when the length comes out as 0, since such a vector has no direction.
	vec3 v{};
	do
		v = {(zvc::game_rand() - 0x4000) * 2, (zvc::game_rand() - 0x4000) * 2, (zvc::game_rand() - 0x4000) * 2};
	while (zvc::vec3_normalize_quick(v) == 0);
	return v;
}

// The player in the reactor's segment or one beside it, within the sight reach.
bool player_near_reactor(const object &r)
{
	const object *ship = Local_player_object;
	if (!ship || r.segnum >= Segments.count || ship->segnum >= Segments.count)
		return false;
	// This is a cheap filter ahead of the sight test. A neighbour counts even when a closed wall
	// lies between; reactor_sees_player decides that. Negative children are no segments and are
	// skipped before the unsigned comparison.
	bool near = ship->segnum == r.segnum;
	for (const auto child : Segments[r.segnum].children)
		near = near || (child >= 0 && static_cast<unsigned>(child) == ship->segnum);
	return near && zvc::vec3_dist(ship->pos, r.pos) < REACTOR_SIGHT_REACH;
}

}

Reactor_fire_state Reactor_fire;
bool Reactor_white_out = false;

int reactor_countdown_seconds(int base, unsigned difficulty, bool first_game_mission)
{
	const unsigned d = std::min(difficulty, 4u);
	// Only the value is compared, so a netgame setting of 30 takes the table as well. Any other
	// base grows by half of itself per difficulty step below 4: base 60 at difficulty 1 gives 60 +
	// 3 x 60 / 2 = 150 seconds.
	if (base == DEFAULT_REACTOR_EXPLOSION_TIME)
	{
		static constexpr int normal[5]{90, 60, 45, 35, 30};
		static constexpr int first_game[5]{50, 45, 40, 35, 30};
		return first_game_mission ? first_game[d] : normal[d];
	}
	return base + static_cast<int>(4 - d) * base / 2;
}

void reactor_on_destroyed(int reactor_objnum)
{
	// In this mode a repeated report of the destruction must not toggle the walls a second time or
	// start the timer again.
	if ((game_mode_flags & GM_MULTI_ROBOTS) && Reactor_destroyed)
		return;
	for (unsigned i = 0; i < static_cast<unsigned>(std::max<int>(Reactor_triggers.num_links, 0)) && i < zvc::MAX_WALLS_PER_LINK; ++i)
	{
		// Links are tested again at the point of use, because the block may have changed since the
		// check at load and both numbers are used as indices.
		const int seg = Reactor_triggers.seg[i], side = Reactor_triggers.side[i];
		if (segment_number_valid(seg) && side >= 0 && side < static_cast<int>(zvc::MAX_SIDES_PER_SEGMENT))
			wall_trigger_toggle(vmsegptridx(seg), static_cast<unsigned>(side));
	}
	Reactor_destroyed = 1;
	// The pilot's save of the secret level no longer stands for a mine that exists.
	if (Current_level_num < 0)
		secret_save_drop();
	const bool first_game_mission = ActiveMission && ActiveMission->kind == MISSION_KIND_FIRST_GAME;
	Total_countdown_time = reactor_countdown_seconds(Base_reactor_explosion_time, Difficulty_level, first_game_mission);
	// Timer, total and shown seconds are set together: the frame code compares them with each
	// other to decide which voices to play.
	Countdown_timer = zvc::i2f(Total_countdown_time);
	Countdown_seconds_left = Total_countdown_time;
	// When a reactor exists, a call with -1 keeps the number stored at level start.
	if (!Reactor_present || reactor_objnum != -1)
		Dead_reactor_object_num = reactor_objnum;
}

#if ZV_GAME >= 2
void reactor_countdown_add_time()
{
	if (!Reactor_destroyed)
		return;
	const int base = Base_reactor_explosion_time;
	// With a base of 30 at difficulty 2 this adds 30 + 2 x 30 / 4 = 45 seconds.
	Countdown_timer += zvc::i2f(base + static_cast<int>(4 - std::min(Difficulty_level, 4u)) * base / 4);
	// The total is raised to just above the time left, since the voice and siren tests measure
	// against it. With 65.5 s left it becomes 67, and the siren stays quiet until fewer than 62
	// seconds show.
	Total_countdown_time = zvc::f2i(Countdown_timer) + 2;
}
#endif

zvc::window_event_result reactor_countdown_frame()
{
	if (network_game() && get_local_player().connected != CONNECT_PLAYING)
		return zvc::window_event_result::ignored;
	if (!Reactor_destroyed)
	{
		// TODO(unbuilt): with probability 4 x frame time the reactor's idle sound (the digital sound module)
		return zvc::window_event_result::ignored;
	}
	// Once the exit sequence runs, the timer stands still.
	if (exit_sequence_state)
		return zvc::window_event_result::ignored;
	if (tick_this_frame && Local_player_object)
		if (physics_state *ph = obj_physics(*Local_player_object))
		{
			// The shaking grows over the last 16 seconds: the factor is 6 << 11 (about 0.19) at 16
			// or more and 22 << 11 (about 0.69) at 0, and it rises further below zero. It is added
			// on ticks only, so its strength doesn't follow the frame rate.
			const fixed32 scale = (22 - std::min(Countdown_seconds_left, 16)) << 11;
			fixed32 dx = zvc::fixed_mul(zvc::game_rand() - 0x4000, scale);
			fixed32 dz = zvc::fixed_mul(zvc::game_rand() - 0x4000, scale);
			if (Difficulty_level == 0)
				dx /= 4, dz /= 4;
			ph->rotvel.x += dx;
			ph->rotvel.z += dz;
		}
	// The old values are kept so that the tests below look for a mark crossed during this frame; a
	// long frame that jumps over a mark still sets off its sound once.
	const fixed32 old_time = Countdown_timer;
	const int old_seconds = Countdown_seconds_left;
	Countdown_timer -= frame_delta;
	// Adding 0.875 before dropping the fraction makes the number n appear when the timer falls
	// below n + 0.125: 13.2 shows 14, 13.1 shows 13. The shown value reaches 0 just before the
	// timer does and turns negative below -0.875, hence the lower bound on the spoken digits.
	Countdown_seconds_left = (Countdown_timer + 0xE000) >> 16;
	if (old_time > THIRTEEN_SECONDS_MARK && Countdown_timer <= THIRTEEN_SECONDS_MARK)
		digi_play_2d_sound(SOUND_COUNTDOWN_13_SECS, COUNTDOWN_VOICE_VOLUME);
	if (Countdown_seconds_left != old_seconds)
	{
		if (Countdown_seconds_left >= 0 && Countdown_seconds_left < 10)
			digi_play_2d_sound(SOUND_COUNTDOWN_0_SECS + Countdown_seconds_left, COUNTDOWN_VOICE_VOLUME);
		if (Countdown_seconds_left == Total_countdown_time - 1)
			digi_play_2d_sound(SOUND_COUNTDOWN_29_SECS, COUNTDOWN_VOICE_VOLUME);
	}
	// The two quotients differ when the timer passes a multiple of the interval, so the siren
	// needs no timer of its own. It begins more than five shown seconds into the countdown.
	if (Countdown_timer > 0 && Countdown_seconds_left < Total_countdown_time - 5 &&
		old_time / SIREN_INTERVAL != Countdown_timer / SIREN_INTERVAL)
		digi_play_2d_sound(SOUND_SIREN, COUNTDOWN_VOICE_VOLUME);
	if (old_time > 0 && Countdown_timer <= 0)
		digi_play_2d_sound(SOUND_MINE_BLOWS_UP, zvc::F1_0);
	if (Countdown_timer >= 0)
		return zvc::window_event_result::ignored;
	// Below zero the flash rises by 16 a second: 16 at -1.0 s, 32 at -2.0 s.
	const fixed32 flash = -16 * Countdown_timer;
	palette_flash.red = palette_flash.green = palette_flash.blue = zvc::f2i(flash);
	// The first frame past -4.0 s: a flash of exactly 64 (at -4.0) is not yet the white-out.
	if (flash <= zvc::i2f(WHITE_OUT_FLASH))
		return zvc::window_event_result::ignored;
	// The mine is gone: the screen is white, the death view ends and the player dies in the blast.
	Reactor_white_out = true;
	stop_player_death_view();
	if (network_game())
	{
		player_record &p = get_local_player();
		p.connected = CONNECT_FOUND_SECRET;
		if (Local_player_object)
			if (player_ship_state *ps = obj_player_state(*Local_player_object))
				ps->energy = 0;
		if (Local_player_object)
			Local_player_object->shields = 0;
		died_in_mine_message();
		return zvc::window_event_result::handled;
	}
	return static_cast<zvc::window_event_result>(handle_player_death());
}

ZV_SEAM_POINT void reactor_on_destroyed(objptridx reactor, int killer_objnum)
{
	(void)killer_objnum;
	reactor_on_destroyed(static_cast<int>(reactor.get_index()));
}

namespace {

// The reactor sees the player when nothing solid lies between them (it looks all round).
bool reactor_sees_player(object &reactor, unsigned objnum)
{
	// The believed position is also left in the shared Ai_assumed_player_pos, so this test changes
	// more than its result.
	Ai_assumed_player_pos = ai_believed_player_pos();
	vec3 to_player = zvc::vec3_sub(Ai_assumed_player_pos, reactor.pos);
	// With both at the same spot there is no direction to the player; the reactor's forward axis
	// stands in, so that a unit vector is still passed on.
	if (zvc::vec3_normalize(to_player) == 0)
		to_player = reactor.orient.forward;
	return ai_player_visibility(reactor, objnum, reactor.pos, REACTOR_FIELD_OF_VIEW, to_player) != 0;
}

}

void reactor_fire_frame(objptridx obj)
{
	// In a network game the reactor fights only when robots are shared too.
	if (network_game() && !(game_mode_flags & GM_MULTI_ROBOTS))
		return;
	object &r = *obj;
	reactor_object_state *st = obj_reactor_state(r);
	if (!st || !Local_player_object)
		return;
	Reactor_fire_state &f = Reactor_fire;
	// While idle, the reactor looks for the player on every eighth frame at most. A hit or a
	// sighting makes it alert, and it then skips this block until both flags are cleared.
	if (!f.been_hit && !f.player_seen)
	{
		if (frame_counter % 8 == 0 && player_near_reactor(r))
		{
			f.player_seen = reactor_sees_player(r, unsigned(obj.get_index()));
			f.last_check_time = game_time;
			// A delay of 0 is used up by the waiting branch of the next frame, and the first shot
			// can go out in the frame after.
			if (f.player_seen)
				f.next_fire_time = 0;
		}
		return;
	}
	// Losing sight clears only player_seen; a reactor that was hit stays alert through been_hit.
	if (f.player_seen && game_time - f.last_check_time > REACTOR_RECHECK_TIME)
	{
		f.last_check_time = game_time;
		f.player_seen = reactor_sees_player(r, unsigned(obj.get_index()));
	}
	// With the player dead, the fire delay doubles as a timer for forgetting him: with 1.0 s left,
	// the reactor goes idle after about 3 s.
	if (player_is_dead())
	{
		f.next_fire_time -= frame_delta;
		if (f.next_fire_time < -REACTOR_FORGET_TIME)
			f.been_hit = f.player_seen = false;
		return;
	}
	if (f.next_fire_time >= 0)
	{
		f.next_fire_time -= frame_delta;
		return;
	}
	const object &ship = *Local_player_object;
	const player_ship_state *ps = obj_player_state(*Local_player_object);
	// A cloaked ship is aimed at where the AI believes it to be, not at where it is.
	const vec3 target = ps && (ps->powerup_flags & PLAYER_FLAGS_CLOAKED) ? ai_believed_player_pos() : ship.pos;
	const int gun = reactor_best_gun(*st, reactor_gun_count(r), target);
	if (gun >= 0)
	{
		vec3 aim = zvc::vec3_sub(target, st->gun_pos[unsigned(gun)]);
		const fixed32 dist = zvc::vec3_normalize_quick(aim);
		// A target out of reach ends the alert altogether, so the reactor must be hit again or see
		// the player anew.
		if (dist > REACTOR_FIRE_REACH)
		{
			f.been_hit = f.player_seen = false;
			return;
		}
		if (network_game())
			multi_send_reactor_fire(gun, obj.get_index());
		launch_weapon_from_point(st->gun_pos[unsigned(gun)], aim, obj, REACTOR_WEAPON, true);
		// Deeper levels get longer volleys. At level 1 the limit is 0x7FFF / 2, so about half the
		// rolls add a shot; at level 12 it is 0x7FFF / 5, and about four in five do. The first
		// failed roll ends the volley, which has at most four extra shots.
		const int chance = 0x7FFF / ((std::abs(Current_level_num) >> 2) + 2);
		for (int extra = 0; extra < 4 && zvc::game_rand() > chance; ++extra)
		{
			// Adding a sixth of a unit vector turns the shot by less than about 10 degrees from
			// the aim.
			vec3 bent = zvc::vec3_scale_add(aim, make_random_vector(), zvc::F1_0 / 6);
			zvc::vec3_normalize_quick(bent);
			launch_weapon_from_point(st->gun_pos[unsigned(gun)], bent, obj, REACTOR_WEAPON, extra == 0);
		}
	}
	// The delay is set even when no gun faced the target, so the guns are tried again only after a
	// full delay.
	f.next_fire_time = reactor_fire_delay(Difficulty_level, network_game());
}

fixed32 reactor_fire_delay(unsigned difficulty, bool network)
{
	const unsigned d = std::min(difficulty, 4u);
	// Difficulties 0 to 4 give 1.75, 1.0, 0.75, 0.5 and 0.25 seconds, the first being 1.25 plus
	// the extra half second; a network game doubles them.
	fixed32 delay = zvc::F1_0 * 5 / 4 - static_cast<fixed32>(d) * (zvc::F1_0 / 4);
	if (d == 0)
		delay += zvc::F1_0 / 2;
	return network ? delay * 2 : delay;
}

}
