// Bitmap archives, paging, replacement bitmaps, sound files and the placeholder; damaged files of each kind.
#include "similar/main/piggy.h"

#include "similar/main/bm.h"

#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/raster/colour.h"
#include "common/raster/rle.h"
#include "tests/support/test_support.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pig_writer.h"
#include "tools/lib/pog_writer.h"
#include "tools/lib/sound_writer.h"
#include "tools/lib/text_writer.h"
#include "tools/sample_data/catalogue.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <cstring>
#include <random>

using namespace ZV_NS;
using zvtools::bytes;
using zvtools::pig_bitmap;

namespace {

// Makes pixels from the seed alone, so a test can build the expected picture again by calling this
// with the same arguments instead of keeping a copy.
pig_bitmap pattern(const std::string &name, unsigned w, unsigned h, unsigned seed, bool rle = false)
{
	pig_bitmap b{name, w, h, 0, std::uint8_t(seed), rle, bytes(std::size_t(w) * h)};
	// The RLE form has runs of eight equal pixels, either 255 or a value from 40 to 48. With seed
	// 2, pixels 0 to 7 are 40 + 2 = 42, and pixels 8 to 15 are 255 because (1 + 2) % 3 is 0. The
	// plain form stays below 250, so it holds no 255 and differs from pixel to pixel.
	for (std::size_t i = 0; i < b.pixels.size(); ++i)
		b.pixels[i] = std::uint8_t(rle ? ((i / 8 + seed) % 3 == 0 ? 255 : 40 + (i / 16 + seed) % 9)
		                               : (i * 13 + seed) % 250);
	return b;
}

// The pixels of a bitmap in memory, decoded when it is run-length encoded.
bytes pixels_of(const zvc::gr_bitmap &bm)
{
	// The result is packed, width bytes to a row, so that it compares directly with the pixels
	// given to the archive writer.
	bytes out(std::size_t(bm.width) * bm.height);
	if (bm.flags & zvc::BM_FLAG_RLE) {
		// No row number is passed to decode, so one iterator has to be asked for the rows in order
		// from the top.
		zvc::rle_row_iterator it(bm);
		for (unsigned y = 0; y < bm.height; ++y)
			it.decode(out.data() + y * bm.width, out.data() + (y + 1) * bm.width);
	} else {
		// Rows in memory lie row_size bytes apart, which need not equal the width; just the
		// visible bytes are copied.
		for (unsigned y = 0; y < bm.height; ++y)
			std::memcpy(out.data() + y * bm.width, bm.pixels + y * bm.row_size, bm.width);
	}
	return out;
}

// Pixels that show the same colours (the palette may hold a colour twice).
[[maybe_unused]] bool same_colours(const bytes &a, const bytes &b)
{
	if (a.size() != b.size())
		return false;
	// Two different indices still match when their palette entries are equal. Index 255 matches
	// only itself, so a see-through pixel can't pass for an opaque one of the same colour.
	for (std::size_t i = 0; i < a.size(); ++i)
		if (a[i] != b[i] && (a[i] == 255 || b[i] == 255 || zvc::gr_game_palette[a[i]] != zvc::gr_game_palette[b[i]]))
			return false;
	return true;
}

// Compares the pixel pointer, not the contents: a slot showing the placeholder shares its pixels.
// The width is checked too, since a bitmap can borrow those pixels under another size, as the slot
// named "own" does below with width 5.
bool shows_placeholder(unsigned slot)
{
	return GameBitmaps[slot].pixels == bogus_bitmap.pixels && GameBitmaps[slot].width == 64;
}

// Gives each test an empty directory mounted in PhysFS and a closed archive. The bitmap, sound and
// texture tables are globals that outlive a test, so a test that writes to them directly puts the
// old values back itself.
struct piggy_files : ::testing::Test {
	zvtest::temp_dir dir;
	void SetUp() override
	{
		// PhysFS has to be running before anything can be mounted. A failed assertion in SetUp
		// keeps the test body from running.
		ASSERT_TRUE(PHYSFS_init(nullptr));
		ASSERT_TRUE(PHYSFS_mount(dir.path().c_str(), nullptr, 1));
		zvc::gr_game_palette = zvtools::sample_palette(6);
		// Remembered closest-colour answers belong to the palette that was set before, so they are
		// dropped once the new palette is in place.
		zvc::gr_closest_colour_cache_reset();
		piggy_close();
	}
	void TearDown() override
	{
		// Closing comes first because an attached archive is an open PhysFS file, and its handle
		// must not outlive the library.
		piggy_close();
		PHYSFS_deinit();
	}
	// A failed ASSERT returns from this helper and marks the test as failed, but the calling test
	// carries on with its next line.
	void put(const std::string &name, const bytes &data) { ASSERT_TRUE(zvtools::write_file(dir.file(name), data)); }
	void put(const std::string &name, const std::string &text) { put(name, bytes(text.begin(), text.end())); }
	// The slot is narrowed to the 16 bits of a bitmap_index, so 65535 is the largest number a test
	// can pass through here.
	void page_in(unsigned slot) { piggy_bitmap_page_in(bitmap_index{std::uint16_t(slot)}); }
	// Opens a file and reads it as a bitmap archive; on success it becomes the archive paged from.
	std::string read_pig(const std::string &name)
	{
		auto f = zvc::PHYSFSX_open_read(name.c_str());
		// The header reader just borrows the file and reports a problem as text; an empty text
		// means success.
		const std::string problem = piggy_read_pig_headers(f.get(), true);
		// Ownership of the file moves to the archive code on success. After a refusal the local
		// handle still owns the file and closes it on return.
		if (problem.empty())
			piggy_attach_pigfile(std::move(f), name.c_str());
		return problem;
	}
};

// Entry i lands in slot i + 1, because slot 0 belongs to the placeholder. The set mixes plain and
// RLE bitmaps, has two frames of one animation, and has a width of 300 and a height of 260, which
// do not fit in one byte.
const std::vector<pig_bitmap> small_set = {
	pattern("metl01", 64, 64, 1),
	pattern("spark", 16, 16, 2, true),
	pattern("door01#0", 8, 8, 3),
	pattern("door01#1", 8, 8, 4, true),
	pattern("wide", 300, 20, 5),
	pattern("tall", 16, 260, 6, true),
};

}

