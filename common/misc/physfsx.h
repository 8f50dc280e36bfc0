// The file layer: every file access of the engine goes through here and PhysFS below it. It owns
// the search path set-up at start-up, name resolution without regard to case (file names and
// archive member names on disk are case-sensitive), buffered opening, line reading, the typed
// little-endian number readers and writers, fixed-size record transfers, the add-on archives (".zva")
// and renaming inside the write directory. Only this layer includes PhysFS; callers see the opaque
// PHYSFS_File and the functions below.
#pragma once

#include "common/include/source_location.h"
#include "common/misc/args.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

struct PHYSFS_File;

namespace zvc {

constexpr std::size_t PATH_MAX_BYTES = 260;              // bytes of a file name buffer, terminator included
constexpr std::size_t PHYSFSX_WRITE_BUFFER = 0x100000;   // buffer of files opened for writing (bytes)
constexpr std::size_t PHYSFSX_READ_BUFFER_MAX = 0x100000; // largest buffer of a file opened for reading (bytes)

// A short transfer of a fixed-size record.
class PHYSFSX_short_read : public std::runtime_error
{
public:
	PHYSFSX_short_read() : std::runtime_error("short read in PHYSFS file") {}
};

class PHYSFSX_short_write : public std::runtime_error
{
public:
	PHYSFSX_short_write() : std::runtime_error("short write in PHYSFS file") {}
};

struct physfsx_file_closer
{
	void operator()(PHYSFS_File *f) const noexcept;
};
// An open file, closed when the holder goes.
using physfsx_file = std::unique_ptr<PHYSFS_File, physfsx_file_closer>;

struct physfsx_list_freer
{
	void operator()(char **list) const noexcept;
};
// A null-terminated list of names from the file layer, freed when the holder goes.
using physfsx_list = std::unique_ptr<char *[], physfsx_list_freer>;

// A file extension entry: up to 4 characters and the terminator, without the dot ("hog").
using file_extension_t = std::array<char, 5>;

// Start-up: PhysFS with the program path, the base directory on the search path while args_init
// reads the ini file and the command line, the write directory, "-hogdir" and "data". Returns the
// result of args_init; a write directory that can't be set is fatal.
int PHYSFSX_init(int argc, char *argv[], args_game game);
// Shuts PhysFS down (closes every mount); the layer may be started again afterwards.
void PHYSFSX_deinit();

// Puts the native directory of a name relative to the write directory at the front (append 0) or
// back (append 1) of the search path. Returns non-zero on success. The remove form undoes it.
int PHYSFSX_add_relative_to_search_path(const char *relname, int append);
int PHYSFSX_remove_relative_from_search_path(const char *relname);
// Mounts a native directory or archive at a mount point (null or "" for the root). Non-zero on success.
int PHYSFSX_mount(const char *native, const char *mount_point, int append);
int PHYSFSX_unmount(const char *native);
// Whether a native file may be handed to PhysFS to mount. A HOG archive (one that starts with "DHF")
// has its directory walked with 64-bit offsets: every member's header and data must lie inside the
// file, which must be below 4 GB, or the archive is refused with a message (PhysFS's own walk keeps
// 32-bit offsets, and a member length near 4 GB wraps it back onto the same entry for ever). Anything
// else passes.
bool PHYSFSX_check_hog_directory(const char *native);
// True when the native directory or archive is not mounted.
bool PHYSFSX_is_not_in_search_path(const char *native);

void PHYSFSX_list_search_path();
// Logs the supported archive types; returns 0 without HOG support (the game can't work).
int PHYSFSX_check_archive_types(args_game game);

// Resolves a "/"-separated path in place, element by element, to the spelling found on the search
// path without regard to case. 0 on success, -1 or -2 when an element is missing (the path keeps the
// elements resolved so far).
int casepath_fix(char *path);

// Opens for reading with case-insensitive resolution (a leading byte 1 is skipped) and a buffer of
// the file's length. Empty holder when the file can't be opened.
physfsx_file PHYSFSX_open_read(const char *name);
// Opens in the write directory (name used as given) with a 1 MB buffer.
physfsx_file PHYSFSX_open_write(const char *name);
// Closes the file now; false when its buffered bytes couldn't be written. The holder is empty after.
bool PHYSFSX_close(physfsx_file &file);

// Reads a line of at most size - 1 bytes; the end (LF, CR or CR LF) is not kept and the file is left
// just after it. Returns a pointer to the line's terminating zero; null at end of file or on error.
// A line longer than the buffer comes back in pieces.
char *PHYSFSX_fgets(char *buffer, std::size_t size, PHYSFS_File *file);
template <std::size_t N>
char *PHYSFSX_fgets(std::array<char, N> &buffer, PHYSFS_File *file)
{
	return PHYSFSX_fgets(buffer.data(), N, file);
}
// Reads a line into buffer[offset..size); throws std::invalid_argument("offset too large") when
// offset >= size.
char *PHYSFSX_fgets_at_offset(char *buffer, std::size_t size, std::size_t offset, PHYSFS_File *file);
template <std::size_t N>
char *PHYSFSX_fgets_at_offset(std::array<char, N> &buffer, std::size_t offset, PHYSFS_File *file)
{
	return PHYSFSX_fgets_at_offset(buffer.data(), N, offset, file);
}
// Writes formatted text; returns the bytes written or -1.
int PHYSFSX_printf(PHYSFS_File *file, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Writes a text without its terminator; true when all of it was written.
bool PHYSFSX_puts(PHYSFS_File *file, const char *text);

// Plain transfers (count of bytes moved, -1 on error), position, end and length of an open file.
std::int64_t PHYSFSX_read_bytes(PHYSFS_File *file, void *buffer, std::size_t length);
std::int64_t PHYSFSX_write_bytes(PHYSFS_File *file, const void *buffer, std::size_t length);
bool PHYSFSX_seek(PHYSFS_File *file, std::uint64_t position);
std::int64_t PHYSFSX_tell(PHYSFS_File *file);
bool PHYSFSX_eof(PHYSFS_File *file);
std::int64_t PHYSFSX_file_length(PHYSFS_File *file);
bool PHYSFSX_flush(PHYSFS_File *file);

// By name, with case-insensitive resolution: existence, and length (-1 when it can't be opened).
bool PHYSFSX_exists(const char *name);
std::int64_t PHYSFSX_file_length(const char *name);
// Inside the write directory: delete a file or empty directory, make a directory (with parents).
bool PHYSFSX_delete(const char *name);
bool PHYSFSX_mkdir(const char *name);
// Renames a file of the write directory, replacing newpath when it exists. True on success.
bool PHYSFSX_rename(const char *oldpath, const char *newpath);
// The native write directory, or null when none is set.
const char *PHYSFSX_get_write_dir();
// The native search-path entry (directory or archive) that holds name, or null.
const char *PHYSFSX_get_real_dir(const char *name);
// The native path of name (its real directory joined with the name) into buffer; false when it
// doesn't exist or doesn't fit.
bool PHYSFSX_get_real_path(const char *name, char *buffer, std::size_t size);
// The program's base directory and the user's home directory (native, "/" when unknown).
const char *PHYSFSX_get_base_dir();
const char *PHYSFSX_get_user_dir();
// Whether a name of the search path is a directory.
bool PHYSFSX_is_directory(const char *name);
// The text of PhysFS's last error on this thread.
const char *PHYSFSX_last_error();

// Whether name's extension equals one of the entries, without regard to case.
bool PHYSFSX_has_extension(const char *name, std::span<const file_extension_t> extensions);
// The files of a directory with one of the extensions; the second form keeps only those that come
// from one native search-path entry.
physfsx_list PHYSFSX_find_files(const char *dir, std::span<const file_extension_t> extensions);
physfsx_list PHYSFSX_find_files_in_real_dir(const char *dir, const char *real_dir,
	std::span<const file_extension_t> extensions);
// Every entry of a directory.
physfsx_list PHYSFSX_list_directory(const char *dir);

// Add-on archives: every ".zva" in the search path's root goes to the front of the search path,
// every ".zva" in "demos/" is mounted at "demos/". The remove form unmounts them.
void PHYSFSX_add_archive_content();
void PHYSFSX_remove_archive_content();

// Ends the program with the fatal error "reading at %lu" (the file's position), named after the
// caller's source file, line and function.
[[noreturn]] void PHYSFSX_report_read_failure(const char *source_file, unsigned line, const char *function,
	PHYSFS_File *file);

// Typed little-endian readers: a short read ends in PHYSFSX_report_read_failure naming the caller.
using physfsx_where = zvc::source_location;
std::uint8_t PHYSFSX_read_u8(PHYSFS_File *file, physfsx_where where = physfsx_where::current());
std::int8_t PHYSFSX_read_s8(PHYSFS_File *file, physfsx_where where = physfsx_where::current());
std::uint16_t PHYSFSX_read_u16(PHYSFS_File *file, physfsx_where where = physfsx_where::current());
std::int16_t PHYSFSX_read_s16(PHYSFS_File *file, physfsx_where where = physfsx_where::current());
std::uint32_t PHYSFSX_read_u32(PHYSFS_File *file, physfsx_where where = physfsx_where::current());
std::int32_t PHYSFSX_read_s32(PHYSFS_File *file, physfsx_where where = physfsx_where::current());
std::uint64_t PHYSFSX_read_u64(PHYSFS_File *file, physfsx_where where = physfsx_where::current());
// Typed little-endian writers; true when the whole number was written.
bool PHYSFSX_write_u8(PHYSFS_File *file, std::uint8_t v);
bool PHYSFSX_write_u16(PHYSFS_File *file, std::uint16_t v);
bool PHYSFSX_write_s16(PHYSFS_File *file, std::int16_t v);
bool PHYSFSX_write_u32(PHYSFS_File *file, std::uint32_t v);
bool PHYSFSX_write_s32(PHYSFS_File *file, std::int32_t v);
bool PHYSFSX_write_u64(PHYSFS_File *file, std::uint64_t v);

// Fixed-size records: the whole record in one transfer, or PHYSFSX_short_read / PHYSFSX_short_write.
// Record modules read the bytes here and decode them field by field with a bounded byte cursor.
void PHYSFSX_read_exact(PHYSFS_File *file, void *buffer, std::size_t length);
void PHYSFSX_write_exact(PHYSFS_File *file, const void *buffer, std::size_t length);
template <std::size_t N>
std::array<std::uint8_t, N> PHYSFSX_read_record(PHYSFS_File *file)
{
	std::array<std::uint8_t, N> r;
	PHYSFSX_read_exact(file, r.data(), N);
	return r;
}
template <std::size_t N>
void PHYSFSX_write_record(PHYSFS_File *file, const std::array<std::uint8_t, N> &r)
{
	PHYSFSX_write_exact(file, r.data(), N);
}

// On-disk sizes of the fixed records (bytes).
constexpr std::size_t MATCEN_INFO_16_BYTES = 16;   // robot maker, level version 26 and below
constexpr std::size_t MATCEN_INFO_20_BYTES = 20;   // robot maker, above 26
constexpr std::size_t WALL_9_BYTES = 9;            // wall, level version 16 and below
constexpr std::size_t WALL_21_BYTES = 21;          // 17 to 19
constexpr std::size_t WALL_24_BYTES = 24;          // 20 and above
constexpr std::size_t AI_PATH_POINTS = 2500;       // entries of the saved-game path pool
constexpr std::size_t AI_PATH_POINT_BYTES = 16;    // bytes of one entry (40000 in all)

}
