// Missions: the mission being played and its levels.
#pragma once

#include <memory>
#include <string>

namespace ZV_NS {

struct mission {
	std::string path;           // the mission file's path in the search path ("missions/x.mn2")
	std::string mission_name;   // the long title
	// TODO(unbuilt): the mission's names, archive, level and secret-level tables
};

// The current mission, or none.
extern std::unique_ptr<mission> ActiveMission;

// Removes the mission's archive from the search path (unless built in) and frees its level tables.
void mission_unload(mission &m);

}
