// The control record and the flight controls: bindings, axes, dead zones, the mouse, movement limits,
// cruise, carries, and the thrust, afterburner, wiggle and guided-missile steering they give the ship.
#include "similar/main/kconfig.h"

#include "common/arch/sdl/key.h"
#include "common/mathlib/vecmat.h"
#include "common/misc/args.h"
#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/objframe.h"
#include "similar/main/physics.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"

#include <gtest/gtest.h>

namespace ZV_NS {
namespace {

using zvc::F1_0;
using zvc::fixed32;

// Made-up window events go into kconfig_read_event(), and the tests check what it leaves in the
// global Controls record; the flight tests write control times into that record themselves and
// call apply_flight_controls() to see the thrust, velocity and charge it yields. Time stands still
// unless a test moves game_time, so events sent without next_frame() between them belong to one
// frame. Bindings, pilot settings, clock and objects are all globals, which the fixture sets up
// before each test. FRAME is 1/32 of a second, and most expected control times are fractions of
// it.
constexpr fixed32 FRAME = F1_0 / 32;

zvc::window_event key_event(int key, bool down)
{
	zvc::window_event e(down ? zvc::EVENT_KEY_COMMAND : zvc::EVENT_KEY_RELEASE);
	e.keycode = key;
	return e;
}
zvc::window_event button_event(zvc::event_type type, int button)
{
	zvc::window_event e(type);
	e.button = button;
	return e;
}
zvc::window_event axis_event(int axis, int value)
{
	zvc::window_event e(zvc::EVENT_JOYSTICK_MOVED);
	e.axis = axis;
	e.value = value;
	return e;
}
zvc::window_event mouse_event(int dx, int dy)
{
	zvc::window_event e(zvc::EVENT_MOUSE_MOVED);
	e.dx = static_cast<std::int16_t>(dx);
	e.dy = static_cast<std::int16_t>(dy);
	return e;
}

// Gives each test a living local player in object slot 0, facing along the identity matrix with no
// thrust or velocity, both input devices enabled and the pilot's settings reset.
class Controls_ : public ::testing::Test
{
protected:
	void SetUp() override
	{
		saved_args_ = zvc::Game_args;
		// Events of a disabled device are not read, so both have to be on for the tests that use
		// them.
		zvc::Game_args.ctl_no_joystick = false;
		zvc::Game_args.ctl_no_mouse = false;
		reset_player_config();
		Controls = {};
		// The cruise speed lives outside Controls, so clearing the record does not stop it.
		controls_reset_cruise_speed();
		game_mode_flags = 0;
		frame_delta = FRAME;
		game_time = F1_0;
		Player_num = 0;
		Player_death_state = DEATH_ALIVE;
		// A live guided missile would take the steering away from the ship.
		Player_guided_missiles = {};
		afterburner_charge = 0;
		// Thrust 8, rotation 1 and wiggle 1/2 differ, so an expected vector shows which of them
		// was applied.
		Player_ship_record.max_thrust = 8 * F1_0;
		Player_ship_record.max_rotthrust = F1_0;
		Player_ship_record.wiggle = F1_0 / 2;
		init_object_table();
		ship().type = OBJ_PLAYER;
		// Must equal Player_num: a ship with another id gets no thrust from
		// apply_flight_controls().
		ship().id = 0;
		ship().control_type = CT_FLYING;
		ship().orient = zvc::MAT3_IDENTITY;
		ship().mtype.phys_info = {};
		ship().ctype.player_info = {};
		// Well above the 10 units below which the afterburner does not recharge.
		ship().ctype.player_info.energy = 100 * F1_0;
	}
	void TearDown() override
	{
		// Puts back the joystick and mouse switches, which a test may have changed.
		zvc::Game_args = saved_args_;
		reset_player_config();
		Controls = {};
	}
	static object &ship() { return Objects[0]; }
	// Events of successive frames: the clock moves on before each.
	static void next_frame() { game_time += frame_delta; }
	zvc::game_args saved_args_;
};

TEST_F(Controls_, TwoKeysOnOneActionKeepItHeldUntilBothAreUp)
{
	// The first key column sets bit 1 and the second bit 2, so both together read 3. A release
	// clears only its own bit, and the action ends when the state reaches 0.
	kconfig_read_event(key_event(zvc::KEY_UP, true), 0);
	kconfig_read_event(key_event(zvc::KEY_PAD8, true), 0);
	EXPECT_EQ(Controls.state[CONTROL_PITCH_FORWARD], 3);
	kconfig_read_event(key_event(zvc::KEY_UP, false), 0);
	EXPECT_EQ(Controls.state[CONTROL_PITCH_FORWARD], 2) << "the second key still holds it";
	kconfig_read_event(key_event(zvc::KEY_PAD8, false), 0);
	EXPECT_EQ(Controls.state[CONTROL_PITCH_FORWARD], 0);
	// A key with modifiers held binds by its key number.
	kconfig_read_event(key_event(zvc::KEY_A | zvc::KEY_SHIFTED, true), 0);
	EXPECT_EQ(Controls.state[CONTROL_ACCELERATE], 1);
}

TEST_F(Controls_, JoystickAndMouseButtonsSetTheirOwnColumnBits)
{
	kconfig_read_event(button_event(zvc::EVENT_JOYSTICK_BUTTON_DOWN, 0), 0);
	// Joystick buttons use bit 4 here and mouse buttons bit 16, clear of the keyboard's 1 and 2,
	// so releasing a button on one device cannot drop an action held on another.
	EXPECT_EQ(Controls.state[CONTROL_FIRE_PRIMARY], 4);
	kconfig_read_event(button_event(zvc::EVENT_MOUSE_BUTTON_DOWN, 0), 0);
	EXPECT_EQ(Controls.state[CONTROL_FIRE_PRIMARY], 4 | 16);
	kconfig_read_event(button_event(zvc::EVENT_JOYSTICK_BUTTON_UP, 0), 0);
	EXPECT_EQ(Controls.state[CONTROL_FIRE_PRIMARY], 16);
	kconfig_read_event(button_event(zvc::EVENT_JOYSTICK_BUTTON_DOWN, 1), 0);
	EXPECT_EQ(Controls.state[CONTROL_FIRE_SECONDARY], 4);
	// Disabled devices are not read.
	zvc::Game_args.ctl_no_mouse = true;
	// The release goes unread while the mouse is off, so bit 16 stays set.
	kconfig_read_event(button_event(zvc::EVENT_MOUSE_BUTTON_UP, 0), 0);
	EXPECT_EQ(Controls.state[CONTROL_FIRE_PRIMARY], 16);
}

TEST_F(Controls_, WeaponKeysRequestASelectionOutsideTheAutomap)
{
	kconfig_read_event(key_event(zvc::KEY_3, true), 0);
	EXPECT_EQ(Controls.weapon_select_request, 3);
	kconfig_read_event(key_event(zvc::KEY_0, true), 0);
	// Key 0 stands for the tenth weapon, after 9.
	EXPECT_EQ(Controls.weapon_select_request, 10);
	// Cleared so that a request made from the automap, the second argument being 1, would show.
	Controls.weapon_select_request = 0;
	kconfig_read_event(key_event(zvc::KEY_5, true), 1);
	EXPECT_EQ(Controls.weapon_select_request, 0) << "not in the automap";
	// The row is the weapon number less one; column 1 holds a joystick button and column 2 a mouse
	// button. Button 7 in row 6 therefore asks for weapon 7, and mouse button 2 in row 8 for
	// weapon 9.
	Kconfig_weapon_keys[6][1] = 7;
	Kconfig_weapon_keys[8][2] = 2;
	kconfig_read_event(button_event(zvc::EVENT_JOYSTICK_BUTTON_DOWN, 7), 0);
	EXPECT_EQ(Controls.weapon_select_request, 7);
	kconfig_read_event(button_event(zvc::EVENT_MOUSE_BUTTON_DOWN, 2), 0);
	EXPECT_EQ(Controls.weapon_select_request, 9);
}

TEST_F(Controls_, ButtonsAbove254AndAxesFrom1024AreIgnored)
{
	Kconfig_bindings[BINDING_JOYSTICK][0] = 254;
	kconfig_read_event(button_event(zvc::EVENT_JOYSTICK_BUTTON_DOWN, 254), 0);
	EXPECT_EQ(Controls.state[CONTROL_FIRE_PRIMARY], 4);
	const control_info before = Controls;
	// Cut down to a byte, 300 would become 44, -1 would become 255 and 1 << 20 would become 0, the
	// mouse button bound to fire primary. The range has to be checked on the full number.
	for (const int button : {255, 300, -1, 1 << 20})
	{
		kconfig_read_event(button_event(zvc::EVENT_JOYSTICK_BUTTON_DOWN, button), 0);
		kconfig_read_event(button_event(zvc::EVENT_MOUSE_BUTTON_DOWN, button), 0);
	}
	// The modifier is stripped first, so Ctrl with key 255 is still key 255.
	for (const int key : {255, 255 | zvc::KEY_CTRLED})
		kconfig_read_event(key_event(key, true), 0);
	EXPECT_EQ(Controls.state, before.state);
	// Axis numbers index joy_axis directly and 1023 is the last one accepted; these would fall
	// outside it.
	for (const int axis : {1024, 5000, -1})
		kconfig_read_event(axis_event(axis, 100), 0);
	EXPECT_EQ(Controls.joy_axis, before.joy_axis);
	kconfig_read_event(axis_event(1023, 100), 0);
	EXPECT_EQ(Controls.joy_axis[1023], 100);
}

TEST_F(Controls_, DeadZonesScaleWhatIsLeftOfTheRange)
{
	struct row { unsigned movement; int setting; int value; int expected; };
	// Pitch is on axis 1 and turn on axis 0 by default; the throttle's dead zone is its setting x 3.
	const row rows[] = {
		{AXIS_PITCH, 2, 16, 0}, {AXIS_PITCH, 2, 128, 128}, {AXIS_PITCH, 2, -128, -128}, {AXIS_PITCH, 2, 17, 1},
		{AXIS_PITCH, 2, -72, -64}, {AXIS_PITCH, 0, 5, 5}, {AXIS_TURN, 16, 128, 0}, {AXIS_TURN, 16, -128, 0},
		{AXIS_TURN, 15, 128, 128}, {AXIS_THROTTLE, 2, 7, 1}, {AXIS_THROTTLE, 2, 6, 0},
	};
	Kconfig_bindings[BINDING_JOYSTICK][kconfig_axis_item(KCONFIG_JOYSTICK, AXIS_THROTTLE)] = 3;
	// Indexed by movement; the -1 places belong to movements that no row uses.
	const int axis_of[] = {1, 0, -1, -1, -1, 3};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "axis " << r.movement << " setting " << r.setting << " value " << r.value);
		// Clears the other movements' dead zones, so only the row's own setting can act.
		PlayerCfg.joystick_deadzone = {};
		PlayerCfg.joystick_deadzone[r.movement] = r.setting;
		kconfig_read_event(axis_event(axis_of[r.movement], r.value), 0);
		EXPECT_EQ(Controls.joy_axis[static_cast<std::size_t>(axis_of[r.movement])], r.expected);
	}
	// An unbound axis has no dead zone.
	PlayerCfg.joystick_deadzone.fill(16);
	kconfig_read_event(axis_event(9, 3), 0);
	EXPECT_EQ(Controls.joy_axis[9], 3);
}