// Checks the two stages of loading: reading the headers fills in names and sizes and leaves the
// pixels out, and paging a slot in then adds the pixels and the remaining flags.
TEST_F(piggy_files, reads_the_headers_and_pages_plain_and_rle_bitmaps_in)
{
	put("groupa.pig", zvtools::pig_file(small_set));
	piggy_init_pigfile("groupa.pig");
	// Six bitmaps from the archive plus the placeholder in slot 0 make seven.
	EXPECT_EQ(Num_bitmap_files, small_set.size() + 1);
	// Names match without regard to case, and "door01#1" is the fourth entry of the set.
	EXPECT_EQ(piggy_lookup_bitmap("DOOR01#1").index, 4);
	// A name without its frame number does not find the animation. Index 0 is the answer for an
	// unknown name as well as for "bogus", so a caller can't tell these two apart by the index.
	EXPECT_EQ(piggy_lookup_bitmap("door01").index, 0);
	EXPECT_EQ(piggy_lookup_bitmap("bogus").index, 0);
	EXPECT_EQ(piggy_lookup_bitmap("nothing").index, 0);
	for (unsigned i = 0; i < small_set.size(); ++i) {
		const unsigned slot = i + 1;
		const pig_bitmap &want = small_set[i];
		SCOPED_TRACE(want.name);
		EXPECT_STREQ(AllBitmapNames[slot].data(), want.name.c_str());
		// The flags must equal the paged-out flag exactly: RLE and transparency show up only once
		// the pixels are there.
		EXPECT_EQ(GameBitmaps[slot].flags, zvc::BM_FLAG_PAGED_OUT);
		EXPECT_EQ(GameBitmaps[slot].width, want.width);
		EXPECT_EQ(GameBitmaps[slot].height, want.height);
		PIGGY_PAGE_IN(bitmap_index{std::uint16_t(slot)});
		const zvc::gr_bitmap &bm = GameBitmaps[slot];
		EXPECT_FALSE(bm.flags & zvc::BM_FLAG_PAGED_OUT);
		EXPECT_EQ(bool(bm.flags & zvc::BM_FLAG_RLE), want.rle);
		// The RLE patterns contain runs of 255 and the plain ones contain none, so the RLE wish
		// also tells which bitmaps must come out transparent.
		EXPECT_EQ(bool(bm.flags & zvc::BM_FLAG_TRANSPARENT), want.rle);
		EXPECT_EQ(bm.average_colour, want.avg_color);
		EXPECT_EQ(pixels_of(bm), want.pixels);
	}
}

// Paging in must do nothing for a slot that is already loaded, has no place in the archive, is
// unused or lies beyond the table.
TEST_F(piggy_files, page_in_leaves_slots_outside_the_archive_alone)
{
	put("groupa.pig", zvtools::pig_file(small_set));
	piggy_init_pigfile("groupa.pig");
	page_in(1);
	// A copy of the placeholder shares its pixels; the odd width of 5 is what makes the slot
	// recognisable afterwards.
	zvc::gr_bitmap own = bogus_bitmap;
	own.width = 5;
	const unsigned own_slot = piggy_add_bitmap(own, "own", false).index;
	// Offset 0 marks a bitmap that does not come from the archive, and this is what page-in has to
	// respect.
	ASSERT_EQ(GameBitmapOffset[own_slot], 0);
	const std::size_t used = piggy_cache_used();
	const unsigned count = Num_bitmap_files;
	// In order: the placeholder, a loaded bitmap, the bitmap registered here, the first unused
	// slot, the last slot, one past the table and the largest 16-bit index.
	for (const unsigned slot : {0u, 1u, own_slot, count, MAX_BITMAP_FILES - 1, MAX_BITMAP_FILES, 65535u}) {
		SCOPED_TRACE(slot);
		// The two indices past the table get an empty stand-alone bitmap, so the test itself does
		// not read outside the array.
		const zvc::gr_bitmap before = slot < MAX_BITMAP_FILES ? GameBitmaps[slot] : zvc::gr_bitmap{};
		page_in(slot);
		EXPECT_EQ(piggy_cache_used(), used);
		if (slot < MAX_BITMAP_FILES) {
			EXPECT_EQ(GameBitmaps[slot].pixels, before.pixels);
			EXPECT_EQ(GameBitmaps[slot].width, before.width);
		}
	}
	EXPECT_EQ(GameBitmaps[own_slot].width, 5);
	EXPECT_TRUE(shows_placeholder(count));
}

// Registering a bitmap of the archive marks the next free sound slot (offset -1) when that slot has no
// offset yet; one outside the archive leaves it alone.
TEST_F(piggy_files, registering_an_archive_bitmap_marks_the_next_free_sound_slot)
{
	put("groupa.pig", zvtools::pig_file(small_set));
	piggy_init_pigfile("groupa.pig");
	const unsigned next = Num_sound_files;
	ASSERT_LT(next, MAX_SOUND_FILES);
	// The sound table is global and the tests share it, so the entry is kept and put back at the
	// end.
	const std::int32_t saved = SoundOffset[next];
	SoundOffset[next] = 0;
	piggy_add_bitmap(bogus_bitmap, "own", false);
	EXPECT_EQ(SoundOffset[next], 0);
	piggy_add_bitmap(bogus_bitmap, "inarc1", true);
	EXPECT_EQ(SoundOffset[next], -1);
	// Any offset other than 0 counts as already set, and registering another archive bitmap must
	// not overwrite it.
	SoundOffset[next] = 77;
	piggy_add_bitmap(bogus_bitmap, "inarc2", true);
	EXPECT_EQ(SoundOffset[next], 77);
	SoundOffset[next] = saved;
}

