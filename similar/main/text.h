// The game's text strings: a table of numbered texts loaded once at start-up from the text file.
#pragma once

#include <array>
#include <cstddef>

namespace ZV_NS {

constexpr std::size_t N_TEXT_STRINGS = 649;

// Entry n is line n + 1 of the text file; every entry is a valid (possibly empty) text.
extern std::array<const char *, N_TEXT_STRINGS> Text_string;

// Fills the table from "zorvane.tex" (or the "-text" file), else "zorvane.txb".
void load_text();

}