TEST_F(Controls_, AxisTimesFollowLinearitySpeedAndSensitivity)
{
	PlayerCfg.joystick_linearity[AXIS_TURN] = 4;   // at most 32 goes through the speed setting
	PlayerCfg.joystick_speed[AXIS_TURN] = 8;
	PlayerCfg.joystick_sensitivity[AXIS_TURN] = 8;
	// 64 lies above the linear limit of 4 * 8 = 32, so the speed setting is left out and half
	// deflection gives half the frame time.
	kconfig_read_event(axis_event(0, 64), 0);
	EXPECT_EQ(Controls.heading_time, 64 * FRAME / 128);
	kconfig_read_event(axis_event(0, 32), 0);
	// At 32 the speed setting 8 counts as 8/16, which halves the time from FRAME / 4 to FRAME / 8.
	EXPECT_EQ(Controls.heading_time, (8 * FRAME * 32 / 16) / 128);
	PlayerCfg.joystick_sensitivity[AXIS_TURN] = 4;
	kconfig_read_event(axis_event(0, 128), 0);
	// Sensitivity 4 of 8 halves the result of a full deflection.
	EXPECT_EQ(Controls.heading_time, FRAME / 2);
	// Pitch is negated unless inverted.
	kconfig_read_event(axis_event(1, 128), 0);
	// Pitch is capped at half the frame time: the 64 sent below already reaches that amount, and
	// 128 gets no further.
	EXPECT_EQ(Controls.pitch_time, -FRAME / 2);
	// An axis's invert flag is the item right after the axis itself.
	Kconfig_bindings[BINDING_JOYSTICK][kconfig_axis_item(KCONFIG_JOYSTICK, AXIS_PITCH) + 1] = 1;
	kconfig_read_event(axis_event(1, 64), 0);
	EXPECT_EQ(Controls.pitch_time, 64 * FRAME / 128);
}