TEST_F(piggy_files, a_full_cache_is_emptied_and_the_bitmap_read_again_from_its_start)
{
	// Sizes against the 2,457,600-byte cache: a and b leave 1600 bytes; "fits" takes all but the last byte;
	// "next" (1600 bytes) no longer fits and empties the cache.
	ASSERT_EQ(PIGGY_BUFFER_SIZE, 2457600u);
	// The pixel counts are 4000 * 400 = 1,600,000 and 4000 * 214 = 856,000, together 2,456,000 of
	// 2,457,600. Then 39 * 41 = 1599 leaves one byte, and 40 * 40 = 1600 cannot fit.
	put("big.pig", zvtools::pig_file({pattern("a", 4000, 400, 1), pattern("b", 4000, 214, 2),
		pattern("fits", 39, 41, 3), pattern("next", 40, 40, 4)}));
	piggy_init_pigfile("big.pig");
	page_in(1);
	page_in(2);
	page_in(3);
	EXPECT_EQ(piggy_cache_used(), piggy_cache_size() - 1);
	for (const unsigned slot : {1u, 2u, 3u})
		EXPECT_FALSE(GameBitmaps[slot].flags & zvc::BM_FLAG_PAGED_OUT);
	page_in(4);
	// Only the newcomer is in the cache now: the emptying drops everything at once rather than
	// just enough to make room.
	EXPECT_EQ(piggy_cache_used(), 1600u);
	// Emptied slots must lose their pixel pointers as well as get the paged-out flag, since the
	// cache memory behind them is used again.
	for (const unsigned slot : {1u, 2u, 3u}) {
		EXPECT_EQ(GameBitmaps[slot].flags, zvc::BM_FLAG_PAGED_OUT);
		EXPECT_EQ(GameBitmaps[slot].pixels, nullptr);
	}
	// The room ran out while this bitmap was being paged in, so its data must be read from its
	// first byte after the emptying.
	EXPECT_EQ(pixels_of(GameBitmaps[4]), pattern("next", 40, 40, 4).pixels);
	// Paged out again, a bitmap comes back whole.
	page_in(1);
	// The 1,600,000 bytes of "a" fit beside the 1600 in use, so this read needs no second
	// emptying.
	EXPECT_EQ(pixels_of(GameBitmaps[1]), pattern("a", 4000, 400, 1).pixels);
}

TEST_F(piggy_files, bitmaps_that_cannot_be_paged_in_show_the_placeholder)
{
	// One bitmap per case after a good one; RLE data sizes are written by hand.
	struct bad_case {
		// Label for the trace, so that a failure names its case.
		const char *what;
		bool rle;
		unsigned w, h;
		// The size stored in the four bytes in front of the RLE data. It counts those four bytes
		// itself, which makes 0 and 3 impossible values.
		std::int32_t rle_size;
		// How many bytes the file really holds from the size field on. It is set apart from the
		// stored size so that the two can disagree.
		std::size_t data_bytes;
	};
	for (const bad_case &c : {bad_case{"larger than the cache", false, 4095, 601, 0, 0},
			bad_case{"RLE size 0", true, 8, 8, 0, 64}, bad_case{"RLE size 3", true, 8, 8, 3, 64},
			bad_case{"RLE size past the end", true, 8, 8, 1000, 64},
			bad_case{"RLE larger than the cache", true, 8, 8, 2457600, 2457604}}) {
		SCOPED_TRACE(c.what);
		// Each round writes bad.pig anew, so the archive of the round before is closed first.
		piggy_close();
		std::vector<pig_bitmap> set = {pattern("good", 8, 8, 1), pattern("bad", c.w, c.h, 2)};
		bytes file = zvtools::pig_file(set);
		if (c.rle) {
			// The file header takes 12 bytes and each bitmap header 18, with the flags at byte 12
			// of a header: 12 + 18 + 12 = 42.
			file[12 + 18 + 12] = zvc::BM_FLAG_RLE;   // the second header's flags
			// The second bitmap's data follows both headers and the 64 pixels of the first: 12 +
			// 36 + 64 = 112.
			const std::size_t at = 12 + 2 * 18 + 64;
			// Cuts or extends the file to the wanted length; added bytes are zero. In the last
			// case all the data the size asks for is present, so it is the cache and not the file
			// that is too small.
			file.resize(at + c.data_bytes);
			// Writes the size with its lowest byte first: 1000 becomes E8 03 00 00.
			for (int i = 0; i < 4; ++i)
				file[at + i] = std::uint8_t(std::uint32_t(c.rle_size) >> (8 * i));
		}
		put("bad.pig", file);
		piggy_init_pigfile("bad.pig");
		page_in(1);
		// The good bitmap is loaded before the bad one so that it can be seen whether a refusal
		// costs anything.
		const std::size_t used = piggy_cache_used();
		page_in(2);
		EXPECT_TRUE(shows_placeholder(2));
		// The refusal has to come before any emptying of the cache. Otherwise the good bitmap's 64
		// bytes would be lost for one that can't be loaded anyway.
		EXPECT_EQ(piggy_cache_used(), used);
		EXPECT_EQ(pixels_of(GameBitmaps[1]), set[0].pixels);
		// Paged out and in again, the slot is refused again rather than read with the placeholder's size.
		piggy_page_out_all();
		page_in(2);
		EXPECT_TRUE(shows_placeholder(2));
	}
}

