/*
 * Keeps numbered tables of bitmaps and sounds and fetches their data from archive files. Reading
 * an archive's headers gives slots a size, flags and a file offset but no pixels; the page-in
 * routine later copies the pixels into one shared cache, and when that is full the cache is
 * emptied as a whole and refilled on demand. The offset steers this: above zero the pixels can be
 * fetched again, at zero they live elsewhere and paging leaves the slot alone. Replacement bitmaps
 * lie over archive slots in a buffer of their own, which has to be released before headers are
 * read again. Sound headers likewise come first, and their data is loaded in a separate later
 * step.
 */
#include "similar/main/piggy.h"

#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/paging.h"
#include "similar/main/texmerge.h"
#include "similar/main/text.h"
#if ZV_GAME == 2
#include "second_game/main/gamepal.h"
#endif

#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/filebytes.h"
#include "common/misc/strutil.h"
#include "common/raster/colour.h"
#include "common/raster/rle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ZV_NS {

std::array<zvc::gr_bitmap, MAX_BITMAP_FILES> GameBitmaps;
std::array<piggy_name, MAX_BITMAP_FILES> AllBitmapNames;
// Flags the pixels have once loaded. A paged-out slot's own flags hold nothing but
// BM_FLAG_PAGED_OUT, so the RLE bit has to be remembered here.
std::array<std::uint8_t, MAX_BITMAP_FILES> GameBitmapFlags;
// Absolute position of the slot's data in the archive, already moved past the headers; 0 marks
// pixels that do not come from the archive.
std::array<std::int32_t, MAX_BITMAP_FILES> GameBitmapOffset;
// Under low memory, the slot whose pixels stand in for this one; piggy_init_tables sets each entry
// to its own number.
std::array<std::uint16_t, MAX_BITMAP_FILES> GameBitmapXlat;
// Slots in use, counting placeholder slot 0. The value 0 means the table has still to be built.
unsigned Num_bitmap_files = 0;
// Next slot for a bitmap taken from the first game's archive. A first header read sets it to
// Num_bitmap_files.
unsigned Extra_bitmap_num = 0;

std::array<digi_sound, MAX_SOUND_FILES> GameSounds;
std::array<piggy_name, MAX_SOUND_FILES> AllSoundNames;
// Position of the sound's data in its file. Entries of 0 or below are skipped by
// piggy_load_sound_data.
std::array<std::int32_t, MAX_SOUND_FILES> SoundOffset;
unsigned Num_sound_files = 0;

zvc::gr_bitmap bogus_bitmap;
digi_sound bogus_sound;

// Stays open between page-ins, because pixels are read when a slot is first wanted.
zvc::physfsx_file Piggy_fp;
std::array<char, PIGGY_FILENAME_BYTES> Current_pigfile{};
int Piggy_hamfile_version = 0;