TEST_F(Controls_, PitchKeysGiveAtMostHalfTheFrameTimePerEvent)
{
	kconfig_read_event(key_event(zvc::KEY_UP, true), 0);
	kconfig_read_event(key_event(zvc::KEY_PAD8, true), 0);
	fixed32 last = 0;
	for (int f = 0; f < 40; ++f)
	{
		next_frame();
		// An idle event carries no input but still makes the held keys count for the new frame.
		kconfig_read_event(zvc::window_event(zvc::EVENT_IDLE), 0);
		EXPECT_LE(Controls.pitch_time, FRAME / 2);
		EXPECT_GE(Controls.pitch_time, last) << "the ramp grows";
		last = Controls.pitch_time;
	}
	EXPECT_EQ(last, FRAME / 2);
	// Several events in one frame don't ramp faster.
	Controls = {};
	next_frame();
	kconfig_read_event(key_event(zvc::KEY_DOWN, true), 0);
	const fixed32 first = Controls.pitch_time;
	// The clock does not move between these events, so the ramp must not move either.
	for (int i = 0; i < 5; ++i)
		kconfig_read_event(zvc::window_event(zvc::EVENT_IDLE), 0);
	EXPECT_EQ(Controls.pitch_time, first);
	EXPECT_LT(first, 0);
}