// Each case is a working archive with one thing changed, so a refusal can be put down to that one
// change.
TEST_F(piggy_files, archive_headers_are_checked_against_the_slots_and_the_file)
{
	const bytes good = zvtools::pig_file({pattern("a", 8, 8, 1), pattern("b", 8, 8, 2, true)});
	// Overwrites four bytes, lowest first, in a copy of the good file. Byte 0 is the signature, 4
	// the version, 8 the bitmap count, and 12 + 14 the data offset in the first bitmap header.
	auto with = [&](std::size_t at, std::uint32_t v) {
		bytes b = good;
		for (int i = 0; i < 4; ++i)
			b[at + i] = std::uint8_t(v >> (8 * i));
		return b;
	};
	// One less than the table size, since slot 0 is taken by the placeholder; this is the largest
	// count that must still be accepted.
	std::vector<pig_bitmap> most(MAX_BITMAP_FILES - 1, pattern("x", 1, 1, 0));
	bytes too_many = zvtools::pig_file(most);
	// A further 18-byte header is inserted along with the raised count, so the header list is
	// complete and the number of slots is what the archive breaks.
	too_many.insert(too_many.begin() + 12, 18, 0);
	// The count lies at byte 8; its two low bytes are set here.
	too_many[8] = std::uint8_t(MAX_BITMAP_FILES), too_many[9] = std::uint8_t(MAX_BITMAP_FILES >> 8);
	const struct {
		const char *what;
		bytes file;
		bool accepted;
	} cases[] = {
		{"good", good, true},
		{"as many bitmaps as slots", zvtools::pig_file(most), true},
		{"one bitmap more than the slots", too_many, false},
		{"negative count", with(8, 0xffffffffu), false},
		{"count past the end", with(8, 1000), false},
		{"wrong signature", with(0, 0x47495050u), false},
		{"version 1", with(4, 1), false},
		{"offset past the end", with(12 + 14, 1000), false},
		{"negative offset", with(12 + 14, 0x80000000u), false},
		{"plain pixels past the end", bytes(good.begin(), good.end() - 8 - 60), false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		put("t.pig", c.file);
		const std::string problem = read_pig("t.pig");
		// On an unexpected refusal the reader's own text is printed with the failure.
		EXPECT_EQ(problem.empty(), c.accepted) << problem;
	}
}

// Follows slots 1 and 3 from the archive to a replacement file, back to the archive and on to
// another archive.
TEST_F(piggy_files, replacement_bitmaps_and_the_switch_back_to_the_same_archive)
{
	put("groupa.pig", zvtools::pig_file(small_set));
	put("groupb.pig", zvtools::pig_file({pattern("other", 64, 64, 9)}));
	// The replacements go by slot number: 1 is "metl01" and 3 is "door01#0". One is RLE where the
	// archive's bitmap is plain, so the flags must change along with the pixels.
	const pig_bitmap r1 = pattern("metl01", 64, 64, 20, true), r2 = pattern("door01#0", 8, 8, 21);
	put("level01.pog", zvtools::pog_file({{1, r1}, {3, r2}}));
	piggy_init_pigfile("groupa.pig");
	page_in(1);
	// The same archive again changes nothing.
	const std::size_t used = piggy_cache_used();
	// The archive's name is compared without regard to case, so this counts as the one already
	// open.
	piggy_new_pigfile("GROUPA.PIG");
	EXPECT_EQ(piggy_cache_used(), used);
	EXPECT_FALSE(GameBitmaps[1].flags & zvc::BM_FLAG_PAGED_OUT);

	// The caller passes the level's file name; the replacement file has the same stem with the
	// extension pog.
	load_bitmap_replacements("level01.rl2");
	ASSERT_TRUE(piggy_has_replacements());
	// With offset 0 the slot is cut off from the archive, so page-in can't put the old picture
	// over the replacement.
	EXPECT_EQ(GameBitmapOffset[1], 0);
	EXPECT_EQ(pixels_of(GameBitmaps[1]), r1.pixels);
	EXPECT_EQ(pixels_of(GameBitmaps[3]), r2.pixels);
	page_in(1);   // never paged in: not in the archive any more
	EXPECT_EQ(pixels_of(GameBitmaps[1]), r1.pixels);

	// The switch to the same archive now reads its headers again and the archive's bitmaps come back.
	piggy_new_pigfile("groupa.pig");
	EXPECT_FALSE(piggy_has_replacements());
	for (const unsigned slot : {1u, 3u}) {
		// The flags must be back to paged-out alone, with nothing left over from the replacement's
		// RLE data.
		EXPECT_EQ(GameBitmaps[slot].flags, zvc::BM_FLAG_PAGED_OUT);
		page_in(slot);
		EXPECT_EQ(pixels_of(GameBitmaps[slot]), small_set[slot - 1].pixels);
	}

	// Another archive rewrites the slots it has; slots beyond it show the placeholder; names stay.
	piggy_new_pigfile("groupb.pig");
	page_in(1);
	EXPECT_EQ(pixels_of(GameBitmaps[1]), pattern("other", 64, 64, 9).pixels);
	page_in(2);
	EXPECT_TRUE(shows_placeholder(2));
	EXPECT_EQ(piggy_lookup_bitmap("spark").index, 2);
}

// A replacement file is taken whole or not at all: after each damaged file no replacement is
// recorded and slot 2 still has its place in the archive.
TEST_F(piggy_files, damaged_replacement_files_change_nothing)
{
	put("groupa.pig", zvtools::pig_file(small_set));
	piggy_init_pigfile("groupa.pig");
	const pig_bitmap r = pattern("x", 8, 8, 3, true);
	bytes rle_small = zvtools::pog_file({{2, r}});
	// The data begins after a 12-byte file header, one 2-byte slot number and one 18-byte bitmap
	// header, at byte 32.
	const std::size_t data_at = 12 + 2 + 18;
	// The RLE data starts with its own size. A size of 3 is less than the four bytes the size
	// field takes up.
	rle_small[data_at] = 3, rle_small[data_at + 1] = rle_small[data_at + 2] = rle_small[data_at + 3] = 0;
	for (const auto &[what, file] : std::initializer_list<std::pair<const char *, bytes>>{
			{"slot 0", zvtools::pog_file({{0, r}})},
			{"slot past the bitmaps", zvtools::pog_file({{std::uint16_t(Num_bitmap_files), r}})},
			{"RLE size below 4", rle_small},
			{"truncated data", [&] {
				 bytes b = zvtools::pog_file({{2, r}});
				 // One missing byte at the very end is enough for a refusal.
				 b.pop_back();
				 return b;
			 }()},
			{"count past the end", [] {
				 bytes b = zvtools::pog_file({});
				 // Byte 8 holds the count; the file now promises nine replacements and contains
				 // none.
				 b[8] = 9;
				 return b;
			 }()}}) {
		SCOPED_TRACE(what);
		put("level02.pog", file);
		load_bitmap_replacements("level02.rl2");
		EXPECT_FALSE(piggy_has_replacements());
		EXPECT_EQ(GameBitmapOffset[2] > 0, true);
	}
}

TEST_F(piggy_files, sound_files_count_against_the_sound_slots_and_load_their_samples)
{
	// Sound i gets i % 5 + 1 samples, each with the low byte of i. Sound 7 is three bytes of 7, so
	// mixed-up offsets or lengths show in the comparison.
	std::vector<zvtools::sound_entry> sounds;
	for (unsigned i = 0; i < MAX_SOUND_FILES; ++i)
		sounds.push_back({"snd" + std::to_string(i), bytes(i % 5 + 1, std::uint8_t(i))});
	put("all.s11", zvtools::sound_file(sounds));
	// Added after all.s11 was written, so only over.s11 has one sound more than there are slots.
	sounds.push_back({"extra", bytes(3, 1)});
	put("over.s11", zvtools::sound_file(sounds));
	for (const auto &[name, accepted] : {std::pair{"over.s11", false}, std::pair{"all.s11", true}}) {
		SCOPED_TRACE(name);
		auto f = zvc::PHYSFSX_open_read(name);
		// The header reader expects the file to stand behind its first eight bytes, and the caller
		// has to move it there.
		ASSERT_TRUE(zvc::PHYSFSX_seek(f.get(), 8));
		EXPECT_EQ(piggy_read_sound_headers(f.get(), name).empty(), accepted);
		// A file with too many sounds is refused as a whole and adds none, rather than filling the
		// slots it could.
		EXPECT_EQ(Num_sound_files, accepted ? MAX_SOUND_FILES : 0u);
	}
	piggy_load_sound_data();
	EXPECT_EQ(piggy_lookup_sound("SND7"), 7u);
	EXPECT_EQ(piggy_lookup_sound("extra"), PIGGY_NO_SOUND);
	for (const unsigned i : {0u, 7u, MAX_SOUND_FILES - 1}) {
		// Stops the test here if the samples are missing, because the next line reads through the
		// pointer.
		ASSERT_NE(GameSounds[i].data, nullptr);
		EXPECT_EQ(bytes(GameSounds[i].data, GameSounds[i].data + GameSounds[i].length), sounds[i].samples);
	}
	// A second file cannot add past the slots.
	auto f = zvc::PHYSFSX_open_read("all.s11");
	ASSERT_TRUE(zvc::PHYSFSX_seek(f.get(), 8));
	// The table is full from the first reading, so the same file that was accepted before is now
	// refused.
	EXPECT_FALSE(piggy_read_sound_headers(f.get(), "all.s11").empty());

	// Under "-lowmem" only the sounds that a game sound (or its alternate) leads to are loaded.
	const auto saved_sounds = Sounds, saved_alt = AltSounds;
	// 255 stands for no sound, so just the entries set below lead anywhere.
	Sounds.fill(255);
	AltSounds.fill(255);
	Sounds[5] = 7;
	Sounds[6] = 9;
	// Game sound 6 has game sound 5 as its alternate, and that one leads to sound 7. The alternate
	// takes the place of the sound itself, so sound 9 must stay unloaded.
	AltSounds[6] = 5;
	zvc::Game_args.sys_low_mem = true;
	// Closing frees the sound slots; without it the full table would refuse the file, as shown
	// above.
	piggy_close();
	f = zvc::PHYSFSX_open_read("all.s11");
	ASSERT_TRUE(zvc::PHYSFSX_seek(f.get(), 8));
	ASSERT_EQ(piggy_read_sound_headers(f.get(), "all.s11"), "");
	piggy_load_sound_data();
	// The flag and both tables are put back before the checks, so a failing check can't leave them
	// changed for other tests.
	zvc::Game_args.sys_low_mem = false;
	Sounds = saved_sounds;
	AltSounds = saved_alt;
	for (unsigned i = 0; i < Num_sound_files; ++i)
		EXPECT_EQ(GameSounds[i].data != nullptr, i == 7) << i;
}

TEST_F(piggy_files, placeholder_bitmap_and_sound)
{
	put("groupa.pig", zvtools::pig_file(small_set));
	piggy_init_pigfile("groupa.pig");
	const std::uint8_t blue = zvc::gr_find_closest_colour(0, 0, 63), red = zvc::gr_find_closest_colour(63, 0, 0);
	// If the palette gave the same index for both colours, the cross could not be told from its
	// background.
	ASSERT_NE(blue, red);
	const zvc::gr_bitmap &b = GameBitmaps[0];
	ASSERT_EQ(b.width, 64);
	ASSERT_EQ(b.height, 64);
	// Both diagonals are red on blue: in row 3 these are columns 3 and 60.
	for (unsigned y = 0; y < 64; ++y)
		for (unsigned x = 0; x < 64; ++x)
			ASSERT_EQ(b.pixels[y * 64 + x], (x == y || x == 63 - y) ? red : blue) << x << "," << y;
	// The placeholder sound has no samples of its own. It plays the bitmap's 64 * 64 = 4096 pixel
	// bytes, so its data stays valid only as long as the bitmap's pixels do.
	EXPECT_EQ(bogus_sound.length, 4096);
	EXPECT_EQ(bogus_sound.data, b.pixels);
	EXPECT_STREQ(AllBitmapNames[0].data(), "bogus");
}

// Has no expectations about the results: a damaged file may be read or refused, and the test
// passes as long as the readers and the RLE expansion get through it.
TEST_F(piggy_files, readers_refuse_truncated_and_mutated_files)
{
	const bytes pig = zvtools::pig_file({pattern("a", 8, 8, 1), pattern("b#0", 8, 8, 2, true),
		pattern("c", 3, 5, 3, true)});
	const bytes pog = zvtools::pog_file({{1, pattern("r", 8, 8, 4, true)}, {2, pattern("s", 4, 4, 5)}});
	const bytes snd = zvtools::sound_file({{"one", bytes(40, 1)}, {"two", bytes(20, 2)}});
	// A fixed seed gives the same damage on each run, so a failure can be repeated.
	std::mt19937 rng(7);
	// Makes one to four changes. About a third put in a random byte, and the others flip a single
	// bit, which keeps values close to the valid ones.
	auto mutate = [&](bytes b) {
		for (unsigned n = 1 + rng() % 4; n--;) {
			const std::size_t at = rng() % b.size();
			b[at] = rng() % 3 == 0 ? std::uint8_t(rng()) : std::uint8_t(b[at] ^ (1u << (rng() % 8)));
		}
		return b;
	};
	// Runs one file through the reader for its kind: 0 bitmap archive, 1 replacement file, 2 sound
	// file, 3 first-game archive.
	auto exercise = [&](const bytes &file, int kind) {
		piggy_close();
		if (kind == 0) {
			put("f.pig", file);
			if (!read_pig("f.pig").empty())
				return;
			// Reading the headers touches no pixels, so each slot is paged in and RLE data is
			// expanded, to make the decoder walk through damaged rows too.
			for (unsigned slot = 1; slot < Num_bitmap_files; ++slot) {
				page_in(slot);
				const zvc::gr_bitmap &bm = GameBitmaps[slot];
				if (bm.flags & zvc::BM_FLAG_RLE)
					zvc::gr_rle_cache_expand(bm);
			}
		} else if (kind == 1) {
			// The archive underneath is intact; only the replacement file on top of it is damaged.
			put("base.pig", pig);
			piggy_init_pigfile("base.pig");
			put("f.pog", file);
			load_bitmap_replacements("f.rl2");
			for (unsigned slot = 1; slot < Num_bitmap_files; ++slot)
				if (GameBitmaps[slot].flags & zvc::BM_FLAG_RLE)
					zvc::gr_rle_cache_expand(GameBitmaps[slot]);
		} else if (kind == 3) {
#if ZV_GAME == 2
			put("base.pig", pig);
			piggy_init_pigfile("base.pig");
			put("zorvane.pig", file);
			load_zq1_bitmap_replacements();
			for (unsigned slot = 1; slot < Num_bitmap_files; ++slot)
				if (GameBitmaps[slot].flags & zvc::BM_FLAG_RLE)
					zvc::gr_rle_cache_expand(GameBitmaps[slot]);
			// An extra bitmap takes a slot at this counter, so the counter is set back to keep the
			// many rounds from using up the table.
			const unsigned extra = Extra_bitmap_num;
			const bitmap_index e = read_extra_bitmap_zq1_pig("zrle");
			if (e.index) {
				zvc::gr_rle_cache_expand(GameBitmaps[e.index]);
				// The cache of expanded bitmaps is flushed before the pixels are freed, so that no
				// entry is left for data that is gone.
				zvc::gr_rle_cache_flush();
				zvc::gr_bitmap_free_data(GameBitmaps[e.index]);
			}
			Extra_bitmap_num = extra;
#endif
		} else {
			put("f.s11", file);
			auto f = zvc::PHYSFSX_open_read("f.s11");
			// A file of fewer than eight bytes ends before the sound headers, so there is no
			// position to start the reader from.
			if (file.size() >= 8 && zvc::PHYSFSX_seek(f.get(), 8) && piggy_read_sound_headers(f.get(), "f.s11").empty())
				piggy_load_sound_data();
		}
	};
	// The texture list gives first-game texture 0 bitmap 1 and texture 9 bitmap 2.
	const bytes zq1 = zvtools::pig_file_zq1({pattern("ztex0", 8, 8, 1), pattern("zrle", 8, 8, 2, true)}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2});
	put("palette.256", zvtools::palette_file(zvc::gr_game_palette));
	const auto saved_textures = Textures;
	const unsigned saved_count = NumTextures;
	// The count has to reach past textures 137 and 138, which are the ones that first-game
	// textures 0 and 9 convert to.
	NumTextures = 200;
	Textures[137] = bitmap_index{1};
	Textures[138] = bitmap_index{2};
	// The order must match the kind numbers that exercise takes.
	const bytes *files[] = {&pig, &pog, &snd, &zq1};
	for (int kind = 0; kind < (ZV_GAME == 2 ? 4 : 3); ++kind) {
		const bytes &good = *files[kind];
		// Tries lengths from 0 upwards in steps that keep the number of files at 150 or fewer: a
		// file of 300 bytes is cut at every third byte.
		for (std::size_t n = 0; n < good.size(); n += 1 + good.size() / 150)
			exercise(bytes(good.begin(), good.begin() + n), kind);
		for (int i = 0; i < 200; ++i)
			exercise(mutate(good), kind);
	}
	zvc::gr_rle_cache_flush();
	Textures = saved_textures;
	NumTextures = saved_count;
}

