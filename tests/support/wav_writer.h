// Sound output of the tests: WAV files of mixed buffers, written into test-sounds/ beside the folder of
// rendered pictures, so a person can listen to what a test mixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvtest {

// The folder for test sounds (created on demand): "test-sounds" beside picture_dir().
std::string sound_dir();

// Writes interleaved unsigned 8-bit samples of `channels` channels at `rate` frames a second as a PCM
// WAV file; false when the file can't be written.
bool write_wav_u8(const std::string &path, const std::vector<std::uint8_t> &samples, unsigned channels, unsigned rate);

}