TEST_F(Controls_, SlideOnAndBankOnRerouteTheKeysAndAxes)
{
	// The key is pressed and never released, so it still acts during later calls; 20 frames are
	// enough for the ramp to reach its top.
	const auto ramped_up = [](int key) {
		kconfig_read_event(key_event(key, true), 0);
		for (int f = 0; f < 20; ++f)
		{
			next_frame();
			kconfig_read_event(zvc::window_event(zvc::EVENT_IDLE), 0);
		}
	};
	kconfig_read_event(key_event(zvc::KEY_LALT, true), 0);
	ramped_up(zvc::KEY_UP);
	EXPECT_EQ(Controls.pitch_time, 0);
	// Slide on turns pitch into vertical thrust, which keeps pitch's cap of half the frame time,
	// whereas sideways thrust below reaches the whole of it.
	EXPECT_EQ(Controls.vertical_thrust_time, FRAME / 2);
	ramped_up(zvc::KEY_RIGHT);
	EXPECT_EQ(Controls.heading_time, 0);
	EXPECT_EQ(Controls.sideways_thrust_time, FRAME);
	Controls = {};
	Kconfig_bindings[BINDING_KEYBOARD][18] = zvc::KEY_X;   // "Bank on", first column
	// Items are addressed by position, so a change in the table's order would bind another action;
	// the check stops the test there.
	ASSERT_EQ(kconfig_items(KCONFIG_KEYBOARD)[18].action, CONTROL_BANK_ON);
	kconfig_read_event(key_event(zvc::KEY_X, true), 0);
	ramped_up(zvc::KEY_RIGHT);
	EXPECT_EQ(Controls.heading_time, 0);
	// Turning right becomes a negative bank.
	EXPECT_EQ(Controls.bank_time, -FRAME);
}

