// WAV files of the tests' mixed sound.
#include "tests/support/wav_writer.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <filesystem>

namespace zvtest {

std::string sound_dir()
{
	// The parent is taken from the path's text: "out/pictures" gives "out/test-sounds", while a
	// bare "test-pictures" has no parent and gives "test-sounds" in the working directory.
	const std::filesystem::path pictures(picture_dir());
	const std::filesystem::path dir = pictures.has_parent_path() ? pictures.parent_path() / "test-sounds" : "test-sounds";
	std::error_code ec;
	std::filesystem::create_directories(dir, ec);
	return dir.string();
}

namespace {

void put32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
	// Low byte first, whatever the byte order of the machine.
	for (int i = 0; i < 4; ++i)
		out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t> &out, std::uint16_t v)
{
	out.push_back(static_cast<std::uint8_t>(v));
	out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters without the terminator, so a tag must have at least four.
void put_tag(std::vector<std::uint8_t> &out, const char *tag) { out.insert(out.end(), tag, tag + 4); }

}

bool write_wav_u8(const std::string &path, const std::vector<std::uint8_t> &samples, unsigned channels, unsigned rate)
{
	std::vector<std::uint8_t> out;
	const auto data_size = static_cast<std::uint32_t>(samples.size());
	put_tag(out, "RIFF");
	// The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
	// data chunk's header make 36, so 100 samples give 136.
	put32(out, 36 + data_size);
	put_tag(out, "WAVE");
	put_tag(out, "fmt ");
	put32(out, 16);
	put16(out, 1);                                   // PCM
	put16(out, static_cast<std::uint16_t>(channels));
	put32(out, rate);
	put32(out, rate * channels);                     // bytes a second
	put16(out, static_cast<std::uint16_t>(channels)); // bytes a frame
	put16(out, 8);
	put_tag(out, "data");
	put32(out, data_size);
	out.insert(out.end(), samples.begin(), samples.end());
	std::FILE *f = std::fopen(path.c_str(), "wb");
	if (!f)
		return false;
	const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
	// The file is closed even after a short write, and an error that shows only on closing also
	// gives false.
	return std::fclose(f) == 0 && ok;
}

}
