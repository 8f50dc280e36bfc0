// The pilot list, the new-pilot box and the demo list of the main menu.
#include "similar/main/pilotlist.h"

#include "common/arch/sdl/key.h"
#include "common/misc/args.h"
#include "common/misc/physfsx.h"
#include "common/misc/strutil.h"
#include "similar/main/config.h"
#include "similar/main/listbox.h"
#include "similar/main/menu.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/ravidov.h"
#include "similar/main/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ZV_NS {

namespace {

using zvc::window_event;
using zvc::window_event_result;

// Numbers of entries in the game's text table; they are turned into strings by text_string.
constexpr unsigned TXT_ENTER_PILOT_NAME = 21;
constexpr unsigned TXT_CREATE_NEW_PILOT = 22;
constexpr unsigned TXT_SELECT_PILOT = 23;
constexpr unsigned TXT_PILOT = 24;
constexpr unsigned TXT_ALREADY_EXISTS = 25;
constexpr unsigned TXT_DELETE_PILOT = 26;
constexpr unsigned TXT_COULDNT = 27;
constexpr unsigned TXT_DELETE_DEMO = 28;
constexpr unsigned TXT_NO_DEMO_FILES = 29;
constexpr unsigned TXT_WERE_FOUND = 30;
constexpr unsigned TXT_NO_DEMO_EXPLANATION = 31;
constexpr unsigned TXT_YES = 33;
constexpr unsigned TXT_NO = 34;
constexpr unsigned TXT_OK = 35;
constexpr unsigned TXT_VIEW_DEMO = 6;

// Pairs of first and last allowed character: a to z, A to Z, 0 to 9, then _ and - as ranges of
// one.
constexpr const char *PILOT_NAME_CHARS = "azAZ09__--";
constexpr const char *DEMO_DIR = "demos/";
constexpr unsigned SAVE_SLOTS = 10;                 // saved-game slots 0..9 of each kind
constexpr std::size_t PILOT_FILE_NAME_MIN = 5;      // "a.plr"
constexpr std::size_t PILOT_FILE_NAME_MAX = 12;     // "abcdefgh.plr"
constexpr std::int32_t KEY_CODE_DELETE = zvc::KEY_CTRLED | zvc::KEY_D;
constexpr std::int32_t KEY_CODE_SWAP = zvc::KEY_CTRLED | zvc::KEY_C;

const std::array<zvc::file_extension_t, 1> PLR_EXTENSION{{{'p', 'l', 'r', 0, 0}}};
const std::array<zvc::file_extension_t, 1> DEMO_EXTENSION{{{'d', 'e', 'm', 0, 0}}};

// Points into the player record itself, so writing through it changes the current callsign;
// pilot_list_open relies on this.
char *local_callsign()
{
	return get_local_player().callsign.data();
}

// A name as the list shows it: a leading "$" is not part of it.
const char *shown_name(const char *name)
{
	// For messages only: paths are built from the full name, with the "$" kept.
	return name[0] == '$' ? name + 1 : name;
}

// True only for button 0, the Yes button; any other result counts as no, so a deletion needs an
// explicit yes.
bool ask_yes_no(const char *text)
{
	const char *const buttons[] = {text_string(TXT_YES), text_string(TXT_NO)};
	return menu_message_box(nullptr, buttons, 2, text) == 0;
}

void show_ok(const char *text)
{
	const char *const buttons[] = {text_string(TXT_OK)};
	menu_message_box(nullptr, buttons, 1, text);
}

// The names of a list box: line 0 may be a fixed text; the rest point into the string list.
struct name_list {
	// Owns the text that the pointers in lines refer to, so both live in one heap object that
	// stays until the list's window closes.
	zvc::string_list names;
	std::vector<const char *> lines;
};

// The pilots' file names: a stem of 1 to 8 characters and the extension; the stem is what the list shows.
void add_pilot_names(name_list &list)
{
	// When nothing can be listed the function adds no names, and pilot_list_open then goes
	// straight to the new-pilot box.
	const zvc::physfsx_list found =
		zvc::PHYSFSX_find_files(zvc::Game_args.sys_use_players_dir ? "Players" : "", PLR_EXTENSION);
	if (!found)
		return;
	for (char **f = found.get(); *f; ++f) {
		const std::size_t len = std::strlen(*f);
		// With the four characters of ".plr" taken off, 5 to 12 leaves a stem of 1 to 8.
		if (len < PILOT_FILE_NAME_MIN || len > PILOT_FILE_NAME_MAX)
			continue;
		std::string stem(*f);
		// Cuts at the first dot: "ace.plr" becomes "ace", while ".abc.plr" passes the length test
		// but leaves an empty stem and is skipped.
		stem.resize(stem.find('.'));
		if (stem.empty())
			continue;
		zvc::string_list_add(list.names, stem.c_str());
	}
}

// Removes the saved games and the other per-pilot files. A missing file is skipped, and the result
// of a deletion is not looked at; the pilot file itself is already gone by then.
void delete_pilot_files(const char *name)
{
	char ext[4];
	for (unsigned slot = 0; slot < SAVE_SLOTS; ++slot)
		for (const char *kind : {"sg", "mg"}) {
			// One hex digit keeps the extension at three characters, "sg0" to "sg9" and "mg0" to
			// "mg9", which with the terminator fills ext exactly.
			std::snprintf(ext, sizeof ext, "%s%x", kind, slot);
			const std::string path = pilot_file_path(name, ext);
			if (zvc::PHYSFSX_exists(path.c_str()))
				zvc::PHYSFSX_delete(path.c_str());
		}
	for (const char *e : {"qln", "eff", "ngp"}) {
		const std::string path = pilot_file_path(name, e);
		if (zvc::PHYSFSX_exists(path.c_str()))
			zvc::PHYSFSX_delete(path.c_str());
	}
}

// Ctrl+D on a pilot's line: asks, deletes the pilot file, then the pilot's other files, and the line.
void delete_pilot(listbox_state *list, unsigned line)
{
	const char *name = listbox_get_items(list)[line];
	char question[MENU_MESSAGE_BYTES];
	std::snprintf(question, sizeof question, "%s %s?", text_string(TXT_DELETE_PILOT), shown_name(name));
	if (!ask_yes_no(question))
		return;
	// The pilot file goes first: if it can't be deleted, the saved games and the line stay, so the
	// pilot remains complete.
	const std::string plr = pilot_file_path(name, "plr");
	if (!zvc::PHYSFSX_delete(plr.c_str())) {
		char text[MENU_MESSAGE_BYTES];
		std::snprintf(text, sizeof text, "%s %s %s", text_string(TXT_COULDNT), text_string(TXT_DELETE_PILOT),
			shown_name(name));
		show_ok(text);
		return;
	}
	delete_pilot_files(name);
	listbox_remove_item(list, line);
}

// Choosing a pilot only sets the callsign and asks for the close; the close event then reads that
// pilot's file and may refuse, which keeps the list open for another choice.
window_event_result pilot_list_handler(listbox_state *list, const window_event &event, void *userdata)
{
	auto *names = static_cast<name_list *>(userdata);
	switch (std::uint32_t(event.type)) {
	case zvc::EVENT_KEY_COMMAND:
		if (zvc::event_key_get_code(event) == KEY_CODE_DELETE) {
			const int line = listbox_get_current(list);
			if (line > 0)
				delete_pilot(list, unsigned(line));
			return window_event_result::handled;
		}
		return window_event_result::ignored;
	case EVENT_MENU_SELECTED: {
		const int line = listbox_get_current(list);
		if (line < 0)
			return window_event_result::ignored;
		// After a successful pilot_new the callsign and its file exist, so closing reads back the
		// new pilot. A cancelled box leaves the list open.
		if (line == 0)
			return pilot_new(true) ? window_event_result::close : window_event_result::handled;
		auto &callsign = get_local_player().callsign;
		// Clearing first ends a shorter name properly: "ace" copied over "player" would otherwise
		// read "aceyer".
		callsign.fill(0);
		const char *name = listbox_get_items(list)[line];
		for (std::size_t i = 0; i < CALLSIGN_LEN && name[i]; ++i)
			callsign[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
		return window_event_result::close;
	}
	case zvc::EVENT_WINDOW_CLOSE:
		// The list stays until the chosen pilot's files could be read.
		if (read_player_file() < 0)
			return window_event_result::handled;
		write_game_config();
		// Freed only once the close goes through; the refused close above must keep the names,
		// since the list box still shows them.
		delete names;
		return window_event_result::ignored;
	default:
		return window_event_result::ignored;
	}
}

// Ctrl+D on a demo's line: asks and deletes the file and its line.
void delete_demo(listbox_state *list, unsigned line)
{
	const char *name = listbox_get_items(list)[line];
	char question[MENU_MESSAGE_BYTES];
	std::snprintf(question, sizeof question, "%s %s?", text_string(TXT_DELETE_DEMO), shown_name(name));
	if (!ask_yes_no(question))
		return;
	// Demo lines keep the whole file name with its extension, so the folder is all that has to be
	// put in front.
	const std::string path = std::string(DEMO_DIR) + name;
	if (!zvc::PHYSFSX_delete(path.c_str())) {
		char text[MENU_MESSAGE_BYTES];
		std::snprintf(text, sizeof text, "%s %s %s", text_string(TXT_COULDNT), text_string(TXT_DELETE_DEMO),
			shown_name(name));
		show_ok(text);
		return;
	}
	listbox_remove_item(list, line);
}

// Ctrl+C on a demo's line: converts the file's byte order after keeping a copy under the backup name,
// which must not exist yet (an existing file is never overwritten).
void swap_demo(const char *name)
{
	char backup[zvc::PATH_MAX_BYTES];
	zvc::string_change_extension(backup, sizeof backup, name, "ppc");
	if (zvc::PHYSFSX_exists((std::string(DEMO_DIR) + backup).c_str())) {
		char text[MENU_MESSAGE_BYTES];
		std::snprintf(text, sizeof text, "The backup %s\nalready exists.\n%s is left as it is.", backup, name);
		show_ok(text);
		return;
	}
	char question[MENU_MESSAGE_BYTES];
	std::snprintf(question, sizeof question,
		"Are you sure you want to\nswap the endianness of\n%s? If the file is\nalready endian native, ZV1\n"
		"will likely crash. A backup\n%s will be created",
		name, backup);
	if (ask_yes_no(question))
		newdemo_swap_file_byte_order(name);
}

window_event_result demo_list_handler(listbox_state *list, const window_event &event, void *userdata)
{
	auto *names = static_cast<name_list *>(userdata);
	switch (std::uint32_t(event.type)) {
	case zvc::EVENT_KEY_COMMAND: {
		const int line = listbox_get_current(list);
		const std::int32_t key = zvc::event_key_get_code(event);
		if (key == KEY_CODE_DELETE) {
			if (line >= 0 && unsigned(line) < list->nitems)
				delete_demo(list, unsigned(line));
			return window_event_result::handled;
		}
		if (key == KEY_CODE_SWAP) {
			if (line >= 0 && unsigned(line) < list->nitems)
				swap_demo(listbox_get_items(list)[line]);
			return window_event_result::handled;
		}
		return window_event_result::ignored;
	}
	case EVENT_MENU_SELECTED: {
		const int line = listbox_get_current(list);
		if (line >= 0 && unsigned(line) < list->nitems)
			newdemo_begin_playback(listbox_get_items(list)[line]);
		// Starting playback does not close the list; its names stay allocated until the window
		// closes.
		return window_event_result::handled;
	}
	case zvc::EVENT_WINDOW_CLOSE:
		delete names;
		return window_event_result::ignored;
	default:
		return window_event_result::ignored;
	}
}

}

// Returns 1 once a pilot is created and saved, 0 on a cancel or quit request. Without may_cancel,
// a cancel just shows the box again.
int pilot_new(bool may_cancel)
{
	// Declared outside the loop so that a refused name is still there to edit; the first round
	// offers the current callsign.
	char name[CALLSIGN_LEN + 1] = {};
	std::snprintf(name, sizeof name, "%s", local_callsign());
	for (;;) {
		menu_item item;
		item.type = MENU_INPUT;
		item.text = name;
		item.min_value = int(CALLSIGN_LEN);
		item.value = -1;
		// Comparing the count before and after the box tells a quit request from a plain cancel,
		// which would loop forever when may_cancel is false.
		const unsigned quits = quit_request_count();
		menu_allowed_chars = PILOT_NAME_CHARS;
		const int choice = menu_run(nullptr, text_string(TXT_ENTER_PILOT_NAME), 1, &item, nullptr, nullptr, 0,
			nullptr);
		// The character filter is a global, so it is taken off before any other input box can run.
		menu_allowed_chars = nullptr;
		if (quit_request_count() != quits) {
			// The program is asked to quit: the box must not hold it open.
			request_quit();
			return 0;
		}
		if (choice < 0) {
			if (may_cancel)
				return 0;
			continue;
		}
		if (!name[0])
			continue;
		// Lowered before the lookup, so "Ace" and "ace" are the same pilot and the file name is
		// built in lower case.
		zvc::string_lower(name);
		if (zvc::PHYSFSX_exists(pilot_file_path(name, "plr").c_str())) {
			char text[MENU_MESSAGE_BYTES];
			std::snprintf(text, sizeof text, "%s '%s' %s", text_string(TXT_PILOT), name,
				text_string(TXT_ALREADY_EXISTS));
			show_ok(text);
			continue;
		}
		// The order matters: defaults first, then the callsign, then the save, which is given no
		// name and so needs the callsign in place.
		reset_player_config();
		auto &callsign = get_local_player().callsign;
		callsign.fill(0);
		std::memcpy(callsign.data(), name, std::strlen(name));
		save_player_profile();
		return 1;
	}
}

// Returns 1 when the list was opened, 0 when there were no pilots and the name box ran instead.
int pilot_list_open()
{
	char *callsign = local_callsign();
	bool allow_abort = true;
	if (!callsign[0]) {
		if (!zvc::Game_args.sys_pilot.empty()) {
			std::snprintf(callsign, CALLSIGN_LEN + 1, "%s", zvc::Game_args.sys_pilot.c_str());
		} else {
			std::snprintf(callsign, CALLSIGN_LEN + 1, "player");
			allow_abort = false;
		}
	}
	auto names = std::make_unique<name_list>();
	add_pilot_names(*names);
	if (names->names.strings.empty()) {
		pilot_new(false);
		return 0;
	}
	// Must come before lines is filled, because sorting and dropping duplicates rearranges the
	// strings the pointers are taken from. Names differing only in case become one line.
	zvc::string_list_sort_unique(names->names, 0, zvc::string_compare_nocase);
	names->lines.push_back(text_string(TXT_CREATE_NEW_PILOT));
	for (char *s : names->names.strings)
		names->lines.push_back(s);
	// Falls back to the create line. With pilots "ace" and "bob", lines holds the create text,
	// "ace", "bob", so callsign "Bob" preselects 2.
	int current = 0;
	for (std::size_t i = 1; i < names->lines.size(); ++i)
		if (zvc::string_compare_nocase(names->lines[i], callsign) == 0)
			current = int(i);
	// Ownership passes to the window: pilot_list_handler gets this pointer as userdata and deletes
	// it on close.
	name_list *list = names.release();
	listbox_create(text_string(TXT_SELECT_PILOT), unsigned(list->lines.size()), list->lines.data(), allow_abort,
		current, pilot_list_handler, list);
	return 1;
}

// Returns 1 when the list was opened, 0 after telling the player that no demos exist.
int demo_list_open()
{
	auto names = std::make_unique<name_list>();
	if (const zvc::physfsx_list found = zvc::PHYSFSX_find_files(DEMO_DIR, DEMO_EXTENSION))
		for (char **f = found.get(); *f; ++f)
			zvc::string_list_add(names->names, *f);
	if (names->names.strings.empty()) {
		char text[MENU_MESSAGE_BYTES];
		std::snprintf(text, sizeof text, "%s %s\n%s", text_string(TXT_NO_DEMO_FILES), text_string(TXT_WERE_FOUND),
			text_string(TXT_NO_DEMO_EXPLANATION));
		show_ok(text);
		return 0;
	}
	zvc::string_list_sort_unique(names->names, 0, zvc::string_compare_nocase);
	for (char *s : names->names.strings)
		names->lines.push_back(s);
	// From here demo_list_handler owns the names and frees them when the window closes.
	name_list *list = names.release();
	listbox_create(text_string(TXT_VIEW_DEMO), unsigned(list->lines.size()), list->lines.data(), true, 0,
		demo_list_handler, list);
	return 1;
}

}
