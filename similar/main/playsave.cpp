#include "similar/main/playsave.h"

namespace ZV_NS {

pilot_settings PlayerCfg;

int read_player_file()
{
	return 0; // TODO(unbuilt): reads the pilot file named by the local callsign and its companion file into the pilot settings
}

}