// The sample set's archive and sound files hold the catalogue's bitmaps and sounds in its order.
TEST_F(piggy_files, the_sample_archive_and_sound_files_follow_the_catalogue)
{
	namespace cat = zvsample::catalogue;
	// The sample directory is added behind the test's own, which is empty here, so the archive
	// comes from the samples.
	ASSERT_TRUE(PHYSFS_mount(zvtest::sample_dir().c_str(), nullptr, 1));
	piggy_init_pigfile("groupa.pig");
	ASSERT_EQ(Num_bitmap_files, cat::bitmap_count + 1);
	for (std::size_t i = 0; i < cat::bitmap_count; ++i) {
		const unsigned slot = unsigned(i) + 1;
		SCOPED_TRACE(std::string(cat::bitmaps[i].name));
		EXPECT_EQ(std::string_view(AllBitmapNames[slot].data()), cat::bitmaps[i].name);
		// Looking the name up must lead back to the same slot, which would fail for a name used
		// twice.
		EXPECT_EQ(piggy_lookup_bitmap(AllBitmapNames[slot].data()).index, slot);
		page_in(slot);
		const zvc::gr_bitmap &bm = GameBitmaps[slot];
		EXPECT_EQ(bm.width, cat::bitmaps[i].width);
		EXPECT_EQ(bm.height, cat::bitmaps[i].height);
		// A bitmap that could not be read would show the placeholder's pixels, so this proves that
		// its own were loaded.
		EXPECT_NE(bm.pixels, bogus_bitmap.pixels);
	}
	for (const auto name : cat::cockpits)
		EXPECT_TRUE(GameBitmaps[piggy_lookup_bitmap(std::string(name).c_str()).index].flags & zvc::BM_FLAG_RLE) << name;
	EXPECT_TRUE(GameBitmaps[cat::bitmap_slot("grate01")].flags & zvc::BM_FLAG_TRANSPARENT);
	EXPECT_FALSE(GameBitmaps[cat::bitmap_slot("metl01")].flags & zvc::BM_FLAG_TRANSPARENT);

	std::size_t lengths[2][cat::sound_count] = {};
	for (const int file : {0, 1}) {
		// Closes what is open so that the second file fills the sound slots from the start again.
		piggy_close();
		const char *const name = file ? "zorvane2.s22" : "zorvane2.s11";
		auto f = zvc::PHYSFSX_open_read(name);
		ASSERT_TRUE(f);
		ASSERT_TRUE(zvc::PHYSFSX_seek(f.get(), 8));
		ASSERT_EQ(piggy_read_sound_headers(f.get(), name), "");
		ASSERT_EQ(Num_sound_files, cat::sound_count);
		piggy_load_sound_data();
		for (std::size_t i = 0; i < cat::sound_count; ++i) {
			EXPECT_EQ(std::string_view(AllSoundNames[i].data()), cat::sounds[i]);
			ASSERT_NE(GameSounds[i].data, nullptr);
			lengths[file][i] = std::size_t(GameSounds[i].length);
		}
	}
	// The s22 file holds each sound at about twice the sample count of the s11 file. Two samples
	// of rounding are allowed: 1000 samples go with 1998 to 2002.
	for (std::size_t i = 0; i < cat::sound_count; ++i)
		EXPECT_NEAR(double(lengths[1][i]), 2.0 * double(lengths[0][i]), 2.0) << cat::sounds[i];
}

