// Robot paths: the path-point pool, the breadth-first path search, the path makers, collection and travel.
#include "similar/main/aipath.h"

#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"

#include "common/misc/rand.h"

#include <algorithm>
#include <bitset>
#include <cstdint>

namespace ZV_NS {

// Finds routes for robots through the segment graph and drives the robots along them. A path maker
// has the search write at the free end of the shared pool, records the range in the robot's
// hide_index and path_length, then lets the pool compact itself. aipath_travel steers at the
// current point, moves the index on when the point is reached, and leaves the choice of what
// follows to end_of_path. The search works in file-level arrays, so two searches can't overlap.
// Compaction and reset change other robots' ranges too, so no reference into the pool may be kept
// across a maker call.
std::array<point_seg, MAX_POINT_SEGS> Ai_path_pool{};
std::size_t Ai_path_pool_free = 0;
int Ai_path_last_compact_frame = AIPATH_NEVER_COMPACTED;

namespace {

constexpr std::size_t MAX_SEGS = zvc::MAX_SEGMENTS;
constexpr int PATH_POOL_MARGIN = 60;          // a maker forgets all paths when fewer entries stay free

// The search's scratch: no allocation per search.
std::bitset<MAX_SEGS> Visited;
// Depth and Parent are not cleared between searches. Their entries are meaningful just for
// segments the current search has reached, so read them for no others.
std::array<std::int16_t, MAX_SEGS> Depth{};
std::array<std::int16_t, MAX_SEGS> Parent{};
std::array<std::int16_t, MAX_SEGS> Queue{};
// A path of every segment of the mine with a side point between each pair.
std::array<point_seg, 2 * MAX_SEGS + 1> Scratch{};
int Companion_skip_frame = -1;   // the frame a companion last dropped reachable points

bool is_companion(const object &robot)
{
	if constexpr (ZV_GAME == 1)
		return false;
	else
		return robot.id < Robot_info.size() && Robot_info[robot.id].companion != 0;
}

std::uint8_t behavior_of(const object &robot)
{
	return robot.ctype.ai_info.behavior;
}

// Morphing robots count as well. Compaction moves the entries of the robots accepted here and
// rewrites their hide_index; a robot holding a path but left out would go on pointing at entries
// that now belong to another.
bool is_ai_robot(const object &o)
{
	return o.type == OBJ_ROBOT && (o.control_type == CT_AI || o.control_type == CT_MORPH);
}

void random_side_order(std::array<unsigned, zvc::MAX_SIDES_PER_SEGMENT> &order)
{
	for (unsigned i = 0; i < order.size(); ++i)
		order[i] = i;
	for (unsigned i = 0; i < order.size(); ++i)
		std::swap(order[i], order[unsigned(zvc::game_rand()) % order.size()]);
}

bool side_passable(const object &robot, const segment &seg, unsigned segnum, unsigned side)
{
	// Bit 0 of the wall flags settles the question for every robot; the robot itself matters only
	// when that bit is clear.
	if (wall_side_pass_flags(seg, side) & 1)
		return true;
	return ai_may_pass_wall(robot, int(segnum), int(side));
}

// Inserts a point beside each side crossed, then drops the inserted points whose legs are nearly in
// line (product of the leg lengths below 9/8 of their dot product). The new count.
int insert_side_points(point_seg *p, int count)
{
	// A single centre crosses no side. Otherwise n centres become 2n - 1 entries before pruning,
	// so the buffer behind p must have that room; Scratch is sized for a path through every
	// segment.
	if (count < 2)
		return count;
	// Spread the centres out to every other entry, working from the end.
	for (int i = count - 1; i > 0; --i)
		p[2 * i] = p[i];
	for (int i = 0; i + 1 < count; ++i)
	{
		const point_seg &a = p[2 * i];
		const point_seg &b = p[2 * i + 2];
		point_seg &mid = p[2 * i + 1];
		// Start as a copy of the centre before it, so the entry still holds a usable point when a
		// segment number is invalid or no shared side is found.
		mid = a;
		if (!segment_number_valid(a.segnum) || !segment_number_valid(b.segnum))
			continue;
		const segment &sa = Segments[unsigned(a.segnum)];
		const unsigned side = side_toward_neighbour(b.segnum, sa);
		if (side >= zvc::MAX_SIDES_PER_SEGMENT)
			continue;
		const vec3 centre = segment_side_center(sa, side);
		vec3 pushed = centre;
		const vec3 leg = vec3_sub(centre, a.point);
		// Go one sixteenth of the leg beyond the side, so that the point lies just inside the
		// neighbour and not on the shared face. If no segment holds that point, the side centre is
		// used with the first segment's number.
		vec3_add_to(pushed, {leg.x / 16, leg.y / 16, leg.z / 16});
		const int holder = find_segment_of_point(pushed, a.segnum);
		mid.point = holder < 0 ? centre : pushed;
		mid.segnum = holder < 0 ? a.segnum : std::int16_t(holder);
	}
	int out = 1;
	const int n = 2 * count - 1;
	for (int j = 1; j < n - 1; ++j)
	{
		if (j & 1)
		{
			const vec3 l1 = vec3_sub(p[j].point, p[j - 1].point);
			const vec3 l2 = vec3_sub(p[j + 1].point, p[j].point);
			const std::int64_t dot = (std::int64_t(l1.x) * l2.x + std::int64_t(l1.y) * l2.y + std::int64_t(l1.z) * l2.z) >> 16;
			const std::int64_t prod = (std::int64_t(vec3_mag(l1)) * vec3_mag(l2)) >> 16;
			// For two legs of length 10 in line, product and dot are both 100, and 800 < 900 drops
			// the point. At a right angle the dot is 0 and the point stays, so corners keep their
			// side point.
			if (prod * 8 < dot * 9)
				continue;
		}
		// Packing in place is sound because out never exceeds j: entry j - 1 still holds its
		// unpacked value when the next odd entry measures its legs.
		p[out++] = p[j];
	}
	p[out++] = p[n - 1];
	return out;
}

// Forgets the robot's path without touching the pool.
void forget_path(ai_local_state &ai)
{
	ai.hide_index = -1;
	ai.path_length = 0;
	ai.cur_path_index = 0;
}

bool path_valid(const ai_local_state &ai)
{
	// The sign test comes first because a negative hide_index cast to size_t would become a huge
	// number.
	return ai.hide_index >= 0 && ai.path_length > 0 &&
		std::size_t(ai.hide_index) + std::size_t(ai.path_length) <= MAX_POINT_SEGS;
}

// The shared body of the path makers. False when the robot keeps no path.
bool make_path(object &robot, unsigned objnum, int end_seg, int depth, int random_flag, int safety_flag, int avoid_seg,
	bool skip_reachable)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return false;
	ai->time_player_seen = game_time;
	if (!segment_number_valid(robot.segnum))
	{
		forget_path(*ai);
		return false;
	}
	// The new path goes after everything in use. The robot's previous entries are not handed back
	// here; they stay as a gap until the pool is compacted.
	const std::size_t start = Ai_path_pool_free;
	int count = 0;
	if (aipath_create_path_points(robot, objnum, robot.segnum, end_seg, Ai_path_pool.data() + start, &count, depth,
			random_flag, safety_flag, avoid_seg) == -1)
	{
		forget_path(*ai);
		return false;
	}
	if (skip_reachable)
		count = aipath_skip_reachable_points(robot, objnum, Ai_path_pool.data() + start, count);
	// cur_path_index is a signed byte, so a longer path could not be indexed to its end. The cut
	// drops the far end, and the robot plans again when it gets there.
	count = std::min(count, MAX_PATH_POINTS);
	ai->cur_path_index = 0;
	ai->hide_index = std::int16_t(start);
	ai->path_length = std::int16_t(count);
	Ai_path_pool_free += std::size_t(count);
	// With 2500 entries and a margin of 60, a free index of 2441 or more empties the pool. That
	// includes the path just made, hence the false result although the search succeeded.
	if (Ai_path_pool_free + PATH_POOL_MARGIN > MAX_POINT_SEGS)
	{
		aipath_reset_all_paths();
		return false;
	}
	ai->flags[AI_FLAG_PATH_DIR] = 1;
	return count > 0;
}

// The least steering until the movement module lands: full speed toward the point, facing it.
void move_toward_point(object &robot, const vec3 &goal, bool half_speed)
{
	vec3 dir{};
	// A zero distance means the robot is on the point and there is no direction to steer in.
	if (vec3_direction(dir, robot.pos, goal) == 0)
		return;
	const robot_info &ri = Robot_info[robot.id < Robot_info.size() ? robot.id : 0];
	ai_rotate_robot_to_goal(dir, robot, ri.turn_time[Difficulty_level % NDL]);
	// The length of the direction scales the push, so half speed is a half-length vector. Passing
	// 0 for dot_based keeps the push independent of how far the robot has turned.
	ai_steer_toward(robot, half_speed ? vec3_copy_scale(dir, zvc::F1_0 / 2) : dir, 0);
}

// The robot reached the end of its path: the behaviour's next path.
void end_of_path(object &robot, unsigned objnum, ai_local_state &ai)
{
	switch (ai.behavior)
	{
	case AIB_RUN_FROM:
		aipath_random_path(robot, objnum, (zvc::game_rand() & 1) ? 5 : 7, Ai_assumed_player_seg);
		// Must follow the call above, because aipath_random_path leaves the mode at
		// AIM_FOLLOW_PATH.
		ai.mode = AIM_RUN_FROM_OBJECT;
		break;
	case AIB_STATION:
		aipath_path_home(robot, objnum, 15);
		break;
	case AIB_FOLLOW:
	case AIB_SNIPE:
		// Patrols run back and forth along their path.
		ai.flags[AI_FLAG_PATH_DIR] = std::uint8_t(-std::int8_t(ai.flags[AI_FLAG_PATH_DIR]));
		ai.cur_path_index = std::int8_t(std::clamp<int>(ai.cur_path_index + std::int8_t(ai.flags[AI_FLAG_PATH_DIR]), 0,
			std::max(0, ai.path_length - 1)));
		break;
	default:
		// An alerted robot looks up to 10 segments ahead, any other just 3, so the latter plans
		// again sooner.
		aipath_path_to_player(robot, objnum, ai.player_awareness_type >= 2 ? 10 : 3, 1);
		break;
	}
}

}

