// Controls and bindings: the binding tables and the control record.
#include "similar/main/kconfig.h"

#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT void kconfig_apply_player_bindings()
{
	// TODO(unbuilt): copies PlayerCfg's keyboard, joystick, mouse and weapon-key bindings into the active binding tables, forcing invert flags other than 1 to 0
}

control_info Controls; // TODO(unbuilt): filled from each input event by the key, joystick and mouse bindings

ZV_UNBUILT void apply_flight_controls(object &obj)
{
	(void)obj; // TODO(unbuilt): thrust and rotational thrust from the control record, the afterburner and the wiggle
}

ZV_UNBUILT void game_flush_inputs()
{
	// TODO(unbuilt): clears the control record and flushes the keyboard, joystick and mouse states
}

ZV_UNBUILT void kconfig_open_screen(int kind)
{
	(void)kind; // TODO(unbuilt): opens the binding screen of the device
}

}
