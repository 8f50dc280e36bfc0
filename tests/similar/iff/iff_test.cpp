// IFF pictures: ILBM and PBM pictures in their stored and compressed forms with masks, animated brushes
// with their delta frames, every result code, and damaged files refused without harm.
#include "similar/2d/iff.h"
#include "tests/support/test_support.h"
#include "tools/lib/iff_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

using namespace zvc;
using namespace ZV_NS;

namespace {

// Pictures and animated brushes are built in memory by the zvtools writers, decoded again, and
// compared with the pixels, sizes and palette that went in. test_pixels() feeds both picture() and
// moving_frames(), so stills and brushes share one kind of content, while decode() and
// decode_anim() hand a byte vector to the two decoders. The later tests pass altered or damaged
// copies of good files, and one test goes through PhysFS instead of memory. A decoded gr_bitmap
// belongs to the test, which releases it with gr_bitmap_free_data() or decodes over it.
gr_palette test_palette()
{
	gr_palette p;
	// Red holds the low six bits of the index and green the high six, so no two entries are equal
	// and a shifted or swapped palette shows up. Entry 64 is {0, 16, 63}, for example.
	for (unsigned i = 0; i < 256; ++i)
		p[i] = {std::uint8_t(i & 63), std::uint8_t((i >> 2) & 63), std::uint8_t(63 - (i & 63))};
	return p;
}

// Pixels with long runs (compressible), stripes and noise, limited to the colours planes can hold.
std::vector<std::uint8_t> test_pixels(unsigned w, unsigned h, unsigned planes, unsigned seed)
{
	std::mt19937 rng(seed);
	std::vector<std::uint8_t> px(std::size_t(w) * h);
	const unsigned colours = 1u << planes;
	// With w = 37, columns 0 to 11 repeat the row number, 12 to 24 step up every four pixels, and
	// 25 to 36 are noise from the seeded generator, so a failing case can be repeated.
	for (unsigned y = 0; y < h; ++y)
		for (unsigned x = 0; x < w; ++x)
			px[y * w + x] = std::uint8_t((x < w / 3 ? y : x > 2 * w / 3 ? rng() : x / 4 + y) % colours);
	return px;
}

zvtools::iff_picture picture(unsigned w, unsigned h, unsigned planes, bool compress, unsigned seed = 1)
{
	zvtools::iff_picture p;
	p.width = w;
	p.height = h;
	p.planes = planes;
	p.compress = compress;
	p.pixels = test_pixels(w, h, planes, seed);
	p.palette = test_palette();
	return p;
}

std::vector<std::uint8_t> pixels_of(const gr_bitmap &bm)
{
	std::vector<std::uint8_t> out;
	// Steps by row_size but copies only width bytes, so any padding at the end of a row stays out
	// of the comparison.
	for (unsigned y = 0; y < bm.height; ++y)
		out.insert(out.end(), bm.pixels + y * bm.row_size, bm.pixels + y * bm.row_size + bm.width);
	return out;
}

int decode(const zvtools::bytes &f, gr_bitmap &bm, gr_palette *palette = nullptr)
{
	return iff_decode_picture(f.data(), f.size(), bm, palette);
}

int decode_anim(const zvtools::bytes &f, std::span<gr_bitmap_ptr> frames, unsigned &count, gr_palette *palette = nullptr)
{
	// The span's length is the most frames the decoder may fill; count comes back even when it
	// stops with IFF_TOO_MANY_BMS.
	return iff_decode_anim_brush(f.data(), f.size(), frames, count, palette);
}

// Four frames of a moving block over the first picture.
std::vector<std::vector<std::uint8_t>> moving_frames(unsigned w, unsigned h, unsigned n)
{
	std::vector<std::vector<std::uint8_t>> frames;
	for (unsigned f = 0; f < n; ++f) {
		std::vector<std::uint8_t> px = test_pixels(w, h, 8, 3);
		// The block is 7 by 9 and moves 3 right and 2 down a frame: frame 2 covers columns 6 to 12
		// and rows 4 to 12 with the value 202. Once it has left the picture the loops do nothing,
		// and the frames equal the background.
		for (unsigned y = f * 2; y < std::min(h, f * 2 + 9); ++y)
			for (unsigned x = f * 3; x < std::min(w, f * 3 + 7); ++x)
				px[y * w + x] = std::uint8_t(200 + f);
		frames.push_back(px);
	}
	return frames;
}

}

