// What the exit-sequence tests set and read beyond the simulation seam: the mission's level names and
// exit movies, and the movie player's answer.
#pragma once

#include <map>
#include <string>

namespace ZV_NS {

struct endlevel_seam_state
{
	std::map<int, std::string> level_names;   // mission_level_file_name's answers
	bool exit_movies = false;
	bool movie_played = false;
	void reset() { *this = {}; }
};
extern endlevel_seam_state Endlevel_seam;

}
