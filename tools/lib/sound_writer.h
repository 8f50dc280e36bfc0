// Writer of sound files (".s11", ".s22"): "ZSND", version 1, the sound count, 20-byte headers (name, length,
// data length, offset from the start of the data), then the 8-bit unsigned mono samples.
#pragma once

#include "tools/lib/hog_writer.h"

#include <string>
#include <vector>

namespace zvtools {

struct sound_entry {
	std::string name;     // up to 8 characters
	bytes samples;        // 8-bit unsigned, 128 is silence
};

// The headers and data alone (count, headers, samples), as a table file of an old version embeds them.
bytes sound_headers_and_data(const std::vector<sound_entry> &sounds);
// The whole sound file.
bytes sound_file(const std::vector<sound_entry> &sounds);

}
