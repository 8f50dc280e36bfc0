#include "similar/main/cntrlcen.h"

#include "common/main/console.h"
#include "common/misc/physfsx.h"
#include "similar/main/bm.h"
#include "similar/main/multi.h"
#include "common/include/unbuilt.h"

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
	rt.num_links = r.s16();
	for (auto &s : rt.seg)
		s = r.s16();
	for (auto &s : rt.side)
		s = r.s16();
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
	if (rt.num_links < 0 || static_cast<std::size_t>(rt.num_links) > zvc::MAX_WALLS_PER_LINK)
	{
		zvc::console_printf(zvc::CON_WARNING, "Reactor trigger has %i links; keeping at most %u.%s", rt.num_links,
			static_cast<unsigned>(zvc::MAX_WALLS_PER_LINK), Report_author);
		rt.num_links = rt.num_links < 0 ? 0 : static_cast<std::int16_t>(zvc::MAX_WALLS_PER_LINK);
		++repaired;
	}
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
	if (!st || reactor_obj.id >= MAX_REACTORS)
		return;
	const reactor &rc = Reactors[reactor_obj.id];
	const mat3 to_mine = zvc::mat3_transpose(reactor_obj.orient);
	const std::size_t n = rc.n_guns < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(rc.n_guns), MAX_CONTROLCEN_GUNS);
	for (std::size_t g = 0; g < n; ++g)
	{
		st->gun_pos[g] = zvc::vec3_add(zvc::vec3_rotate(rc.gun_points[g], to_mine), reactor_obj.pos);
		st->gun_dir[g] = zvc::vec3_rotate(rc.gun_dirs[g], to_mine);
	}
}

void reactor_init_for_level(int level_num, fixed32 level_strength)
{
	Reactor_destroyed = 0;
	Countdown_timer = -1;
	Total_countdown_time = 0;
	Countdown_seconds_left = 0;
	Reactor_present = 0;
	Dead_reactor_object_num = -1;
	int reactor_num = -1;
	bool boss = false;
	for (unsigned i = 0; i < Objects.count; ++i)
	{
		const object &o = Objects.items[i];
		if (o.type == OBJ_CNTRLCEN && reactor_num < 0)
			reactor_num = static_cast<int>(i);
		else if (o.type == OBJ_ROBOT && o.id < MAX_ROBOT_TYPES && Robot_info[o.id].boss_flag)
			boss = true;
	}
	if (reactor_num < 0)
		return;
	object &r = Objects.items[static_cast<std::size_t>(reactor_num)];
	if (boss && !(game_mode_flags & GM_NETWORK))
	{
		r.type = OBJ_GHOST;
		r.control_type = CT_NONE;
		r.render_type = RT_NONE;
		return;
	}
	reactor_calc_gun_points(r);
	Reactor_present = 1;
	Dead_reactor_object_num = reactor_num;
	if (level_strength != -1)
		r.shields = level_strength;
	else if (level_num >= 0)
		r.shields = 200 * zvc::F1_0 + 50 * zvc::F1_0 * level_num;
	else
		r.shields = 200 * zvc::F1_0 + 150 * zvc::F1_0 * -level_num;
}

ZV_UNBUILT zvc::window_event_result reactor_countdown_frame()
{
	return zvc::window_event_result::ignored; // TODO(unbuilt): the reactor's shaking, the countdown, its sounds and the player's death in the blast
}

ZV_UNBUILT void reactor_on_destroyed(objptridx reactor, int killer_objnum)
{
	(void)reactor, (void)killer_objnum; // TODO(unbuilt): the trigger block's walls react, Reactor_destroyed is set, the countdown starts
}

ZV_UNBUILT void reactor_hit_by_weapon(objptridx reactor, objptridx weapon, const vec3 &point)
{
	(void)reactor, (void)weapon, (void)point; // TODO(unbuilt): the hit explosion and sound, damage from players' weapons, the weapon removed
}

ZV_UNBUILT void reactor_fire_frame(objptridx obj)
{
	(void)obj; // TODO(unbuilt): the reactor looks for the player and fires its guns at it
}

}
