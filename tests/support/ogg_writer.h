// A small Ogg Vorbis file for the music tests, encoded here: a sine tone.
#pragma once

#include <string>

namespace zvtest {

// Writes seconds of a stereo sine tone at frequency hz (44,100 Hz) to path; false when it fails.
bool write_ogg_tone(const std::string &path, double seconds, double hz = 440.0);

}
