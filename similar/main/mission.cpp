#include "similar/main/mission.h"

namespace ZV_NS {

std::unique_ptr<mission> ActiveMission;

void mission_unload(mission &m)
{
	(void)m; // TODO(unbuilt): unmounts the mission's archive unless built in and frees its level tables
}

}