namespace {

// Bytes after the cache and replacement data, so that routines that read a little past a bitmap's last row
// stay inside the buffer.
constexpr std::size_t BUFFER_SLACK = 16;
constexpr std::size_t BOGUS_BYTES = PIGGY_BOGUS_SIZE * PIGGY_BOGUS_SIZE;

// Archives of another edition store colours 0 and 255 exchanged; they are known by their length.
constexpr std::int64_t swapped_pig_lengths[] = {4832403, 4909916, 4923425, 4929684, 4969035, 5013035};

struct geometry {
	std::uint16_t width = 0, height = 0;
};

// State that lasts between calls. GameBitmaps and GameSounds hold plain pointers into the buffers
// owned here, so a slot must not be used once its buffer has gone.
struct piggy_state {
	bool placeholders_made = false;
	std::array<std::uint8_t, zvc::gr_bitmap_buffer_size(PIGGY_BOGUS_SIZE, PIGGY_BOGUS_SIZE)> bogus_pixels{};
	// Name tables; their keys are copies of the names as registered, so later rewrites of a slot's name field
	// (an archive switch) leave the ordering intact.
	std::array<piggy_name, MAX_BITMAP_FILES> bitmap_keys{};
	std::array<piggy_name, MAX_SOUND_FILES> sound_keys{};
	zvc::name_index bitmap_names;
	zvc::name_index sound_names;
	// The archive's geometry of every slot, restored at page-in (a refused bitmap shows the placeholder).
	std::array<geometry, MAX_BITMAP_FILES> archive_geometry{};
	// Set once an archive is in place; from then on piggy_new_pigfile rewrites the existing slots
	// instead of building the table.
	bool pig_read = false;
	// Bounds the page-in reads and also decides, through length_is_swapped, whether colours 0 and
	// 255 are exchanged.
	std::int64_t pig_length = 0;
	std::unique_ptr<std::uint8_t[]> cache;
	std::size_t cache_size = 0;
	// First free byte of the cache. Space is handed out in ascending order and given back all at
	// once by setting this to 0.
	std::size_t cache_next = 0;
	// Sounds: the file their headers came from and the bytes they need.
	std::array<char, zvc::PATH_MAX_BYTES> sound_source{};
	std::size_t sound_bytes = 0;
	std::unique_ptr<std::uint8_t[]> sound_buffer;
	// The replacement bitmaps of the current ".pog" and the slots they fill.
	std::unique_ptr<std::uint8_t[]> replacement;
	std::vector<unsigned> replaced_slots;
};

piggy_state &state()
{
	static piggy_state s;
	return s;
}

// Builds the value from single bytes, so neither the host's byte order nor the alignment of p
// matters: bytes 10 27 00 00 (hex) give 10000.
std::uint32_t le32(const std::uint8_t *p)
{
	return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void put_le32(std::uint8_t *p, std::uint32_t v)
{
	p[0] = std::uint8_t(v);
	p[1] = std::uint8_t(v >> 8);
	p[2] = std::uint8_t(v >> 16);
	p[3] = std::uint8_t(v >> 24);
}

// Passes a short read on to the failure report, whereas read_all returns false so that a header
// parser can refuse the file with a message of its own.
void read_or_fail(PHYSFS_File *file, void *buffer, std::size_t length, const char *function)
{
	if (zvc::PHYSFSX_read_bytes(file, buffer, length) != std::int64_t(length))
		zvc::PHYSFSX_report_read_failure(__FILE__, __LINE__, function, file);
}

bool read_all(PHYSFS_File *file, void *buffer, std::size_t length)
{
	return zvc::PHYSFSX_read_bytes(file, buffer, length) == std::int64_t(length);
}

// Cuts a source after 12 characters; filling with zeros first keeps the tail of an earlier, longer
// name out of the field.
void copy_name(piggy_name &target, const char *source)
{
	target.fill(0);
	std::strncpy(target.data(), source, 12);
}

// Makes the placeholder bitmap and sound, and lets every slot show the placeholder until something else is
// put there.
void make_placeholders()
{
	auto &st = state();
	// A second run would put the placeholder over slots that have been filled since.
	if (st.placeholders_made)
		return;
	st.placeholders_made = true;
	const std::uint8_t blue = zvc::gr_find_closest_colour(0, 0, 63);
	const std::uint8_t red = zvc::gr_find_closest_colour(63, 0, 0);
	std::uint8_t *p = st.bogus_pixels.data();
	// Draws a red cross on blue: in row 0 the first and the last pixel are red, and the two move
	// toward each other in the rows below.
	for (unsigned y = 0; y < PIGGY_BOGUS_SIZE; ++y)
		for (unsigned x = 0; x < PIGGY_BOGUS_SIZE; ++x)
			p[y * PIGGY_BOGUS_SIZE + x] = (x == y || x == PIGGY_BOGUS_SIZE - 1 - y) ? red : blue;
	bogus_bitmap = {};
	zvc::gr_bitmap_init(bogus_bitmap, zvc::bm_mode::linear, 0, 0, PIGGY_BOGUS_SIZE, PIGGY_BOGUS_SIZE,
		PIGGY_BOGUS_SIZE, p);
	bogus_bitmap.average_colour = blue;
	// The placeholder sound uses the picture's bytes as its samples, so its length is the
	// picture's size.
	bogus_sound.length = int(BOGUS_BYTES);
	bogus_sound.data = p;
	for (auto &b : GameBitmaps)
		b = bogus_bitmap;
}

// The key is copied before the insertion because the index is given the address of that copy.
// Registering a used slot again needs the index cleared first, as reset_bitmap_table does.
void register_bitmap_name(unsigned slot, const piggy_name &name)
{
	auto &st = state();
	st.bitmap_keys[slot] = name;
	zvc::name_index_insert(st.bitmap_names, st.bitmap_keys[slot].data(), int(slot));
}

// Leaves slot 0 alone in use, as the placeholder named "bogus", so that index 0, the answer of a
// failed lookup, can be drawn. Pixel buffers are not freed here; the slots just stop pointing to
// them.
void reset_bitmap_table()
{
	auto &st = state();
	make_placeholders();
	st.bitmap_names.clear();
	for (unsigned i = 0; i < MAX_BITMAP_FILES; ++i) {
		GameBitmaps[i] = bogus_bitmap;
		AllBitmapNames[i].fill(0);
		GameBitmapFlags[i] = 0;
		GameBitmapOffset[i] = 0;
		st.archive_geometry[i] = {};
	}
	copy_name(AllBitmapNames[0], "bogus");
	register_bitmap_name(0, AllBitmapNames[0]);
	Num_bitmap_files = 1;
}

void reset_sound_table()
{
	auto &st = state();
	st.sound_names.clear();
	for (unsigned i = 0; i < MAX_SOUND_FILES; ++i) {
		GameSounds[i] = {};
		AllSoundNames[i].fill(0);
		SoundOffset[i] = 0;
	}
	Num_sound_files = 0;
	st.sound_bytes = 0;
	// An empty source name makes piggy_load_sound_data return at once, so no data is loaded for a
	// table without sounds.
	st.sound_source[0] = 0;
	// Comes after the loop that clears the slots, which until then point into this buffer.
	st.sound_buffer.reset();
}

// The replacement buffer goes; the slots it filled show the placeholder until an archive read rewrites them.
void free_replacements()
{
	auto &st = state();
	// Redirects the slots before their pixels are freed. Callers must do this before reading new
	// headers: done afterwards, it would put the placeholder over slots just filled. The slots
	// keep offset 0, so page-in does not touch them in between.
	for (const unsigned slot : st.replaced_slots)
		GameBitmaps[slot] = bogus_bitmap;
	st.replaced_slots.clear();
	st.replacement.reset();
}

// A size of 0 picks the default for the memory option. A buffer of the right size is kept and just
// refilled from the start, so no slot may still rely on its old contents.
void allocate_cache(std::size_t size = 0)
{
	auto &st = state();
	if (!size)
		size = zvc::Game_args.sys_low_mem ? PIGGY_SMALL_BUFFER_SIZE : PIGGY_BUFFER_SIZE;
	if (!st.cache || st.cache_size != size) {
		st.cache = std::make_unique<std::uint8_t[]>(size + BUFFER_SLACK);
		st.cache_size = size;
	}
	st.cache_next = 0;
}

// Describes a bitmap without loading it: the paged-out flag makes the next page-in fetch the
// pixels from offset, which is absolute. Flags and size are also kept outside the slot, because
// paging out overwrites the flags and a refused load puts the placeholder there.
void set_archive_slot(unsigned slot, const DiskBitmapHeader &h, std::int32_t offset)
{
	auto &st = state();
	zvc::gr_bitmap &bm = GameBitmaps[slot];
	bm = {};
	bm.width = std::uint16_t(h.full_width());
	bm.height = std::uint16_t(h.full_height());
	bm.row_size = std::int16_t(bm.width);
	bm.flags = zvc::BM_FLAG_PAGED_OUT;
	bm.average_colour = h.avg_color;
	GameBitmapFlags[slot] = h.flags & BM_FLAGS_TO_COPY;
	GameBitmapOffset[slot] = offset;
	st.archive_geometry[slot] = {bm.width, bm.height};
}

// Size and average colour stay readable while the pixels are away. A slot that shows the
// placeholder after a refused load is marked as well, so its load is tried again.
void mark_paged_out(unsigned slot)
{
	GameBitmaps[slot].flags = zvc::BM_FLAG_PAGED_OUT;
	GameBitmaps[slot].pixels = nullptr;
}

// Needs an exact match; an archive of a different length has its colours taken as stored.
bool length_is_swapped(std::int64_t length)
{
	return std::find(std::begin(swapped_pig_lengths), std::end(swapped_pig_lengths), length) !=
		std::end(swapped_pig_lengths);
}

// After bitmaps were replaced behind the palette switch's back: the next level's switch reloads the archive,
// and nothing drawn from the old pixels is kept.
void forget_archive_in_use()
{
#if ZV_GAME == 2
	gamepal_forget_level_palette();
#endif
	texmerge_invalidate();
	zvc::gr_rle_cache_forget_sources();
}

// With retry, the bitmap would fit an emptied cache but not the space left now. With refused,
// emptying would not help, and the caller shows the placeholder.
enum class page_result { done, retry, refused };

// Reads slot t from the archive into the cache.
page_result page_in_from_archive(unsigned t)
{
	auto &st = state();
	PHYSFS_File *const f = Piggy_fp.get();
	zvc::gr_bitmap &bm = GameBitmaps[t];
	const std::int64_t offset = GameBitmapOffset[t];
	const char *const name = AllBitmapNames[t].data();
	// After a refused load the slot carries the placeholder's size, so the archive's size is put
	// back before it is used for the read.
	bm.width = st.archive_geometry[t].width;
	bm.height = st.archive_geometry[t].height;
	bm.row_size = std::int16_t(bm.width);
	bm.parent = nullptr;
	const std::uint8_t stored = GameBitmapFlags[t];
	const bool swapped = ZV_GAME == 2 && length_is_swapped(st.pig_length);
	if (!zvc::PHYSFSX_seek(f, std::uint64_t(offset)))
		zvc::PHYSFSX_report_read_failure(__FILE__, __LINE__, "piggy_bitmap_page_in", f);
	if (stored & zvc::BM_FLAG_RLE) {
		// The stored RLE size counts its own 4 bytes. That makes 4 the smallest valid value and
		// leaves z - 4 bytes to read after it.
		const std::int32_t z = piggy_read_s32(f);
		if (z < 4) {
			zvc::console_printf(zvc::CON_WARNING, "Bitmap %s in <%s> has an RLE size of %d, below 4", name,
				Current_pigfile.data(), int(z));
			return page_result::refused;
		}
		if (offset + z > st.pig_length) {
			zvc::console_printf(zvc::CON_WARNING, "Bitmap %s in <%s> runs past the end of the file", name,
				Current_pigfile.data());
			return page_result::refused;
		}
		// Tested against the whole cache before the free space, so that a bitmap too large for an
		// empty cache does not cause a pointless emptying.
		if (std::size_t(z) >= st.cache_size) {
			zvc::console_printf(zvc::CON_WARNING, "Bitmap %s in <%s> (%d bytes) is larger than the bitmap cache",
				name, Current_pigfile.data(), int(z));
			return page_result::refused;
		}
		// With a cache of 1000 bytes and 900 used, a bitmap of 99 bytes fits, while one of 100
		// asks for a retry.
		if (st.cache_next + std::size_t(z) >= st.cache_size)
			return page_result::retry;
		std::uint8_t *const p = st.cache.get() + st.cache_next;
		// Puts the size word back in front of the data, since reading it has already moved the
		// file past it and the RLE data is kept with its size in front.
		put_le32(p, std::uint32_t(z));
		read_or_fail(f, p + 4, std::size_t(z) - 4, "piggy_bitmap_page_in");
		bm.pixels = p;
		bm.flags = stored;
		if constexpr (ZV_GAME == 2)
			if (swapped) {
				// Exchanging the two colours can lengthen RLE data, so the largest possible result
				// must fit before the rewrite is done in place.
				const std::size_t bound = zvc::gr_rle_rewrite_bound(bm);
				if (bound >= st.cache_size) {
					zvc::console_printf(zvc::CON_WARNING, "Bitmap %s in <%s> is larger than the bitmap cache", name,
						Current_pigfile.data());
					return page_result::refused;
				}
				// The slot already looks loaded at this point. That does no harm, because
				// piggy_page_out_all marks it paged out again before the second attempt, and
				// cache_next has not moved yet.
				if (st.cache_next + bound >= st.cache_size)
					return page_result::retry;
				zvc::gr_rle_swap_zero_and_transparent(bm);
			}
		// Advances by the size now stored in front of the data and not by z, because the colour
		// exchange may have changed it.
		st.cache_next += le32(p);
	} else {
		// Unpacked pixels have no size word; their length follows from the archive's width and
		// height.
		const std::size_t size = std::size_t(bm.width) * bm.height;
		if (size >= st.cache_size) {
			zvc::console_printf(zvc::CON_WARNING, "Bitmap %s in <%s> (%zu bytes) is larger than the bitmap cache",
				name, Current_pigfile.data(), size);
			return page_result::refused;
		}
		if (offset + std::int64_t(size) > st.pig_length) {
			zvc::console_printf(zvc::CON_WARNING, "Bitmap %s in <%s> runs past the end of the file", name,
				Current_pigfile.data());
			return page_result::refused;
		}
		if (st.cache_next + size >= st.cache_size)
			return page_result::retry;
		std::uint8_t *const p = st.cache.get() + st.cache_next;
		read_or_fail(f, p, size, "piggy_bitmap_page_in");
		bm.pixels = p;
		bm.flags = stored;
		st.cache_next += size;
		// Here the exchange is one byte for one byte, 0 to 255 and 255 to 0 with the rest
		// unchanged, so the space already counted stays right.
		if constexpr (ZV_GAME == 2)
			if (swapped)
				for (std::size_t i = 0; i < size; ++i)
					p[i] = p[i] == 0 ? 255 : p[i] == 255 ? 0 : p[i];
	}
	return page_result::done;
}

}

std::size_t piggy_cache_size()
{
	return state().cache_size;
}

std::size_t piggy_cache_used()
{
	return state().cache_next;
}

std::uint8_t piggy_read_byte(PHYSFS_File *file, zvc::source_location where)
{
	return zvc::PHYSFSX_read_u8(file, where);
}

std::int16_t piggy_read_s16(PHYSFS_File *file, zvc::source_location where)
{
	return zvc::PHYSFSX_read_s16(file, where);
}

std::int32_t piggy_read_s32(PHYSFS_File *file, zvc::source_location where)
{
	return zvc::PHYSFSX_read_s32(file, where);
}

// Picks the fields out of 18 packed bytes. The offset starts at byte 14, and a name that fills its
// 8 bytes has no terminator.
DiskBitmapHeader DiskBitmapHeader_decode(const std::uint8_t *p)
{
	DiskBitmapHeader h;
	std::memcpy(h.name.data(), p, 8);
	h.dflags = p[8];
	h.width = p[9];
	h.height = p[10];
	h.wh_extra = p[11];
	h.flags = p[12];
	h.avg_color = p[13];
	h.offset = std::int32_t(le32(p + 14));
	return h;
}

namespace {

// Equal in the first 8 characters, without regard to case (names of 8 characters are not terminated).
[[maybe_unused]] bool strncasecmp_8(const char *a, const char *b)
{
	for (unsigned i = 0; i < 8; ++i) {
		const unsigned char ca = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(a[i])));
		const unsigned char cb = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(b[i])));
		if (ca != cb)
			return false;
		// Both names end here, so bytes after the terminator are not compared.
		if (!ca)
			return true;
	}
	return true;
}

