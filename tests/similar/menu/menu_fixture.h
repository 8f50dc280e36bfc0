// The menu tests' screen: video under the dummy driver over the sample archive, its palette, text table
// and game fonts, a test clock that moves only when the test (or a wait) moves it, and input helpers that
// feed keys and the mouse through the keyboard and mouse layers as the event loop would.
#pragma once

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/misc/args.h"
#include "common/raster/gr.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/config.h"
#include "similar/main/gamefont.h"
#include "similar/main/menu.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"
#include "tools/lib/pcx_writer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <string>
#include <vector>

namespace menutest {

inline std::uint32_t Fake_ms = 0;
inline std::uint32_t fake_ticks() { return Fake_ms; }
inline void fake_delay(std::uint32_t ms) { Fake_ms += ms; }

class screen : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		const std::string archive = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(archive.c_str(), nullptr, 1)) << archive;
		zvc::Game_args.dbg_bpp = 32;
		ZV_NS::config_set_defaults();
		ZV_NS::Game_config.WindowMode = true;
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
		ASSERT_EQ(ZV_NS::gr_init(), 0);
		ASSERT_EQ(ZV_NS::gr_set_mode(ZV_NS::screen_mode(640, 480)), 0);
		ZV_NS::gr_use_palette_table(ZV_GAME == 1 ? "PALETTE.256" : "default.256");
		ZV_NS::load_text();
		ZV_NS::gamefont_load_all();
		zvc::key_init();
	}
	static void TearDownTestSuite()
	{
		ZV_NS::menu_release_backgrounds();
		ZV_NS::gamefont_unload_all();
		ZV_NS::gr_close();
		SDL_Quit();
		PHYSFS_deinit();
		zvc::Game_args = {};
	}
	void SetUp() override
	{
		Fake_ms = 1000;
		zvc::timer_set_tick_source(fake_ticks, fake_delay);
		zvc::timer_reset();
		zvc::timer_update();
		zvc::event_set_standard_handler(nullptr);
		zvc::event_set_flip(nullptr);
		SDL_Event ev;
		while (SDL_PollEvent(&ev))
			;
		zvc::key_flush();
		zvc::mouse_flush();
		set_mode(640, 480);
	}
	void TearDown() override
	{
		while (zvc::window *w = zvc::window_get_first())
			if (!zvc::window_close(w))
				break;
		ZV_NS::menu_allowed_chars = nullptr;
		zvc::keyd_pressed.fill(0);
		ZV_NS::menu_release_backgrounds();
		zvc::timer_set_tick_source(nullptr, nullptr);
	}
	static void set_mode(unsigned w, unsigned h)
	{
		if (zvc::gr_current_screen->width != w || zvc::gr_current_screen->height != h) {
			ASSERT_EQ(ZV_NS::gr_set_mode(ZV_NS::screen_mode(w, h)), 0);
		}
		// The menus switch into the menu screen mode, which is the configured resolution.
		ZV_NS::Game_config.GameResolution.width = w;
		ZV_NS::Game_config.GameResolution.height = h;
		zvc::window_update_canvases();
	}

	// One key press (and release) with modifiers held, as one pass of the event loop feeds it.
	static void press(SDLKey sym, unsigned typed = 0, const std::vector<SDLKey> &modifiers = {})
	{
		zvc::key_clear_typed_chars();
		for (SDLKey m : modifiers)
			zvc::key_handle(m, true, 0);
		zvc::key_handle(sym, true, typed);
		zvc::key_handle(sym, false, 0);
		for (SDLKey m : modifiers)
			zvc::key_handle(m, false, 0);
	}
	static void shift(SDLKey sym) { press(sym, 0, {SDLK_LSHIFT}); }
	// Characters typed as key presses (letters, digits and space).
	static void type(const std::string &text)
	{
		for (char c : text)
			press(c == ' ' ? SDLK_SPACE : SDLKey(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c),
				static_cast<unsigned char>(c));
	}
	// SDL events for a modal run: pushed before the run, read by its event loop.
	static void push_key(SDLKey sym, unsigned typed = 0)
	{
		SDL_Event ev{};
		ev.type = SDL_KEYDOWN;
		ev.key.keysym.sym = sym;
		ev.key.keysym.unicode = Uint16(typed);
		ASSERT_EQ(SDL_PushEvent(&ev), 0);
		ev.type = SDL_KEYUP;
		ev.key.keysym.unicode = 0;
		ASSERT_EQ(SDL_PushEvent(&ev), 0);
	}
	// The pointer moves to (x, y) of the screen; a button goes down or up (SDL's button numbers).
	static void point(int x, int y) { zvc::mouse_handle_motion(x, y, 0, 0); }
	static void click(int x, int y, int sdl_button = SDL_BUTTON_LEFT)
	{
		point(x, y);
		zvc::mouse_handle_button(sdl_button, true);
		zvc::mouse_handle_button(sdl_button, false);
	}
	static void draw(zvc::window *w) { zvc::window_send_event(w, zvc::window_event(zvc::EVENT_WINDOW_DRAW)); }

	// Writes the screen as PCX with a PNG beside it into the test picture folder.
	static void save_screen(const std::string &name)
	{
		const zvc::gr_bitmap &bm = zvc::gr_current_screen->canvas.bitmap;
		const std::string base = zvtest::picture_dir() + "/" + name + (ZV_GAME == 1 ? "_zv1" : "_zv2");
		EXPECT_TRUE(zvtools::write_pcx(base + ".pcx", bm.width, bm.height, bm.pixels, unsigned(bm.row_size),
			zvc::gr_game_palette));
		EXPECT_TRUE(zvtest::write_png(base + ".png", bm.width, bm.height, bm.pixels, unsigned(bm.row_size),
			&zvc::gr_game_palette[0].r));
	}
};