#if ZV_GAME == 2
// First-game textures shown in the second-game program: the first game's archive with its texture list and
// palette replaces the converted textures' bitmaps within the 300,000-byte buffer.
TEST_F(piggy_files, first_game_textures_replace_the_converted_textures)
{
	// First-game textures 0, 9, 11, 12 and 17 convert to textures 137 to 141.
	const std::vector<pig_bitmap> own = {pattern("t137", 8, 8, 1), pattern("t138", 8, 8, 2), pattern("t139", 8, 8, 3),
		pattern("anim#0", 8, 8, 4), pattern("anim#1", 8, 8, 5), pattern("t141", 8, 8, 6)};
	put("groupa.pig", zvtools::pig_file(own));
	piggy_init_pigfile("groupa.pig");
	// Slot 5 is left out: it is the second frame of "anim" and no texture points to it.
	const unsigned slots[] = {1, 2, 3, 4, 6};
	const auto saved_textures = Textures;
	const unsigned saved_count = NumTextures;
	NumTextures = 200;
	for (unsigned i = 0; i < 5; ++i)
		Textures[137 + i] = bitmap_index{std::uint16_t(slots[i])};
	// Each of the first five has 255 * 255 = 65,025 bytes. Four take 260,100 of the 300,000, and a
	// fifth would need 325,125.
	const std::vector<pig_bitmap> first = {pattern("ztex0", 255, 255, 11), pattern("ztex9", 255, 255, 12),
		pattern("ztex11", 255, 255, 13), pattern("ztex12", 255, 255, 14), pattern("ztex17", 255, 255, 15),
		pattern("zrle", 64, 64, 16, true)};
	// The list is indexed by first-game texture number and holds bitmap numbers that start at 1;
	// the entries left at 0 name no bitmap.
	std::vector<std::uint16_t> list(18, 0);
	list[0] = 1, list[9] = 2, list[11] = 3, list[12] = 4, list[17] = 5;
	put("palette.256", zvtools::palette_file(zvc::gr_game_palette));
	put("zorvane.pig", zvtools::pig_file_zq1(first, list));

	load_zq1_bitmap_replacements();
	for (unsigned i = 0; i < 4; ++i) {
		SCOPED_TRACE(first[i].name);
		EXPECT_EQ(GameBitmapOffset[slots[i]], 0);
		EXPECT_TRUE(same_colours(pixels_of(GameBitmaps[slots[i]]), first[i].pixels));
	}
	// "anim#0" took a single bitmap: every frame of the animation shows it; the fifth did not fit the buffer.
	EXPECT_EQ(GameBitmaps[5].pixels, GameBitmaps[4].pixels);
	// An offset above 0 shows that slot 6 still belongs to the archive, and paging it in brings
	// its own picture.
	EXPECT_GT(GameBitmapOffset[6], 0);
	page_in(6);
	EXPECT_EQ(pixels_of(GameBitmaps[6]), own[5].pixels);

	const unsigned extra = Extra_bitmap_num;
	const bitmap_index e = read_extra_bitmap_zq1_pig("ZRLE");
	EXPECT_EQ(e.index, extra);
	EXPECT_TRUE(GameBitmaps[e.index].flags & zvc::BM_FLAG_RLE);
	EXPECT_TRUE(same_colours(pixels_of(GameBitmaps[e.index]), first[5].pixels));
	// The extra bitmap has its own allocation outside the paging cache, so it is freed here before
	// its slot is given back.
	zvc::gr_bitmap_free_data(GameBitmaps[e.index]);
	Extra_bitmap_num = extra;
	EXPECT_EQ(read_extra_bitmap_zq1_pig("nothing").index, 0);

	// Switching back to the level's own archive restores its bitmaps; without the first game's archive
	// nothing changes.
	piggy_new_pigfile("groupa.pig");
	page_in(1);
	EXPECT_EQ(pixels_of(GameBitmaps[1]), own[0].pixels);
	// Deletes through PhysFS, or directly from the directory if that does not succeed; the next
	// call needs the file to be gone.
	ASSERT_TRUE(zvc::PHYSFSX_delete("zorvane.pig") || std::remove(dir.file("zorvane.pig").c_str()) == 0);
	load_zq1_bitmap_replacements();
	EXPECT_FALSE(piggy_has_replacements());
	EXPECT_EQ(pixels_of(GameBitmaps[1]), own[0].pixels);
	Textures = saved_textures;
	NumTextures = saved_count;
}