// This form has no wh_extra byte, so the flags, the average colour and the offset sit one byte
// earlier than in DiskBitmapHeader_decode, and wh_extra keeps its default.
DiskBitmapHeader DiskBitmapHeader_zq1_decode(const std::uint8_t *p)
{
	DiskBitmapHeader h;
	std::memcpy(h.name.data(), p, 8);
	h.dflags = p[8];
	h.width = p[9];
	h.height = p[10];
	h.flags = p[11];
	h.avg_color = p[12];
	h.offset = std::int32_t(le32(p + 13));
	return h;
}

}

DiskSoundHeader DiskSoundHeader_decode(const std::uint8_t *p)
{
	DiskSoundHeader h;
	std::memcpy(h.name.data(), p, 8);
	h.length = std::int32_t(le32(p + 8));
	h.data_length = std::int32_t(le32(p + 12));
	h.offset = std::int32_t(le32(p + 16));
	return h;
}

DiskBitmapHeader DiskBitmapHeader_read(PHYSFS_File *file)
{
	std::uint8_t b[DISK_BITMAP_HEADER_BYTES];
	read_or_fail(file, b, sizeof b, "DiskBitmapHeader_read");
	return DiskBitmapHeader_decode(b);
}

DiskBitmapHeader DiskBitmapHeader_zq1_read(PHYSFS_File *file)
{
	std::uint8_t b[DISK_BITMAP_HEADER_ZQ1_BYTES];
	read_or_fail(file, b, sizeof b, "DiskBitmapHeader_zq1_read");
	return DiskBitmapHeader_zq1_decode(b);
}

DiskSoundHeader DiskSoundHeader_read(PHYSFS_File *file)
{
	std::uint8_t b[DISK_SOUND_HEADER_BYTES];
	read_or_fail(file, b, sizeof b, "DiskSoundHeader_read");
	return DiskSoundHeader_decode(b);
}

bitmap_index bitmap_index_read(PHYSFS_File *file)
{
	// Taken as unsigned, a stored -1 becomes 65535, so the one comparison below deals with
	// negative numbers as well as numbers that are too high.
	const std::uint16_t v = std::uint16_t(piggy_read_s16(file));
	if (v >= MAX_BITMAP_FILES) {
		zvc::console_printf(zvc::CON_WARNING, "Bitmap number %u is beyond the bitmap table; the placeholder is used",
			unsigned(v));
		return {};
	}
	return {v};
}

void bitmap_index_read_n(PHYSFS_File *file, std::span<bitmap_index> out)
{
	for (auto &b : out)
		b = bitmap_index_read(file);
}

// Gives animation frames a name with their number: base "door01" and frame 3 become "door01#3".
// The first game's replacements later find the frames of one animation by the part before the '#'.
piggy_name piggy_header_table_name(const DiskBitmapHeader &h)
{
	piggy_name n{};
	// One byte longer than the stored name, so that a name of 8 characters gets its terminator.
	char base[9] = {};
	std::memcpy(base, h.name.data(), 8);
	if (h.dflags & DBM_FLAG_ABM)
		std::snprintf(n.data(), n.size(), "%s#%d", base, h.dflags & DBM_NUM_FRAMES);
	else
		std::memcpy(n.data(), base, 9);
	return n;
}

// Appends a slot and returns its number, or index 0 when the table is full. The slot copies the
// bitmap's description but shares its pixels, which therefore have to outlive the slot. With
// in_file set, offset and flags are left as they are.
bitmap_index piggy_add_bitmap(const zvc::gr_bitmap &bmp, const char *name, bool in_file)
{
	make_placeholders();
	if (Num_bitmap_files == 0)
		reset_bitmap_table();
	const unsigned n = Num_bitmap_files;
	if (n >= MAX_BITMAP_FILES) {
		zvc::console_printf(zvc::CON_WARNING, "Bitmap table full: bitmap %s left out", name);
		return {};
	}
	GameBitmaps[n] = bmp;
	copy_name(AllBitmapNames[n], name);
	state().archive_geometry[n] = {bmp.width, bmp.height};
	if (!in_file) {
		// Compression works on the slot's copy and comes before the flags are recorded below, so
		// that GameBitmapFlags shows the RLE bit.
		if (zvc::Game_args.dbg_big_pig && !(GameBitmaps[n].flags & zvc::BM_FLAG_RLE))
			zvc::gr_rle_compress_bitmap(GameBitmaps[n]);
		GameBitmapOffset[n] = 0;
		GameBitmapFlags[n] = GameBitmaps[n].flags;
	} else if (Num_sound_files < MAX_SOUND_FILES && SoundOffset[Num_sound_files] == 0)
		SoundOffset[Num_sound_files] = -1;   // the next free sound slot: not its own data, not yet in a file
	register_bitmap_name(n, AllBitmapNames[n]);
	++Num_bitmap_files;
	return {std::uint16_t(n)};
}

