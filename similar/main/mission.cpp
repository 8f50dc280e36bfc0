#include "similar/main/mission.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

std::unique_ptr<mission> ActiveMission;

void mission_unload(mission &m)
{
	(void)m; // TODO(unbuilt): unmounts the mission's archive unless built in and frees its level tables
}

ZV_UNBUILT const char *mission_level_file_name(int level)
{
	(void)level;
	return nullptr; // TODO(unbuilt): the name from the mission's level or secret-level table
}

ZV_UNBUILT bool mission_has_exit_movies()
{
	return false; // TODO(unbuilt): set for the second game's built-in missions
}

}
