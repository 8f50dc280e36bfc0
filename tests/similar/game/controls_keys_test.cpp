// The game window's keys and the flight they give, as input events through the event loop on the sample
// mission's first level: a scripted flight from the start through the first door, the one-shot actions
// of the control record, energy to shield, the cockpit cycle, the pause window and the cheat codes.
#include "tests/similar/game/game_fixture.h"

#include "common/arch/sdl/key.h"
#include "common/misc/rand.h"
#include "similar/main/automap.h"
#include "similar/main/bm.h"
#include "similar/main/collide.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gamerend.h"
#include "similar/main/gamesave.h"
#include "similar/main/gameseg.h"
#include "similar/main/laser.h"
#include "similar/main/lighting.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/text.h"
#include "similar/main/wall.h"
#include "similar/main/weapon.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ZV_NS {

// What the keys ask of the modules not built yet, counted by name.
std::map<std::string, std::vector<int>> Key_calls;

void open_game_menu() { Key_calls["game_menu"].push_back(0); }

}

namespace game_test {
namespace {

class GameKeys : public ::testing::Test
{
protected:
	void SetUp() override
	{
		saved_args_ = zvc::Game_args;
		const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		zvc::Game_args.snd_no_sound = true;
		zvc::Game_args.ctl_no_joystick = false;
		zvc::Game_args.ctl_no_mouse = false;
		load_text();
		gamedata_init();
		if constexpr (ZV_GAME == 2)
			piggy_init_pigfile("groupa.pig");
		gamefont_load_all();
		reset_player_config();
		Key_calls.clear();
		reset_game_state();
		test_clock::install();
		zvc::game_srand(1234u);
		lighting_reset();
		Object_signature_counter = 0;
		init_object_table();
		ASSERT_EQ(load_level(ZV_GAME == 1 ? "level01.rzl" : "level01.rl2"), 0);
		for (unsigned i = 0; i <= highest_object_index(); ++i)
			if (Objects[i].type == OBJ_PLAYER)
			{
				Players[0].objnum = static_cast<std::uint16_t>(i);
				Local_player_object = &Objects[i];
				break;
			}
		ASSERT_NE(Local_player_object, nullptr);
		current_game_window = nullptr;
		game_start();
		ASSERT_NE(current_game_window, nullptr);
		Viewer_object = Local_player_object;
	}
	void TearDown() override
	{
		while (zvc::window *w = zvc::window_get_first())
			zvc::window_close(w);
		Viewer_object = nullptr;
		gamefont_unload_all();
		gamedata_close();
		mine_tables_reset();
		test_clock::remove();
		reset_game_state();
		reset_player_config();
		zvc::Game_args = saved_args_;
	}
	static object &ship() { return *Local_player_object; }
	static void key(int code, bool down = true)
	{
		zvc::window_event e(down ? zvc::EVENT_KEY_COMMAND : zvc::EVENT_KEY_RELEASE);
		e.keycode = code;
		zvc::event_send(e);
	}
	static void tap(int code)
	{
		key(code, true);
		key(code & 0xff, false);
	}
	static void type(const char *text)
	{
		for (const char *p = text; *p; ++p)
		{
			const char *rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
			const int starts[] = {zvc::KEY_Q, zvc::KEY_A, zvc::KEY_Z};
			for (unsigned r = 0; r < 3; ++r)
				if (const char *at = std::strchr(rows[r], *p))
					tap(starts[r] + static_cast<int>(at - rows[r]));
		}
	}
	// One pass of the event loop 33 ms of the test clock later: with no input waiting, the idle event, then
	// the draw pass that runs the game frame.
	static void frame()
	{
		test_clock::now_ms += 33;
		zvc::event_process();
	}
	static std::size_t calls(const char *what) { return Key_calls[what].size(); }
	headless_screen screen_;
	zvc::game_args saved_args_;
};

// Scripted keys fly the ship from its start in the hall's corner to the corridor, through the door
// (which opens when the ship bumps it) into the corridor's next segment, and stop it there.
TEST_F(GameKeys, ScriptedKeysFlyTheShipThroughTheFirstDoor)
{
	const int start = ship().segnum;
	const int corridor = find_segment_of_point(vec3{30 * F1_0, 10 * F1_0, 70 * F1_0}, -1);
	const int beyond = find_segment_of_point(vec3{30 * F1_0, 10 * F1_0, 90 * F1_0}, -1);
	ASSERT_GE(corridor, 0);
	ASSERT_GE(beyond, 0);
	ASSERT_EQ(ship().orient.forward, (vec3{0, 0, F1_0})) << "the start faces along +z";
	// Slide right to the corridor's line (x 30), then fly forward.
	key(zvc::KEY_PAD3);
	unsigned f = 0;
	for (; f < 600 && ship().pos.x < 23 * F1_0; ++f)
		frame();
	key(zvc::KEY_PAD3, false);
	key(zvc::KEY_PAD1);
	for (int i = 0; i < 600 && ship().mtype.phys_info.velocity.x > 0; ++i)
		frame();
	key(zvc::KEY_PAD1, false);
	EXPECT_GT(ship().pos.x, 25 * F1_0);
	EXPECT_LT(ship().pos.x, 35 * F1_0) << "in the corridor's line";
	EXPECT_LE(ship().mtype.phys_info.velocity.x, 0) << "the slide is braked";
	key(zvc::KEY_A);
	bool in_corridor = false;
	for (f = 0; f < 900 && ship().pos.z < 88 * F1_0; ++f)
	{
		frame();
		in_corridor |= ship().segnum == corridor;
	}
	key(zvc::KEY_A, false);
	EXPECT_TRUE(in_corridor);
	// Brake to a stop.
	key(zvc::KEY_Z);
	for (int i = 0; i < 600 && ship().mtype.phys_info.velocity.z > 0; ++i)
		frame();
	key(zvc::KEY_Z, false);
	for (int i = 0; i < 30; ++i)
		frame();
	EXPECT_NE(start, beyond);
	EXPECT_EQ(ship().segnum, beyond);
	EXPECT_GT(ship().pos.z, 80 * F1_0);
}

TEST_F(GameKeys, ControlActionsFireSelectAndCycleOncePerPress)
{
	// Flares and missiles are the weapon module's own: counted as the shots they make.
	const auto shots = [](unsigned id) {
		unsigned n = 0;
		for (unsigned i = 0; i <= highest_object_index(); ++i)
			n += Objects[i].type == OBJ_WEAPON && Objects[i].id == id;
		return n;
	};
	constexpr unsigned flare_id = 9;
	tap(zvc::KEY_F);
	EXPECT_EQ(shots(flare_id), 1u);
	tap(zvc::KEY_F);
	EXPECT_EQ(shots(flare_id), 1u) << "a quarter second between flares";
	test_clock::now_ms += 2100;
	frame();
	tap(zvc::KEY_F);
	EXPECT_EQ(shots(flare_id), 2u);
	player_ship_state &ps = ship().ctype.player_info;
	ps.secondary_weapon = 0;
	ps.secondary_ammo[0] = 3;
	key(zvc::KEY_SPACEBAR);
	key(zvc::KEY_SPACEBAR, false);
	EXPECT_EQ(ps.secondary_ammo[0], 2u) << "one missile a press";
	tap(zvc::KEY_B);
	// The weapon keys and the secondary cycle key reach the weapon module's selection: laser and vulcan
	// owned, concussion and homing missiles held.
	ps.primary_weapon_flags = 0x3;
	ps.vulcan_ammo = 1000;
	ps.primary_weapon = 0;
	ps.secondary_ammo[1] = 3;
	tap(zvc::KEY_2);
	EXPECT_EQ(ps.primary_weapon, 1u) << "key 2: the vulcan";
	tap(zvc::KEY_7);
	EXPECT_EQ(ps.secondary_weapon, 1u) << "key 7: the homing missile";
	tap(zvc::KEY_COMMA);
	tap(zvc::KEY_PERIOD);
	EXPECT_NE(ps.secondary_weapon, 1u) << "the secondary cycled";
	tap(zvc::KEY_ESC);
	EXPECT_EQ(calls("game_menu"), 1u);
	if constexpr (ZV_GAME >= 2)
	{
		ship().ctype.player_info.powerup_flags |= PLAYER_FLAGS_HEADLIGHT;
		tap(zvc::KEY_H);
		EXPECT_TRUE(ship().ctype.player_info.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON);
	}
}

TEST_F(GameKeys, CockpitCycleOnlyForAShipAndTheDeathWaitEndsOnAKey)
{
	// The cycle saves the pilot's settings: into a pilot of a directory of the test's own.
	zvtest::temp_dir pilots;
	ASSERT_TRUE(PHYSFS_setWriteDir(pilots.path().c_str()));
	std::strcpy(get_local_player().callsign.data(), "tester");
	const int before = cockpit_mode;
	tap(zvc::KEY_F3);
	EXPECT_NE(cockpit_mode, before);
	const int cycled = cockpit_mode;
	object camera = ship();
	camera.type = OBJ_CAMERA;
	Viewer_object = &camera;
	tap(zvc::KEY_F3);
	EXPECT_EQ(cockpit_mode, cycled) << "not from a camera";
	Viewer_object = Local_player_object;
	Player_death_state = DEATH_DYING;
	Death_sequence_aborted = false;
	for (const int k : {zvc::KEY_LCTRL, zvc::KEY_SPACEBAR, zvc::KEY_F1, zvc::KEY_F10, zvc::KEY_PAUSE})
	{
		tap(k);
		EXPECT_FALSE(Death_sequence_aborted) << k;
		while (zvc::window_get_front() != current_game_window)
			zvc::window_close(zvc::window_get_front());
	}
	tap(zvc::KEY_X);
	EXPECT_TRUE(Death_sequence_aborted);
	Player_death_state = DEATH_ALIVE;
}

#if ZV_GAME >= 2
TEST_F(GameKeys, EnergyToShieldWithItsMessages)
{
	player_ship_state &ps = ship().ctype.player_info;
	struct row { bool converter; fixed32 energy, shields, energy_after, shields_after; const char *message; };
	const row rows[] = {
		{true, 150 * F1_0, 100 * F1_0, -1, -1, nullptr},
		{true, 100 * F1_0, 100 * F1_0, 100 * F1_0, 100 * F1_0, "Need more than 100 energy to enable transfer"},
		{true, 150 * F1_0, 200 * F1_0, 150 * F1_0, 200 * F1_0, "No transfer: Shields already at max"},
		{true, 101 * F1_0, 100 * F1_0, -1, -1, nullptr},
		{false, 150 * F1_0, 100 * F1_0, 150 * F1_0, 100 * F1_0, nullptr},
	};
	for (const row &r : rows)
	{
		frame();
		const fixed32 step = frame_delta;
		ps.powerup_flags = r.converter ? PLAYER_FLAGS_CONVERTER : 0;
		ps.energy = r.energy;
		ship().shields = r.shields;
		hud_clear_messages();
		tap(zvc::KEY_T);
		const fixed32 moved = std::min<fixed32>(20 * step, r.energy - 100 * F1_0);
		EXPECT_EQ(ps.energy, r.energy_after < 0 ? r.energy - moved : r.energy_after) << r.energy;
		EXPECT_EQ(ship().shields, r.shields_after < 0 ? r.shields + moved / 2 : r.shields_after) << r.energy;
		if (r.message)
		{
			ASSERT_GT(hud_message_count, 0u);
			EXPECT_EQ(std::string(hud_messages[0].text.data()), r.message);
		}
	}
}
#endif

#if ZV_GAME >= 2
TEST_F(GameKeys, BombToggleAndTheKindABombPressDrops)
{
	player_ship_state &ps = ship().ctype.player_info;
	// The toggle: "Toggle Bomb" is the keyboard screen's last item.
	PlayerCfg.key_settings[BINDING_KEYBOARD][56] = zvc::KEY_G;
	kconfig_apply_player_bindings();
	struct row { std::uint8_t prox, smart; bool smart_selected; bool smart_after; const char *message; };
	const row rows[] = {
		{0, 0, false, false, "No bombs available!"},
		{3, 0, false, false, "No Smart mines available!"},
		{3, 2, false, true, nullptr},
		{0, 2, true, false, nullptr},
	};
	for (const row &r : rows)
	{
		ps.secondary_ammo[2] = r.prox;
		ps.secondary_ammo[7] = r.smart;
		ps.secondary_last_was_super = r.smart_selected ? 0x10 : 0;
		hud_clear_messages();
		tap(zvc::KEY_G);
		EXPECT_EQ((ps.secondary_last_was_super & 0x10) != 0, r.smart_after) << int(r.prox) << "/" << int(r.smart);
		if (r.message)
		{
			ASSERT_GT(hud_message_count, 0u);
			EXPECT_EQ(std::string(hud_messages[0].text.data()), r.message);
		}
	}
	// A bomb press drops the selected kind; when it is out and the other is not, the next press switches.
	ps.secondary_last_was_super = 0x10;
	ps.secondary_ammo[7] = 0;
	ps.secondary_ammo[2] = 4;
	EXPECT_EQ(gamecntl_select_bomb_type(ship()), 7u);
	EXPECT_EQ(gamecntl_select_bomb_type(ship()), 2u);
	EXPECT_EQ(gamecntl_select_bomb_type(ship()), 2u);
}
#endif

TEST_F(GameKeys, PauseWindowShowsTheTimesWithHoursCarried)
{
	player_record &p = get_local_player();
	p.hostages_on_board = 2;
	p.time_level = (3600 + 61) * F1_0;
	p.hours_level = 0;
	p.time_total = 5 * F1_0;
	p.hours_total = 3;
	Difficulty_level = 1;
	EXPECT_EQ(gamecntl_pause_text(),
		std::string("PAUSE\n\nSkill level:  ") + text_string(14) +
			"\nHostages on board:  2\nTime on level: 1:01:01\nTotal time in game: 3:00:05");
	Difficulty_level = 2;
	tap(zvc::KEY_PAUSE);
	EXPECT_NE(zvc::window_get_front(), current_game_window);
	EXPECT_GT(game_clock_pause_count, 0);
	key(zvc::KEY_PAUSE);
	EXPECT_EQ(zvc::window_get_front(), current_game_window);
	EXPECT_EQ(game_clock_pause_count, 0);
}

TEST_F(GameKeys, EachCheatTogglesItsWordAndMarksCheatsUsed)
{
	if constexpr (ZV_GAME == 1)
	{
		type("zvarmour");
		EXPECT_EQ(cheat_state[CHEAT_WORD_INVULNERABLE], 0) << "not before the enabling code";
		type(Cheat_codes[0].code);
		EXPECT_EQ(cheat_state[0], 1);
	}
	for (std::size_t i = ZV_GAME == 1 ? 1 : 0; i < Cheat_codes.size(); ++i)
	{
		const cheat_record &r = Cheat_codes[i];
		if (r.offset == 28 || r.offset == 4 * CHEAT_WORD_TURBO)
			continue;   // the level warp asks for a level; turbo is its own case below
		SCOPED_TRACE(r.code);
		const std::size_t word = static_cast<std::size_t>(r.offset) / 4;
		const std::int32_t before = cheat_state[word];
		type(r.code);
		EXPECT_EQ(cheat_state[word], !before);
		EXPECT_EQ(cheat_state[0], 1);
		hud_clear_messages();
	}
	// Toggled back by typing again; a partial code does nothing.
	cheat_state[CHEAT_WORD_GHOSTY] = 0;
	type("zvphantom");
	EXPECT_TRUE(cheat_fly_through_walls());
	type("zvphantom");
	EXPECT_FALSE(cheat_fly_through_walls());
	type("zvphanto");
	EXPECT_FALSE(cheat_fly_through_walls());
	type("zvhurry");
	EXPECT_EQ(cheat_state[CHEAT_WORD_TURBO], 1);
	// None acts in a network game.
	game_cheats_reset();
	game_mode_flags = GM_NETWORK;
	type("zvphantom");
	EXPECT_FALSE(cheat_fly_through_walls());
	EXPECT_EQ(cheat_state[0], 0);
	game_mode_flags = 0;
}

}
}