// Appends a slot and returns its number, or -1 when the table is full. With in_file set, the
// caller has to fill in SoundOffset afterwards, as piggy_read_sound_headers does.
int piggy_add_sound(const digi_sound &snd, const char *name, bool in_file)
{
	auto &st = state();
	const unsigned n = Num_sound_files;
	if (n >= MAX_SOUND_FILES) {
		zvc::console_printf(zvc::CON_WARNING, "Sound table full: sound %s left out", name);
		return -1;
	}
	GameSounds[n] = snd;
	copy_name(AllSoundNames[n], name);
	if (!in_file)
		SoundOffset[n] = 0;
	st.sound_keys[n] = AllSoundNames[n];
	zvc::name_index_insert(st.sound_names, st.sound_keys[n].data(), int(n));
	++Num_sound_files;
	return int(n);
}

// An unknown name gives index 0, the placeholder, so the result can be drawn without a test but
// cannot be told apart from a lookup of "bogus".
bitmap_index piggy_lookup_bitmap(const char *name)
{
	const int i = zvc::name_index_find(state().bitmap_names, name);
	return i < 0 ? bitmap_index{} : bitmap_index{std::uint16_t(i)};
}

unsigned piggy_lookup_sound(const char *name)
{
	const int i = zvc::name_index_find(state().sound_names, name);
	return i < 0 ? PIGGY_NO_SOUND : unsigned(i);
}

// Returns a description of the problem, or an empty string on success. The headers are checked in
// full before a slot changes, so a refused file leaves the tables as they were. A first read
// builds the table and its name index; a later one keeps slot numbers and index and rewrites the
// slots in place.
std::string piggy_read_pig_headers(PHYSFS_File *file, bool first_read)
{
	const std::int64_t length = zvc::PHYSFSX_file_length(file);
	std::uint8_t top[PIG_HEADER_BYTES];
	if (length < std::int64_t(PIG_HEADER_BYTES) || !zvc::PHYSFSX_seek(file, 0) || !read_all(file, top, sizeof top))
		return "too short for a bitmap archive";
	if (std::memcmp(top, "QPIG", 4) != 0 || std::int32_t(le32(top + 4)) != PIGFILE_VERSION)
		return "not a bitmap archive of version 2";
	const std::int32_t n = std::int32_t(le32(top + 8));
	// One slot fewer than the table holds, because slot 0 belongs to the placeholder.
	if (n < 0 || unsigned(n) > MAX_BITMAP_FILES - 1)
		return "its " + std::to_string(n) + " bitmaps do not fit the " + std::to_string(MAX_BITMAP_FILES - 1) +
			" bitmap slots";
	const std::int64_t data_start = std::int64_t(PIG_HEADER_BYTES) + std::int64_t(DISK_BITMAP_HEADER_BYTES) * n;
	if (data_start > length)
		return "its bitmap headers run past the end of the file";
	std::vector<std::uint8_t> raw(std::size_t(n) * DISK_BITMAP_HEADER_BYTES);
	if (!read_all(file, raw.data(), raw.size()))
		return "its bitmap headers can't be read";
	std::vector<DiskBitmapHeader> headers(static_cast<std::size_t>(n));
	for (std::int32_t i = 0; i < n; ++i) {
		DiskBitmapHeader &h = headers[std::size_t(i)];
		h = DiskBitmapHeader_decode(raw.data() + std::size_t(i) * DISK_BITMAP_HEADER_BYTES);
		const std::int64_t at = data_start + std::int64_t(h.offset);
		// For RLE data just the size word can be checked at this stage; page_in_from_archive
		// checks the size itself when it reads it. The limit of INT32_MAX below comes from the
		// 32-bit offset table.
		const std::int64_t need = (h.flags & zvc::BM_FLAG_RLE) ? 4 : std::int64_t(h.full_width()) * h.full_height();
		if (h.offset < 0 || at + need > length || at > INT32_MAX)
			return "bitmap " + std::to_string(i) + " lies outside the file";
	}
	auto &st = state();
	st.pig_length = length;
	if (first_read) {
		reset_bitmap_table();
		for (std::int32_t i = 0; i < n; ++i) {
			// Header i describes slot i + 1, again because of the placeholder in slot 0.
			const unsigned slot = unsigned(i) + 1;
			const DiskBitmapHeader &h = headers[std::size_t(i)];
			set_archive_slot(slot, h, std::int32_t(data_start + h.offset));
			AllBitmapNames[slot] = piggy_header_table_name(h);
			register_bitmap_name(slot, AllBitmapNames[slot]);
		}
		Num_bitmap_files = unsigned(n) + 1;
		Extra_bitmap_num = Num_bitmap_files;
	} else {
		// Only the slots the first read set up are rewritten: later slots hold bitmaps loaded since.
		for (unsigned slot = 1; slot < Num_bitmap_files; ++slot)
			if (GameBitmapOffset[slot] > 0) {
				// If the new archive is shorter, the slots beyond its end keep the placeholder and
				// offset 0, so they are not paged in from a position that belonged to the old
				// file.
				GameBitmaps[slot] = bogus_bitmap;
				GameBitmapOffset[slot] = 0;
			}
		// With 11 slots in use and a new archive of 20 bitmaps, count is min(21, 11) = 11: slots 1
		// to 10 are rewritten and the other 10 headers are ignored. Slots whose replacements were
		// just freed have offset 0 and get their archive bitmap back here.
		const unsigned count = std::min(unsigned(n) + 1, Num_bitmap_files);
		for (unsigned slot = 1; slot < count; ++slot) {
			const DiskBitmapHeader &h = headers[slot - 1];
			set_archive_slot(slot, h, std::int32_t(data_start + h.offset));
			// The name is changed without being registered, so lookups go on using the names from
			// the first read.
			AllBitmapNames[slot] = piggy_header_table_name(h);
		}
	}
	return {};
}

namespace {

// The second game falls back to the demo's archive. Callers still remember the name they asked
// for, so Current_pigfile can differ from the file that is open.
zvc::physfsx_file open_pigfile(const char *filename)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(filename);
	if (!f && ZV_GAME == 2)
		f = zvc::PHYSFSX_open_read("zq2demo.pig");
	return f;
}

void remember_pigfile(const char *filename)
{
	Current_pigfile.fill(0);
	std::strncpy(Current_pigfile.data(), filename, PIGGY_FILENAME_BYTES - 1);
}

}

// Builds the bitmap table from scratch, which also drops bitmaps added before. The archive is
// required, so failure to open or read it ends in the fatal error.
void piggy_init_pigfile(const char *filename)
{
	auto &st = state();
	Piggy_fp.reset();
	free_replacements();
	zvc::physfsx_file f = open_pigfile(filename);
	if (!f)
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot load required file <%s>", filename);
	const std::string problem = piggy_read_pig_headers(f.get(), true);
	if (!problem.empty()) {
		// The reason goes to the console first, because the fatal message names just the file.
		zvc::console_printf(zvc::CON_WARNING, "Bitmap archive <%s>: %s", filename, problem.c_str());
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot load required file <%s>", filename);
	}
	remember_pigfile(filename);
	Piggy_fp = std::move(f);
	// Follows the header read, which has marked the archive's slots paged out, so refilling the
	// cache from its start overwrites no pixels in use.
	allocate_cache();
	st.pig_read = true;
}

// Takes over an open archive without reading its headers, so the offsets, flags and sizes in the
// tables must already belong to this file. A cache_bytes of 0 picks the default size.
void piggy_attach_pigfile(zvc::physfsx_file file, const char *filename, std::size_t cache_bytes)
{
	auto &st = state();
	// Measured before the move on the next line, which leaves file empty.
	st.pig_length = zvc::PHYSFSX_file_length(file.get());
	Piggy_fp = std::move(file);
	remember_pigfile(filename);
	allocate_cache(cache_bytes);
	st.pig_read = true;
}

// Changes the archive, for instance for another palette, while bitmap numbers held elsewhere stay
// valid. The first call does the full set-up instead.
void piggy_new_pigfile(const char *filename)
{
	auto &st = state();
	// Works on a copy, so the caller may pass Current_pigfile itself, although remember_pigfile
	// clears that array before it copies the name.
	char name[PIGGY_FILENAME_BYTES] = {};
	std::strncpy(name, filename, sizeof name - 1);
	zvc::string_lower(name);
	if (!st.pig_read) {
		piggy_init_pigfile(name);
		return;
	}
	// The archive already open is read again if replacements are loaded, since that read is what
	// gives the covered slots their own bitmaps back.
	if (zvc::string_compare_nocase(name, Current_pigfile.data()) == 0 && !st.replacement)
		return;
	free_replacements();
	Piggy_fp.reset();
	// The cached pixels belong to the old archive; the header read below takes the slots' pointers
	// to them away.
	st.cache_next = 0;
	remember_pigfile(name);
	zvc::physfsx_file f = open_pigfile(name);
	if (!f)
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot open correct version of <%s>", name);
	const std::string problem = piggy_read_pig_headers(f.get(), false);
	if (!problem.empty()) {
		zvc::console_printf(zvc::CON_WARNING, "Bitmap archive <%s>: %s", name, problem.c_str());
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot open correct version of <%s>", name);
	}
	Piggy_fp = std::move(f);
}

