/*
 * Stands in for a native message box by printing the text to standard error and the console,
 * without waiting for an answer.
 */
#include "common/arch/posix/messagebox.h"

#include "common/main/console.h"
#include "common/main/window.h"

#include <cstdio>

namespace zvc {

namespace {

// The front visible window loses the focus around the box (its answer of 2 closes it) and gets it back.
void show_box_around_front_window(const char *title, const char *text)
{
	if (window *const front = window_get_front())
		window_send_event(front, window_event(EVENT_WINDOW_DEACTIVATED));
	static const char *const ok[] = {"OK"};
	msgbox_show(title, text, ok, 1);
	// Asked for again, because the front window may have closed while handling the first event.
	if (window *const front = window_get_front())
		window_send_event(front, window_event(EVENT_WINDOW_ACTIVATED));
}

}

int msgbox_show(const char *title, const char *text, const char *const *buttons, int count)
{
	std::fprintf(stderr, "%s\n%s\n", title, text);
	std::fflush(stderr);
	// Passed through "%s" so that a percent sign in the text is printed as it stands.
	console_printf(CON_NORMAL, "%s", title);
	console_printf(CON_NORMAL, "%s", text);
	(void)buttons;
	(void)count;
	return 0;
}

void msgbox_warning(const char *text)
{
	show_box_around_front_window("Attention!", text);
}

void msgbox_error(const char *text)
{
	show_box_around_front_window("Sorry, a critical error has occurred.", text);
}

}