TEST(iff, pictures_read_back_in_every_form)
{
	struct form_case {
		const char *what;
		zvtools::iff_picture pic;
		bool pbm;
	};
	// The widths 37, 40, 17 and 33 do not fill whole 16-bit words in the file, so the padding has
	// to be dropped on reading.
	form_case cases[] = {
		{"ILBM 8 planes, compressed", picture(37, 21, 8, true), false},
		{"ILBM 4 planes, stored", picture(40, 9, 4, false), false},
		{"ILBM 1 plane, compressed", picture(17, 5, 1, true), false},
		{"PBM odd width, compressed", picture(33, 12, 8, true), true},
		{"PBM stored", picture(16, 7, 8, false), true},
	};
	for (auto &c : cases) {
		gr_bitmap bm;
		gr_palette palette{};
		const zvtools::bytes f = c.pbm ? zvtools::pbm_file(c.pic) : zvtools::ilbm_file(c.pic);
		ASSERT_EQ(decode(f, bm, &palette), IFF_NO_ERROR) << c.what;
		EXPECT_EQ(bm.width, c.pic.width) << c.what;
		EXPECT_EQ(bm.height, c.pic.height) << c.what;
		// The decoded rows are packed, whatever padding the file's rows had.
		EXPECT_EQ(bm.row_size, bm.width) << c.what;
		EXPECT_EQ(pixels_of(bm), c.pic.pixels) << c.what;
		EXPECT_EQ(palette, test_palette()) << c.what;
		EXPECT_FALSE(bm.flags & BM_FLAG_TRANSPARENT) << c.what;
		gr_bitmap_free_data(bm);
	}

	// A mask plane: masked-out pixels become transparent.
	zvtools::iff_picture masked = picture(20, 6, 8, true);
	masked.mask.assign(20 * 6, 1);
	// Clears one pixel in each row, at column 3 * y: 0 in row 0, 15 in row 5.
	for (unsigned y = 0; y < 6; ++y)
		masked.mask[y * 20 + y * 3] = 0;
	gr_bitmap bm;
	ASSERT_EQ(decode(zvtools::ilbm_file(masked), bm), IFF_NO_ERROR);
	std::vector<std::uint8_t> expect = masked.pixels;
	for (unsigned y = 0; y < 6; ++y)
		expect[y * 20 + y * 3] = TRANSPARENT_COLOUR;
	EXPECT_EQ(pixels_of(bm), expect);
	EXPECT_TRUE(bm.flags & BM_FLAG_TRANSPARENT);

	// Loading over a bitmap that has pixels replaces them.
	ASSERT_EQ(decode(zvtools::ilbm_file(picture(5, 4, 8, true)), bm), IFF_NO_ERROR);
	EXPECT_EQ(bm.width, 5);
	// Four bytes hold the id but no size. The failed decode must also drop the 5 x 4 picture held
	// until now, which leaves nothing to free.
	EXPECT_EQ(decode(zvtools::bytes{'F', 'O', 'R', 'M'}, bm), IFF_READ_ERROR);
	EXPECT_EQ(bm.pixels, nullptr);
}

