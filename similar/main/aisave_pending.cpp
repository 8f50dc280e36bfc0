// The placeholders of the AI-wide values of other AI modules that the saved game holds.
#include "similar/main/aisave_pending.h"

namespace ZV_NS {

boss_area Boss_teleport_area;
boss_area Boss_gate_area;
zvc::fixed64 Last_teleport_time = 0;
zvc::fixed64 Last_gate_time = 0;
bool Boss_hit_this_frame = false;
zvc::fixed64 Escort_last_path_created = 0;
int Escort_goal_object = -1;
int Escort_special_goal = -1;
int Escort_goal_index = -1;
std::array<std::uint8_t, MAX_STOLEN_ITEMS> Stolen_items = [] {
	std::array<std::uint8_t, MAX_STOLEN_ITEMS> a{};
	a.fill(255);
	return a;
}();

}

namespace ZV_NS {

std::array<ai_submodel_angles, 350> Ai_goal_angles{};
std::array<ai_submodel_angles, 350> Ai_delta_angles{};

}