int aipath_create_path_points(const object &robot, unsigned objnum, int start_seg, int end_seg, point_seg *points,
	int *out_count, int max_depth, int random_flag, int safety_flag, int avoid_seg)
{
	(void)objnum;
	*out_count = 0;
	if (!segment_number_valid(start_seg))
		return -1;
	if (end_seg != AIPATH_NO_GOAL && !segment_number_valid(end_seg))
		return -1;
	if (max_depth == -1)
		max_depth = AIPATH_DEFAULT_DEPTH;
	// At least one step is searched, whatever depth the caller asks for.
	max_depth = std::max(max_depth, 1);
	if (robot.type == OBJ_ROBOT && behavior_of(robot) == AIB_RUN_FROM)
	{
		// A fleeing robot overrides the caller's choices: it shuffles the sides and treats the
		// assumed player segment as closed.
		random_flag = 1;
		avoid_seg = Ai_assumed_player_seg;
	}

	Visited.reset();
	// Marking the avoided segment as visited keeps the search out of it. The start and the goal
	// are exempt, or the search could never arrive at a goal it was told to avoid.
	if (segment_number_valid(avoid_seg) && avoid_seg != start_seg && avoid_seg != end_seg)
		Visited.set(unsigned(avoid_seg));
	std::array<unsigned, zvc::MAX_SIDES_PER_SEGMENT> order{0, 1, 2, 3, 4, 5};
	if (random_flag)
		random_side_order(order);

	// Each segment is marked when it is queued, not when it is taken out, so it enters Queue at
	// most once and the array can't overflow.
	Visited.set(unsigned(start_seg));
	Depth[unsigned(start_seg)] = 0;
	Parent[unsigned(start_seg)] = -1;
	unsigned qhead = 0, qtail = 0;
	int cur = start_seg;
	int end = start_seg;
	// Start and goal being the same skips the search and yields a path of one point.
	bool reached = start_seg == end_seg;
	while (!reached)
	{
		if (random_flag && (zvc::game_rand() & 3) == 1)
			random_side_order(order);
		const segment &seg = Segments[unsigned(cur)];
		for (unsigned side : order)
		{
			const int child = seg.children[side];
			if (!segment_number_valid(child) || Visited.test(unsigned(child)) || !side_passable(robot, seg, unsigned(cur), side))
				continue;
			Visited.set(unsigned(child));
			Queue[qtail++] = std::int16_t(child);
			Parent[unsigned(child)] = std::int16_t(cur);
			Depth[unsigned(child)] = std::int16_t(Depth[unsigned(cur)] + 1);
			// Reaching the depth limit also counts as success, so the path may stop short of the
			// goal. With max_depth 3, the first segment found three steps out ends the search and
			// gives four points. Callers must not assume that the last point lies in end_seg.
			if (child == end_seg || Depth[unsigned(child)] >= max_depth)
			{
				end = child;
				reached = true;
				break;
			}
		}
		if (reached)
			break;
		if (qhead == qtail)
		{
			// Nowhere left to go: a goal can't be reached; with none, the farthest segment queued.
			if (end_seg != AIPATH_NO_GOAL)
				return -1;
			// Taking a segment out just advances qhead, so the last one queued is still stored.
			// Breadth-first order makes it one of the deepest. If nothing was ever queued, the
			// path is the start segment alone.
			end = qtail ? Queue[qtail - 1] : start_seg;
			break;
		}
		cur = Queue[qhead++];
	}

	int count = Depth[unsigned(end)] + 1;
	// Parents lead from the end back to the start, so the points are filled in from the last to
	// the first. The loop is bounded by i and stops before the start's parent of -1 is used as an
	// index.
	for (int s = end, i = count - 1; i >= 0; s = Parent[unsigned(s)], --i)
	{
		Scratch[unsigned(i)].segnum = std::int16_t(s);
		Scratch[unsigned(i)].pad = 0;
		Scratch[unsigned(i)].point = segment_center_point(Segments[unsigned(s)]);
	}
	if (safety_flag)
	{
		// Checked on the count before side points are added: 19 points with 2480 entries in use
		// make 2501 and empty the pool. Growth from the side points is caught by the bound further
		// down.
		if (std::size_t(count) + Ai_path_pool_free + 2 > MAX_POINT_SEGS)
		{
			aipath_reset_all_paths();
			return -1;
		}
		count = insert_side_points(Scratch.data(), count);
	}
	if (is_companion(robot))
		aipath_push_to_open_space(Scratch.data(), &count, robot, objnum, 0);

	// Inside the pool the points never pass its end.
	const point_seg *const pool_begin = Ai_path_pool.data();
	// A destination at entry 2490 has room for 10 points; 11 would empty the pool instead. A
	// buffer outside the pool is not checked, so its owner must provide enough room.
	if (points >= pool_begin && points <= pool_begin + MAX_POINT_SEGS &&
		std::size_t(count) > std::size_t(pool_begin + MAX_POINT_SEGS - points))
	{
		aipath_reset_all_paths();
		return -1;
	}
	std::copy_n(Scratch.begin(), count, points);
	*out_count = count;
	return 0;
}