TEST(iff, anim_brushes_rebuild_every_frame_from_its_deltas)
{
	const auto frames = moving_frames(30, 20, 5);
	// The interleave is how many frames back a delta applies; in the ANIM format 0 stands for 2.
	for (unsigned interleave : {1u, 2u, 0u}) {
		const zvtools::bytes f = zvtools::anim_file(30, 20, frames, test_palette(), 8, interleave);
		std::array<gr_bitmap_ptr, IFF_MAX_ANIM_FRAMES> out;
		unsigned count = 0;
		gr_palette palette{};
		ASSERT_EQ(decode_anim(f, out, count, &palette), IFF_NO_ERROR) << interleave;
		ASSERT_EQ(count, frames.size());
		for (unsigned i = 0; i < count; ++i)
			EXPECT_EQ(pixels_of(*out[i]), frames[i]) << "interleave " << interleave << " frame " << i;
		EXPECT_EQ(palette, test_palette());
	}
	// Fewer planes, and a brush of more frames than the array, and more than 30.
	const auto small = moving_frames(12, 20, 3);
	std::vector<std::vector<std::uint8_t>> four_planes;
	// Works on a copy, because the eight-plane frames in small are encoded again below. Masking to
	// four bits turns the block's 202 into 10.
	for (auto px : small) {
		for (auto &p : px)
			p &= 15;
		four_planes.push_back(px);
	}
	// Larger than IFF_MAX_ANIM_FRAMES, so that the 31-frame brush below meets the decoder's own
	// limit and not the end of the array.
	std::array<gr_bitmap_ptr, 40> out;
	unsigned count = 0;
	ASSERT_EQ(decode_anim(zvtools::anim_file(12, 20, four_planes, test_palette(), 4), out, count), IFF_NO_ERROR);
	EXPECT_EQ(pixels_of(*out[2]), four_planes[2]);
	EXPECT_EQ(decode_anim(zvtools::anim_file(12, 20, small, test_palette()), std::span(out).first(2), count),
		IFF_TOO_MANY_BMS);
	EXPECT_EQ(count, 2u);
	const zvtools::bytes long_brush = zvtools::anim_file(12, 20, moving_frames(12, 20, 31), test_palette());
	EXPECT_EQ(decode_anim(long_brush, out, count), IFF_TOO_MANY_BMS);
	EXPECT_EQ(count, IFF_MAX_ANIM_FRAMES);
}

TEST(iff, result_codes_and_their_texts)
{
	const zvtools::bytes ilbm = zvtools::ilbm_file(picture(10, 4, 8, true));
	const zvtools::bytes anim = zvtools::anim_file(10, 4, moving_frames(10, 4, 2), test_palette());
	// Returns a changed copy, so ilbm stays good for the other cases.
	auto patched = [&](std::size_t at, std::uint8_t v) {
		zvtools::bytes f = ilbm;
		f[at] = v;
		return f;
	};
	zvtools::bytes unknown = ilbm;
	// The form type follows the four-byte id and the four-byte size.
	std::memcpy(unknown.data() + 8, "RGBN", 4);
	zvtools::bytes cut = ilbm;
	// Takes off more than a pad byte, while the sizes in the headers still promise the full
	// length.
	cut.resize(cut.size() - 5);
	struct code_case {
		const char *what;
		zvtools::bytes file;
		int picture, brush;
	};
	// Each file goes through both decoders. The brush decoder turns away an ILBM by its form type
	// before it minds a bad mask, compression or absent BODY, but a shortened file is a read error
	// for both.
	const code_case cases[] = {
		{"not IFF", {'L', 'I', 'S', 'T', 0, 0, 0, 4, 'I', 'L', 'B', 'M'}, IFF_NOT_IFF, IFF_NOT_IFF},
		{"unknown FORM", unknown, IFF_UNKNOWN_FORM, IFF_UNKNOWN_FORM},
		{"picture", ilbm, IFF_NO_ERROR, IFF_FORM_BITMAP},
		{"brush", anim, IFF_FORM_ANIM, IFF_NO_ERROR},
		{"lasso mask", patched(zvtools::IFF_BMHD_MASKING, 3), IFF_UNKNOWN_MASK, IFF_FORM_BITMAP},
		{"unknown compression", patched(zvtools::IFF_BMHD_COMPRESSION, 2), IFF_CORRUPT, IFF_FORM_BITMAP},
		{"cut short", cut, IFF_READ_ERROR, IFF_READ_ERROR},
		{"no BODY", zvtools::iff_form("ILBM", {}), IFF_CORRUPT, IFF_FORM_BITMAP},
	};
	for (const auto &c : cases) {
		gr_bitmap bm;
		EXPECT_EQ(decode(c.file, bm), c.picture) << c.what;
		// Also runs after a failed decode, which therefore has to leave bm in a state that can be
		// freed.
		gr_bitmap_free_data(bm);
		std::array<gr_bitmap_ptr, 4> frames;
		unsigned count = 9;
		EXPECT_EQ(decode_anim(c.file, frames, count), c.brush) << c.what;
	}
	EXPECT_STREQ(iff_error_message(IFF_NO_ERROR), "No error.");
	EXPECT_STREQ(iff_error_message(IFF_FORM_ANIM), "ANIM file cannot be loaded with normal bitmap loader.");
	EXPECT_STREQ(iff_error_message(IFF_READ_ERROR), "Error reading file.");
	// Codes outside the table give a null pointer, so a caller has to check before printing.
	EXPECT_EQ(iff_error_message(-1), nullptr);
	EXPECT_EQ(iff_error_message(12), nullptr);
}

