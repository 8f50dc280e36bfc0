// The credits screen: the built-in credits text or a mission's credits file, scrolled over the star
// field in a window of its own while the credits song plays. Holds nothing once its window closes.
#pragma once

#include <string>
#include <vector>

namespace ZV_NS {

constexpr int CREDITS_SCROLL_MS = 25;       // the text rises one pixel per this many milliseconds

// Scrolls the credits (the built-in ones for null, else the named file: a ".ctb" or ".txb" file is
// scrambled, any other is plain text) in their own window and returns when it closes: at a key, a left
// click, or when the last line has left the screen.
void credits_show(const char *filename);
// The lines of the credits: the file's lines, else (null name, or a file that can't be read) the
// archive's "credits.txb" or "credits.tex", else the built-in ones. A line starting with "!" is dropped (a comment), one starting with "$" is a heading.
std::vector<std::string> credits_lines(const char *filename);

}
