#include "common/arch/sdl/rbaudio.h"

namespace zvc {

void rbaudio_poll()
{
	// TODO(unbuilt): when a CD track was playing and the drive stopped, log "RBAudio: Playback done, calling finished-hook" and call the finished hook (at most every 2 s)
}

}