// Items built from a compact description; texts of text fields live in the holder's buffers.
struct item_list {
	std::vector<ZV_NS::menu_item> items;
	std::vector<std::string> labels;
	std::vector<std::vector<char>> buffers;

	item_list &add(ZV_NS::menu_item_type type, const char *text, int value = 0, int min = 0, int max = 0)
	{
		ZV_NS::menu_item it;
		it.type = type;
		it.value = value;
		it.min_value = min;
		it.max_value = max;
		items.push_back(it);
		labels.emplace_back(text);
		buffers.emplace_back();
		if (type == ZV_NS::MENU_INPUT || type == ZV_NS::MENU_INPUT_BUTTON) {
			buffers.back().assign(std::size_t(min) + 1, 0);
			std::snprintf(buffers.back().data(), buffers.back().size(), "%s", text);
		}
		return *this;
	}
	ZV_NS::menu_item *data()
	{
		for (std::size_t i = 0; i < items.size(); ++i)
			items[i].text = buffers[i].empty() ? labels[i].data() : buffers[i].data();
		return items.data();
	}
	unsigned size() const { return unsigned(items.size()); }
	std::string text(std::size_t i) const { return items[i].text; }
};

// A callback that keeps what it sees and answers by a rule.
struct recorder {
	struct seen { zvc::event_type type; int item; };
	std::vector<seen> events;
	int key_answer = 0;        // answer to key events
	int selected_answer = 0;   // answer to EVENT_MENU_SELECTED
	int closed_current = -2;   // the menu's current item in the close event
	bool closed = false;

	static int callback(ZV_NS::menu_state *menu, const zvc::window_event &event, void *data)
	{
		auto &r = *static_cast<recorder *>(data);
		// The menu's own events lie above the window events' enumeration.
		if (event.type == ZV_NS::EVENT_MENU_CHANGED || event.type == ZV_NS::EVENT_MENU_SELECTED) {
			r.events.push_back({event.type, ZV_NS::menu_event_get_item(event)});
			return event.type == ZV_NS::EVENT_MENU_SELECTED ? r.selected_answer : 0;
		}
		switch (event.type) {
		case zvc::EVENT_KEY_COMMAND:
			return r.key_answer;
		case zvc::EVENT_WINDOW_CLOSE:
			r.closed = true;
			r.closed_current = ZV_NS::menu_get_current(menu);
			return 0;
		default:
			return 0;
		}
	}
	int count(zvc::event_type t) const
	{
		int n = 0;
		for (const auto &e : events)
			n += e.type == t;
		return n;
	}
};

}