void aipath_path_to_player(object &robot, unsigned objnum, int max_depth, int safety_flag)
{
	if (max_depth == -1)
		max_depth = AIPATH_MAKER_DEFAULT_DEPTH;
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	if (!segment_number_valid(Ai_assumed_player_seg))
	{
		ai->time_player_seen = game_time;
		forget_path(*ai);
		return;
	}
	// Mode and awareness change only when the robot really has a path. The search may end short of
	// the player, since the depth limit applies.
	if (make_path(robot, objnum, Ai_assumed_player_seg, max_depth, 0, safety_flag, -1, true))
	{
		ai->mode = AIM_FOLLOW_PATH;
		ai->player_awareness_type = 0;
	}
	aipath_compact_if_needed();
}

void aipath_path_to_segment(object &robot, unsigned objnum, int goal_seg, int max_depth, int safety_flag)
{
	if (max_depth == -1)
		max_depth = AIPATH_MAKER_DEFAULT_DEPTH;
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	// Stored before the goal is checked, so the robot keeps the requested number even when it ends
	// up with no path.
	ai->goal_segment = std::int16_t(goal_seg);
	if (!segment_number_valid(goal_seg))
	{
		forget_path(*ai);
		return;
	}
	// Unlike the player and home makers, this one leaves mode and awareness alone; the caller sets
	// them if needed.
	make_path(robot, objnum, goal_seg, max_depth, 0, safety_flag, -1, false);
	aipath_compact_if_needed();
}

