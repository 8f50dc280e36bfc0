// Composes frames of sample level 1 in every cockpit mode at 320x200 and 640x480, in states worth seeing
// (low energy, keys held, cloaked, invulnerable, a weapon box fading, the guided-missile view, a cockpit
// window), and writes each screen as PCX with a PNG beside it in the test picture folder.
#include "tests/similar/game/game_fixture.h"

#include "similar/2d/palette.h"
#include "similar/main/bm.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gamerend.h"
#include "similar/main/gamesave.h"
#include "similar/main/gauges.h"
#include "similar/main/laser.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/playsave.h"
#include "similar/main/render.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <string>

using namespace game_test;

namespace {

struct state
{
	const char *name;
	void (*set)(object &ship);
};

void plain(object &) {}
void low_energy(object &ship)
{
	ship.ctype.player_info.energy = 12 * F1_0;
	ship.shields = 34 * F1_0;
}
void keys_held(object &ship)
{
	ship.ctype.player_info.powerup_flags |= PLAYER_FLAGS_BLUE_KEY | PLAYER_FLAGS_GOLD_KEY | PLAYER_FLAGS_RED_KEY;
}
void cloaked(object &ship)
{
	ship.ctype.player_info.powerup_flags |= PLAYER_FLAGS_CLOAKED;
	ship.ctype.player_info.cloak_time = game_time - 28 * F1_0;   // the last seconds: the icon blinks
}
void invulnerable(object &ship)
{
	ship.ctype.player_info.powerup_flags |= PLAYER_FLAGS_INVULNERABLE;
	ship.ctype.player_info.invulnerable_time = game_time - 5 * F1_0;
}
void box_fading(object &ship)
{
	// The primary box is half way through fading the laser out for the vulcan cannon.
	ship.ctype.player_info.primary_weapon_flags |= 2;
	ship.ctype.player_info.primary_weapon = 1;
	Weapon_boxes[0].shown = 0;
	Weapon_boxes[0].last_drawn = 0;
	Weapon_boxes[0].fade_state = WS_FADING_OUT;
	Weapon_boxes[0].fade_timer = 16 * F1_0;
}

void hud_lists(object &ship)
{
	// The other HUD mode: the boxes list the weapons, the vulcan with its rounds.
	PlayerCfg.hud = 1;
	ship.ctype.player_info.primary_weapon_flags |= 2;
	ship.ctype.player_info.vulcan_ammo = 1500;
}

constexpr state STATES[] = {{"hud_lists", hud_lists}, {"plain", plain}, {"low_energy", low_energy}, {"keys", keys_held}, {"cloaked", cloaked},
	{"invulnerable", invulnerable}, {"box_fading", box_fading}};

void save_screen(const std::string &base)
{
	const zvc::gr_canvas &cv = zvc::gr_current_screen->canvas;
	const unsigned w = cv.bitmap.width, h = cv.bitmap.height;
	const std::string dir = zvtest::picture_dir();
	EXPECT_TRUE(zvtools::write_pcx(dir + "/" + base + ".pcx", w, h, cv.bitmap.pixels, unsigned(cv.bitmap.row_size),
		zvc::gr_game_palette));
	EXPECT_TRUE(zvtest::write_png(dir + "/" + base + ".png", w, h, cv.bitmap.pixels, unsigned(cv.bitmap.row_size),
		zvc::gr_palette_bytes(zvc::gr_game_palette)));
}

class CockpitPictures : public ::testing::TestWithParam<std::pair<unsigned, unsigned>>
{
protected:
	void SetUp() override
	{
		saved_args_ = zvc::Game_args;
		test_clock::install();
		const auto [w, h] = GetParam();
		screen_ = std::make_unique<headless_screen>(w, h);
		const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		zvc::Game_args.snd_no_sound = true;
		if (ZV_GAME >= 2 && w < 640)
			zvc::Game_args.gfx_low_res_graphics = true;
		load_text();
		gamedata_init();
		if constexpr (ZV_GAME == 2)
			piggy_init_pigfile("groupa.pig");
		reset_game_state();
		ASSERT_EQ(load_level(ZV_GAME == 1 ? "level01.rzl" : "level01.rl2"), 0);
#if ZV_GAME >= 2
		gr_use_palette_table(Current_level_palette.data());
#else
		gr_use_palette_table("PALETTE.256");
#endif
		gamefont_load_all();
		for (unsigned n = 0; n < Objects.count; ++n)
			if (Objects[n].type == OBJ_PLAYER)
			{
				Players[0].objnum = std::uint16_t(n);
				break;
			}
		Viewer_object = &Objects[Players[0].objnum];
		Local_player_object = Viewer_object;
		Players[0].lives = 3;
		Players[0].score = 12340;
		game_time = 100 * F1_0;
		frame_delta = F1_0 / 30;
	}
	void TearDown() override
	{
		Viewer_object = nullptr;
		gauges_free_cockpit_pieces();
		gamefont_unload_all();
		gamedata_close();
		screen_.reset();
		test_clock::remove();
		zvc::Game_args = saved_args_;
		PlayerCfg = {};
		last_drawn_cockpit = -1;
		cockpit_mode = saved_cockpit_mode = CM_FULL_COCKPIT;
	}
	void fresh_ship()
	{
		object &ship = Objects[Players[0].objnum];
		player_ship_state &ps = ship.ctype.player_info;
		ps.powerup_flags = ZV_GAME >= 2 ? PLAYER_FLAGS_AFTERBURNER : 0;
		ps.energy = 100 * F1_0;
		ps.primary_weapon = 0;
		ps.primary_weapon_flags = 1;
		ps.secondary_weapon = 0;
		ps.secondary_ammo = {};
		ps.secondary_ammo[0] = 3;
		ps.secondary_ammo[2] = 4;
		ps.laser_level = 1;
		ps.vulcan_ammo = 0;
		ps.homing_object_dist = -F1_0;
		PlayerCfg.hud = 0;
		ship.shields = 100 * F1_0;
		afterburner_charge = F1_0 * 3 / 4;
		gauges_reset_old_values();
		Cloak_fade = {};
	}
	// A frame in the mode: the view rectangle, then two composed frames (the first after a mode change
	// only primes the gauges' memory).
	void compose(int mode, void (*set)(object &))
	{
		fresh_ship();
		set_screen_mode(SCREEN_GAME);
		cockpit_mode = -1;
		game_select_cockpit_mode(mode);
		game_reinit_cockpit_view();
		last_drawn_cockpit = -1;
		zvc::gr_clear_canvas(zvc::gr_current_screen->canvas, 0);
		set(Objects[Players[0].objnum]);
		gamerend_frame();
		set(Objects[Players[0].objnum]);   // again: the first frame of a mode forgets the boxes
		gamerend_frame();
	}
	std::string stem() const
	{
		const auto [w, h] = GetParam();
		return std::string(ZV_GAME == 1 ? "zv1_" : "zv2_") + "cockpit_" + std::to_string(w) + "x" + std::to_string(h);
	}
	std::unique_ptr<headless_screen> screen_;
	zvc::game_args saved_args_{};
};

constexpr const char *MODE_NAMES[] = {"full", "rear", "statusbar", "fullscreen", "letterbox"};

}