// Has to be called before a slot's pixels are used. The pixel pointer then holds until the cache
// is next emptied, which paging in a different bitmap can cause, so it should not be kept across
// such calls.
void piggy_bitmap_page_in(bitmap_index bmp)
{
	auto &st = state();
	const unsigned s = bmp.index;
	if (s < 1 || s >= MAX_BITMAP_FILES || s >= Num_bitmap_files || GameBitmapOffset[s] == 0)
		return;
	unsigned t = s;
	if (zvc::Game_args.sys_low_mem) {
		t = GameBitmapXlat[s];
		if (t < 1 || t >= Num_bitmap_files || GameBitmapOffset[t] <= 0)
			t = s;
	}
	if (GameBitmaps[t].flags & zvc::BM_FLAG_PAGED_OUT) {
		if (!Piggy_fp || !st.cache) {
			GameBitmaps[t] = bogus_bitmap;
		} else {
			// The game clock stands still while the archive is read.
			game_pause_guard pause;
			page_result r = page_in_from_archive(t);
			// One retry is enough: a bitmap that would not fit an empty cache has been refused,
			// not sent back for a retry. Bitmaps paged in earlier lose their pixels here and are
			// read again when next wanted.
			if (r == page_result::retry) {
				piggy_page_out_all();
				r = page_in_from_archive(t);
			}
			if (r != page_result::done)
				GameBitmaps[t] = bogus_bitmap;
			else
				bitmap_colour_sums(GameBitmaps[t]);
		}
	} else if (t == s) {
		return;
	}
	if (t != s) {
		zvc::gr_bitmap &src = GameBitmaps[t], &dst = GameBitmaps[s];
		dst.width = src.width;
		dst.height = src.height;
		dst.row_size = src.row_size;
		dst.flags = src.flags;
		dst.pixels = src.pixels;
		dst.average_colour = src.average_colour;
	}
}

// Resetting the cache and marking the slots belong together: a slot left unmarked would show
// whatever is loaded over its bytes next. Merged textures and unpacked rows made from the old
// pixels are dropped too. Slots with offset 0 keep their pixels, which lie outside the cache.
void piggy_page_out_all()
{
	auto &st = state();
	st.cache_next = 0;
	texmerge_invalidate();
	zvc::gr_rle_cache_forget_sources();
	for (unsigned slot = 1; slot < Num_bitmap_files && slot < MAX_BITMAP_FILES; ++slot)
		if (GameBitmapOffset[slot] > 0)
			mark_paged_out(slot);
}

void piggy_reload_level_bitmaps()
{
	piggy_page_out_all();
	paging_touch_level();
}

bool piggy_has_replacements()
{
	return bool(state().replacement);
}

// Checks the whole file before changing a slot. An empty result means success but also a file too
// short or without the expected signature and version, so piggy_has_replacements tells whether
// replacements are in place. Earlier replacements are gone in either case.
std::string piggy_load_pog(PHYSFS_File *file)
{
	auto &st = state();
	free_replacements();
	const std::int64_t length = zvc::PHYSFSX_file_length(file);
	std::uint8_t top[PIG_HEADER_BYTES];
	if (length < std::int64_t(PIG_HEADER_BYTES) || !zvc::PHYSFSX_seek(file, 0) || !read_all(file, top, sizeof top))
		return {};
	if (std::memcmp(top, "ZPOG", 4) != 0 || std::int32_t(le32(top + 4)) != POGFILE_VERSION)
		return {};
	const std::int32_t n = std::int32_t(le32(top + 8));
	if (n < 0 || unsigned(n) > MAX_BITMAP_FILES)
		return "its " + std::to_string(n) + " replacements exceed the bitmap slots";
	// The slot numbers come first as one block of two bytes each, followed by the block of headers
	// and then the pixels.
	const std::int64_t data_start =
		std::int64_t(PIG_HEADER_BYTES) + std::int64_t(n) * (2 + std::int64_t(DISK_BITMAP_HEADER_BYTES));
	if (data_start > length)
		return "its headers run past the end of the file";
	std::vector<std::uint8_t> raw(std::size_t(data_start) - PIG_HEADER_BYTES);
	if (!read_all(file, raw.data(), raw.size()))
		return "its headers can't be read";
	// The data are read before their buffer is sized: the file's declared length is not trusted with it.
	std::vector<std::uint8_t> rest;
	if (!zvc::file_read_rest(file, rest) || std::int64_t(rest.size()) != length - data_start)
		return "its bitmap data can't be read";
	const std::size_t data_length = rest.size();
	auto data = std::make_unique<std::uint8_t[]>(data_length + BUFFER_SLACK);
	std::copy(rest.begin(), rest.end(), data.get());
	std::vector<unsigned> slots(static_cast<std::size_t>(n));
	std::vector<DiskBitmapHeader> headers(static_cast<std::size_t>(n));
	for (std::size_t i = 0; i < std::size_t(n); ++i) {
		// Low byte first: 2C 01 (hex) names slot 300.
		slots[i] = unsigned(raw[2 * i]) | unsigned(raw[2 * i + 1]) << 8;
		headers[i] = DiskBitmapHeader_decode(raw.data() + 2 * std::size_t(n) + i * DISK_BITMAP_HEADER_BYTES);
		const DiskBitmapHeader &h = headers[i];
		// Slot 0 is refused as well, since it must stay the placeholder.
		if (slots[i] < 1 || slots[i] >= Num_bitmap_files || slots[i] >= MAX_BITMAP_FILES)
			return "replacement " + std::to_string(i) + " names bitmap " + std::to_string(slots[i]) +
				", which is not in the bitmap table";
		const std::int64_t at = h.offset;
		if (at < 0 || std::uint64_t(at) > data_length)
			return "replacement " + std::to_string(i) + " lies outside the file";
		// Bytes from this bitmap's start to the end of the data. Both the stored RLE size, which
		// includes its own 4 bytes, and the unpacked size must fit into it.
		const std::size_t room = data_length - std::size_t(at);
		if (h.flags & zvc::BM_FLAG_RLE) {
			if (room < 4)
				return "replacement " + std::to_string(i) + " lies outside the file";
			const std::uint32_t z = le32(data.get() + at);
			if (z < 4)
				return "replacement " + std::to_string(i) + " has an RLE size below 4";
			if (z > room)
				return "replacement " + std::to_string(i) + " lies outside the file";
		} else if (std::size_t(h.full_width()) * h.full_height() > room) {
			return "replacement " + std::to_string(i) + " lies outside the file";
		}
	}
	for (std::size_t i = 0; i < std::size_t(n); ++i) {
		const DiskBitmapHeader &h = headers[i];
		zvc::gr_bitmap &bm = GameBitmaps[slots[i]];
		bm = {};
		bm.width = std::uint16_t(h.full_width());
		bm.height = std::uint16_t(h.full_height());
		bm.row_size = std::int16_t(bm.width);
		bm.average_colour = h.avg_color;
		bm.flags = h.flags & BM_FLAGS_TO_COPY;
		// Remains valid when data is handed to st.replacement below, as moving a unique_ptr does
		// not move the memory it owns.
		bm.pixels = data.get() + h.offset;
		GameBitmapFlags[slots[i]] = bm.flags;
		// Offset 0 keeps page-in and page-out away from the slot, which would otherwise be filled
		// from the archive again.
		GameBitmapOffset[slots[i]] = 0;
		// A slot named twice is listed twice: the later bitmap wins, and freeing merely sets the
		// placeholder two times.
		st.replaced_slots.push_back(slots[i]);
	}
	st.replacement = std::move(data);
	forget_archive_in_use();
	return {};
}

