/*
 * Gives tests their scratch directories, their input and output paths and a PNG writer. The path
 * functions read the environment on each call and fall back to paths relative to the working
 * directory. File system errors are mostly left to surface when a test opens a file; only a
 * scratch directory that can't be made ends the program.
 */
#include "tests/support/test_support.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <unistd.h>

namespace zvtest {

temp_dir::temp_dir()
{
	std::string tmpl = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
	// mkdtemp replaces the six X in place, so it needs a writable, zero-terminated copy.
	std::vector<char> buf(tmpl.begin(), tmpl.end());
	buf.push_back('\0');
	if (!mkdtemp(buf.data()))
		std::abort();
	path_ = buf.data();
}

temp_dir::~temp_dir()
{
	// With an error code remove_all reports failure without throwing, which a destructor must not
	// do.
	std::error_code ec;
	std::filesystem::remove_all(path_, ec);
}

static std::string env_or(const char *name, const char *fallback)
{
	// A variable set to an empty string counts as unset.
	const char *v = std::getenv(name);
	return v && *v ? v : fallback;
}

std::string source_dir() { return env_or("ZV_SOURCE_DIR", "."); }
std::string sample_dir() { return env_or("ZV_SAMPLE_DIR", "data"); }
std::string first_game_sample_dir() { return sample_dir() + "/zv1"; }
std::string game_sample_dir() { return ZV_GAME == 1 ? first_game_sample_dir() : sample_dir(); }

std::string picture_dir()
{
	const std::string dir = env_or("ZV_TEST_OUTPUT_DIR", "test-pictures");
	std::error_code ec;
	std::filesystem::create_directories(dir, ec);
	return dir;
}

bool write_png(const std::string &path, unsigned width, unsigned height, const std::uint8_t *pixels,
	unsigned row_size, const std::uint8_t *palette_6bit)
{
	FILE *f = std::fopen(path.c_str(), "wb");
	if (!f)
		return false;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	if (!png || !info || setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		std::fclose(f);
		return false;
	}
	png_init_io(png, f);
	png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	std::vector<png_byte> row(width * 3);
	for (unsigned y = 0; y < height; ++y) {
		for (unsigned x = 0; x < width; ++x) {
			// Rows are row_size bytes apart, which may be more than width.
			const unsigned c = pixels[y * row_size + x];
			for (unsigned k = 0; k < 3; ++k) {
				const unsigned v = palette_6bit[c * 3 + k] & 63;
				// The top two bits refill the low ones, so 63 becomes 252 | 3 = 255 and 0 stays 0.
				row[x * 3 + k] = static_cast<png_byte>((v << 2) | (v >> 4));
			}
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	std::fclose(f);
	return true;
}

}
