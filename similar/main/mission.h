// Missions: the mission being played and its levels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ZV_NS {

struct mission {
	std::string path;           // the mission file's path in the search path ("missions/x.mn2")
	std::string mission_name;   // the long title
	std::uint32_t builtin_hogsize = 0;   // archive size of a built-in mission, 0 for add-ons
	std::uint8_t kind = 3;               // 0..3 second-game missions, 4 a first-game mission
	// TODO(unbuilt): the mission's names, archive, level and secret-level tables
};

// The current mission, or none.
extern std::unique_ptr<mission> ActiveMission;

// The level file name of a level of the current mission (level < 0: the secret level -level); null
// when the mission has no such level.
const char *mission_level_file_name(int level);
// Whether the mission shows a movie at each level's exit in place of the flythrough.
bool mission_has_exit_movies();

// Removes the mission's archive from the search path (unless built in) and frees its level tables.
void mission_unload(mission &m);

}
