// The binding screens: assigning through the screen's keys (the value leaves the screen's other items),
// delete, reset and invert, and a picture of each screen at 640x480.
#include "tests/similar/game/game_fixture.h"

#include "common/arch/sdl/key.h"
#include "similar/main/gamefont.h"
#include "similar/main/playsave.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <string>

namespace game_test {
namespace {

class BindingScreen : public ::testing::Test
{
protected:
	void SetUp() override
	{
		saved_args_ = zvc::Game_args;
		const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		load_text();
		gamefont_load_all();
		reset_player_config();
	}
	void TearDown() override
	{
		while (zvc::window *w = zvc::window_get_first())
			zvc::window_close(w);
		gamefont_unload_all();
		reset_player_config();
		zvc::Game_args = saved_args_;
	}
	static void key(int code)
	{
		zvc::window_event e(zvc::EVENT_KEY_COMMAND);
		e.keycode = code;
		zvc::event_send(e);
	}
	static void keys(int code, int times)
	{
		for (int i = 0; i < times; ++i)
			key(code);
	}
	headless_screen screen_;
	zvc::game_args saved_args_;
};

TEST_F(BindingScreen, AssigningTakesTheValueOutOfTheOtherItems)
{
	auto &k = PlayerCfg.key_settings[BINDING_KEYBOARD];
	kconfig_open_screen(KCONFIG_KEYBOARD);
	ASSERT_NE(zvc::window_get_front(), nullptr);
	EXPECT_EQ(game_screen_mode, SCREEN_MENU);
	// Item 0 (pitch forward) gets the key of item 1 (its second key): item 1 loses it.
	key(zvc::KEY_ENTER);
	key(zvc::KEY_PAD8);
	EXPECT_EQ(k[0], zvc::KEY_PAD8);
	EXPECT_EQ(k[1], BINDING_NONE);
	EXPECT_EQ(Kconfig_bindings[BINDING_KEYBOARD][0], zvc::KEY_PAD8) << "the active table follows";
	// Down to "Turn left" and its second column: take "A" from accelerate.
	keys(zvc::KEY_DOWN, 2);
	key(zvc::KEY_RIGHT);
	key(zvc::KEY_ENTER);
	key(zvc::KEY_A);
	EXPECT_EQ(k[5], zvc::KEY_A);
	EXPECT_EQ(k[30], BINDING_NONE);
	// Escape while waiting cancels; ctrl-D and Delete unbind.
	key(zvc::KEY_ENTER);
	key(zvc::KEY_ESC);
	EXPECT_EQ(k[5], zvc::KEY_A);
	key(zvc::KEY_CTRLED | zvc::KEY_D);
	EXPECT_EQ(k[5], BINDING_NONE);
	key(zvc::KEY_LEFT);
	key(zvc::KEY_DELETE);
	EXPECT_EQ(k[4], BINDING_NONE);
	// ctrl-R puts the screen's defaults back; Escape closes it.
	key(zvc::KEY_CTRLED | zvc::KEY_R);
	EXPECT_EQ(k, kconfig_default_bindings()[BINDING_KEYBOARD]);
	zvc::window *const wind = zvc::window_get_front();
	key(zvc::KEY_ESC);
	EXPECT_NE(zvc::window_get_front(), wind);
}

TEST_F(BindingScreen, JoystickMouseAndWeaponItemsTakeTheirOwnInputs)
{
	auto &j = PlayerCfg.key_settings[BINDING_JOYSTICK];
	kconfig_open_screen(KCONFIG_JOYSTICK);
	// Fire primary's first column: a key does nothing, a joystick button is taken.
	key(zvc::KEY_ENTER);
	key(zvc::KEY_W);
	zvc::window_event b(zvc::EVENT_JOYSTICK_BUTTON_DOWN);
	b.button = 1;
	zvc::event_send(b);
	EXPECT_EQ(j[0], 1);
	EXPECT_EQ(j[2], BINDING_NONE) << "fire secondary loses button 1";
	// Down thirteen lines to the pitch axis, then its invert flag toggles on Enter.
	keys(zvc::KEY_DOWN, 13);
	key(zvc::KEY_ENTER);
	zvc::window_event a(zvc::EVENT_JOYSTICK_MOVED);
	a.axis = 0;
	a.value = 20;
	zvc::event_send(a);
	a.axis = 4;
	a.value = -100;
	zvc::event_send(a);
	EXPECT_EQ(j[26], 4) << "a small movement is not taken";
	key(zvc::KEY_RIGHT);
	key(zvc::KEY_ENTER);
	EXPECT_EQ(j[27], 1);
	key(zvc::KEY_ENTER);
	EXPECT_EQ(j[27], 0);
	key(zvc::KEY_ESC);

	kconfig_open_screen(KCONFIG_WEAPON_KEYS);
	keys(zvc::KEY_RIGHT, 2);   // weapon 1's mouse button
	key(zvc::KEY_ENTER);
	zvc::window_event m(zvc::EVENT_MOUSE_BUTTON_DOWN);
	m.button = 2;
	zvc::event_send(m);
	EXPECT_EQ(PlayerCfg.weapon_key_settings[0][2], 2);
	EXPECT_EQ(Kconfig_weapon_keys[0][2], 2);
	key(zvc::KEY_ESC);
}

TEST_F(BindingScreen, EachScreenDrawsAt640x480)
{
	const char *names[] = {"keyboard", "joystick", "mouse", "weapons"};
	for (int kind = 0; kind < 4; ++kind)
	{
		SCOPED_TRACE(names[kind]);
		kconfig_open_screen(kind);
		zvc::window *const wind = zvc::window_get_front();
		ASSERT_NE(wind, nullptr);
		zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
		zvc::gr_clear_canvas(screen, 0);
		zvc::window_send_event(wind, zvc::window_event(zvc::EVENT_WINDOW_DRAW));
		unsigned lit = 0;
		for (unsigned y = 0; y < screen.bitmap.height; ++y)
			for (unsigned x = 0; x < screen.bitmap.width; ++x)
				lit += screen.bitmap.pixels[std::size_t(y) * screen.bitmap.row_size + x] != 0;
		EXPECT_GT(lit, 2000u) << "labels and values drawn";
		const std::string base = zvtest::picture_dir() + "/kconfig_" + names[kind] + "_zv" + char('0' + ZV_GAME);
		EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", 640, 480, screen.bitmap.pixels, screen.bitmap.row_size,
			zvc::gr_game_palette));
		EXPECT_TRUE(zvtest::write_png(base + ".png", 640, 480, screen.bitmap.pixels, screen.bitmap.row_size,
			zvc::gr_palette_bytes(zvc::gr_game_palette)));
		zvc::window_close(wind);
	}
}

}
}
