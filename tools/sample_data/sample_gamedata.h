// The contents of the sample table file, for the parts of the sample set that refer to its numbers or add to it
// before it is written.
#pragma once

#include "tools/lib/ham_writer.h"

namespace zvsample {

// Textures 0-23 are the catalogue's texture list; 24-27 and 28-31 the frames 1-4 of the two doors.
zvtools::ham_file sample_ham_file();
// Adds the boss, its death-rolling kin and the robot types its spew row names (tools/sample_data/bosses.cpp).
void sample_boss_robots(zvtools::ham_file &h);
// The first robot type with a boss kind, and the first other type with a death roll (0 when none).
std::uint8_t sample_boss_type(const zvtools::ham_file &h);
std::uint8_t sample_death_roll_type(const zvtools::ham_file &h);
// The second game's table: sample_ham_file with the guide-bot's and the thief's robot kinds and their
// sounds (companions.cpp).
zvtools::ham_file sample_second_game_ham_file();
// The first robot kind with the guide-bot's (the thief's) flag, 255 none.
std::uint8_t sample_guide_bot_kind(const zvtools::ham_file &h);
std::uint8_t sample_thief_kind(const zvtools::ham_file &h);

}
