// Pilot files: the local player's pilot and its settings.
#pragma once

namespace ZV_NS {

// The pilot's settings, named by their keys in the pilot's options file.
struct pilot_settings
{
	int alphaeffects = 0;      // graphics toggles
	int dynlightcolor = 0;
	int noredundancy = 0;      // HUD messages of class 4 (redundant) are dropped
	int multimessages = 0;     // in a network game only HUD messages of class 2 (important) are shown
	int respawnkey = 0;        // the death message asks for the fire key instead of any key
	// TODO(unbuilt): the rest of the pilot's settings (controls, weapon orders, HUD, network profile)
};
extern pilot_settings PlayerCfg;

// Reads the pilot file of the local player's callsign (and its companion file); 0 on success.
int read_player_file();

}
