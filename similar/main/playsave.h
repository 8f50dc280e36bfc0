// Pilot files: the local player's pilot and its settings.
#pragma once

namespace ZV_NS {

// Reads the pilot file of the local player's callsign (and its companion file); 0 on success.
int read_player_file();

}
