// Pilot files: the local player's pilot and its settings.
#pragma once

namespace ZV_NS {

// The pilot's settings, named by their keys in the pilot's options file.
struct pilot_settings
{
	int alphaeffects = 0;      // graphics toggles
	int dynlightcolor = 0;
	int autoleveling = 1;      // the ship levels itself toward the nearest floor or ceiling
	// TODO(unbuilt): the rest of the pilot's settings (controls, weapon orders, HUD, network profile)
};
extern pilot_settings PlayerCfg;

// Reads the pilot file of the local player's callsign (and its companion file); 0 on success.
int read_player_file();

}