TEST_P(CockpitPictures, every_mode_and_state)
{
	for (int mode = CM_FULL_COCKPIT; mode <= CM_LETTERBOX; ++mode)
		for (const state &s : STATES)
		{
			if (mode == CM_REAR_VIEW && std::string(s.name) != "plain")
				continue;
			compose(mode, s.set);
			// The cockpit modes draw their picture over the bottom of the screen; the view is never blank.
			const zvc::gr_canvas &cv = zvc::gr_current_screen->canvas;
			const std::uint8_t *mid = cv.bitmap.pixels + std::size_t(cv.bitmap.row_size) * (cv.bitmap.height / 3);
			EXPECT_TRUE(std::any_of(mid, mid + cv.bitmap.width, [](std::uint8_t p) { return p != 0; }))
				<< MODE_NAMES[cockpit_mode] << " " << s.name;
			save_screen(stem() + "_" + MODE_NAMES[cockpit_mode] + "_" + s.name);
		}
	// A message box over the last frame, without a flip.
	gamerend_draw_message_box("Game saved.", true);
	save_screen(stem() + "_message_box");
}

TEST_P(CockpitPictures, cockpit_key_cycles_the_modes)
{
	fresh_ship();
	game_screen_mode = SCREEN_MENU;   // the modes themselves, not the resolutions that force one
	demo_state = ND_STATE_PLAYBACK;   // the pilot's files are not written while a demo plays
	const struct { int from, to; } cases[] = {
		{CM_FULL_COCKPIT, CM_STATUS_BAR}, {CM_STATUS_BAR, CM_FULL_SCREEN}, {CM_FULL_SCREEN, CM_FULL_COCKPIT},
		{CM_LETTERBOX, CM_FULL_SCREEN},
	};
	for (const auto &c : cases)
	{
		cockpit_mode = c.from;
		hud_message_text(HM_DEFAULT, "a message");
		gamerend_cycle_cockpit();
		EXPECT_EQ(cockpit_mode, c.to) << c.from;
		EXPECT_EQ(saved_cockpit_mode, c.to);
		EXPECT_EQ(hud_message_count, 0u);
	}
	// Not while the rear view is on or the player is dying.
	cockpit_mode = CM_FULL_COCKPIT;
	rear_view_active = 1;
	gamerend_cycle_cockpit();
	EXPECT_EQ(cockpit_mode, CM_FULL_COCKPIT);
	rear_view_active = 0;
	Player_death_state = 1;
	gamerend_cycle_cockpit();
	EXPECT_EQ(cockpit_mode, CM_FULL_COCKPIT);
	Player_death_state = 0;
	demo_state = ND_STATE_NORMAL;
}

