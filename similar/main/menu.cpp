#include "similar/main/menu.h"

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/timer.h"
#include "common/main/window.h"
#include "common/raster/gr.h"

namespace ZV_NS {

namespace {

constexpr std::uint32_t MENU_FRAME_MS = 20;   // frame limit of a menu screen
constexpr std::uint8_t MENU_BACKGROUND_COLOUR = 0;

// Until the menus exist the main menu is a plain screen that closes on Escape.
zvc::window_event_result main_menu_handler(zvc::window *wind, const zvc::window_event &event, void *)
{
	using zvc::window_event_result;
	switch (event.type) {
	case zvc::EVENT_KEY_COMMAND:
		if (zvc::event_key_get_code(event) == zvc::KEY_ESC)
			return window_event_result::close;
		return window_event_result::ignored;
	case zvc::EVENT_WINDOW_DRAW:
		zvc::gr_clear_canvas(wind->canvas(), MENU_BACKGROUND_COLOUR);
		zvc::timer_limit_frame(MENU_FRAME_MS);
		return window_event_result::handled;
	default:
		return window_event_result::ignored;
	}
}

}

void main_menu_open()
{
	// TODO(unbuilt): the main menu with its entries (new game, load game, options, pilots, quit); a plain screen until then
	auto &screen = zvc::gr_current_screen->canvas;
	auto *wind = new zvc::callback_window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height,
		main_menu_handler, nullptr);
	zvc::window_send_creation_events(wind);
}

int menu_message_box(const char *title, const char *const *buttons, int count, const char *text)
{
	(void)title;
	(void)buttons;
	(void)count;
	(void)text;
	return 0; // TODO(unbuilt): runs a modal message box window and returns the index of the button chosen
}

void menu_release_backgrounds()
{
	// TODO(unbuilt): frees the menu background bitmaps that the menus keep loaded (pixels and records)
}

}
