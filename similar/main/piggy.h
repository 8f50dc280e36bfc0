// Bitmap and sound archives. Owns the bitmap table (GameBitmaps with its names, stored flags, archive
// offsets and the "-lowmem" translation table), the bitmap cache that archive bitmaps are paged into on first
// use, the open bitmap archive (".pig"), the sound table (GameSounds with its names and offsets) and the sound
// buffer, the replacement buffer of the level's ".pog" bitmaps, and the placeholder bitmap and sound "bogus".
// The tables are set up by properties_init (or, in the first-game build, by its own archive reader) and the
// first archive read; the cache is emptied at level changes and whenever it is full; gamedata_close frees it all
// through piggy_close.
#pragma once

#include "common/include/source_location.h"
#include "common/misc/physfsx.h"
#include "common/raster/gr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ZV_NS {

constexpr unsigned MAX_BITMAP_FILES = ZV_GAME == 1 ? 1800 : 2620;   // bitmap slots, 0 the placeholder
constexpr unsigned MAX_SOUND_FILES = ZV_GAME == 1 ? 250 : 254;      // sound slots
constexpr std::size_t PIGGY_BUFFER_SIZE = 2457600;                   // bytes of the bitmap cache
constexpr std::size_t PIGGY_SMALL_BUFFER_SIZE = 1433600;             // the same under "-lowmem"
constexpr unsigned PIGGY_NAME_BYTES = 15;                            // name field: up to 12 characters
constexpr unsigned PIGGY_FILENAME_BYTES = 13;                        // remembered archive name
constexpr unsigned BM_FLAGS_TO_COPY = 0x2f;                          // stored flags kept from a header
constexpr std::uint8_t DBM_FLAG_ABM = 0x40;                          // header frame byte: an animation frame
constexpr std::uint8_t DBM_NUM_FRAMES = 0x3f;                        // frame number bits
constexpr unsigned PIGGY_BOGUS_SIZE = 64;                            // the placeholder is 64 x 64
constexpr unsigned PIGGY_NO_SOUND = 255;                             // piggy_lookup_sound: unknown name

constexpr std::size_t DISK_BITMAP_HEADER_BYTES = 18;
constexpr std::size_t DISK_BITMAP_HEADER_ZQ1_BYTES = 17;             // the first game's, no size extension
constexpr std::size_t DISK_SOUND_HEADER_BYTES = 20;
constexpr std::size_t PIG_HEADER_BYTES = 12;                         // signature, version, count
constexpr std::int32_t PIGFILE_VERSION = 2;
constexpr std::int32_t SNDFILE_VERSION = 1;
constexpr std::int32_t POGFILE_VERSION = 1;

// A slot of the bitmap table.
struct bitmap_index {
	std::uint16_t index = 0;
	constexpr bool operator==(const bitmap_index &) const = default;
};

// One header of the bitmap archive.
struct DiskBitmapHeader {
	std::array<char, 8> name{};   // NUL-padded, not terminated when 8 long
	std::uint8_t dflags = 0;      // DBM_FLAG_ABM | frame number
	std::uint8_t width = 0;       // low 8 bits
	std::uint8_t height = 0;      // low 8 bits
	std::uint8_t wh_extra = 0;    // bits 0-3: width bits 8-11; bits 4-7: height bits 8-11
	std::uint8_t flags = 0;       // stored bitmap flags
	std::uint8_t avg_color = 0;
	std::int32_t offset = 0;      // from the start of the data
	unsigned full_width() const { return width | ((wh_extra & 0x0fu) << 8); }
	unsigned full_height() const { return height | ((wh_extra & 0xf0u) << 4); }
};

// One header of a sound file.
struct DiskSoundHeader {
	std::array<char, 8> name{};
	std::int32_t length = 0;       // bytes of 8-bit samples
	std::int32_t data_length = 0;
	std::int32_t offset = 0;       // from the start of the data
};

// A loaded sound: 8-bit unsigned mono samples.
struct digi_sound {
	int length = 0;                // bytes
	std::uint8_t *data = nullptr;  // null while not loaded
};

using piggy_name = std::array<char, PIGGY_NAME_BYTES>;

// The bitmap table.
extern std::array<zvc::gr_bitmap, MAX_BITMAP_FILES> GameBitmaps;
extern std::array<piggy_name, MAX_BITMAP_FILES> AllBitmapNames;
extern std::array<std::uint8_t, MAX_BITMAP_FILES> GameBitmapFlags;     // stored flags, restored at page-in
extern std::array<std::int32_t, MAX_BITMAP_FILES> GameBitmapOffset;    // file offset; 0 = always in memory
extern std::array<std::uint16_t, MAX_BITMAP_FILES> GameBitmapXlat;     // "-lowmem": slot whose pixels it shares
extern unsigned Num_bitmap_files;     // slots in use (0 .. count - 1)
extern unsigned Extra_bitmap_num;     // next slot for bitmaps loaded after the archive (object, exit bitmaps)

// The sound table.
extern std::array<digi_sound, MAX_SOUND_FILES> GameSounds;
extern std::array<piggy_name, MAX_SOUND_FILES> AllSoundNames;
extern std::array<std::int32_t, MAX_SOUND_FILES> SoundOffset;          // file offset; 0 = own data
extern unsigned Num_sound_files;

// The placeholder bitmap (also slot 0) and sound (4096 bytes: the placeholder bitmap's pixels).
extern zvc::gr_bitmap bogus_bitmap;
extern digi_sound bogus_sound;

