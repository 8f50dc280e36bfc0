#include "similar/main/gamecntl.h"

namespace ZV_NS {

bool cheat_fly_through_walls()
{
	return false; // TODO(unbuilt): reads the fly-through-walls toggle of the cheat state
}

bool cheat_vertex_warp()
{
	return false; // TODO(unbuilt): reads the vertex-warp toggle of the cheat state
}

std::array<std::int32_t, CHEAT_STATE_WORDS> cheat_state{};

zvc::window_event_result gamecntl_input_handler(const zvc::window_event &event)
{
	(void)event; return zvc::window_event_result::ignored; // TODO(unbuilt): game keys, cheat codes, the control record and its one-shot actions
}

}