TEST_F(Controls_, CruiseStaysWithinItsRangeAndYieldsToThrust)
{
	Kconfig_bindings[BINDING_KEYBOARD][38] = zvc::KEY_W;   // cruise faster
	Kconfig_bindings[BINDING_KEYBOARD][40] = zvc::KEY_X;   // cruise slower
	Kconfig_bindings[BINDING_KEYBOARD][42] = zvc::KEY_C;   // cruise off
	ASSERT_EQ(kconfig_items(KCONFIG_KEYBOARD)[42].action, CONTROL_CRUISE_OFF);
	// At a quarter of a second, one event with the key held moves the cruise speed by 20.
	frame_delta = F1_0 / 4;
	kconfig_read_event(key_event(zvc::KEY_W, true), 0);
	EXPECT_EQ(cruise_speed, 20 * F1_0);
	// The cruise speed acts as a percentage of the frame time, so 20 gives a fifth of it.
	EXPECT_EQ(Controls.forward_thrust_time, static_cast<fixed32>(std::int64_t(20 * F1_0) * frame_delta / F1_0 / 100));
	// Cruise steps on every event although the clock stands still, unlike the key ramps. Ten steps
	// of 20 run into the upper limit.
	for (int i = 0; i < 10; ++i)
		kconfig_read_event(zvc::window_event(zvc::EVENT_IDLE), 0);
	EXPECT_EQ(cruise_speed, CRUISE_SPEED_MAX);
	kconfig_read_event(key_event(zvc::KEY_A, true), 0);
	EXPECT_EQ(Controls.forward_thrust_time, frame_delta) << "accelerate overrides cruise";
	kconfig_read_event(key_event(zvc::KEY_Z, true), 0);
	EXPECT_EQ(Controls.forward_thrust_time, CRUISE_SPEED_MAX / 100 * frame_delta / F1_0)
		<< "accelerate and reverse cancel: cruise again";
	// Faster has to be let go first, or it would work against slower.
	kconfig_read_event(key_event(zvc::KEY_W, false), 0);
	kconfig_read_event(key_event(zvc::KEY_X, true), 0);
	for (int i = 0; i < 10; ++i)
		kconfig_read_event(zvc::window_event(zvc::EVENT_IDLE), 0);
	EXPECT_EQ(cruise_speed, 0);
	cruise_speed = 50 * F1_0;
	kconfig_read_event(key_event(zvc::KEY_C, true), 0);
	EXPECT_EQ(cruise_speed, 0);
	// Cruise off is used up when it is handled, so holding the key does not keep stopping the
	// ship.
	EXPECT_EQ(Controls.state[CONTROL_CRUISE_OFF], 0);
	// Cruise survives a flush of the inputs.
	cruise_speed = 30 * F1_0;
	game_flush_inputs();
	EXPECT_EQ(cruise_speed, 30 * F1_0);
}