TEST(iff, files_through_the_file_layer)
{
	zvtest::temp_dir dir;
	ASSERT_TRUE(PHYSFS_init(nullptr));
	// A null mount point puts the directory at the root of the search path, so the files are found
	// by bare name.
	ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
	const zvtools::iff_picture pic = picture(8, 8, 8, true);
	ASSERT_TRUE(zvtools::write_file(dir.file("brief.bbm"), zvtools::pbm_file(pic)));
	ASSERT_TRUE(zvtools::write_file(dir.file("brush.abm"),
		zvtools::anim_file(8, 8, moving_frames(8, 8, 3), test_palette())));
	gr_bitmap bm;
	gr_palette palette{};
	// The file was written in lower case, so the lookup has to ignore case even on systems that
	// tell the two apart.
	EXPECT_EQ(iff_load_picture("BRIEF.BBM", bm, &palette), IFF_NO_ERROR);
	EXPECT_EQ(pixels_of(bm), pic.pixels);
	gr_bitmap_free_data(bm);
	EXPECT_EQ(iff_load_picture("none.bbm", bm, nullptr), IFF_NO_FILE);
	std::array<gr_bitmap_ptr, 8> frames;
	unsigned count = 0;
	EXPECT_EQ(iff_load_anim_brush("brush.abm", frames, count, nullptr), IFF_NO_ERROR);
	EXPECT_EQ(count, 3u);
	EXPECT_EQ(iff_load_anim_brush("none.abm", frames, count, nullptr), IFF_NO_FILE);
	PHYSFS_deinit();
}

TEST(iff, damaged_files_are_refused_or_read_safely)
{
	zvtools::iff_picture masked = picture(21, 7, 8, true);
	masked.mask.assign(21 * 7, 1);
	const zvtools::bytes originals[] = {zvtools::ilbm_file(masked), zvtools::pbm_file(picture(13, 6, 8, true)),
		zvtools::ilbm_file(picture(9, 5, 3, false)),
		zvtools::anim_file(14, 9, moving_frames(14, 9, 4), test_palette(), 8, 2)};
	std::mt19937 rng(99);
	auto exercise = [](const zvtools::bytes &f) {
		gr_bitmap bm;
		gr_palette palette;
		// Damage may still leave a readable file, so no result code is expected; success only has
		// to come with pixels that can be read in full.
		if (decode(f, bm, &palette) == IFF_NO_ERROR) {
			EXPECT_NE(bm.pixels, nullptr);
			(void)pixels_of(bm);
		}
		gr_bitmap_free_data(bm);
		std::array<gr_bitmap_ptr, 6> frames;
		unsigned count = 0;
		const int r = decode_anim(f, frames, count, &palette);
		EXPECT_LE(count, frames.size());
		// Frames are touched only after success, since a failed decode can also report a count
		// above zero.
		for (unsigned i = 0; r == IFF_NO_ERROR && i < count; ++i)
			(void)pixels_of(*frames[i]);
	};
	// One generator runs through all the originals, so adding or reordering them changes the
	// damage done to the later ones.
	for (const auto &good : originals)
		zvtest::for_each_damaged_copy(good, rng, 300, exercise);
}