TEST_P(CockpitPictures, network_overlay_from_a_fake_player_table)
{
	// Four players, one of them the local one, and a lifetime record of 45 kills and 55 deaths (45%:
	// "affecting"); the box darkens the screen's centre.
	const char *const names[] = {"pilot", "raven", "quill", "marrow"};
	for (unsigned p = 0; p < 4; ++p)
	{
		std::snprintf(Players[p].callsign.data(), Players[p].callsign.size(), "%s", names[p]);
		Players[p].connected = CONNECT_PLAYING;
		Players[p].net_kills_total = std::int16_t(3 * p + 1);
		Players[p].net_killed_total = std::int16_t(4 - p);
	}
	PlayerCfg.net_kills_total = 45;
	PlayerCfg.net_deaths_total = 55;
	game_mode_flags = GM_NETWORK;
	netgame_info_shown = 1;
	fresh_ship();
	set_screen_mode(SCREEN_GAME);
	game_select_cockpit_mode(CM_FULL_SCREEN);
	game_reinit_cockpit_view();
	gamerend_frame();
	netgame_info_shown = 0;
	save_screen(stem() + "_network_overlay");
	const zvc::gr_canvas &cv = zvc::gr_current_screen->canvas;
	const unsigned row = cv.bitmap.height / 2 + 4;
	const std::vector<std::uint8_t> boxed(cv.bitmap.pixels + std::size_t(row) * unsigned(cv.bitmap.row_size),
		cv.bitmap.pixels + std::size_t(row) * unsigned(cv.bitmap.row_size) + cv.bitmap.width);
	gamerend_frame();   // without the box
	const std::uint8_t *plain = cv.bitmap.pixels + std::size_t(row) * unsigned(cv.bitmap.row_size);
	unsigned darker_inside = 0, changed_outside = 0;
	const unsigned inner0 = cv.bitmap.width / 2 - cv.bitmap.width / 5, inner1 = cv.bitmap.width / 2 + cv.bitmap.width / 5;
	for (unsigned x = 0; x < cv.bitmap.width; ++x)
	{
		const auto bright = [](std::uint8_t p) { const auto &e = zvc::gr_game_palette[p]; return e.r + e.g + e.b; };
		if (x >= inner0 && x < inner1)
			darker_inside += bright(boxed[x]) < bright(plain[x]);
		else if (x < 8 || x + 8 >= cv.bitmap.width)
			changed_outside += boxed[x] != plain[x];
	}
	EXPECT_GT(darker_inside, (inner1 - inner0) * 3 / 4);
	EXPECT_EQ(changed_outside, 0u);
	EXPECT_STREQ(gamerend_ranking_word(gamerend_lifetime_efficiency(45, 55)), "affecting");
	game_mode_flags = 0;
	for (unsigned p = 1; p < 4; ++p)
		Players[p] = {};
}