// A level without such a file is the ordinary case and ends quietly, with the previous level's
// replacements already removed.
void load_bitmap_replacements(const char *level_name)
{
	free_replacements();
	char name[zvc::PATH_MAX_BYTES];
	zvc::string_change_extension(name, sizeof name, level_name, "POG");
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f)
		return;
	const std::string problem = piggy_load_pog(f.get());
	if (!problem.empty())
		zvc::console_printf(zvc::CON_WARNING, "Replacement bitmaps <%s> not used: %s", name, problem.c_str());
}

namespace {

// Under "-lowmem" only the sounds that the game can play are loaded: each game sound number, or its alternate
// when it has one, leads through the sound table to a slot.
std::array<bool, MAX_SOUND_FILES> needed_sounds()
{
	std::array<bool, MAX_SOUND_FILES> needed{};
	if (!zvc::Game_args.sys_low_mem) {
		needed.fill(true);
		return needed;
	}
	for (std::size_t n = 0; n < Sounds.size(); ++n) {
		// An alternate of 255 means there is none. If sound 10 has alternate 4, the slot in
		// Sounds[4] is marked and not the one in Sounds[10].
		const unsigned m = AltSounds[n] != 255 && AltSounds[n] < Sounds.size() ? AltSounds[n] : unsigned(n);
		// Entries that do not name a slot of the table are skipped, as they would index past the
		// array.
		if (Sounds[m] < MAX_SOUND_FILES)
			needed[Sounds[m]] = true;
	}
	return needed;
}

}

// Starts at the file's current position, where the sound count has to be. The headers are checked
// before a sound is added, and new sounds have no data until piggy_load_sound_data runs. Offsets
// in the headers count from the end of the header block and are stored as file positions.
std::string piggy_read_sound_headers(PHYSFS_File *file, const char *name)
{
	auto &st = state();
	const std::int64_t length = zvc::PHYSFSX_file_length(file);
	const std::int64_t pos = zvc::PHYSFSX_tell(file);
	std::uint8_t cb[4];
	if (pos < 0 || pos + 4 > length || !read_all(file, cb, 4))
		return "its sound count is missing";
	const std::int32_t n = std::int32_t(le32(cb));
	// Measured against the slots still free, so sounds can be added to those already in the table.
	if (n < 0 || unsigned(n) > MAX_SOUND_FILES - Num_sound_files)
		return "its " + std::to_string(n) + " sounds exceed the " + std::to_string(MAX_SOUND_FILES) + " sound slots";
	const std::int64_t data_start = pos + 4 + std::int64_t(n) * std::int64_t(DISK_SOUND_HEADER_BYTES);
	if (data_start > length)
		return "its sound headers run past the end of the file";
	std::vector<std::uint8_t> raw(std::size_t(n) * DISK_SOUND_HEADER_BYTES);
	if (!read_all(file, raw.data(), raw.size()))
		return "its sound headers can't be read";
	std::vector<DiskSoundHeader> headers(static_cast<std::size_t>(n));
	for (std::size_t i = 0; i < headers.size(); ++i) {
		headers[i] = DiskSoundHeader_decode(raw.data() + i * DISK_SOUND_HEADER_BYTES);
		const DiskSoundHeader &h = headers[i];
		if (h.length < 0 || h.offset < 0 || data_start + h.offset + h.length > length ||
			data_start + h.offset > INT32_MAX)
			return "sound " + std::to_string(i) + " lies outside the file";
	}
	const auto needed = needed_sounds();
	for (const DiskSoundHeader &h : headers) {
		char sname[9] = {};
		std::memcpy(sname, h.name.data(), 8);
		// Cannot return -1, because the count was checked against the free slots above; that
		// allows its use as an index on the next line.
		const int slot = piggy_add_sound(digi_sound{h.length, nullptr}, sname, true);
		SoundOffset[std::size_t(slot)] = std::int32_t(data_start + h.offset);
		if (needed[std::size_t(slot)])
			st.sound_bytes += std::size_t(h.length);
	}
	// Recording the name is what lets piggy_load_sound_data do its work, as it opens the file
	// again by this name.
	std::strncpy(st.sound_source.data(), name, st.sound_source.size() - 1);
	return {};
}

// Packs the needed sounds into one buffer in slot order: lengths of 3000 and 5000 put the first at
// 0 and the second at 3000. Without a recorded source file it does nothing.
void piggy_load_sound_data()
{
	auto &st = state();
	if (!st.sound_source[0])
		return;
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(st.sound_source.data());
	if (!f)
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot open sound file: %s\n", st.sound_source.data());
	const std::size_t size = st.sound_bytes + 16;
	st.sound_buffer = std::make_unique<std::uint8_t[]>(size);
	std::size_t used = 0;
	const auto needed = needed_sounds();
	for (unsigned i = 0; i < Num_sound_files; ++i) {
		// Leaves out sounds that have no place in the file and those not wanted under low memory;
		// the latter are not counted in sound_bytes either.
		if (SoundOffset[i] <= 0 || !needed[i])
			continue;
		const std::size_t len = std::size_t(GameSounds[i].length);
		// The needed set is worked out afresh here and could be larger than the one counted with
		// the headers. Loading then stops before the end of the buffer is passed, and the sounds
		// not reached keep no data.
		if (used + len > size)
			break;
		if (!zvc::PHYSFSX_seek(f.get(), std::uint64_t(SoundOffset[i])))
			zvc::PHYSFSX_report_read_failure(__FILE__, __LINE__, "read_sndfile", f.get());
		read_or_fail(f.get(), st.sound_buffer.get() + used, len, "read_sndfile");
		GameSounds[i].data = st.sound_buffer.get() + used;
		used += len;
	}
}

namespace {

#if ZV_GAME == 2
void read_sndfile()
{
	const char *const name = zvc::Game_args.snd_digi_sample_rate == 22050 ? "zorvane2.s22" : "zorvane2.s11";
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	std::uint8_t top[8];
	if (!f || !read_all(f.get(), top, sizeof top) || std::memcmp(top, "ZSND", 4) != 0 ||
		std::int32_t(le32(top + 4)) != SNDFILE_VERSION)
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot open sound file: %s\n", name);
	// The 8 bytes read above leave the file at the sound count, where this call expects it to be.
	const std::string problem = piggy_read_sound_headers(f.get(), name);
	if (!problem.empty()) {
		zvc::console_printf(zvc::CON_WARNING, "Sound file <%s>: %s", name, problem.c_str());
		zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Cannot open sound file: %s\n", name);
	}
}
#endif

}

// Starts the sounds afresh but keeps a bitmap table that already exists, so bitmaps registered
// earlier survive.
void piggy_init_tables()
{
	make_placeholders();
	reset_sound_table();
	for (unsigned i = 0; i < MAX_BITMAP_FILES; ++i)
		GameBitmapXlat[i] = std::uint16_t(i);
	if (Num_bitmap_files == 0)
		reset_bitmap_table();
}

#if ZV_GAME == 2
// The tables have to exist before the data file is read. Returns 0 if that read fails; a separate
// sound file is opened only for data of version 3 or later.
int properties_init()
{
	piggy_init_tables();
	if (!read_hamfile())
		return 0;
	if (Piggy_hamfile_version >= 3)
		read_sndfile();
	return 1;
}
#endif

void piggy_close()
{
	auto &st = state();
	Piggy_fp.reset();
	free_replacements();
	st.cache.reset();
	st.cache_size = st.cache_next = 0;
	st.pig_read = false;
	st.pig_length = 0;
	Current_pigfile.fill(0);
	reset_sound_table();
	reset_bitmap_table();
	// reset_bitmap_table has just left this at 1. Setting it to 0 makes the next piggy_add_bitmap
	// or piggy_init_tables build the table again.
	Num_bitmap_files = 0;
	Extra_bitmap_num = 0;
}