TEST_F(Controls_, ClampWithCarryKeepsTheCutOffPart)
{
	struct row { fixed32 value, carry, limit, carry_limit, out, out_carry; };
	// The carry is added first, the sum is cut to the limit, and the excess becomes the new carry
	// within its own limit. 40 + 30 = 70 gives 50 and carries 20; 100 with a carry limit of 20
	// also gives 50, but of the 50 left over only 20 is kept.
	const row rows[] = {
		{100, 0, 50, 1000, 50, 50}, {-100, 0, 50, 1000, -50, -50}, {10, 30, 50, 1000, 40, 0},
		{40, 30, 50, 1000, 50, 20}, {100, 0, 50, 20, 50, 20}, {-100, -50, 50, 20, -50, -20}, {0, 0, 0, 0, 0, 0},
	};
	for (const row &r : rows)
	{
		// Both are changed in place, so the row's own values are copied.
		fixed32 v = r.value, c = r.carry;
		control_clamp_with_carry(v, r.limit, c, r.carry_limit);
		EXPECT_EQ(v, r.out) << r.value << " + " << r.carry;
		EXPECT_EQ(c, r.out_carry) << r.value << " + " << r.carry;
	}
	EXPECT_THROW(control_set_state(1, CONTROL_NO_ACTION, true), std::logic_error);
	// With bit 0 a press adds one and a release takes nothing off, so two presses remain to be
	// used after the key is up.
	control_set_state(0, CONTROL_CYCLE_PRIMARY, true);
	control_set_state(0, CONTROL_CYCLE_PRIMARY, true);
	control_set_state(0, CONTROL_CYCLE_PRIMARY, false);
	EXPECT_EQ(Controls.state[CONTROL_CYCLE_PRIMARY], 2) << "a press with no bit counts up";
}

TEST_F(Controls_, MouseMotionAddsUpInAFrameAndMouseLookLeavesRotationUnclamped)
{
	kconfig_read_event(mouse_event(40, 0), 0);
	kconfig_read_event(mouse_event(40, 0), 0);
	// The two motions add up to 80 counts, and 8 counts are worth one frame time, so the axis
	// holds ten frame times before the clamp.
	EXPECT_EQ(Controls.mouse_axis[0], FRAME * 80 / 8);
	EXPECT_EQ(Controls.heading_time, FRAME) << "clamped to the frame time";
	PlayerCfg.mouselook = 1;
	kconfig_read_event(mouse_event(40, 0), 0);
	// All 120 counts of the frame get through, fifteen times the frame time.
	EXPECT_EQ(Controls.heading_time, FRAME * 120 / 8) << "mouse look leaves it unclamped";
	next_frame();
	kconfig_read_event(mouse_event(8, 0), 0);
	EXPECT_EQ(Controls.heading_time, FRAME) << "a new frame starts a new sum";
	// The motion is dropped once it is older than the hold time.
	game_time += MOUSE_MOTION_HOLD_TIME + 1;
	kconfig_read_event(zvc::window_event(zvc::EVENT_IDLE), 0);
	EXPECT_EQ(Controls.mouse_axis[0], 0);
}

TEST_F(Controls_, FlightSimMouseHasItsOwnDeadZone)
{
	PlayerCfg.mouse_flightsim = 1;
	PlayerCfg.mouse_fsdead = 4;   // 32 of 512
	kconfig_read_event(mouse_event(30, 0), 0);
	EXPECT_EQ(Controls.mouse_axis[0], 0);
	// Motion moves a virtual stick that keeps its position: 30 + 2000 is held at 512, and the next
	// motion starts from there.
	kconfig_read_event(mouse_event(2000, 0), 0);
	EXPECT_EQ(Controls.raw_mouse_axis[0], 512);
	EXPECT_EQ(Controls.mouse_axis[0], FRAME);
	kconfig_read_event(mouse_event(-512 - 272, 0), 0);
	EXPECT_EQ(Controls.raw_mouse_axis[0], -272);
	// From 512, moving -784 ends at -272. Less the dead zone of 32 that is -240, stretched by 512
	// / 480 to -256, or half the frame time backwards.
	EXPECT_EQ(Controls.mouse_axis[0], static_cast<fixed32>(std::int64_t(FRAME) * ((-272 + 32) * 512 / 480) / 512));
}