#if ZV_GAME >= 2
TEST_P(CockpitPictures, guided_missile_view_and_a_cockpit_window)
{
	// A guided missile in the ship's place, a little ahead: the view forces the status bar and is drawn
	// from the missile with its title; without the main-view setting it shows in the right window.
	fresh_ship();
	object &ship = Objects[Players[0].objnum];
	object &missile = Objects[Objects.count];
	missile = ship;
	missile.type = OBJ_WEAPON;
	missile.id = 37;
	missile.signature = 4321;
	++Objects.count;
	Player_guided_missiles[0] = {&missile, missile.signature};
	PlayerCfg.guided_in_main_view = 1;
	set_screen_mode(SCREEN_GAME);
	game_select_cockpit_mode(CM_FULL_COCKPIT);
	game_reinit_cockpit_view();
	gamerend_frame();
	EXPECT_EQ(cockpit_mode, CM_STATUS_BAR);
	EXPECT_EQ(guided_view_forced, 1);
	game_reinit_cockpit_view();
	gamerend_frame();
	EXPECT_TRUE(guided_missile_view_shown());
	save_screen(stem() + "_guided_view");

	PlayerCfg.guided_in_main_view = 0;
	gamerend_frame();   // the missile is no longer the main view: the mode comes back
	EXPECT_EQ(cockpit_mode, CM_FULL_COCKPIT);
	EXPECT_EQ(guided_view_forced, 0);
	game_reinit_cockpit_view();
	gamerend_frame();
	EXPECT_EQ(Weapon_boxes[1].user, WBU_GUIDED);
	save_screen(stem() + "_full_guided_window");

	// Full screen: the window is a square of 44 pixels (106 high) a fifteenth of the screen above the
	// bottom, right of the centre by a tenth of its size, outlined in blue.
	game_select_cockpit_mode(CM_FULL_SCREEN);
	game_reinit_cockpit_view();
	gamerend_frame();
	const auto [w, h] = GetParam();
	const int size = w >= 640 ? 106 : 44;
	const int x = int(w) / 2 + size / 10, y = int(h) - size - int(h) / 15;
	const zvc::gr_canvas &cv = zvc::gr_current_screen->canvas;
	const std::uint8_t blue = zvc::gr_find_closest_colour(0, 0, 64);
	EXPECT_EQ(cv.bitmap.pixels[std::size_t(y) * unsigned(cv.bitmap.row_size) + unsigned(x)], blue);
	EXPECT_EQ(cv.bitmap.pixels[std::size_t(y + size - 1) * unsigned(cv.bitmap.row_size) + unsigned(x + size - 1)], blue);
	EXPECT_EQ(Weapon_boxes[1].copied_to_screen, 1);
	save_screen(stem() + "_fullscreen_guided_window");

	Player_guided_missiles[0] = {};
	--Objects.count;
	missile = {};
}
#endif

INSTANTIATE_TEST_SUITE_P(Resolutions, CockpitPictures,
	::testing::Values(std::make_pair(320u, 200u), std::make_pair(640u, 480u)),
	[](const auto &info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
