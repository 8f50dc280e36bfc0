// The file browser over the real file system.
#include "similar/main/filebrowse.h"

#include "common/arch/sdl/key.h"
#include "common/misc/strutil.h"
#include "similar/main/listbox.h"
#include "similar/main/menu.h"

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

// Lets the player walk the real file system in a list box and hands the chosen file or directory
// to the caller's callback. file_browser_open fills a heap-allocated browser in a fixed order:
// mount the directory, collect and sort its names, then give the state to the list box window,
// whose handler deletes it on EVENT_WINDOW_CLOSE. A browser stays on one directory: going up, down
// or to the root opens a second browser first and closes the old one after that. Both exist for a
// moment, so each remembers whether it added its directory itself.
constexpr char SEPARATOR = '/';
constexpr std::size_t BROWSER_PATH_CHARS = zvc::PATH_MAX_BYTES - 1;
constexpr const char *THIS_DIRECTORY = "<this directory>";
constexpr std::int32_t KEY_CODE_DRIVE = zvc::KEY_CTRLED | zvc::KEY_D;

struct browser {
	std::string title;
	file_browser_callback callback = nullptr;
	void *userdata = nullptr;
	zvc::string_list names;
	// Pointers into names, in the order shown; names must not change once these are taken.
	std::vector<const char *> lines;
	std::span<const zvc::file_extension_t> extensions;
	bool select_directories = false;
	bool added_to_search_path = false;
	std::string directory;   // native, without a trailing separator (but "/" for the root)
};

std::string without_trailing_separator(std::string path)
{
	// The size test keeps a lone "/" intact: "/a/b//" becomes "/a/b", while "/" stays "/".
	while (path.size() > 1 && path.back() == SEPARATOR)
		path.pop_back();
	return path;
}

// The start path as a native path.
std::string native_start(const char *start)
{
	std::string path = start ? start : "";
	// A relative name is looked up on the search path first and otherwise taken as lying under the
	// base directory.
	if (!path.empty() && path[0] != SEPARATOR && zvc::PHYSFSX_exists(path.c_str())) {
		char native[zvc::PATH_MAX_BYTES];
		if (zvc::PHYSFSX_get_real_path(path.c_str(), native, sizeof native))
			path = native;
	}
	if (path.empty() || path[0] != SEPARATOR) {
		std::string base = zvc::PHYSFSX_get_base_dir();
		if (!base.empty() && base.back() != SEPARATOR)
			base += SEPARATOR;
		path = base + path;
	}
	if (path.size() > BROWSER_PATH_CHARS)
		path.resize(BROWSER_PATH_CHARS);
	return without_trailing_separator(path);
}

bool try_mount(browser &b, const std::string &path)
{
	// Asked before the mount, since afterwards the path is on the search path either way. A
	// directory that was there already is not unmounted when the browser closes.
	const bool absent = zvc::PHYSFSX_is_not_in_search_path(path.c_str());
	if (!zvc::PHYSFSX_mount(path.c_str(), nullptr, 1))
		return false;
	b.directory = path;
	b.added_to_search_path = absent;
	return true;
}

// Puts the directory, else its deepest parent that can be, else the user's home directory, at the back of
// the search path; false when none can.
bool mount_directory(browser &b, std::string path)
{
	// With "/a/b/c" this tries "/a/b/c", "/a/b" and "/a"; cutting at the first separator leaves an
	// empty string, which ends the loop.
	while (!path.empty()) {
		if (try_mount(b, path))
			return true;
		const std::size_t cut = path.rfind(SEPARATOR);
		path.resize(cut == std::string::npos ? 0 : cut);
	}
	return try_mount(b, without_trailing_separator(zvc::PHYSFSX_get_user_dir()));
}

bool entry_is_here(const browser &b, const char *name)
{
	// The listing merges the directories on the search path, so a name counts just when it
	// resolves to the browser's own directory.
	const char *real = zvc::PHYSFSX_get_real_dir(name);
	return real && without_trailing_separator(real) == b.directory;
}