void aipath_path_home(object &robot, unsigned objnum, int max_depth)
{
	if (max_depth == -1)
		max_depth = AIPATH_MAKER_DEFAULT_DEPTH;
	ai_local_state *ai = obj_ai_state(robot);
	// A robot without a home in the level (boss-made robots) has nowhere to return to.
	if (!ai || !segment_number_valid(ai->hide_segment))
		return;
	if (make_path(robot, objnum, ai->hide_segment, max_depth, 0, 1, -1, true))
	{
		ai->mode = AIM_FOLLOW_PATH;
		ai->player_awareness_type = 0;
	}
	aipath_compact_if_needed();
}

void aipath_random_path(object &robot, unsigned objnum, int depth, int avoid_seg)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	// Retries one segment shallower with nothing avoided until a path is found.
	while (!make_path(robot, objnum, AIPATH_NO_GOAL, depth, 0, 1, avoid_seg, false) && depth > 1 && obj_ai_state(robot))
	{
		// A failed attempt may have emptied the pool, in which case the next one starts with all
		// of it free.
		--depth;
		avoid_seg = -1;
	}
	// Set whether or not a path was made. Without one, the next aipath_travel call goes to
	// end_of_path.
	ai->mode = AIM_FOLLOW_PATH;
	if (ai->previous_visibility && ai->path_length > 0 && path_valid(*ai))
	{
		// The points are moved inside the pool itself. This has to come before the compaction
		// below, which may shift the path to another place.
		int count = ai->path_length;
		aipath_push_to_open_space(Ai_path_pool.data() + ai->hide_index, &count, robot, objnum, 1);
	}
	aipath_compact_if_needed();
}

