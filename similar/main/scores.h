// High scores: the ten best single-player results in "zorvane.hi" (write directory), read and written
// field by field, and the high-score window. Holds the starting level of the game being played
// (Scores_starting_level, set by the new-game start) and nothing else between calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZV_NS {

constexpr std::size_t MAX_HIGH_SCORES = 10;
constexpr std::size_t HIGH_SCORE_FILE_BYTES = 336;
constexpr std::size_t HIGH_SCORE_ENTRY_BYTES = 28;
constexpr std::size_t HIGH_SCORE_SAYING_BYTES = 50;
constexpr std::size_t HIGH_SCORE_NAME_BYTES = 9;
constexpr const char *HIGH_SCORE_FILE = "zorvane.hi";
constexpr const char *HIGH_SCORE_BAD_FILE = "zorvane.hi.bad";   // a damaged file kept aside
constexpr std::array<std::uint8_t, 4> HIGH_SCORE_SIGNATURE{{'Z', 'H', 'S', 0x01}};

// One entry (28 bytes packed: name 9, pad 3, score, levels, difficulty, pad, ratios, time).
struct high_score_entry {
	std::array<char, HIGH_SCORE_NAME_BYTES> name{};   // NUL-terminated
	std::int32_t score = 0;
	std::int8_t starting_level = 0;    // negative: secret level
	std::int8_t ending_level = 0;
	std::int8_t diff_level = 0;        // 0..4
	std::int16_t kill_ratio = 0;       // percent
	std::int16_t hostage_ratio = 0;    // percent
	std::int32_t seconds = 0;          // time played
};

// The file (336 bytes packed: signature 4, saying 50, pad 2, ten entries best first).
struct high_score_file {
	std::array<char, HIGH_SCORE_SAYING_BYTES> cool_saying{};
	std::array<high_score_entry, MAX_HIGH_SCORES> stats{};
};

// Where the game being played started (the new-game start sets it).
extern int Scores_starting_level;

// The built-in table: the first-place saying from the game texts and ten names with fixed scores.
void scores_default(high_score_file &f);
// Fills f from "zorvane.hi"; a missing file gives the built-in table; a file of another length or
// signature is renamed to "zorvane.hi.bad" (so it is not written over) and the built-in table used.
void scores_read(high_score_file &f);
// Writes the table to a temporary file and renames it over "zorvane.hi"; false (old file kept) on failure.
bool scores_write(const high_score_file &f);
// The packed form and its reader (false for a wrong length or signature).
std::array<std::uint8_t, HIGH_SCORE_FILE_BYTES> scores_encode(const high_score_file &f);
bool scores_decode(const std::uint8_t *data, std::size_t size, high_score_file &f);
// The local player's entry for the game that just ended.
void scores_fill_entry(high_score_entry &e);
// The place a score takes in the table (it must beat the entry it pushes down; a tie goes below the
// older entry), or -1 when it does not beat the tenth.
int scores_place(const high_score_file &f, std::int32_t score);
// Inserts at place, moving the lower entries down and dropping the tenth.
void scores_insert(high_score_file &f, int place, const high_score_entry &e);
// The levels column: "%d-%d", a secret level as "S%d" on its side.
std::string scores_levels_text(const high_score_entry &e);

// The high-score window; the entry at the highlighted place (or -1 for none) is drawn in another
// colour (the entry given, when not null, is shown there in place of the table's).
void scores_view(const high_score_entry *entry, int highlighted);

// At the end of a built-in mission's game: enters the local player's score when it is high enough
// (asking a first-place pilot for a saying), writes the file and shows the window.
void scores_record_if_high();

}
