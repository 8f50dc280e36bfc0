#include "similar/main/gamecntl.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT bool cheat_fly_through_walls()
{
	return false; // TODO(unbuilt): reads the fly-through-walls toggle of the cheat state
}

ZV_UNBUILT bool cheat_invulnerability()
{
	return false; // TODO(unbuilt): reads the invulnerability toggle of the cheat state
}

ZV_UNBUILT bool cheat_ramming()
{
	return false; // TODO(unbuilt): reads the ramming toggle of the cheat state
}

ZV_UNBUILT bool cheat_vertex_warp()
{
	return false; // TODO(unbuilt): reads the vertex-warp toggle of the cheat state
}

std::array<std::int32_t, CHEAT_STATE_WORDS> cheat_state{};

ZV_UNBUILT zvc::window_event_result gamecntl_input_handler(const zvc::window_event &event)
{
	(void)event; return zvc::window_event_result::ignored; // TODO(unbuilt): game keys, cheat codes, the control record and its one-shot actions
}

ZV_UNBUILT unsigned gamecntl_select_bomb_type()
{
	return 2; // TODO(unbuilt): the smart mine when the toggle bit is set, flipping the bit when that kind is out
}

}
