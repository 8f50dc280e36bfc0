/*
 * Wraps PhysFS for the game: it sets up the search path, opens and reads files, and turns
 * search-path names into native paths. PHYSFSX_init comes first, as the other calls rely on the
 * library and the directories it mounts. Lookups for reading go through casepath_fix, which
 * corrects upper and lower case against the real entries, while names for writing are used as
 * spelled. The mounting functions here put archives through PHYSFSX_check_hog_directory before
 * PhysFS walks them. Open files and lists are held by owning pointers that release them through
 * PhysFS.
 */
#include "common/misc/physfsx.h"

#include "common/main/console.h"
#include "common/misc/error.h"

#include <physfs.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <tuple>
#include <vector>

namespace zvc {

namespace {

// The add-on archives mounted by PHYSFSX_add_archive_content, so the same ones are unmounted.
std::vector<std::string> Archive_content;

// Adds the separator only when dir doesn't already end in one, so "/" and "a" give "/a" and not
// "//a". An empty dir leaves the name relative.
std::string join_native(const char *dir, const char *name)
{
	std::string r = dir;
	const char *sep = PHYSFS_getDirSeparator();
	if (!r.empty() && r.compare(r.size() - std::strlen(sep), std::string::npos, sep) != 0)
		r += sep;
	r += name;
	return r;
}

// A name inside the write directory must stay inside it: no absolute names, no ".." elements.
bool safe_relative_name(const char *name)
{
	// Both slashes separate elements, whatever the platform. "a/../b" is refused, while "a..b"
	// passes because only an element of exactly two dots counts.
	if (!name || !*name || *name == '/' || *name == '\\')
		return false;
	for (const char *p = name; *p;) {
		const char *e = p;
		while (*e && *e != '/' && *e != '\\')
			++e;
		if (e - p == 2 && p[0] == '.' && p[1] == '.')
			return false;
		p = *e ? e + 1 : e;
	}
	return true;
}

// Copies name into a path buffer; false when it doesn't fit (a cut name could open another file).
bool copy_name(char (&buffer)[PATH_MAX_BYTES], const char *name)
{
	const std::size_t n = std::strlen(name);
	// A name of exactly PATH_MAX_BYTES characters is refused as well, since the terminator needs a
	// place.
	if (n >= PATH_MAX_BYTES)
		return false;
	std::memcpy(buffer, name, n + 1);
	return true;
}

// The buffer is sized by the caller's wish, never beyond what one read should hold: a length from an
// archive's directory can claim far more than the file has.
void set_buffer_halving(PHYSFS_File *f, PHYSFS_uint64 size)
{
	if (size > PHYSFSX_READ_BUFFER_MAX)
		size = PHYSFSX_READ_BUFFER_MAX;
	// Takes the first size PhysFS accepts. Reaching zero is no error: the file works without a
	// buffer, only with more small reads or writes.
	while (size && !PHYSFS_setBuffer(f, size))
		size /= 2;
}

// Native path of a name found on the search path (its real directory joined with the name).
bool native_path_of(const char *relname, std::string &out)
{
	char name[PATH_MAX_BYTES];
	if (!copy_name(name, relname))
		return false;
	// The result needs no check: a name that can't be matched has no real directory, and the next
	// call reports that.
	casepath_fix(name);
	const char *real = PHYSFS_getRealDir(name);
	if (!real)
		return false;
	out = join_native(real, name);
	return true;
}

}

// Drops the result of the close. Code that has written a file and must know whether the data
// arrived calls PHYSFSX_close instead.
void physfsx_file_closer::operator()(PHYSFS_File *f) const noexcept
{
	if (f)
		PHYSFS_close(f);
}

void physfsx_list_freer::operator()(char **list) const noexcept
{
	if (list)
		PHYSFS_freeList(list);
}

// Fetching the code also clears it in PhysFS, so ask once, straight after the failed call; a
// second call would no longer describe that failure.
const char *PHYSFSX_last_error()
{
	return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

// The order matters: the library, the arguments, the write directory, then the directories that
// depend on them. Returns 0 when PhysFS doesn't start, otherwise what args_init returned, after
// the rest of the set-up has run in either case.
int PHYSFSX_init(int argc, char *argv[], args_game game)
{
	if (!PHYSFS_init(argc > 0 && argv ? argv[0] : nullptr))
		return 0;
	PHYSFS_permitSymbolicLinks(1);
	const std::string base = PHYSFS_getBaseDir();
	console_printf(CON_DEBUG, "PHYSFS: temporarily append base directory \"%s\" to search path", base.c_str());
	// On the search path only while args_init runs. It returns below if it also becomes the write
	// directory.
	PHYSFS_mount(base.c_str(), nullptr, 1);
	const int result = args_init(argc, argv, game);
	PHYSFS_unmount(base.c_str());

	// A freshly started PhysFS has no write directory, so the base directory serves unless
	// args_init has set one. Failing to get one is fatal.
	if (!PHYSFS_getWriteDir()) {
		if (!PHYSFS_setWriteDir(base.c_str()))
			error_fatal_printf(__FILE__, __LINE__, __func__, "can't set write dir: %s\n", PHYSFSX_last_error());
		PHYSFS_mount(base.c_str(), nullptr, 1);
	}
	if (!Game_args.sys_hog_dir.empty()) {
		console_printf(CON_DEBUG, "PHYSFS: append argument hog directory \"%s\" to search path",
			Game_args.sys_hog_dir.c_str());
		PHYSFS_mount(Game_args.sys_hog_dir.c_str(), nullptr, 1);
	}
	// Comes last because "data" is looked up on the search path built above. A missing one is only
	// logged.
	PHYSFSX_add_relative_to_search_path("data", 1);
	return result;
}

void PHYSFSX_deinit()
{
	// The names are forgotten without unmounting, since PHYSFS_deinit drops the whole search path.
	// The check lets this be called when PhysFS isn't running.
	Archive_content.clear();
	if (PHYSFS_isInit())
		PHYSFS_deinit();
}

// PhysFS mounts native paths, so the name is first found on the current search path and turned
// into one. A nonzero append puts it last in the search order, zero first. Returns 1 when mounted,
// 0 otherwise.
int PHYSFSX_add_relative_to_search_path(const char *relname, int append)
{
	std::string native;
	if (!native_path_of(relname, native)) {
		console_printf(CON_DEBUG, "PHYSFS: ignoring map request: no canonical path for relative name \"%s\"", relname);
		return 0;
	}
	const char *verb = append ? "append" : "insert";
	if (!PHYSFSX_check_hog_directory(native.c_str()) || !PHYSFS_mount(native.c_str(), nullptr, append)) {
		console_printf(CON_DEBUG, "PHYSFS: failed to %s canonical directory \"%s\" to search path from relative name \"%s\": \"%s\"",
			verb, native.c_str(), relname, PHYSFSX_last_error());
		return 0;
	}
	console_printf(CON_DEBUG, "PHYSFS: %s canonical directory \"%s\" to search path from relative name \"%s\"",
		verb, native.c_str(), relname);
	return 1;
}

// Finds the native path the same way as when adding, so the name must still lead to the same
// directory. Returns 0 when it can't be found or isn't mounted.
int PHYSFSX_remove_relative_from_search_path(const char *relname)
{
	std::string native;
	if (!native_path_of(relname, native)) {
		console_printf(CON_DEBUG, "PHYSFS: ignoring unmap request: no canonical path for relative name \"%s\"", relname);
		return 0;
	}
	return PHYSFS_unmount(native.c_str());
}

int PHYSFSX_mount(const char *native, const char *mount_point, int append)
{
	if (!PHYSFSX_check_hog_directory(native))
		return 0;
	return PHYSFS_mount(native, mount_point, append);
}

// Follows the member headers of a HOG from one to the next and accepts it only if they end exactly
// at the end of the file. Files without the HOG signature pass, since this check has nothing to
// say about them.
bool PHYSFSX_check_hog_directory(const char *native)
{
	constexpr std::uint64_t HEADER_BYTES = 13 + 4;   // member name, then its length (32 bits, little-endian)
	if (!native)
		return false;
	std::FILE *f = std::fopen(native, "rb");
	if (!f)
		return true;   // a directory or nothing at all: PhysFS answers for it
	// Every way out after the open goes through this, so the file is closed each time.
	const auto done = [f](bool ok) {
		std::fclose(f);
		return ok;
	};
	unsigned char signature[3];
	if (std::fread(signature, 1, 3, f) != 3 || std::memcmp(signature, "DHF", 3) != 0)
		return done(true);
	if (fseeko(f, 0, SEEK_END) != 0)
		return done(false);
	const off_t end = ftello(f);
	if (end < 0)
		return done(false);
	const std::uint64_t size = std::uint64_t(end);
	if (size > 0xFFFFFFFFu) {
		// PhysFS walks a HOG's directory with 32-bit positions: past 4 GB they wrap.
		console_printf(CON_WARNING, "PHYSFS: refusing archive \"%s\": a HOG archive of 4 GB or more", native);
		return done(false);
	}
	// The first header follows the three signature bytes. A single member of 100 bytes takes at
	// from 3 to 3 + 17 + 100 = 120, which must be the file's size. An archive with a signature and
	// no members passes.
	std::uint64_t at = 3;
	while (at < size) {
		unsigned char header[HEADER_BYTES];
		// at is below size here, so the subtraction can't wrap. Testing the room first also covers
		// a file that ends in the middle of a header.
		const bool whole = size - at >= HEADER_BYTES && fseeko(f, off_t(at), SEEK_SET) == 0 &&
			std::fread(header, 1, HEADER_BYTES, f) == HEADER_BYTES;
		std::uint64_t length = 0;
		if (whole)
			length = std::uint64_t(header[13]) | std::uint64_t(header[14]) << 8 | std::uint64_t(header[15]) << 16 |
				std::uint64_t(header[16]) << 24;
		// The length is compared with what remains after the header, so even a claim close to 4 GB
		// is caught without a sum. When the header isn't whole, the first test decides and the
		// subtraction isn't reached.
		if (!whole || length > size - at - HEADER_BYTES) {
			// One byte longer than the name field and zeroed, because a 13-character name has no
			// terminator of its own.
			char name[14] = {};
			if (whole)
				std::memcpy(name, header, 13);
			console_printf(CON_WARNING, "PHYSFS: refusing archive \"%s\": member \"%s\" at %llu runs past the end of the file",
				native, name, static_cast<unsigned long long>(at));
			return done(false);
		}
		at += HEADER_BYTES + length;
	}
	return done(true);
}

int PHYSFSX_unmount(const char *native)
{
	return PHYSFS_unmount(native);
}

// True means not mounted: PhysFS has no mount point for such a path.
bool PHYSFSX_is_not_in_search_path(const char *native)
{
	return PHYSFS_getMountPoint(native) == nullptr;
}

// Logs each search path entry with the names in the root directory that come from it.
// Subdirectories aren't entered.
void PHYSFSX_list_search_path()
{
	console_printf(CON_DEBUG, "PHYSFS: Listing contents of Search Path.");
	const physfsx_list entries{PHYSFS_getSearchPath()};
	const physfsx_list files{PHYSFS_enumerateFiles("")};
	if (!entries)
		return;
	for (char **e = entries.get(); *e; ++e) {
		console_printf(CON_DEBUG, "PHYSFS: [%s] is in the Search Path.", *e);
		if (!files)
			continue;
		for (char **f = files.get(); *f; ++f) {
			// The real directory is the first entry that has the name, so a file present in
			// several is listed only under the one that would be opened.
			const char *real = PHYSFS_getRealDir(*f);
			if (real && !std::strcmp(real, *e))
				console_printf(CON_DEBUG, "PHYSFS: * We've got [%s].", *f);
		}
	}
}

// Without HOG support it returns 0, as the game can't run; missing MVL support is only reported,
// and only for the second game.
int PHYSFSX_check_archive_types(args_game game)
{
	bool hog = false, mvl = false;
	console_printf(CON_DEBUG, "PHYSFS: Checking supported archive types.");
	for (const PHYSFS_ArchiveInfo *const *i = PHYSFS_supportedArchiveTypes(); i && *i; ++i) {
		// The library's own description names the formats' origins; the log says only what kind it is.
		console_printf(CON_DEBUG, "PHYSFS: Supported archive: [%s], which is [%s archive].", (*i)->extension, (*i)->extension);
		if (!strcasecmp((*i)->extension, "HOG"))
			hog = true;
		if (!strcasecmp((*i)->extension, "MVL"))
			mvl = true;
	}
	if (!hog) {
		console_printf(CON_NORMAL, "PHYSFS: HOG not supported. The game will not work without!");
		return 0;
	}
	if (game == args_game::second && !mvl)
		console_printf(CON_NORMAL, "PHYSFS: MVL not supported. Won't be able to play movies!");
	return 1;
}

// Corrects the path in place, one element at a time, so the buffer must be writable. Returns 0
// when all of it was found, -2 when only the last element is missing and -1 when an earlier one
// is. Elements before the missing one stay corrected.
int casepath_fix(char *path)
{
	std::string dir;            // the resolved directory so far ("" is the root)
	char *elem = path;
	while (*elem == '/')
		++elem;
	while (*elem) {
		char *end = elem;
		while (*end && *end != '/')
			++end;
		const std::size_t len = static_cast<std::size_t>(end - elem);
		const bool last = !*end;
		std::string candidate = dir.empty() ? std::string(elem, len) : dir + "/" + std::string(elem, len);
		// An exact spelling is taken as it stands; otherwise the first entry equal without case.
		if (!PHYSFS_exists(candidate.c_str())) {
			bool found = false;
			const physfsx_list entries{PHYSFS_enumerateFiles(dir.c_str())};
			if (entries)
				for (char **e = entries.get(); *e; ++e)
					if (std::strlen(*e) == len && !strncasecmp(*e, elem, len)) {
						// Fits exactly, since only entries of the same length are compared.
						// "DATA/x" with an entry "data" becomes "data/x", and the search goes on
						// inside "data".
						std::memcpy(elem, *e, len);
						found = true;
						break;
					}
			if (!found)
				return last ? -2 : -1;
			// Built again because elem now has the real spelling, which the next directory listing
			// needs.
			candidate = dir.empty() ? std::string(elem, len) : dir + "/" + std::string(elem, len);
		}
		dir = std::move(candidate);
		elem = end;
		while (*elem == '/')
			++elem;
	}
	return 0;
}

// Opens a name from the search path whatever its case; an empty pointer means null, too long or
// not found. A leading byte of value 1 is skipped and not looked up.
physfsx_file PHYSFSX_open_read(const char *name)
{
	if (!name)
		return {};
	if (*name == '\x01')
		++name;
	char fixed[PATH_MAX_BYTES];
	if (!copy_name(fixed, name))
		return {};
	// Works on the copy, so the caller's name stays as it is. A failed correction shows up as a
	// failed open.
	casepath_fix(fixed);
	physfsx_file f{PHYSFS_openRead(fixed)};
	if (!f)
		return f;
	const PHYSFS_sint64 length = PHYSFS_fileLength(f.get());
	// An unknown length is -1 and an empty file 0; neither gets a buffer.
	if (length > 0)
		set_buffer_halving(f.get(), static_cast<PHYSFS_uint64>(length));
	return f;
}

physfsx_file PHYSFSX_open_write(const char *name)
{
	physfsx_file f{PHYSFS_openWrite(name)};
	if (f)
		set_buffer_halving(f.get(), PHYSFSX_WRITE_BUFFER);
	return f;
}

bool PHYSFSX_close(physfsx_file &file)
{
	// Released before closing, so the pointer's own deleter can't close the file a second time. An
	// empty pointer counts as success; false means PhysFS couldn't finish, for instance when
	// buffered data couldn't be written.
	PHYSFS_File *f = file.release();
	return !f || PHYSFS_close(f) != 0;
}

// Reads one line without its ending, which may be LF, CR or CR LF. Returns a pointer to the
// terminating zero, not to the start, so the result minus buffer is the line's length. Null at the
// end of the file, on an error or when size leaves no room for a character.
char *PHYSFSX_fgets(char *buffer, std::size_t size, PHYSFS_File *file)
{
	if (!file || !buffer || size < 2)
		return nullptr;
	const PHYSFS_sint64 start = PHYSFS_tell(file);
	if (start < 0)
		return nullptr;
	// Reads ahead as far as the buffer allows and seeks back afterwards. With "ab", CR, LF, "cd"
	// at position 10, line is 2, consumed is 4 and the next call starts at 14.
	const PHYSFS_sint64 got = PHYSFS_readBytes(file, buffer, size - 1);
	if (got <= 0)
		return nullptr;
	std::size_t n = static_cast<std::size_t>(got);
	std::size_t line = n;           // bytes of the line
	std::size_t consumed = n;       // bytes to move past
	for (std::size_t i = 0; i < n; ++i)
		if (buffer[i] == '\n' || buffer[i] == '\r') {
			line = i;
			consumed = i + 1;
			if (buffer[i] == '\r') {
				// When CR is the last byte read, one more is fetched to see whether LF belongs to
				// it. It needs no undoing, because the seek below counts from start.
				if (i + 1 < n) {
					if (buffer[i + 1] == '\n')
						++consumed;
				} else {
					char next;
					if (PHYSFS_readBytes(file, &next, 1) == 1 && next == '\n')
						++consumed;
				}
			}
			break;
		}
	// A full buffer without a terminator is one piece of a longer line; a terminator right after it
	// ends the line with an empty last piece on the next call.
	PHYSFS_seek(file, static_cast<PHYSFS_uint64>(start) + consumed);
	buffer[line] = 0;
	return buffer + line;
}

// buffer and size describe the whole buffer, and the line goes in at offset, so a text can be
// built up in pieces. The check comes first because size - offset would wrap. With one byte left
// the result is null.
char *PHYSFSX_fgets_at_offset(char *buffer, std::size_t size, std::size_t offset, PHYSFS_File *file)
{
	if (offset >= size)
		throw std::invalid_argument("offset too large");
	return PHYSFSX_fgets(buffer + offset, size - offset, file);
}

int PHYSFSX_printf(PHYSFS_File *file, const char *format, ...)
{
	char small[1024];
	va_list ap;
	va_start(ap, format);
	// Returns the length the text needs even when it was cut. Up to 1023 characters fit here with
	// their terminator; longer text is formatted again below.
	const int n = std::vsnprintf(small, sizeof(small), format, ap);
	va_end(ap);
	if (n < 0)
		return -1;
	if (static_cast<std::size_t>(n) < sizeof(small))
		return PHYSFS_writeBytes(file, small, static_cast<PHYSFS_uint64>(n)) == n ? n : -1;
	std::vector<char> big(static_cast<std::size_t>(n) + 1);
	// The first pass used up the argument list, so it is started anew.
	va_start(ap, format);
	std::vsnprintf(big.data(), big.size(), format, ap);
	va_end(ap);
	return PHYSFS_writeBytes(file, big.data(), static_cast<PHYSFS_uint64>(n)) == n ? n : -1;
}

// Writes the text alone: no line end is added and the terminator isn't written.
bool PHYSFSX_puts(PHYSFS_File *file, const char *text)
{
	const std::size_t n = std::strlen(text);
	return PHYSFS_writeBytes(file, text, n) == static_cast<PHYSFS_sint64>(n);
}

// May return fewer bytes than asked for at the end of the file and -1 on an error, so callers
// compare the result with what they need.
std::int64_t PHYSFSX_read_bytes(PHYSFS_File *file, void *buffer, std::size_t length)
{
	return PHYSFS_readBytes(file, buffer, length);
}

std::int64_t PHYSFSX_write_bytes(PHYSFS_File *file, const void *buffer, std::size_t length)
{
	return PHYSFS_writeBytes(file, buffer, length);
}

bool PHYSFSX_seek(PHYSFS_File *file, std::uint64_t position)
{
	return PHYSFS_seek(file, position) != 0;
}

std::int64_t PHYSFSX_tell(PHYSFS_File *file)
{
	return PHYSFS_tell(file);
}

bool PHYSFSX_eof(PHYSFS_File *file)
{
	return PHYSFS_eof(file) != 0;
}

std::int64_t PHYSFSX_file_length(PHYSFS_File *file)
{
	return PHYSFS_fileLength(file);
}

bool PHYSFSX_flush(PHYSFS_File *file)
{
	return PHYSFS_flush(file) != 0;
}

// Finds what PHYSFSX_open_read would find in another case. A null or overlong name counts as
// missing.
bool PHYSFSX_exists(const char *name)
{
	char fixed[PATH_MAX_BYTES];
	if (!name || !copy_name(fixed, name))
		return false;
	casepath_fix(fixed);
	return PHYSFS_exists(fixed) != 0;
}

// Opens the file just to ask, and closes it on return. -1 stands both for a file that doesn't open
// and for a length PhysFS can't tell.
std::int64_t PHYSFSX_file_length(const char *name)
{
	const physfsx_file f = PHYSFSX_open_read(name);
	return f ? PHYSFS_fileLength(f.get()) : -1;
}

bool PHYSFSX_delete(const char *name)
{
	return PHYSFS_delete(name) != 0;
}

bool PHYSFSX_mkdir(const char *name)
{
	return PHYSFS_mkdir(name) != 0;
}

// PhysFS has no rename, so this calls the C library with native paths. That bypasses the limits
// PhysFS puts on names, hence both are checked first. Upper and lower case must match exactly.
bool PHYSFSX_rename(const char *oldpath, const char *newpath)
{
	const char *write_dir = PHYSFS_getWriteDir();
	if (!write_dir || !safe_relative_name(oldpath) || !safe_relative_name(newpath))
		return false;
	const std::string from = join_native(write_dir, oldpath);
	const std::string to = join_native(write_dir, newpath);
	return std::rename(from.c_str(), to.c_str()) == 0;
}

const char *PHYSFSX_get_write_dir()
{
	return PHYSFS_getWriteDir();
}

const char *PHYSFSX_get_base_dir()
{
	const char *base = PHYSFS_getBaseDir();
	return base ? base : "/";
}

const char *PHYSFSX_get_user_dir()
{
	const char *home = std::getenv("HOME");
	// An empty HOME is treated like a missing one.
	return home && home[0] ? home : "/";
}

bool PHYSFSX_is_directory(const char *name)
{
	PHYSFS_Stat st;
	return name && PHYSFS_stat(name, &st) && st.filetype == PHYSFS_FILETYPE_DIRECTORY;
}

const char *PHYSFSX_get_real_dir(const char *name)
{
	return PHYSFS_getRealDir(name);
}

// size counts the terminator: a path of 20 characters needs 21 bytes. On failure the buffer is
// left untouched.
bool PHYSFSX_get_real_path(const char *name, char *buffer, std::size_t size)
{
	std::string native;
	if (!buffer || !size || !name || !native_path_of(name, native) || native.size() >= size)
		return false;
	std::memcpy(buffer, native.c_str(), native.size() + 1);
	return true;
}

// Compares what follows the last dot, without regard to case and over its whole length: "a.b.ZVA"
// matches "zva", "a.zvax" doesn't. name must not be null.
bool PHYSFSX_has_extension(const char *name, std::span<const file_extension_t> extensions)
{
	const char *dot = std::strrchr(name, '.');
	if (!dot)
		return false;
	++dot;
	for (const auto &ext : extensions) {
		// An extension may fill its array with no terminator, so the search for its end stops at
		// the array's size.
		const std::size_t n = strnlen(ext.data(), ext.size());
		if (std::strlen(dot) == n && !strncasecmp(dot, ext.data(), n))
			return true;
	}
	return false;
}

namespace {

// Keeps the entries of a list that pass; the others are freed with PhysFS's allocator, so the
// list can still be freed with PHYSFS_freeList.
template <typename Keep>
physfsx_list filter_list(char **list, Keep keep)
{
	if (!list)
		return {};
	// Packs the kept entries to the front of the same array; out never gets ahead of i, so no
	// unread entry is overwritten. From "a.txt", "b.zva" the first is freed and "b.zva" moves to
	// its place.
	char **out = list;
	for (char **i = list; *i; ++i) {
		if (keep(*i))
			*out++ = *i;
		else
			PHYSFS_getAllocator()->Free(*i);
	}
	*out = nullptr;
	return physfsx_list{list};
}

// The root directory, null or "", adds no slash, which PhysFS names don't start with.
std::string member_name(const char *dir, const char *name)
{
	return dir && *dir ? std::string(dir) + "/" + name : std::string(name);
}

}

physfsx_list PHYSFSX_find_files(const char *dir, std::span<const file_extension_t> extensions)
{
	return filter_list(PHYSFS_enumerateFiles(dir), [&](const char *n) { return PHYSFSX_has_extension(n, extensions); });
}

// Keeps a name only if real_dir is where PhysFS would open it from. A file there that is hidden by
// one of the same name earlier in the search order is left out.
physfsx_list PHYSFSX_find_files_in_real_dir(const char *dir, const char *real_dir,
	std::span<const file_extension_t> extensions)
{
	return filter_list(PHYSFS_enumerateFiles(dir), [&](const char *n) {
		if (!PHYSFSX_has_extension(n, extensions))
			return false;
		const char *real = PHYSFS_getRealDir(member_name(dir, n).c_str());
		return real && !std::strcmp(real, real_dir);
	});
}

physfsx_list PHYSFSX_list_directory(const char *dir)
{
	return physfsx_list{PHYSFS_enumerateFiles(dir)};
}

// Mounts the add-on archives found in the root and in "demos", and records each for
// PHYSFSX_remove_archive_content. An archive that fails the check or the mount is passed over and
// the rest go on.
void PHYSFSX_add_archive_content()
{
	static constexpr file_extension_t zva[] = {{"zva"}};
	console_printf(CON_DEBUG, "PHYSFS: Adding archives to the game.");
	bool added = false;
	// Both lists are taken before anything is mounted, so an archive's own members don't join in.
	const physfsx_list root = PHYSFSX_find_files("", zva);
	const physfsx_list demos = PHYSFSX_find_files("demos", zva);
	// Root archives are mounted at the root and put first in the search order, so their files win
	// over existing ones. Those from "demos" appear under "demos" and are put last.
	for (const auto &[list, dir, mount_point] : {std::tuple{root.get(), "", static_cast<const char *>(nullptr)},
			std::tuple{demos.get(), "demos", "demos"}}) {
		if (!list)
			continue;
		for (char **i = list; *i; ++i) {
			const std::string member = member_name(dir, *i);
			const char *real = PHYSFS_getRealDir(member.c_str());
			if (!real)
				continue;
			// With the real directory "/games" this gives "/games/demos/x.zva". If the member lies
			// inside another archive, the path names no file on disk and the mount fails.
			const std::string native = join_native(real, member.c_str());
			if (!PHYSFSX_check_hog_directory(native.c_str()) || !PHYSFS_mount(native.c_str(), mount_point, mount_point ? 1 : 0))
				continue;
			Archive_content.push_back(native);
			added = true;
			if (mount_point)
				console_printf(CON_DEBUG, "PHYSFS: Added %s to demos/", *i);
			else
				console_printf(CON_DEBUG, "PHYSFS: Added %s to Search Path", *i);
		}
	}
	if (added)
		console_printf(CON_NORMAL, "Game content updated!");
}

// Has to run while PhysFS is up, as it unmounts by the recorded native paths. A second call finds
// the list empty.
void PHYSFSX_remove_archive_content()
{
	for (const auto &native : Archive_content)
		PHYSFS_unmount(native.c_str());
	Archive_content.clear();
}

void PHYSFSX_report_read_failure(const char *source_file, unsigned line, const char *function, PHYSFS_File *file)
{
	const PHYSFS_sint64 at = file ? PHYSFS_tell(file) : -1;
	error_fatal_printf(source_file, line, function, "reading at %lu", static_cast<unsigned long>(at));
}

namespace {

// The shared body of the number readers: R is the type PhysFS fills in, T the one returned. where
// names the calling place, so the fatal error points to the code that asked for the number. A
// missing file is reported the same way as a short read.
template <typename T, typename R>
T read_number(PHYSFS_File *file, int (*reader)(PHYSFS_File *, R *), const physfsx_where &where)
{
	R v{};
	if (!file || !reader(file, &v))
		PHYSFSX_report_read_failure(where.file_name(), where.line(), where.function_name(), file);
	return static_cast<T>(v);
}

// Gives a one-byte read the same shape as the PhysFS number readers, so read_number can take
// either.
int read_u8(PHYSFS_File *f, PHYSFS_uint8 *v)
{
	return PHYSFS_readBytes(f, v, 1) == 1;
}

}

std::uint8_t PHYSFSX_read_u8(PHYSFS_File *file, physfsx_where where)
{
	return read_number<std::uint8_t>(file, read_u8, where);
}

std::int8_t PHYSFSX_read_s8(PHYSFS_File *file, physfsx_where where)
{
	// Read unsigned and then converted, so the byte 0xFF becomes -1.
	return static_cast<std::int8_t>(read_number<std::uint8_t>(file, read_u8, where));
}

std::uint16_t PHYSFSX_read_u16(PHYSFS_File *file, physfsx_where where)
{
	// This and the wider readers take the least significant byte first on any host: 34 12 is
	// 0x1234.
	return read_number<std::uint16_t>(file, PHYSFS_readULE16, where);
}

std::int16_t PHYSFSX_read_s16(PHYSFS_File *file, physfsx_where where)
{
	return read_number<std::int16_t>(file, PHYSFS_readSLE16, where);
}

std::uint32_t PHYSFSX_read_u32(PHYSFS_File *file, physfsx_where where)
{
	return read_number<std::uint32_t>(file, PHYSFS_readULE32, where);
}

std::int32_t PHYSFSX_read_s32(PHYSFS_File *file, physfsx_where where)
{
	return read_number<std::int32_t>(file, PHYSFS_readSLE32, where);
}

std::uint64_t PHYSFSX_read_u64(PHYSFS_File *file, physfsx_where where)
{
	return read_number<std::uint64_t>(file, PHYSFS_readULE64, where);
}

// The writers report failure by returning false, where the number readers end in a fatal error, so
// their results have to be checked. Wider numbers are stored least significant byte first,
// matching the readers.
bool PHYSFSX_write_u8(PHYSFS_File *file, std::uint8_t v)
{
	return PHYSFS_writeBytes(file, &v, 1) == 1;
}

bool PHYSFSX_write_u16(PHYSFS_File *file, std::uint16_t v)
{
	return PHYSFS_writeULE16(file, v) != 0;
}

bool PHYSFSX_write_s16(PHYSFS_File *file, std::int16_t v)
{
	return PHYSFS_writeSLE16(file, v) != 0;
}

bool PHYSFSX_write_u32(PHYSFS_File *file, std::uint32_t v)
{
	return PHYSFS_writeULE32(file, v) != 0;
}

bool PHYSFSX_write_s32(PHYSFS_File *file, std::int32_t v)
{
	return PHYSFS_writeSLE32(file, v) != 0;
}

bool PHYSFSX_write_u64(PHYSFS_File *file, std::uint64_t v)
{
	return PHYSFS_writeULE64(file, v) != 0;
}

// Throws instead of ending in a fatal error, for callers that can give up on one file and go on.
// After a throw the buffer may hold part of the data.
void PHYSFSX_read_exact(PHYSFS_File *file, void *buffer, std::size_t length)
{
	if (!file || PHYSFS_readBytes(file, buffer, length) != static_cast<PHYSFS_sint64>(length))
		throw PHYSFSX_short_read();
}

// A throw may leave part of the data in the file. With a write buffer, success can still mean that
// the bytes are waiting for a flush or close.
void PHYSFSX_write_exact(PHYSFS_File *file, const void *buffer, std::size_t length)
{
	if (!file || PHYSFS_writeBytes(file, buffer, length) != static_cast<PHYSFS_sint64>(length))
		throw PHYSFSX_short_write();
}

}