// The open bitmap archive (the first-game build's reader opens it itself) and its remembered name.
extern zvc::physfsx_file Piggy_fp;
extern std::array<char, PIGGY_FILENAME_BYTES> Current_pigfile;

// Version of the table file that was read (its reader sets it): below 3 the sounds are in the table file.
extern int Piggy_hamfile_version;

// Bytes of the bitmap cache (PIGGY_BUFFER_SIZE, or the small size under "-lowmem"), and the next free byte.
std::size_t piggy_cache_size();
std::size_t piggy_cache_used();

// Checked readers: a short read ends the program naming the caller.
std::uint8_t piggy_read_byte(PHYSFS_File *file, zvc::source_location where = zvc::source_location::current());
std::int16_t piggy_read_s16(PHYSFS_File *file, zvc::source_location where = zvc::source_location::current());
std::int32_t piggy_read_s32(PHYSFS_File *file, zvc::source_location where = zvc::source_location::current());

// Record readers (little-endian, field by field).
DiskBitmapHeader DiskBitmapHeader_read(PHYSFS_File *file);
DiskBitmapHeader DiskBitmapHeader_zq1_read(PHYSFS_File *file);
DiskSoundHeader DiskSoundHeader_read(PHYSFS_File *file);
// A 16-bit bitmap number; a number beyond the bitmap table reads as the placeholder (slot 0).
bitmap_index bitmap_index_read(PHYSFS_File *file);
void bitmap_index_read_n(PHYSFS_File *file, std::span<bitmap_index> out);

// Decodes headers from bytes (size checked by the caller).
DiskBitmapHeader DiskBitmapHeader_decode(const std::uint8_t *p);
DiskSoundHeader DiskSoundHeader_decode(const std::uint8_t *p);
// The table name of a header: the name, or "%s#%d" for an animation frame.
piggy_name piggy_header_table_name(const DiskBitmapHeader &h);

// Empties the sound table, sets the translation table to the identity, creates the placeholder bitmap and
// sound once and, when no bitmap is registered yet, puts the placeholder in slot 0.
void piggy_init_tables();
// Start-up of the second-game tables (the first-game build has its own, which reads its archive): clears the sound table, sets the translation table to the identity,
// creates the placeholder bitmap and sound once, reads the table file, then (table-file version 3 and above)
// the sound file's headers. 1 on success, 0 when no table file opens.
int properties_init();
// Loads every sound with a positive offset into the sound buffer.
void piggy_load_sound_data();
// Reads an int32 count and that many sound headers at the file's position and registers them (data start =
// the position after the headers); name is the file's name for messages. Empty on success, else what is wrong
// (nothing is registered then).
std::string piggy_read_sound_headers(PHYSFS_File *file, const char *name);

// First read of a bitmap archive; fatal "Cannot load required file <%s>" when it can't be used.
void piggy_init_pigfile(const char *filename);
// Switch to another bitmap archive (the level palette switch); fatal "Cannot open correct version of <%s>".
void piggy_new_pigfile(const char *filename);
// Reads the headers of an open archive into slots 1..N: registers the names (first read) or rewrites the slots
// below the bitmap count (switch). Empty on success, else what is wrong (the tables are unchanged then).
std::string piggy_read_pig_headers(PHYSFS_File *file, bool first_read);
// The first-game build's archive reader hands over its open archive: it becomes the one bitmaps are paged in
// from (slots registered in-archive with their offsets and stored flags), and the cache is allocated
// (cache_bytes, or the standard size when 0).
void piggy_attach_pigfile(zvc::physfsx_file file, const char *filename, std::size_t cache_bytes = 0);
// Closes the archive and frees the bitmap cache, the sound buffer and the replacement buffer.
void piggy_close();

// Registering; piggy_add_bitmap gives the slot (0 when the table is full). A bitmap not in the archive is
// run-length encoded under "-bigpig": its pixel buffer is rewritten in place and the table's record carries the
// RLE flags.
bitmap_index piggy_add_bitmap(const zvc::gr_bitmap &bmp, const char *name, bool in_file);
int piggy_add_sound(const digi_sound &snd, const char *name, bool in_file);
// The slot of a name (an animation frame with its "#n"), 0 when unknown.
bitmap_index piggy_lookup_bitmap(const char *name);
// The slot of a sound name, PIGGY_NO_SOUND when unknown.
unsigned piggy_lookup_sound(const char *name);

// Paging. A slot that is not in the archive, out of range or already in memory is left alone.
void piggy_bitmap_page_in(bitmap_index bmp);
inline void PIGGY_PAGE_IN(bitmap_index bmp)
{
	if (bmp.index < MAX_BITMAP_FILES && (GameBitmaps[bmp.index].flags & zvc::BM_FLAG_PAGED_OUT))
		piggy_bitmap_page_in(bmp);
}
void piggy_page_out_all();
// Pages out everything, then touches every bitmap the level needs.
void piggy_reload_level_bitmaps();

// The level's replacement bitmaps: the level file name with ".pog". A missing or foreign file changes nothing.
void load_bitmap_replacements(const char *level_name);
// Reads a replacement file's bytes; empty on success, else what is wrong (nothing is replaced then).
std::string piggy_load_pog(PHYSFS_File *file);
// Whether a replacement buffer is loaded.
bool piggy_has_replacements();

// First-game textures in the second-game program.
void load_zq1_bitmap_replacements();
bitmap_index read_extra_bitmap_zq1_pig(const char *name);

}
