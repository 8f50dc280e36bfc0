// Writer of the game's text files: one text a line, each ended by a newline, with newline, tab and
// backslash written as the escapes "\n", "\t" and "\\"; the plain form (".tex") or the scrambled
// form (".txb", every byte through the text scrambling).
#pragma once

#include "tools/lib/hog_writer.h"

#include <string>
#include <vector>

namespace zvtools {

// A text as its line: newline, tab and backslash become their two-character escapes.
std::string text_escape(const std::string &text);
// The file from lines as they stand (no escaping), each followed by a newline.
bytes text_file_from_lines(const std::vector<std::string> &lines, bool scrambled);
// The file of the texts, escaped.
bytes text_file(const std::vector<std::string> &texts, bool scrambled = false);

}
