// PCX pictures: header checks, the encoder's runs, the file round trip, padded rows from other writers,
// and damaged files refused without harm.
#include "similar/2d/pcx.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstring>
#include <random>

using namespace zvc;
using namespace ZV_NS;

namespace {

struct pcx_files : zvtest::physfs_dir {
};

gr_palette test_palette()
{
	gr_palette p;
	for (unsigned i = 0; i < 256; ++i)
		p[i] = {std::uint8_t(i & 63), std::uint8_t((i >> 2) & 63), std::uint8_t(63 - (i & 63))};
	return p;
}

// A picture with long runs, single high colours and plain bytes.
zvtools::bytes sample_picture(unsigned w, unsigned h, std::vector<std::uint8_t> &pixels)
{
	pixels.resize(std::size_t(w) * h);
	for (unsigned y = 0; y < h; ++y)
		for (unsigned x = 0; x < w; ++x)
			pixels[y * w + x] = std::uint8_t(x < w / 2 ? y : (x * 37 + y) & 0xFF);
	return zvtools::pcx_file(w, h, pixels.data(), w, test_palette());
}

int decode(const zvtools::bytes &file, gr_bitmap &bm, gr_palette &palette)
{
	return pcx_decode(file.data(), file.size(), bm, palette);
}

}

TEST_F(pcx_files, save_then_load_round_trips_and_keeps_the_callers_palette)
{
	gr_bitmap_ptr bm = gr_bitmap_create(101, 37);
	gr_sub_bitmap_ptr window = gr_bitmap_create_sub(*bm, 3, 2, 90, 30);   // row size 101, width 90
	for (unsigned i = 0; i < 101 * 37; ++i)
		bm->pixels[i] = std::uint8_t((i % 101) / 7 * 19 + i / 101);
	const gr_palette palette = test_palette();
	gr_palette callers = palette;
	ASSERT_EQ(pcx_save_file("shot.pcx", *window, callers), PCX_ERROR_NONE);
	EXPECT_EQ(callers, palette);

	gr_bitmap back;
	gr_palette read{};
	ASSERT_EQ(pcx_load_file("SHOT.PCX", back, read), PCX_ERROR_NONE);   // names resolve without regard to case
	ASSERT_EQ(back.width, 90);
	ASSERT_EQ(back.height, 30);
	EXPECT_EQ(back.row_size, 90);
	for (unsigned y = 0; y < 30; ++y)
		ASSERT_EQ(0, std::memcmp(back.pixels + y * 90, window->pixels + y * 101, 90)) << y;
	EXPECT_EQ(read, palette);
	gr_bitmap_free_data(back);
	EXPECT_EQ(pcx_load_file("missing.pcx", back, read), PCX_ERROR_OPENING);
}

TEST(pcx, encoder_runs)
{
	std::vector<std::uint8_t> row(100, 7);
	row.push_back(0xC5);
	row.push_back(0x12);
	const zvtools::bytes file = zvtools::pcx_file(102, 1, row.data(), 102, test_palette());
	const zvtools::bytes want = {0xFF, 7, 0xE5, 7, 0xC1, 0xC5, 0x12, 12};
	EXPECT_EQ(zvtools::bytes(file.begin() + 128, file.begin() + 128 + want.size()), want);
	// The engine's writer gives the same bytes (checked through the reader in the round trip above).
	gr_bitmap bm;
	gr_palette p{};
	ASSERT_EQ(decode(file, bm, p), PCX_ERROR_NONE);
	EXPECT_EQ(0, std::memcmp(bm.pixels, row.data(), 102));
	gr_bitmap_free_data(bm);
}