void list_names(browser &b)
{
	zvc::string_list_add(b.names, "..");
	if (b.select_directories)
		zvc::string_list_add(b.names, THIS_DIRECTORY);
	const std::size_t fixed = b.names.strings.size();
	if (const zvc::physfsx_list entries = zvc::PHYSFSX_list_directory(""))
		for (char **e = entries.get(); *e; ++e)
			if (entry_is_here(b, *e) &&
				(zvc::PHYSFSX_is_directory(*e) || zvc::PHYSFSX_has_extension(*e, b.extensions)))
				zvc::string_list_add(b.names, *e);
	zvc::string_list_sort_unique(b.names, fixed, zvc::string_compare_nocase);
	for (char *s : b.names.strings)
		b.lines.push_back(s);
}

std::string parent_of(const std::string &dir)
{
	const std::size_t cut = dir.rfind(SEPARATOR);
	if (cut == std::string::npos || cut == 0)
		return "/";
	return dir.substr(0, cut);
}

std::string joined(const std::string &dir, const char *name)
{
	return dir == "/" ? dir + name : dir + SEPARATOR + name;
}

// Opens a browser like b at another directory: the old one then closes.
window_event_result reopen(const browser &b, const std::string &path)
{
	// When the new browser can't open, the old one stays up.
	if (!file_browser_open(b.title.c_str(), path.c_str(), b.extensions, b.select_directories, b.callback,
			b.userdata))
		return window_event_result::handled;
	return window_event_result::close;
}

window_event_result browser_handler(listbox_state *list, const window_event &event, void *userdata)
{
	auto *b = static_cast<browser *>(userdata);
	switch (std::uint32_t(event.type)) {
	case zvc::EVENT_KEY_COMMAND:
		if (zvc::event_key_get_code(event) != KEY_CODE_DRIVE)
			return window_event_result::ignored;
		{
			// No drive letters here: the answer reopens the browser at the root.
			char letter[2] = "c";
			menu_item item;
			item.type = MENU_INPUT;
			item.text = letter;
			item.min_value = 1;
			item.value = -1;
			if (menu_run(nullptr, "Enter drive letter", 1, &item, nullptr, nullptr, 0, nullptr) < 0 ||
				!std::isalpha(static_cast<unsigned char>(letter[0])))
				return window_event_result::handled;
			if (b->directory == "/")
				return window_event_result::handled;
			return reopen(*b, "/");
		}
	case EVENT_MENU_SELECTED: {
		const int line = listbox_get_current(list);
		if (line < 0 || unsigned(line) >= list->nitems)
			return window_event_result::handled;
		if (line == 0) {
			if (b->directory == "/")
				return window_event_result::handled;
			return reopen(*b, parent_of(b->directory));
		}
		if (line == 1 && b->select_directories)
			return b->callback(b->userdata, "", b->directory.c_str());
		const char *name = listbox_get_items(list)[line];
		if (zvc::PHYSFSX_is_directory(name)) {
			const std::string path = joined(b->directory, name);
			// A longer path would be cut by native_start and lead to another directory, so the
			// choice is ignored.
			if (path.size() > BROWSER_PATH_CHARS)
				return window_event_result::handled;
			return reopen(*b, path);
		}
		return b->callback(b->userdata, name, b->directory.c_str());
	}
	case zvc::EVENT_WINDOW_CLOSE:
		if (b->added_to_search_path)
			zvc::PHYSFSX_unmount(b->directory.c_str());
		delete b;
		return window_event_result::ignored;
	default:
		return window_event_result::ignored;
	}
}

}

int file_browser_open(const char *title, const char *start_path, std::span<const zvc::file_extension_t> extensions,
	bool select_directories, file_browser_callback callback, void *userdata)
{
	auto b = std::make_unique<browser>();
	b->title = title ? title : "";
	b->callback = callback;
	b->userdata = userdata;
	b->extensions = extensions;
	b->select_directories = select_directories;
	if (!mount_directory(*b, native_start(start_path)))
		return 0;
	list_names(*b);
	// From here the window's close event frees the state, so the unique_ptr must let go before the
	// list box exists; if creation fails, the unmount and delete happen below instead.
	browser *state = b.release();
	if (!listbox_create(state->title.c_str(), unsigned(state->lines.size()), state->lines.data(), true, 0,
			browser_handler, state)) {
		if (state->added_to_search_path)
			zvc::PHYSFSX_unmount(state->directory.c_str());
		delete state;
		return 0;
	}
	return 1;
}

}
