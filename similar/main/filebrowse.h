// The file browser: a list box over one directory of the real file system, put on the search path while
// the browser shows it, listing "..", the subdirectories and the files with the caller's extensions.
// Its state (title, names, directory) lives until its window closes, which takes the directory off the
// search path again when the browser put it there.
#pragma once

#include "common/main/window.h"
#include "common/misc/physfsx.h"

#include <span>

namespace ZV_NS {

// The caller's answer to a choice: name is the chosen file (relative to the browser's directory, which is
// on the search path) or empty for "<this directory>"; directory is the browser's native directory.
// window_event_result::close closes the browser.
using file_browser_callback = zvc::window_event_result (*)(void *userdata, const char *name, const char *directory);

// Opens the browser at the start path (a name on the search path, a native path beginning with "/", or a
// path under the program's base directory), or at its deepest existing parent, else the user's home
// directory: 1, or 0 when no directory could be opened. The extensions must outlive the browser.
int file_browser_open(const char *title, const char *start_path, std::span<const zvc::file_extension_t> extensions,
	bool select_directories, file_browser_callback callback, void *userdata);

}