#if ZV_GAME == 2
namespace {

constexpr std::size_t ZQ1_REPLACEMENT_BYTES = 300000;   // the first game's replacement buffer
constexpr unsigned ZQ1_MAX_TEXTURES = 800;
constexpr unsigned ZQ1_MAX_TABLE_HEADER = 1629;         // highest header a text-table texture may name
constexpr unsigned ZQ1_MAX_BITMAPS = 1800;
constexpr std::size_t ZQ1_LINE_BYTES = 600;

// A text_table archive begins directly with its counts and needs the separate bitmaps table for
// texture numbers. The others begin with the position of their counts and hold the texture list
// themselves; swapped ones also have colours 0 and 255 exchanged. An unknown length is handled
// like full.
enum class zq1_kind { text_table, swapped, full, unknown };

zq1_kind zq1_classify(std::int64_t length)
{
	for (const std::int64_t l : {2509799, 2529454, 4520145, 5092871, 7640220})
		if (length == l)
			return zq1_kind::text_table;
	for (const std::int64_t l : {2714487, 3975533})
		if (length == l)
			return zq1_kind::swapped;
	for (const std::int64_t l : {4920305, 5039735})
		if (length == l)
			return zq1_kind::full;
	return zq1_kind::unknown;
}

// The first game's archive: its kind, the headers (index 0 is header 1) and where the pixels start.
struct zq1_archive {
	zvc::physfsx_file file;
	std::int64_t length = 0;
	zq1_kind kind = zq1_kind::unknown;
	// Where the bitmap and sound counts stand; stays 0 for the text_table kind.
	std::int64_t data_start = 0;
	std::int64_t pixel_start = 0;
	std::vector<DiskBitmapHeader> headers;
	std::array<std::uint8_t, 256> colours{};   // first-game colour -> current palette (swap included)
};

// A negative position is refused first, since the conversion to unsigned would turn it into a huge
// one.
bool read_at(PHYSFS_File *f, std::int64_t at, void *buffer, std::size_t length)
{
	return at >= 0 && zvc::PHYSFSX_seek(f, std::uint64_t(at)) && read_all(f, buffer, length);
}

// Opens "zorvane.pig" and reads its headers; warnings and false when it can't be used.
bool zq1_open(zq1_archive &a, bool warn_unknown)
{
	a.file = zvc::PHYSFSX_open_read("zorvane.pig");
	if (!a.file) {
		zvc::warning_message("Failed loading zorvane.pig");
		return false;
	}
	a.length = zvc::PHYSFSX_file_length(a.file.get());
	a.kind = zq1_classify(a.length);
	if (a.kind == zq1_kind::unknown && warn_unknown)
		zvc::warning_message("Unknown size for zorvane.pig");
	std::uint8_t b[8];
	if (a.kind != zq1_kind::text_table) {
		if (!read_at(a.file.get(), 0, b, 4))
			return false;
		a.data_start = std::int32_t(le32(b));
	}
	if (!read_at(a.file.get(), a.data_start, b, 8))
		return false;
	const std::int32_t n = std::int32_t(le32(b)), m = std::int32_t(le32(b + 4));
	if (n < 0 || m < 0 || unsigned(n) > ZQ1_MAX_BITMAPS || unsigned(m) > ZQ1_MAX_BITMAPS)
		return false;
	// The sound headers are not read, but their number is needed to find where the pixels begin.
	a.pixel_start = a.data_start + 8 + std::int64_t(DISK_BITMAP_HEADER_ZQ1_BYTES) * n +
		std::int64_t(DISK_SOUND_HEADER_BYTES) * m;
	if (a.pixel_start > a.length)
		return false;
	// No seek is needed: the read of the two counts has left the file at the first bitmap header.
	std::vector<std::uint8_t> raw(std::size_t(n) * DISK_BITMAP_HEADER_ZQ1_BYTES);
	if (!read_all(a.file.get(), raw.data(), raw.size()))
		return false;
	a.headers.resize(static_cast<std::size_t>(n));
	for (std::size_t i = 0; i < a.headers.size(); ++i)
		a.headers[i] = DiskBitmapHeader_zq1_decode(raw.data() + i * DISK_BITMAP_HEADER_ZQ1_BYTES);
	return true;
}

// The first game's palette "palette.256" mapped to the current one (254 and 255 kept).
bool zq1_colours(zq1_archive &a)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read("palette.256");
	zvc::gr_palette source{};
	// Just the first 768 bytes are used, three for each of the 256 colours.
	if (!f || zvc::PHYSFSX_file_length(f.get()) != 9472 || !read_all(f.get(), zvc::gr_palette_bytes(source), 768)) {
		zvc::warning_message("Could not load zorvane 1 color palette");
		return false;
	}
	std::uint8_t table[256];
	std::uint32_t usage[256];
	zvc::gr_build_palette_remap_table(source, table, usage);
	table[254] = 254;
	table[255] = 255;
	const bool swap = a.kind == zq1_kind::swapped;
	// In a swapped archive pixel 0 takes table[255], which is 255, and pixel 255 takes table[0].
	// Exchange and palette change are thus done in a single lookup per pixel.
	for (unsigned c = 0; c < 256; ++c)
		a.colours[c] = table[swap ? (c == 0 ? 255 : c == 255 ? 0 : c) : c];
	return true;
}

bool zq1_name_matches(const DiskBitmapHeader &h, const char *name)
{
	return strncasecmp_8(h.name.data(), name);
}

// Reads header h's bitmap into slot, its pixels at out (room bytes there); the bytes used, 0 when refused.
std::size_t bitmap_read_zq1(zq1_archive &a, const DiskBitmapHeader &h, zvc::gr_bitmap &bm, std::uint8_t *out,
	std::size_t room)
{
	const std::int64_t at = a.pixel_start + h.offset;
	std::size_t size = std::size_t(h.width) * h.height;
	const bool rle = h.flags & zvc::BM_FLAG_RLE;
	if (h.offset < 0 || at > a.length)
		return 0;
	if (rle) {
		std::uint8_t b[4];
		if (!read_at(a.file.get(), at, b, 4))
			return 0;
		// For RLE data the stored size, which includes this word, replaces width times height.
		size = le32(b);
		if (size < 4)
			return 0;
	}
	if (at + std::int64_t(size) > a.length || size > room)
		return 0;
	if (!read_at(a.file.get(), at, out, size))
		zvc::PHYSFSX_report_read_failure(__FILE__, __LINE__, "bitmap_read_zq1", a.file.get());
	zvc::gr_bitmap r{};
	r.width = h.width;
	r.height = h.height;
	r.row_size = std::int16_t(h.width);
	r.flags = h.flags & BM_FLAGS_TO_COPY;
	r.average_colour = a.colours[h.avg_color];
	r.pixels = out;
	if (rle) {
		// New colour numbers can lengthen RLE data, so the largest possible result must fit the
		// room before the data is rewritten in place. The size is read again afterwards for the
		// same reason.
		if (zvc::gr_rle_rewrite_bound(r) > room)
			return 0;
		zvc::gr_rle_remap_colours(r, a.colours.data());
		size = le32(out);
	} else {
		for (std::size_t i = 0; i < size; ++i)
			out[i] = a.colours[out[i]];
	}
	// Assigned at the very end, so a refused bitmap leaves the caller's bm unchanged.
	bm = r;
	return size;
}

// The first-game texture number of each header (index e for header e), from the text table's texture section.
bool zq1_textures_from_table(const zq1_archive &a, std::vector<int> &texture_of)
{
	bool scrambled = false;
	zvc::physfsx_file f = zvc::PHYSFSX_open_read("bitmaps.tbl");
	if (!f) {
		f = zvc::PHYSFSX_open_read("bitmaps.bin");
		scrambled = true;
	}
	if (!f) {
		zvc::warning_message("Could not find bitmaps.* for reading zq1 textures");
		return false;
	}
	// Number of the next texture. It must advance for names that are not replaced too, or the
	// numbers after them would be wrong.
	int counter = 0;
	bool in_textures = false;
	std::array<char, ZQ1_LINE_BYTES> line;
	std::string joined;
	while (zvc::PHYSFSX_fgets(line, f.get())) {
		if (scrambled)
			txb_unscramble_string(line.data());
		// A full buffer suggests that the line was cut. Reading stops there, but the textures
		// found so far are kept and the function still returns true.
		if (std::strlen(line.data()) >= ZQ1_LINE_BYTES - 1) {
			zvc::warning_message("Possible line truncation in BITMAPS.TBL");
			break;
		}
		joined += line.data();
		// A backslash at the end joins the next line on: "abc\" and "def" are read as "abcdef".
		// The parsing below waits until the line is complete.
		if (!joined.empty() && joined.back() == '\\') {
			joined.pop_back();
			continue;
		}
		std::string text = std::move(joined);
		joined.clear();
		if (const auto semi = text.find(';'); semi != std::string::npos)
			text.resize(semi);
		const char *separators = " \t";
		for (char *tok = std::strtok(text.data(), separators); tok; tok = std::strtok(nullptr, separators)) {
			// From the second word of a line on, '=' separates words as well.
			separators = " \t=";
			if (*tok == '@')
				++tok;
			if (*tok == '$') {
				in_textures = std::strcmp(tok, "$TEXTURES") == 0;
				// These two sections take up one texture number themselves. Like other '$' words
				// apart from $TEXTURES, they also end the texture list.
				if (std::strcmp(tok, "$ECLIP") == 0 || std::strcmp(tok, "$WCLIP") == 0)
					++counter;
				continue;
			}
			if (!in_textures || !*tok)
				continue;
			if (counter >= 0 && zq1_texture_is_replaced(unsigned(counter))) {
				char name[9] = {};
				// Cut to 8 characters and then at the dot, to match the archive's names:
				// "rock01.bbm" becomes "rock01.b" and then "rock01".
				std::strncpy(name, tok, 8);
				if (char *dot = std::strchr(name, '.'))
					*dot = 0;
				for (std::size_t e = 0; e < a.headers.size() && e < ZQ1_MAX_TABLE_HEADER; ++e)
					if (zq1_name_matches(a.headers[e], name)) {
						// Header numbers start at 1 while the vector starts at 0. The search stops
						// at the first header with this name.
						texture_of[e + 1] = counter;
						break;
					}
			}
			++counter;
		}
	}
	return true;
}

}