// The buffer of a first-game RLE bitmap is sized from the size stored before its data: a size that runs
// past the end of the archive is refused before anything is allocated for it.
TEST_F(piggy_files, first_game_rle_size_past_the_archive_end_is_refused)
{
	put("palette.256", zvtools::palette_file(zvc::gr_game_palette));
	bytes zq1 = zvtools::pig_file_zq1({pattern("zrle", 8, 8, 2, true)}, {1});
	// First word: where the counts are; then the bitmap and sound counts, the 17-byte headers (offset
	// at byte 13 of each), then the pixel data.
	const std::uint32_t data_start = std::uint32_t(zq1[0] | zq1[1] << 8 | zq1[2] << 16 | zq1[3] << 24);
	// Two 4-byte counts, bitmaps and then sounds, stand in front of the headers.
	const std::size_t header = data_start + 8;
	// With exactly one bitmap, the low byte of the count is enough for the sum below.
	ASSERT_EQ(zq1[data_start] | zq1[data_start + 1] << 8, 1);
	// Skips 17 bytes for each bitmap header and 20 for each sound header to reach the start of the
	// pixel data.
	const std::size_t pixels = header + 17 * std::size_t(zq1[data_start]) + 20 * std::size_t(zq1[data_start + 4]);
	const std::size_t at = pixels + std::size_t(zq1[header + 13] | zq1[header + 14] << 8);
	// The three sizes are one close to the 32-bit limit, one that is a single byte more than the
	// file has left from the size field on, and one smaller than the field itself.
	for (const std::uint32_t stored : {0xFFFFFFF0u, std::uint32_t(zq1.size() - at + 1), 3u}) {
		SCOPED_TRACE(stored);
		for (int k = 0; k < 4; ++k)
			zq1[at + k] = std::uint8_t(stored >> 8 * k);
		put("zorvane.pig", zq1);
		const unsigned extra = Extra_bitmap_num;
		EXPECT_EQ(read_extra_bitmap_zq1_pig("zrle").index, 0);
		// An unchanged counter shows that the refused bitmap did not take a slot.
		EXPECT_EQ(Extra_bitmap_num, extra);
	}
}

