// The sample data set: everything both programs need to start and play, made by our own writers.
// Each part of the set is written by one function in its own file; main() calls them in order.
#pragma once

#include "tools/lib/hog_writer.h"

#include <string>

namespace zvsample {

// The first game's files go into a folder of their own inside the set, from which zv1-tessary runs: beside
// the second game's files its archive would add the first game's mission to the second program's list.
inline constexpr const char *FIRST_GAME_SUBDIR = "zv1";

struct sample_set {
	std::string dir;                // where the second game's loose files go
	zvtools::hog_writer hog2;       // "zorvane2.hog": the second game's main archive
	zvtools::hog_writer hog1;       // "zorvane.hog": the first game's main archive
	// Writes a loose file into dir; aborts the maker on failure.
	void put_file(const std::string &name, const zvtools::bytes &data) const;
	void put_file(const std::string &name, const std::string &text) const;
	// The first game's folder (dir/zv1), and its loose files ("zorvane.hog", "zv1.ini", ...).
	std::string first_game_dir() const;
	void put_first_game_file(const std::string &name, const zvtools::bytes &data) const;
	void put_first_game_file(const std::string &name, const std::string &text) const;
};

void sample_config(sample_set &set);     // ini files
void sample_palettes(sample_set &set);   // ".256" palettes, PCX pictures
void sample_fonts(sample_set &set);      // game fonts
void sample_text(sample_set &set);       // the text table
void sample_bitmaps(sample_set &set);    // bitmap archives (".pig")
void sample_sounds(sample_set &set);     // sound files (".s11", ".s22")
void sample_gamedata(sample_set &set);   // table file (".ham"), replacements (".hxm")
void sample_models(sample_set &set);     // polygon models
void sample_levels(sample_set &set);     // levels of the sample mission
void sample_exit_data(sample_set &set);  // the levels' exit data (".END" and its IFF pictures)
void sample_songs(sample_set &set);      // HMP songs
void sample_briefings(sample_set &set);  // briefings, their screens, logos, order pictures, credits
// The first game's archive "zorvane.pig" (bitmaps, sounds and tables), written beside "zorvane.hog".
zvtools::bytes sample_first_game_pig();

}
