// The game's text strings: a table of numbered texts (menu entries, messages, names) loaded once at
// start-up from the plain text file "zorvane.tex" (or the file named by "-text"), else the scrambled
// "zorvane.txb". The table points into one buffer holding the whole file; loading again replaces it.
#pragma once

#include <array>
#include <cstddef>

namespace ZV_NS {

// Entries of the table: the first game's text file has 621, the second game's 649.
constexpr std::size_t N_TEXT_STRINGS = ZV_GAME == 1 ? 621 : 649;

// Entry n is line n + 1 of the text file; every entry is a valid (possibly empty) text.
extern std::array<const char *, N_TEXT_STRINGS> Text_string;

// Entry n of the table; a number past the table's end gives the empty text.
const char *text_string(std::size_t n);

// Fills the table from "zorvane.tex" (or the "-text" file), else "zorvane.txb". A missing file, a line
// with an unsupported escape or too few lines end the program with a fatal error.
void load_text();

// Undo the text files' scrambling in place: a zero-terminated line, or length bytes of a buffer
// (newline bytes are left alone).
void txb_unscramble_string(char *line);
void txb_unscramble_buffer(char *buffer, std::size_t length);

}
