// The placeholders of the robots' sub-model angles that the saved game holds.
#include "similar/main/aisave_pending.h"

namespace ZV_NS {

std::array<ai_submodel_angles, 350> Ai_goal_angles{};
std::array<ai_submodel_angles, 350> Ai_delta_angles{};

}
