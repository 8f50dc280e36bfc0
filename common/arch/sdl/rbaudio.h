// CD audio: the track being played and the hook called when the drive stops.
#pragma once

namespace zvc {

// When a CD track was playing and the drive stopped, calls the finished hook (checks every 2 s at most).
void rbaudio_poll();

}