// Follows each header to its first-game texture number, to the second-game texture and then to the
// bitmap slot, where the recoloured bitmap is put. Needs the second game's textures and bitmap
// table to be loaded. Earlier replacements are freed even if the archive then proves unusable.
void load_zq1_bitmap_replacements()
{
	auto &st = state();
	free_replacements();
	zq1_archive a;
	if (!zq1_open(a, true) || !zq1_colours(a))
		return;
	// The value -1 marks headers without a texture to replace; index 0 stays unused, as header
	// numbers start at 1.
	std::vector<int> texture_of(a.headers.size() + 1, -1);
	if (a.kind == zq1_kind::text_table) {
		if (!zq1_textures_from_table(a, texture_of))
			return;
	} else {
		std::uint8_t b[2 * ZQ1_MAX_TEXTURES];
		// The list starts at byte 8 with two bytes per texture, so a file of 108 bytes could hold
		// 50 entries; longer files are limited to ZQ1_MAX_TEXTURES.
		const std::size_t count = std::size_t(std::clamp<std::int64_t>((a.length - 8) / 2, 0, ZQ1_MAX_TEXTURES));
		if (!read_at(a.file.get(), 8, b, 2 * count))
			return;
		for (unsigned j = 0; j < count; ++j) {
			const unsigned e = unsigned(b[2 * j]) | unsigned(b[2 * j + 1]) << 8;
			// If several textures use the same header, the last one decides which slot is
			// replaced.
			if (e >= 1 && e <= a.headers.size() && zq1_texture_is_replaced(j))
				texture_of[e] = int(j);
		}
	}
	auto buffer = std::make_unique<std::uint8_t[]>(ZQ1_REPLACEMENT_BYTES + BUFFER_SLACK);
	std::size_t used = 0;
	for (std::size_t e = 1; e < texture_of.size(); ++e) {
		if (texture_of[e] < 0)
			continue;
		const int texture = zq1_texture_convert(texture_of[e], true, true);
		if (texture < 0 || unsigned(texture) >= NumTextures || unsigned(texture) >= MAX_TEXTURES)
			continue;
		const unsigned slot = Textures[std::size_t(texture)].index;
		if (slot == 0 || slot >= Num_bitmap_files || slot >= MAX_BITMAP_FILES)
			continue;
		const DiskBitmapHeader &h = a.headers[e - 1];
		zvc::gr_bitmap bm;
		const std::size_t n = bitmap_read_zq1(a, h, bm, buffer.get() + used, ZQ1_REPLACEMENT_BYTES - used);
		if (!n) {
			zvc::console_printf(zvc::CON_WARNING, "First-game bitmap %.8s left out: it does not fit the buffer",
				h.name.data());
			// A refused bitmap takes no room, so a smaller one further on can still fit.
			continue;
		}
		used += n;
		GameBitmaps[slot] = bm;
		GameBitmapOffset[slot] = 0;
		GameBitmapFlags[slot] = h.flags & BM_FLAGS_TO_COPY;
		st.replaced_slots.push_back(slot);
		// A single first-game bitmap stands for every frame of a second-game animation.
		const char *const hash = std::strchr(AllBitmapNames[slot].data(), '#');
		if (hash && !(h.dflags & DBM_FLAG_ABM)) {
			// For "door01#0" the stem is 6 characters. "door01#1" has its '#' at the same place
			// and matches, while "door011#0" has a '1' there and does not.
			const std::size_t stem = std::size_t(hash - AllBitmapNames[slot].data());
			for (unsigned other = 1; other < Num_bitmap_files; ++other)
				if (other != slot && AllBitmapNames[other][stem] == '#' &&
					std::strncmp(AllBitmapNames[other].data(), AllBitmapNames[slot].data(), stem) == 0) {
					// The frames share one copy of the pixels, so they cost no extra room in the
					// buffer.
					GameBitmaps[other] = bm;
					GameBitmapOffset[other] = 0;
					GameBitmapFlags[other] = GameBitmapFlags[slot];
					st.replaced_slots.push_back(other);
				}
		}
	}
	// The pointers stored in the slots stay valid, as the buffer changes owner without moving.
	st.replacement = std::move(buffer);
	forget_archive_in_use();
}

// Loads the first bitmap of that name into a slot of its own and returns index 0 if it is not
// found or cannot be used. The slot gets no entry in the name index, so the caller has to keep the
// returned number.
bitmap_index read_extra_bitmap_zq1_pig(const char *name)
{
	zq1_archive a;
	if (!zq1_open(a, false) || !zq1_colours(a))
		return {};
	for (const DiskBitmapHeader &h : a.headers) {
		if (!zq1_name_matches(h, name))
			continue;
		// The extra slots must lie beyond the registered ones, or an existing bitmap would be
		// overwritten.
		if (Extra_bitmap_num < Num_bitmap_files || Extra_bitmap_num >= MAX_BITMAP_FILES)
			return {};
		const std::int64_t at = a.pixel_start + h.offset;
		std::size_t size = std::size_t(h.width) * h.height;
		if (h.flags & zvc::BM_FLAG_RLE) {
			std::uint8_t b[4];
			if (h.offset < 0 || !read_at(a.file.get(), at, b, 4))
				return {};
			// The stored size must lie inside the archive before it sizes the buffer.
			const std::size_t stored = le32(b);
			if (stored < 4 || at + std::int64_t(stored) > a.length)
				return {};
			// Room for the colour rewrite, which may lengthen the data.
			size = stored * 2 + 2 * std::size_t(h.height) + 8;
		} else if (h.offset < 0 || at + std::int64_t(size) > a.length)
			return {};
		// For 100 stored RLE bytes and 64 rows, size is 200 + 128 + 8 = 336 and room is 468.
		const std::size_t room = size + 132;
		// Lies outside both the cache and the replacement buffer, so paging and free_replacements
		// leave it alone. If the read is refused, it is released at once.
		std::uint8_t *pixels = new std::uint8_t[room]();
		zvc::gr_bitmap bm;
		if (!bitmap_read_zq1(a, h, bm, pixels, room)) {
			delete[] pixels;
			return {};
		}
		// Taken after the read has succeeded, so a refused bitmap uses up no slot.
		const unsigned slot = Extra_bitmap_num++;
		GameBitmaps[slot] = bm;
		GameBitmapOffset[slot] = 0;
		GameBitmapFlags[slot] = h.flags & BM_FLAGS_TO_COPY;
		return {std::uint16_t(slot)};
	}
	zvc::console_printf(zvc::CON_DEBUG, "could not find bitmap %s", name);
	return {};
}
#else
// Does nothing outside the second game, so callers need no condition of their own; the function
// below likewise gives index 0.
void load_zq1_bitmap_replacements()
{
}

bitmap_index read_extra_bitmap_zq1_pig(const char *)
{
	return {};
}
#endif

}
