// Shared test fixtures: temporary directories, where rendered pictures go, PNG output, and damaged
// copies of a file for the readers of outside data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zvtest {

// A fresh directory for one test, removed when the holder goes.
class temp_dir {
public:
	temp_dir();
	~temp_dir();
	temp_dir(const temp_dir &) = delete;
	temp_dir &operator=(const temp_dir &) = delete;
	const std::string &path() const { return path_; }
	std::string file(const std::string &name) const { return path_ + "/" + name; }
private:
	std::string path_;
};

// The source tree, the sample data set and the folder for rendered pictures (created on demand).
std::string source_dir();
std::string sample_dir();
// The first game's part of the sample data set ("zorvane.hog", "zv1.ini"), a folder inside it.
std::string first_game_sample_dir();
// The folder a program of this game runs from: the first game's folder or the set itself.
std::string game_sample_dir();
std::string picture_dir();

// Writes an 8-bit picture as PNG; palette is 256 RGB triples of 6-bit components (0..63).
bool write_png(const std::string &path, unsigned width, unsigned height, const std::uint8_t *pixels,
	unsigned row_size, const std::uint8_t *palette_6bit);

// Hands fn every truncated prefix of good, then `copies` copies of it with 1 to 4 bytes overwritten,
// the count, places and values drawn from rng.
template <typename Fn>
void for_each_damaged_copy(const std::vector<std::uint8_t> &good, std::mt19937 &rng, unsigned copies, Fn fn)
{
	for (std::size_t n = 0; n < good.size(); ++n)
		fn(std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)));
	for (unsigned i = 0; i < copies; ++i) {
		std::vector<std::uint8_t> f = good;
		for (unsigned k = 1 + rng() % 4; k; --k)
			f[rng() % f.size()] = std::uint8_t(rng());
		fn(f);
	}
}

}