void aipath_door_path(object &robot, unsigned objnum, int depth)
{
	aipath_random_path(robot, objnum, depth, -1);
}

int aipath_skip_reachable_points(const object &robot, unsigned objnum, point_seg *points, int count)
{
	if (count < 5 || !segment_number_valid(robot.segnum))
		return count;
	if (is_companion(robot))
	{
		// The frame number is shared by all companions, so at most one call a frame gets past this
		// test for them. Later calls in that frame return the path unshortened.
		if (Companion_skip_frame == frame_counter)
			return count;
		Companion_skip_frame = frame_counter;
	}
	const auto reachable = [&](const point_seg &p) {
		fvi_request fq;
		fq.p0 = &robot.pos;
		fq.p1 = &p.point;
		fq.startseg = robot.segnum;
		fq.thisobjnum = std::uint16_t(objnum);
		fq.rad = robot.size;
		fvi_hit hit;
		return fvi_trace_path(fq, hit) == HIT_NONE;
	};
	int drop = 0;
	// The second point is tried only if the first can be reached. At most 2 points go, so a path
	// that qualified with 5 keeps at least 3. The trace uses the robot's own radius, so its whole
	// body must fit through.
	if (reachable(points[1]))
		drop = reachable(points[2]) ? 2 : 1;
	if (drop)
		std::copy(points + drop, points + count, points);
	return count - drop;
}