TEST(pcx, header_checks_and_result_codes)
{
	std::vector<std::uint8_t> pixels;
	const zvtools::bytes good = sample_picture(20, 10, pixels);
	struct { std::size_t at; std::uint8_t value; int code; } bad[] = {
		{0, 11, PCX_ERROR_WRONG_VERSION},   // manufacturer
		{1, 3, PCX_ERROR_WRONG_VERSION},    // version 3
		{2, 0, PCX_ERROR_WRONG_VERSION},    // encoding
		{3, 4, PCX_ERROR_WRONG_VERSION},    // bits per pixel
		{65, 3, PCX_ERROR_WRONG_VERSION},   // planes
		{4, 30, PCX_ERROR_WRONG_VERSION},   // xmin > xmax
		{7, 1, PCX_ERROR_WRONG_VERSION},    // ymin > ymax
		{9, 0x7F, PCX_ERROR_READING},       // wider than the data could hold
	};
	for (const auto &b : bad) {
		zvtools::bytes file = good;
		file[b.at] = b.value;
		gr_bitmap bm;
		gr_palette p{};
		EXPECT_EQ(decode(file, bm, p), b.code) << b.at;
		EXPECT_EQ(bm.pixels, nullptr);
	}
	gr_bitmap bm;
	gr_palette p{};
	const gr_palette untouched = p;
	// Rows that end without the palette byte, and a palette byte with a short palette.
	const std::size_t rows_end = good.size() - 769;
	EXPECT_EQ(pcx_decode(good.data(), rows_end, bm, p), PCX_ERROR_NO_PALETTE);
	gr_bitmap_free_data(bm);
	EXPECT_EQ(pcx_decode(good.data(), rows_end + 500, bm, p), PCX_ERROR_READING);
	gr_bitmap_free_data(bm);
	EXPECT_EQ(p, untouched);
	// Another byte than 12 after the rows: the picture without a palette.
	zvtools::bytes no_mark = good;
	no_mark[rows_end] = 13;
	EXPECT_EQ(decode(no_mark, bm, p), PCX_ERROR_NONE);
	EXPECT_EQ(p, untouched);
	gr_bitmap_free_data(bm);
	// A provided bitmap must be large enough.
	gr_bitmap_ptr small = gr_bitmap_create(19, 10);
	EXPECT_EQ(decode(good, *small, p), PCX_ERROR_READING);

	EXPECT_STREQ(pcx_error_message(3), "Unsupported PCX version.");
	EXPECT_STREQ(pcx_error_message(6), "Error writing data.");
	EXPECT_EQ(pcx_error_message(7), nullptr);
	EXPECT_EQ(pcx_error_message(-1), nullptr);
}

TEST(pcx, padded_rows_of_odd_widths)
{
	// Another writer's picture: width 5, 6 bytes per line, the padding byte 0x99 at the end of each row.
	zvtools::bytes file(128, 0);
	file[0] = 10; file[1] = 5; file[2] = 1; file[3] = 8; file[65] = 1;
	file[8] = 4; file[10] = 1; file[66] = 6;
	const std::uint8_t rows[] = {1, 2, 3, 4, 5, 0x99, 0xC5, 9, 0x99};
	file.insert(file.end(), rows, rows + sizeof(rows));
	file.push_back(12);
	file.resize(file.size() + 768, 4);
	gr_bitmap bm;
	gr_palette p{};
	ASSERT_EQ(decode(file, bm, p), PCX_ERROR_NONE);
	ASSERT_EQ(bm.width, 5);
	const std::uint8_t want[] = {1, 2, 3, 4, 5, 9, 9, 9, 9, 9};
	EXPECT_EQ(0, std::memcmp(bm.pixels, want, 10));
	EXPECT_EQ(p[0].r, 1);
	gr_bitmap_free_data(bm);
}

TEST(pcx, damaged_files_are_refused_without_harm)
{
	std::vector<std::uint8_t> pixels;
	const zvtools::bytes good = sample_picture(33, 21, pixels);
	for (std::size_t cut = 0; cut < good.size(); cut += cut < 200 ? 1 : 37) {
		const zvtools::bytes prefix(good.begin(), good.begin() + cut);   // exactly sized for ASan
		gr_bitmap bm;
		gr_palette p{};
		EXPECT_NE(decode(prefix, bm, p), PCX_ERROR_NONE) << cut;
		gr_bitmap_free_data(bm);
	}
	std::mt19937 rng(99);
	for (int m = 0; m < 300; ++m) {
		zvtools::bytes file = good;
		for (int k = 0; k < 1 + int(rng() % 4); ++k)
			file[rng() % (m % 2 ? 140 : file.size())] = std::uint8_t(rng());
		gr_bitmap bm;
		gr_palette p{};
		const int code = decode(file, bm, p);
		EXPECT_GE(code, 0);
		EXPECT_LE(code, 6);
		if (bm.pixels) {
			EXPECT_LE(std::size_t(bm.width) * bm.height, std::size_t(file.size()) * 32);
			gr_bitmap_free_data(bm);
		}
	}
}

TEST_F(pcx_files, sample_pictures_load)
{
	const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
	ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
	for (const char *name : {"zorvane.pcx", "menu.pcx", "stars.pcx", "brief03.pcx", "end01.pcx"}) {
		gr_bitmap bm;
		gr_palette p{};
		ASSERT_EQ(pcx_load_file(name, bm, p), PCX_ERROR_NONE) << name;
		EXPECT_EQ(bm.width, 320);
		EXPECT_EQ(bm.height, 200);
		EXPECT_EQ(p, zvtools::sample_palette(0));
		if (std::strcmp(name, "zorvane.pcx") == 0)
			zvtest::write_png(zvtest::picture_dir() + "/sample-title-zv" + std::to_string(ZV_GAME) + ".png", bm.width,
				bm.height, bm.pixels, unsigned(bm.row_size), gr_palette_bytes(p));
		gr_bitmap_free_data(bm);
	}
}
