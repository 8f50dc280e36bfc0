// Shared test fixtures: temporary directories, where rendered pictures go, and PNG output.
#pragma once

#include <cstdint>
#include <string>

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
std::string picture_dir();

// Writes an 8-bit picture as PNG; palette is 256 RGB triples of 6-bit components (0..63).
bool write_png(const std::string &path, unsigned width, unsigned height, const std::uint8_t *pixels,
	unsigned row_size, const std::uint8_t *palette_6bit);

}