void aipath_push_to_open_space(point_seg *points, int *count_in_out, const object &robot, unsigned objnum, int random_flag)
{
	(void)robot, (void)objnum;
	for (int i = 1; i + 1 < *count_in_out; ++i)
	{
		point_seg &p = points[i];
		if (!segment_number_valid(p.segnum))
			continue;
		const vec3 centre = segment_center_point(Segments[unsigned(p.segnum)]);
		// The random share lies between 0 and just under one half: a draw of 16384 gives 16384, a
		// quarter in fixed point. Otherwise the point moves exactly half way to the centre.
		const fixed32 k = random_flag ? fixed32((zvc::game_rand() * (zvc::F1_0 / 2)) >> 15) : zvc::F1_0 / 2;
		const vec3 moved = vec3_scale_add(p.point, vec3_sub(centre, p.point), k);
		// A point that would leave its segment stays where it was, so segnum and position keep
		// matching.
		if (find_segment_of_point(moved, p.segnum) == p.segnum)
			p.point = moved;
	}
}

void aipath_compact_pool()
{
	Ai_path_last_compact_frame = frame_counter;
	struct entry
	{
		std::int16_t start;
		std::uint16_t objnum;
	};
	static std::array<entry, MAX_OBJECTS> paths;
	std::size_t n = 0;
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
	{
		object &o = Objects[i];
		if (!is_ai_robot(o) || o.ctype.ai_info.path_length <= 0)
			continue;
		if (!path_valid(o.ctype.ai_info))
		{
			forget_path(o.ctype.ai_info);
			continue;
		}
		paths[n++] = {o.ctype.ai_info.hide_index, std::uint16_t(i)};
	}
	// Going through the paths by ascending start means each is copied downward, over entries
	// already moved or no longer used. In slot order, a copy could overwrite a path still waiting.
	std::sort(paths.begin(), paths.begin() + std::ptrdiff_t(n), [](const entry &a, const entry &b) { return a.start < b.start; });
	std::size_t free = 0;
	for (std::size_t k = 0; k < n; ++k)
	{
		ai_local_state &ai = Objects[paths[k].objnum].ctype.ai_info;
		const std::size_t from = std::size_t(ai.hide_index);
		const std::size_t len = std::size_t(ai.path_length);
		if (from < free)
		{
			// Two robots sharing entries: the later one makes a new path.
			forget_path(ai);
			continue;
		}
		std::copy(Ai_path_pool.begin() + std::ptrdiff_t(from), Ai_path_pool.begin() + std::ptrdiff_t(from + len),
			Ai_path_pool.begin() + std::ptrdiff_t(free));
		// Paths of 5 entries at 10 and 8 entries at 40 end up at 0 and 5, with 13 as the free
		// index. cur_path_index counts from the start of the path and needs no change.
		ai.hide_index = std::int16_t(free);
		free += len;
	}
	Ai_path_pool_free = free;
}

void aipath_compact_if_needed()
{
	const std::size_t used = Ai_path_pool_free;
	int since = frame_counter - Ai_path_last_compact_frame;
	// The frame counter wraps, so a negative difference means it has restarted since the last
	// collection.
	if (since < 0)
		since += FRAME_COUNTER_WRAP;
	if (Ai_path_last_compact_frame == AIPATH_NEVER_COMPACTED)
		since = FRAME_COUNTER_WRAP;
	// The fuller the pool, the sooner another collection is allowed: after more than 256 frames,
	// then after more than 16. From 2471 entries on, a collection in this frame or the one before
	// shows that compacting did not help, and all paths are dropped.
	if (used < 1251)
		return;
	if (used < 1876)
	{
		if (since > 256)
			aipath_compact_pool();
	}
	else if (used < 2471)
	{
		if (since > 16)
			aipath_compact_pool();
	}
	else if (since <= 1)
		aipath_reset_all_paths();
	else
		aipath_compact_pool();
}

