// Missions: the mission being played and its levels.
#pragma once

#include <memory>

namespace ZV_NS {

struct mission {
	// TODO(unbuilt): the mission's names, archive, level and secret-level tables
};

// The current mission, or none.
extern std::unique_ptr<mission> ActiveMission;

// Removes the mission's archive from the search path (unless built in) and frees its level tables.
void mission_unload(mission &m);

}