TEST_F(Controls_, BindingsComeFromThePilotWithInvertFlagsForcedToZeroOrOne)
{
	EXPECT_EQ(PlayerCfg.key_settings, kconfig_default_bindings());
	const std::size_t inv = kconfig_axis_item(KCONFIG_MOUSE, AXIS_BANK) + 1;
	ASSERT_EQ(kconfig_items(KCONFIG_MOUSE)[inv].type, KC_INVERT);
	// 7 is neither 0 nor 1 and is reset to 0, in the pilot's settings as well as in the live
	// bindings. The flag two items on belongs to the next axis and keeps its valid 1.
	PlayerCfg.key_settings[BINDING_MOUSE][inv] = 7;
	PlayerCfg.key_settings[BINDING_MOUSE][inv + 2] = 1;
	kconfig_apply_player_bindings();
	EXPECT_EQ(PlayerCfg.key_settings[BINDING_MOUSE][inv], 0);
	EXPECT_EQ(Kconfig_bindings[BINDING_MOUSE][inv], 0);
	EXPECT_EQ(Kconfig_bindings[BINDING_MOUSE][inv + 2], 1);
	// The screens' item counts and labels.
	EXPECT_EQ(kconfig_items(KCONFIG_KEYBOARD).size(), ZV_GAME >= 2 ? 57u : 50u);
	EXPECT_EQ(kconfig_items(KCONFIG_JOYSTICK).size(), ZV_GAME >= 2 ? 50u : 44u);
	// Ten weapons with a keyboard, a joystick and a mouse column each.
	EXPECT_EQ(kconfig_items(KCONFIG_WEAPON_KEYS).size(), 30u);
	EXPECT_STREQ(kconfig_label(KCONFIG_KEYBOARD, 0), "Pitch forward");
	EXPECT_STREQ(kconfig_label(KCONFIG_JOYSTICK, 0), "Fire primary");
	EXPECT_STREQ(kconfig_label(KCONFIG_WEAPON_KEYS, 0), ZV_GAME >= 2 ? "(SUPER)LASER CANNON" : "LASER CANNON");
}

// ---- Flight ----

TEST_F(Controls_, FullControlTimeGivesExactlyTheMaximumThrust)
{
	// Thrust depends on the share of the frame used, not on its length. A thirtieth and a seventh
	// do not divide evenly, so a rounding loss in the scaling would show up here.
	for (const fixed32 ft : {FRAME, F1_0 / 30, F1_0 / 7, 3 * F1_0})
	{
		frame_delta = ft;
		Controls.forward_thrust_time = ft;
		Controls.sideways_thrust_time = -ft;
		Controls.pitch_time = ft;
		apply_flight_controls(ship());
		EXPECT_EQ(ship().mtype.phys_info.thrust, (vec3{-8 * F1_0, 0, 8 * F1_0})) << ft;
		EXPECT_EQ(ship().mtype.phys_info.rotthrust, (vec3{F1_0, 0, 0})) << ft;
	}
	// Only the local player's flying ship.
	ship().mtype.phys_info = {};
	ship().id = 1;
	apply_flight_controls(ship());
	EXPECT_EQ(ship().mtype.phys_info.thrust, zvc::VEC3_ZERO);
}

TEST_F(Controls_, NoThrustWhileDeadButTheRotationStays)
{
	Player_death_state = DEATH_DYING;
	Controls.forward_thrust_time = FRAME;
	Controls.heading_time = FRAME;
	apply_flight_controls(ship());
	EXPECT_EQ(ship().mtype.phys_info.thrust, zvc::VEC3_ZERO);
	// Turning still works while dying; heading is the y component of the rotation.
	EXPECT_EQ(ship().mtype.phys_info.rotthrust, (vec3{0, F1_0, 0}));
}

TEST_F(Controls_, WiggleMovesTheShipAlongItsUpVector)
{
	ship().mtype.phys_info.flags = PF_WIGGLE;
	// The seven whole seconds drop out of the cycle, and the quarter left over is the angle
	// 0x4000.
	game_time = F1_0 * 7 + F1_0 / 4;   // a quarter cycle: sine 1.0
	apply_flight_controls(ship());
	// 30 a second for 1/32 of a second, times the ship's wiggle of 1/2, gives about 0.47. The ship
	// is unrotated, so its up vector is plain y.
	EXPECT_EQ(ship().mtype.phys_info.velocity.y,
		zvc::fixed_mul(zvc::fixed_mul(zvc::fixed_sin(0x4000), zvc::fixed_mul(30 * F1_0, FRAME)), F1_0 / 2));
	EXPECT_GT(ship().mtype.phys_info.velocity.y, 0);
	EXPECT_EQ(ship().mtype.phys_info.velocity.x, 0);
}