void aipath_reset_all_paths()
{
	for (unsigned i = 0, hi = highest_object_index(); i <= hi && i < MAX_OBJECTS; ++i)
		if (is_ai_robot(Objects[i]))
		{
			// A zero length makes path_valid fail, so each robot's next aipath_travel call takes
			// its no-path branch. cur_path_index is left as it is.
			Objects[i].ctype.ai_info.path_length = 0;
			Objects[i].ctype.ai_info.hide_index = -1;
		}
	Ai_path_pool_free = 0;
}

void aipath_step_back(object &robot, unsigned objnum)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	// A draw above 8192 out of 32768 is about a three in four chance. Changing hide_segment moves
	// the robot's home here, which aipath_path_home uses from then on.
	if (ai->behavior == AIB_STATION && !is_companion(robot) && zvc::game_rand() > 8192)
	{
		ai->mode = AIM_STILL;
		ai->hide_segment = std::int16_t(robot.segnum);
	}
	const int dir = std::int8_t(ai->flags[AI_FLAG_PATH_DIR]);
	// Back means against the travel direction: from index 4 that is 3 when going forward and 5
	// when going backward.
	const int back = ai->cur_path_index - dir;
	if (!path_valid(*ai) || back < 0 || back >= ai->path_length)
	{
		if (segment_number_valid(robot.segnum))
			move_toward_point(robot, segment_center_point(Segments[robot.segnum]), false);
		aipath_path_home(robot, objnum, 15);
	}
	else
		ai->cur_path_index = std::int8_t(back);
}

void aipath_travel(object &robot, unsigned objnum, int player_visibility, const vec3 *vector_to_player)
{
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	// No steering happens in this call; the robot gets its next path, if its behaviour makes one,
	// and moves along it from the following call.
	if (!path_valid(*ai))
	{
		// A path outside the pool: collect it (an in-use count past the pool resets it).
		if (ai->hide_index >= 0 && std::size_t(ai->hide_index) + std::size_t(std::max<int>(ai->path_length, 0)) > MAX_POINT_SEGS)
			aipath_reset_all_paths();
		else
			aipath_compact_pool();
		forget_path(*ai);
		end_of_path(robot, objnum, *ai);
		return;
	}
	if (ai->cur_path_index < 0 || ai->cur_path_index >= ai->path_length)
		ai->cur_path_index = std::int8_t(std::clamp<int>(ai->cur_path_index, 0, ai->path_length - 1));
	const point_seg &goal = Ai_path_pool[std::size_t(ai->hide_index) + std::size_t(ai->cur_path_index)];
	bool half = false;
	if constexpr (ZV_GAME >= 2)
		if (ai->behavior == AIB_SNIPE && player_visibility && vector_to_player &&
			vec3_dot(robot.orient.forward, *vector_to_player) < 0)
			half = true;
	move_toward_point(robot, goal.point, half);

	// A point counts as reached within the robot's size or this frame's travel.
	const fixed32 reach = std::max(robot.size, fixed32((std::int64_t(vec3_mag(robot.mtype.phys_info.velocity)) * frame_delta) >> 16));
	// At speed 60 and a frame of 1/30 second the robot covers 2 units, so a smaller robot still
	// counts as there within 2. Without this, a fast robot could jump past the point and keep
	// turning back to it.
	if (vec3_dist(robot.pos, goal.point) > reach)
		return;
	int dir = std::int8_t(ai->flags[AI_FLAG_PATH_DIR]);
	// A step of 0 would hold the robot on the same point for good, so any value other than 1 or -1
	// is replaced by forward.
	if (dir != 1 && dir != -1)
		dir = 1, ai->flags[AI_FLAG_PATH_DIR] = 1;
	// The reference to the goal point must not be used from here on, as end_of_path may compact or
	// empty the pool.
	const int next = ai->cur_path_index + dir;
	if (next >= 0 && next < ai->path_length)
		ai->cur_path_index = std::int8_t(next);
	else
		end_of_path(robot, objnum, *ai);
}

}
