// List boxes: a long list of caller-owned text lines shown eight rows at a time in a framed box on its own
// window, one line current, reported to the caller through a callback. A listbox_state lives from
// listbox_create until its window closes (its marquee buffer with it); the texts stay the caller's.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"

#include <cstdint>
#include <vector>

namespace ZV_NS {

constexpr int LISTBOX_ROWS = 8;                                 // rows shown
constexpr zvc::fixed64 LISTBOX_MARQUEE_STEP_TIME = 65536 / 3;   // 1/3 s (16.16) per marquee step

struct listbox_state;

// A list box callback sees every event first; a non-zero answer is the list box's own answer and it does
// nothing more with the event. For EVENT_MENU_SELECTED the answers are listbox_selected_answer.
using listbox_callback = zvc::window_event_result (*)(listbox_state *list, const zvc::window_event &event,
	void *userdata);

// What a list box callback answers to EVENT_MENU_SELECTED (the opposite of a menu's answers).
enum class listbox_selected_answer : std::uint8_t {
	keep_open = std::uint8_t(zvc::window_event_result::ignored),
	close = std::uint8_t(zvc::window_event_result::close),
};
constexpr zvc::window_event_result listbox_answer(listbox_selected_answer a)
{
	return zvc::window_event_result(std::uint8_t(a));
}

// A line wider than the box: the part shown, and for the current line its back-and-forth scrolling.
struct listbox_marquee {
	zvc::fixed64 lasttime = 0;   // when the current line last moved
	int maxchars = 0;            // characters that fit
	int pos = 0;                 // first character shown
	int scrollback = 0;          // 0 forward, 1 back
	int item = -1;               // the line the scrolling belongs to
	std::vector<char> text;      // the shown part of a line
};

struct listbox_state {
	zvc::callback_window *wind = nullptr;
	const char *title = nullptr;
	const char **items = nullptr;    // the caller's array of texts
	bool allow_abort_flag = false;   // Escape and a right click close without a choice
	listbox_callback callback = nullptr;
	void *userdata = nullptr;
	unsigned nitems = 0;
	int citem = 0;                   // -1 after an abort
	int first_item = 0;              // first line shown
	int box_w = 0, box_h = 0, box_x = 0, box_y = 0, title_height = 0;
	std::int16_t swidth = 0, sheight = 0;   // screen size and font scales at the last layout
	float fntscalex = 0, fntscaley = 0;
	bool mouse_state = false;
	listbox_marquee *marquee = nullptr;     // owned; null when every line fits
};

// Opens a list box (not modal: the caller reacts in the callback).
listbox_state *listbox_create(const char *title, unsigned nitems, const char **items, bool allow_abort,
	int citem, listbox_callback callback, void *userdata);
const char **listbox_get_items(listbox_state *list);
int listbox_get_current(listbox_state *list);
// Takes line index out of the list (the texts after it move down); nothing for an index past the end.
void listbox_remove_item(listbox_state *list, unsigned index);
// Keeps the current line in the list and among the rows shown.
void listbox_clamp(listbox_state *list);
// The list box window's handler (the user data is the listbox_state).
zvc::window_event_result listbox_handle_event(zvc::window *wind, const zvc::window_event &event, void *list);

}