#if ZV_GAME >= 2
TEST_F(Controls_, AfterburnerSpendsItsChargeAndRechargesFromEnergyAboveTen)
{
	ship().ctype.player_info.powerup_flags = PLAYER_FLAGS_AFTERBURNER;
	// No forward control time is set, so the forward thrust below comes from the afterburner
	// alone.
	Controls.state[CONTROL_AFTERBURNER] = 1;
	// At charge 0 the thrust is that of full time, the charge stays 0.
	apply_flight_controls(ship());
	EXPECT_EQ(ship().mtype.phys_info.thrust, (vec3{0, 0, 8 * F1_0}));
	EXPECT_EQ(afterburner_charge, 0);
	// At full charge twice the thrust, and a third of the frame time of charge spent.
	afterburner_charge = F1_0;
	apply_flight_controls(ship());
	EXPECT_EQ(ship().mtype.phys_info.thrust, (vec3{0, 0, 16 * F1_0}));
	EXPECT_EQ(afterburner_charge, F1_0 - FRAME / 3);
	// Released: a full recharge takes 8 s and 10 energy.
	Controls.state[CONTROL_AFTERBURNER] = 0;
	afterburner_charge = 0;
	// 256 calls of 1/32 of a second make up the 8 seconds.
	for (int i = 0; i < 8 * 32; ++i)
		apply_flight_controls(ship());
	EXPECT_EQ(afterburner_charge, F1_0);
	EXPECT_EQ(ship().ctype.player_info.energy, 90 * F1_0);
	// No recharge at 10.0 energy or below.
	afterburner_charge = 0;
	// 10 itself is among the values, because recharging needs strictly more than that. The energy
	// must not be drawn on either.
	for (const fixed32 energy : {10 * F1_0, 5 * F1_0, 0})
	{
		ship().ctype.player_info.energy = energy;
		apply_flight_controls(ship());
		EXPECT_EQ(afterburner_charge, 0) << energy;
		EXPECT_EQ(ship().ctype.player_info.energy, energy);
	}
}

TEST_F(Controls_, TheGuidedMissileIsSteeredUnlessItsSignatureChanged)
{
	object &missile = Objects[5];
	missile.type = OBJ_WEAPON;
	missile.id = 0;
	missile.signature = 77;
	missile.orient = zvc::MAT3_IDENTITY;
	// Fills every entry, so the result does not depend on which one is read.
	Weapon_info[0].speed.fill(40 * F1_0);
	// The reference pairs the object with the signature it had, so a slot that has since changed
	// hands is not steered by mistake.
	Player_guided_missiles[0] = {&missile, 77};
	Controls.heading_time = FRAME;
	apply_flight_controls(ship());
	EXPECT_EQ(ship().mtype.phys_info.rotthrust, zvc::VEC3_ZERO);
	// The heading time becomes an angle at half its value, applied after the missile's present
	// orientation.
	const zvc::mat3 turned = zvc::mat3_mul(zvc::MAT3_IDENTITY, zvc::mat3_from_angles(zvc::angles3{0, 0, zvc::angle16(FRAME / 2)}));
	EXPECT_EQ(missile.orient, turned);
	// The velocity is rebuilt from the new forward vector at the weapon's speed, so the missile
	// flies where it points.
	EXPECT_EQ(missile.mtype.phys_info.velocity, zvc::vec3_copy_scale(turned.forward, 40 * F1_0));
	// A stale reference: the ship turns.
	missile.signature = 78;
	apply_flight_controls(ship());
	EXPECT_EQ(ship().mtype.phys_info.rotthrust, (vec3{0, F1_0, 0}));
	// The missile keeps its last orientation when the signatures differ.
	EXPECT_EQ(missile.orient, turned);
}
#endif

}
}