TEST_F(piggy_files, first_game_textures_named_by_the_text_table)
{
	put("groupa.pig", zvtools::pig_file({pattern("t137", 8, 8, 1), pattern("t138", 8, 8, 2)}));
	piggy_init_pigfile("groupa.pig");
	const auto saved_textures = Textures;
	const unsigned saved_count = NumTextures;
	NumTextures = 200;
	Textures[137] = bitmap_index{1};
	Textures[138] = bitmap_index{2};
	// "other" comes first so that texture numbers and bitmap positions do not line up; the right
	// bitmaps are found only through their names.
	const std::vector<pig_bitmap> first = {pattern("other", 16, 16, 3), pattern("ztex0", 16, 16, 4),
		pattern("ztex9", 16, 16, 5)};
	put("palette.256", zvtools::palette_file(zvc::gr_game_palette));
	put("zorvane.pig", zvtools::pig_file_zq1(first, {}, 2509799));   // an archive without a texture list
	// Texture 0 is the first name of the texture section, texture 9 the tenth (clip entries count too).
	const std::vector<std::string> table = {"$SOUNDS a b", "$TEXTURES", "@ztex0.bbm ; the first", "t1 t2 t3 \\",
		"t4 t5", "$ECLIP x", "$TEXTURES t7 t8", "ztex9.bbm"};
	// The plain table, then its scrambled form.
	for (const char *name : {"bitmaps.tbl", "bitmaps.bin"}) {
		SCOPED_TRACE(name);
		// The ninth letter of the name picks the form: "bitmaps.bin" is written scrambled,
		// "bitmaps.tbl" plain. Counting from 0, the names run ztex0, t1 to t5, x, t7, t8, ztex9,
		// which makes ztex9 number 9; the entries under "$SOUNDS" are not counted.
		put(name, zvtools::text_file_from_lines(table, name[8] == 'b'));
		// Drops the replacements of the round before, so the second table can't pass on the
		// strength of the first.
		piggy_new_pigfile("groupa.pig");
		load_zq1_bitmap_replacements();
		EXPECT_TRUE(same_colours(pixels_of(GameBitmaps[1]), first[1].pixels));
		EXPECT_TRUE(same_colours(pixels_of(GameBitmaps[2]), first[2].pixels));
		// Removed so that the next round finds the other form alone, and the last part of the test
		// finds neither.
		ASSERT_EQ(std::remove(dir.file(name).c_str()), 0);
	}

	// With no list in the archive and no table beside it, textures can't be matched to bitmaps, so
	// nothing is replaced.
	piggy_new_pigfile("groupa.pig");
	load_zq1_bitmap_replacements();
	EXPECT_FALSE(piggy_has_replacements());
	Textures = saved_textures;
	NumTextures = saved_count;
}
#endif

TEST_F(piggy_files, short_header_reads_end_the_program_naming_the_reader)
{
	// Ten bytes are less than any of the three headers, which take 18, 17 and 20 bytes.
	put("short.bin", bytes(10, 0));
	for (const auto &[reader, pattern_text] : {std::pair{0, "DiskBitmapHeader_read"},
			 std::pair{1, "DiskBitmapHeader_zq1_read"}, std::pair{2, "DiskSoundHeader_read"}}) {
		// The statement runs in a child process that has to end. The callback sends the error text
		// to stderr, where the death test looks for the reader's name.
		EXPECT_DEATH(
			{
				zvc::error_set_error_callback([](const char *text) { std::fputs(text, stderr); });
				auto f = zvc::PHYSFSX_open_read("short.bin");
				if (reader == 0)
					DiskBitmapHeader_read(f.get());
				else if (reader == 1)
					DiskBitmapHeader_zq1_read(f.get());
				else
					DiskSoundHeader_read(f.get());
			},
			pattern_text);
	}
}
