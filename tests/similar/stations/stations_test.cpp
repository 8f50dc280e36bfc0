// The reactor's countdown and guns, energy centres and the animated wall effects, in the harness's
// small mine with a fixed frame time.
#include "similar/main/aiaware.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/effects.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/objrender.h"
#include "common/raster/gr.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZV_NS {
namespace {

using zvc::F1_0;
using zvc::i2f;

class Stations : public SimTest
{
protected:
	void SetUp() override { sim_start(sim_mine::corridor); }
};

TEST_F(Stations, CountdownLengthByBaseDifficultyAndMissionKind)
{
	struct row
	{
		int base;
		unsigned difficulty;
		bool first_game_mission;
		int seconds;
	};
	const row rows[] = {{30, 0, false, 90}, {30, 1, false, 60}, {30, 2, false, 45}, {30, 3, false, 35}, {30, 4, false, 30},
		{30, 0, true, 50}, {30, 2, true, 40}, {30, 4, true, 30}, {20, 2, false, 40}, {20, 4, false, 20}, {10, 0, false, 30}};
	for (const row &r : rows)
		EXPECT_EQ(reactor_countdown_seconds(r.base, r.difficulty, r.first_game_mission), r.seconds)
			<< r.base << " " << r.difficulty << " " << r.first_game_mission;
}

TEST_F(Stations, FireDelayByDifficulty)
{
	const fixed32 expected[5]{F1_0 * 7 / 4, F1_0, F1_0 * 3 / 4, F1_0 / 2, F1_0 / 4};
	for (unsigned d = 0; d < 5; ++d)
	{
		EXPECT_EQ(reactor_fire_delay(d, false), expected[d]) << d;
		EXPECT_EQ(reactor_fire_delay(d, true), 2 * expected[d]) << d;
	}
}

// A whole countdown at one tick a frame: the voices, the siren's spacing, the flash and the white-out.
TEST_F(Stations, CountdownVoicesSirenAndWhiteOut)
{
	const unsigned saved = Difficulty_level;
	Difficulty_level = 4;
	reactor_on_destroyed(-1);
	ASSERT_EQ(Reactor_destroyed, 1);
	ASSERT_EQ(Total_countdown_time, 30);
	ASSERT_EQ(Countdown_timer, i2f(30));
	Sim.reset();
	std::vector<fixed32> siren_times;
	std::vector<int> voices;
	fixed32 white_at = 0;
	for (unsigned f = 0; f < 40 * 30 && !Reactor_white_out; ++f)
	{
		const std::size_t before = Sim.sounds.size();
		reactor_countdown_frame();
		for (std::size_t i = before; i < Sim.sounds.size(); ++i)
		{
			const int s = Sim.sounds[i].sound;
			if (s == 32)
				siren_times.push_back(Countdown_timer);
			else
				voices.push_back(s);
		}
		if (Reactor_white_out)
			white_at = Countdown_timer;
	}
	Difficulty_level = saved;
	ASSERT_TRUE(Reactor_white_out);
	// The first frame whose flash passes 64 comes just past -4.0 s.
	EXPECT_LT(white_at, -4 * F1_0);
	EXPECT_GE(white_at, -4 * F1_0 - SIM_FRAME_TICK);
	EXPECT_EQ(Sim.count("player_dead"), 1u);
	// 114 at the first second, 113 at 12.75 s, then 9 down to 0, then the blast.
	const std::vector<int> expected{114, 113, 109, 108, 107, 106, 105, 104, 103, 102, 101, 100, 33};
	EXPECT_EQ(voices, expected);
	ASSERT_GT(siren_times.size(), 30u);
	for (std::size_t i = 1; i < siren_times.size(); ++i)
	{
		const fixed32 gap = siren_times[i - 1] - siren_times[i];
		EXPECT_GE(gap, 42598 - SIM_FRAME_TICK) << i;
		EXPECT_LE(gap, 42598 + SIM_FRAME_TICK) << i;
	}
	EXPECT_LT(siren_times.front(), i2f(25) + 0xE000);
	EXPECT_GT(siren_times.back(), 0);
}

TEST_F(Stations, ShakingOnlyOnTickFrames)
{
	reactor_on_destroyed(-1);
	object &ship = sim_ship();
	ship.mtype.phys_info.rotvel = {};
	tick_this_frame = 0;
	reactor_countdown_frame();
	EXPECT_EQ(ship.mtype.phys_info.rotvel.x, 0);
	EXPECT_EQ(ship.mtype.phys_info.rotvel.z, 0);
	tick_this_frame = 1;
	reactor_countdown_frame();
	EXPECT_NE(ship.mtype.phys_info.rotvel.x | ship.mtype.phys_info.rotvel.z, 0);
	EXPECT_EQ(ship.mtype.phys_info.rotvel.y, 0);
}

TEST_F(Stations, EnergyCentreGivesAtMostTwentyFiveASecondAndSoundsEveryQuarterSecond)
{
	segment &seg = Segments[0];
	seg.special = SEGMENT_IS_FUELCEN;
	frame_delta = F1_0 / 10;
	EXPECT_EQ(fuelcen_give_energy(seg, 100 * F1_0), zvc::fixed_mul(frame_delta, 25 * F1_0));
	EXPECT_EQ(fuelcen_give_energy(seg, F1_0), F1_0);
	EXPECT_EQ(fuelcen_give_energy(seg, 0), 0);
	EXPECT_EQ(fuelcen_give_shields(seg, F1_0), 0);   // not a repair centre
	seg.special = 0;
	EXPECT_EQ(fuelcen_give_energy(seg, F1_0), 0);
	seg.special = SEGMENT_IS_FUELCEN;
	Sim.reset();
	for (int f = 0; f < 10; ++f)
	{
		game_time += frame_delta;
		fuelcen_give_energy(seg, F1_0);
	}
	// One second of refuelling in tenths: a sound every third frame (more than 0.25 s apart).
	EXPECT_EQ(Sim.started(62), 3u);
}

class Effects_ : public SimTest
{
protected:
	void SetUp() override
	{
		sim_start(sim_mine::corridor);
		saved_count = Num_effects;
		saved_textures = Textures;
		Num_effects = 2;
		for (unsigned n = 0; n < 2; ++n)
		{
			effect_clip &ec = Effects[n];
			ec = {};
			ec.vc.num_frames = 3;
			ec.vc.frame_time = F1_0 / 10;
			for (unsigned f = 0; f < 3; ++f)
				ec.vc.frames[f].index = static_cast<std::uint16_t>(100 * (n + 1) + f);
			ec.changing_wall_texture = static_cast<std::int16_t>(n + 1);
			ec.time_left = ec.vc.frame_time / 2;   // each 0.1 s frame steps one clip frame
		}
	}
	void TearDown() override
	{
		Num_effects = saved_count;
		Textures = saved_textures;
		Reactor_destroyed = 0;
		SimTest::TearDown();
	}
	unsigned saved_count = 0;
	decltype(Textures) saved_textures{};
};

TEST_F(Effects_, OneShotEndsOnTheDestroyedTextureOnceKeepingItsRotation)
{
	effect_clip &ec = Effects[0];
	ec.flags = EF_ONE_SHOT;
	ec.dest_bm_num = 7;
	ec.segnum = 0;
	ec.sidenum = 2;
	Segments[0].sides[2].tmap_num2 = 0x8000 | 3;
	frame_delta = F1_0 / 10;
	std::vector<std::uint16_t> seen;
	for (int f = 0; f < 6; ++f)
	{
		effects_frame();
		seen.push_back(Textures[1].index);
		if (f < 2)
		{
			EXPECT_EQ(Segments[0].sides[2].tmap_num2, 0x8000 | 3) << f;
		}
	}
	EXPECT_EQ(Segments[0].sides[2].tmap_num2, 0x8000 | 7);
	EXPECT_FALSE(ec.flags & EF_ONE_SHOT);
	EXPECT_EQ(ec.segnum, 0xffff);
	EXPECT_EQ(seen, (std::vector<std::uint16_t>{101, 102, 100, 101, 102, 100}));
	// Changed once: the overlay put back is not overwritten on the next wrap.
	Segments[0].sides[2].tmap_num2 = 0x4000 | 3;
	for (int f = 0; f < 6; ++f)
		effects_frame();
	EXPECT_EQ(Segments[0].sides[2].tmap_num2, 0x4000 | 3);
}

TEST_F(Effects_, StoppedHoldsFrameZeroAndZeroFrameTimeKeepsItsFrame)
{
	frame_delta = F1_0 / 10;
	effects_frame();
	EXPECT_EQ(Textures[1].index, 101);
	effects_stop_clip(0);
	EXPECT_EQ(Textures[1].index, 100);
	for (int f = 0; f < 5; ++f)
		effects_frame();
	EXPECT_EQ(Textures[1].index, 100);
	effects_restart_clip(0);
	effects_frame();
	EXPECT_NE(Textures[1].index, 100);
	Effects[1].vc.frame_time = 0;
	Effects[1].frame_count = 2;
	effects_frame();
	EXPECT_EQ(Textures[2].index, 202);
}

TEST_F(Effects_, CriticalClipAfterTheReactorDies)
{
	Effects[0].crit_clip = 1;
	frame_delta = F1_0 / 10;
	effects_frame();
	EXPECT_EQ(Textures[1].index, 101);
	// The critical clip held at its own frame 2 (no frame time): the first effect shows that frame.
	Effects[1].vc.frame_time = 0;
	Effects[1].frame_count = 2;
	Reactor_destroyed = 1;
	effects_frame();
	EXPECT_EQ(Textures[1].index, 202);
	EXPECT_EQ(Textures[2].index, 202);
	Reactor_destroyed = 0;
	effects_frame();
	EXPECT_EQ(Textures[1].index, 100);
}

TEST_F(Effects_, CountBeyondTheTableThrows)
{
	Num_effects = MAX_EFFECTS + 1;
	EXPECT_THROW(effects_frame(), zvc::partial_range_error);
	Num_effects = 2;
}

TEST(Cloak, PhasesOfAShipCloak)
{
	cloak_reset_shimmer();
	const fixed32 len = 30 * F1_0, unit = F1_0, phase = 2 * F1_0;
	// Fading out: light falls.
	EXPECT_EQ(cloak_phase(F1_0 / 2, len, unit, phase, 0).light_scale, F1_0 / 2);
	EXPECT_LT(cloak_phase(F1_0 / 2, len, unit, phase, 0).fade_level, 0);
	// The cloak renderer darkens towards 28, then the shimmer stays within 24..28.
	EXPECT_EQ(cloak_phase(F1_0 * 3 / 2, len, unit, phase, 0).fade_level, 14);
	for (int f = 0; f < 100; ++f)
	{
		const int level = cloak_phase(10 * F1_0, len, unit, phase, SIM_FRAME_TICK).fade_level;
		EXPECT_GE(level, CLOAK_FADE_LEVELS - 4);
		EXPECT_LE(level, CLOAK_FADE_LEVELS);
	}
	// Fading back in at the end.
	EXPECT_EQ(cloak_phase(len - F1_0 / 2, len, unit, phase, 0).light_scale, F1_0 / 2);
}

// The reactor's guns in the corridor: the one pointing most nearly at the ship fires; none fires when
// every gun faces away; the delay is set after a volley.
class ReactorGuns : public SimTest
{
protected:
	void SetUp() override
	{
		sim_start(sim_mine::corridor);
		saved = Reactors[0];
		Reactors[0].n_guns = 3;
	}
	void TearDown() override
	{
		Reactors[0] = saved;
		Reactor_fire = {};
		SimTest::TearDown();
	}
	objptridx reactor_at(int seg)
	{
		const auto h = object_create(OBJ_CNTRLCEN, 0, vmsegptridx(seg), sim_centre(seg), nullptr, 2 * F1_0, CT_CNTRLCEN,
			MT_NONE, RT_NONE);
		EXPECT_TRUE(h);
		return h.require();
	}
	static unsigned reactor_shots()
	{
		unsigned n = 0;
		for (unsigned i = 0; i < Objects.count; ++i)
			n += Objects[i].type == OBJ_WEAPON && Objects[i].id == 6;
		return n;
	}
	reactor saved{};
};

TEST_F(ReactorGuns, BestGunFiresAndNoneWhenAllFaceAway)
{
	const objptridx r = reactor_at(1);
	reactor_object_state &st = r->ctype.reactor_info;
	const vec3 toward_ship = zvc::vec3_sub(sim_ship().pos, r->pos);
	vec3 dir = toward_ship;
	zvc::vec3_normalize(dir);
	const vec3 away = zvc::vec3_copy_scale(dir, -F1_0);
	for (unsigned g = 0; g < 3; ++g)
	{
		st.gun_pos[g] = r->pos;
		st.gun_dir[g] = away;
	}
	Reactor_fire.player_seen = true;
	Reactor_fire.last_check_time = game_time;
	Reactor_fire.next_fire_time = -1;
	reactor_fire_frame(r);
	EXPECT_EQ(reactor_shots(), 0u);
	EXPECT_EQ(Reactor_fire.next_fire_time, reactor_fire_delay(Difficulty_level, false));
	st.gun_dir[1] = dir;
	Reactor_fire.next_fire_time = -1;
	reactor_fire_frame(r);
	EXPECT_GE(reactor_shots(), 1u);
	EXPECT_LE(reactor_shots(), 5u);
	// Between volleys the delay only counts down.
	const unsigned shots = reactor_shots();
	const fixed32 before = Reactor_fire.next_fire_time;
	frame_delta = SIM_FRAME_TICK;
	reactor_fire_frame(r);
	EXPECT_EQ(reactor_shots(), shots);
	EXPECT_EQ(Reactor_fire.next_fire_time, before - SIM_FRAME_TICK);
}

TEST_F(ReactorGuns, UnseenPlayerIsNotShotAndTheTriggerBlockSkipsBadLinks)
{
	const objptridx r = reactor_at(1);
	r->ctype.reactor_info.gun_dir[0] = {F1_0, 0, 0};
	Reactor_fire = {};
	// A cloaked player believed to be far beyond the mine's walls is not seen.
	sim_ship().ctype.player_info.powerup_flags |= PLAYER_FLAGS_CLOAKED;
	Ai_assumed_player_pos = zvc::vec3_add(sim_centre(0), {1000 * F1_0, 1000 * F1_0, 1000 * F1_0});
	for (int f = 0; f < 16; ++f)
	{
		frame_counter = f;
		reactor_fire_frame(r);
	}
	EXPECT_EQ(reactor_shots(), 0u);
	EXPECT_FALSE(Reactor_fire.player_seen);
	sim_ship().ctype.player_info.powerup_flags &= ~PLAYER_FLAGS_CLOAKED;
	Reactor_triggers.num_links = 2;
	Reactor_triggers.seg[0] = 9000;
	Reactor_triggers.side[0] = 0;
	Reactor_triggers.seg[1] = 0;
	Reactor_triggers.side[1] = 9;
	reactor_on_destroyed(static_cast<int>(r.get_index()));
	EXPECT_EQ(Reactor_destroyed, 1);
	EXPECT_EQ(Dead_reactor_object_num, static_cast<int>(r.get_index()));
	Reactor_triggers = {};
}

// The reactor looks all round: a player in the next segment in the open is seen on an eighth frame,
// whichever way the reactor faces.
TEST_F(ReactorGuns, PlayerInTheOpenNextDoorIsSeen)
{
	const objptridx r = reactor_at(1);
	mat3_from_vectors(r.get_pointer()->orient, {0, 0, F1_0}, nullptr, nullptr);   // facing away from segment 0
	Reactor_fire = {};
	frame_counter = 7;
	reactor_fire_frame(r);
	EXPECT_FALSE(Reactor_fire.player_seen);
	frame_counter = 8;
	reactor_fire_frame(r);
	EXPECT_TRUE(Reactor_fire.player_seen);
}

// A render type outside the table is skipped (not the fatal error in mid-frame); the fade level and the
// light limit are put back after every object.
TEST_F(Stations, UnknownRenderTypeIsSkippedAndTheCanvasIsLeftAsItWas)
{
	zvc::gr_canvas canvas{};
	const objptridx o = sim_robot(0, sim_centre(0));
	o->render_type = 99;
	Object_light_limit = 3;
	canvas.fade_level = zvc::GR_FADE_LEVEL_PLAIN;
	render_object(canvas, *o, o.get_index());
	render_object(canvas, *o, o.get_index());
	EXPECT_EQ(canvas.fade_level, zvc::GR_FADE_LEVEL_PLAIN);
	EXPECT_EQ(Object_light_limit, 3);
	o->render_type = RT_NONE;
	render_object(canvas, *o, o.get_index());
	EXPECT_EQ(Object_light_limit, 3);
}

}
}
