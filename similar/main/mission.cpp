// Missions: the mission list, the mission files and the current mission.
#include "similar/main/mission.h"
#include "common/include/unbuilt.h"

#include "common/main/console.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/misc/strutil.h"
#include "similar/main/bm.h"
#include "similar/main/config.h"
#include "similar/main/listbox.h"
#include "similar/main/menu.h"
#include "similar/main/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace ZV_NS {

// Finds the missions on the search path, lets the player choose one, and turns the choice into the
// record that ActiveMission owns. mission_list_build gathers the built-in entries and the mission
// files into an ordered list, which mission_choose shows in a list box, or skips when there is a
// single entry. mission_load then drops the previous mission, fills a new record from size-based
// tables or from the mission file, and publishes it only after its checks have passed.
// mission_level_file_name and mission_load_table_file read ActiveMission, so they do nothing
// useful until a load has succeeded.
std::unique_ptr<mission_record> ActiveMission;

namespace {

constexpr unsigned TXT_MISSION_ERROR = 208;
constexpr const char *MISSIONS_DIR = "missions";
constexpr const char *FIRST_GAME_ARCHIVE = "zorvane.hog";
// Serves two purposes: it is the path given to the built-in first-game entry, and load_tables
// compares a mission's file name with it to pick the built-in tables. Both uses must keep the same
// spelling.
constexpr const char *FIRST_GAME_STEM = "zorvane";
constexpr const char *SECOND_GAME_FULL_STEM = "zq2";
constexpr const char *SECOND_GAME_DEMO_STEM = "zq2demo";
constexpr const char *SECOND_GAME_MISSION_FILE = "zq2.mn2";
constexpr const char *ADDON_SET_STEM = "zv2";
constexpr std::size_t MISSION_LINE_BYTES = zvc::PATH_MAX_BYTES;
constexpr std::size_t LEVEL_NAME_CHARS = MISSION_NAME_CHARS;
constexpr std::size_t BRIEFING_STEM_CHARS = 8;

// Sizes of the first game's archive and the titles they give its built-in mission.
constexpr std::int64_t ZQ1_DEMO_SIZES[] = {2339773, 2365676, 3370339};
constexpr std::int64_t ZQ1_OEM_SIZES[] = {4492107, 4494862};
constexpr std::int64_t ZQ1_FULL_SIZES[] = {6856183, 6856701, 7261423, 7456179};
// Together with the three-level size below, these split ZQ1_DEMO_SIZES by level count. A size
// added to one set has to be added to the other, or the title and the level table of the built-in
// mission disagree.
constexpr std::int64_t ZQ1_DEMO_SEVEN_LEVEL_SIZES[] = {2339773, 2365676};
constexpr std::int64_t ZQ1_DEMO_THREE_LEVEL_SIZE = 3370339;

template <std::size_t N>
bool size_in(std::int64_t size, const std::int64_t (&sizes)[N])
{
	return std::find(std::begin(sizes), std::end(sizes), size) != std::end(sizes);
}

bool equal_nocase(const char *a, const char *b)
{
	return !zvc::string_compare_nocase(a, b);
}

bool starts_nocase(const char *text, const char *prefix)
{
	// The loop ends at the prefix's terminator. A shorter text stops it earlier, because its NUL
	// differs from the prefix character, so nothing is read past either end.
	for (; *prefix; ++text, ++prefix)
		if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
			return false;
	return true;
}

template <std::size_t N>
void copy_text(std::array<char, N> &dst, const char *src)
{
	// Filling first and copying at most N - 1 bytes leaves a terminator in every case; longer text
	// is cut silently. Because the fill comes before the copy, src must not point into dst.
	dst.fill(0);
	std::memcpy(dst.data(), src, std::min(std::strlen(src), N - 1));
}

const char *after_last_slash(const std::string &path)
{
	const std::size_t slash = path.rfind('/');
	return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// A name from a mission file that must stay a plain file name: no directories, no way out of them.
bool plain_file_name(const char *name)
{
	return !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strstr(name, "..") && !std::strchr(name, ':');
}

void trim_right(char *s)
{
	std::size_t n = std::strlen(s);
	while (n && std::isspace(static_cast<unsigned char>(s[n - 1])))
		s[--n] = 0;
}

// The value of a "key = value ; comment" line: after "=" and blanks, cut at ";", trailing blanks removed.
char *line_value(char *line)
{
	// Edits the line in place and returns a pointer into it, so the result lasts only until the
	// buffer is read into again. "num_levels = 3 ; three" gives "3"; a line without "=" gives
	// null, while "key =" gives an empty string.
	char *eq = std::strchr(line, '=');
	if (!eq)
		return nullptr;
	char *v = eq + 1;
	while (*v == ' ' || *v == '\t')
		++v;
	if (char *semi = std::strchr(v, ';'))
		*semi = 0;
	trim_right(v);
	return v;
}

// The key of a line: the text before "=" without surrounding blanks.
std::string line_key(const char *line)
{
	const char *eq = std::strchr(line, '=');
	const char *end = eq ? eq : line + std::strlen(line);
	const char *b = line;
	while (b < end && std::isspace(static_cast<unsigned char>(*b)))
		++b;
	while (end > b && std::isspace(static_cast<unsigned char>(end[-1])))
		--end;
	return std::string(b, end);
}

// The mission kind a name key gives, or -1 when the line names no mission.
int name_key_kind(const char *line)
{
	// Matches prefixes only, so "names" passes here as well; read_mission_file also checks the
	// key's length. read_mission_entry uses just the sign of the result.
	if (starts_nocase(line, "name"))
		return MISSION_KIND_SECOND_GAME;
	if constexpr (ZV_GAME >= 2) {
		if (starts_nocase(line, "xname"))
			return MISSION_KIND_XNAME;
		if (starts_nocase(line, "zname"))
			return MISSION_KIND_ZNAME;
		if (starts_nocase(line, "!name"))
			return MISSION_KIND_CRITICAL;
	}
	return -1;
}

// Reads the list entry of a mission file: its title and whether it is for anarchy only.
bool read_mission_entry(const char *file, mission_list_entry &e)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(file);
	if (!f)
		return false;
	std::array<char, MISSION_LINE_BYTES> line;
	// The name must stand on the very first line; a file that starts with anything else is left
	// out of the list.
	if (!zvc::PHYSFSX_fgets(line, f.get()) || name_key_kind(line.data()) < 0)
		return false;
	const char *title = line_value(line.data());
	if (!title)
		return false;
	copy_text(e.title, title);
	e.anarchy_only = 0;
	// Only the line directly after the name is examined for the type. When it is something else,
	// or the file ends there, the mission counts as open to all game modes.
	if (zvc::PHYSFSX_fgets(line, f.get()) && starts_nocase(line.data(), "type")) {
		const char *type = line_value(line.data());
		e.anarchy_only = type && starts_nocase(type, "anarchy");
	}
	return true;
}

bool has_mission_extension(const char *name, std::uint8_t &kind)
{
	const std::size_t n = std::strlen(name);
	// Five characters are the four of the extension and at least one before it, so a file called
	// just ".msn" is no mission. On false, kind is left unwritten and the caller must not read it.
	if (n < 5)
		return false;
	if (equal_nocase(name + n - 4, ".msn")) {
		kind = MISSION_KIND_FIRST_GAME;
		return true;
	}
	if (ZV_GAME >= 2 && equal_nocase(name + n - 4, ".mn2")) {
		kind = MISSION_KIND_SECOND_GAME;
		return true;
	}
	return false;
}

void add_missions_in(const std::string &dir, std::vector<mission_list_entry> &list, bool anarchy_allowed)
{
	const zvc::physfsx_list names = zvc::PHYSFSX_list_directory(dir.c_str());
	if (!names)
		return;
	for (char **p = names.get(); *p; ++p) {
		// The entries already in the list count towards the limit, so the built-in missions, which
		// are added first, keep their places however many files the folders hold.
		if (list.size() >= MAX_MISSIONS)
			return;
		const std::string path = dir + "/" + *p;
		// Besides skipping names that are too long to open, this bounds the recursion below: each
		// level of folders lengthens the path, so the descent has to end.
		if (path.size() >= zvc::PATH_MAX_BYTES)
			continue;
		std::uint8_t kind;
		if (!has_mission_extension(*p, kind)) {
			add_missions_in(path, list, anarchy_allowed);   // a file lists nothing
			continue;
		}
		mission_list_entry e;
		// Drops the four-character extension, so "missions/abc.mn2" is stored as "missions/abc".
		// Loading appends ".hog", ".msn" or ".mn2" to this stem again.
		e.path = path.substr(0, path.size() - 4);
		e.kind = kind;
		if (!read_mission_entry(path.c_str(), e))
			continue;
		if (e.anarchy_only && !anarchy_allowed)
			continue;
		list.push_back(std::move(e));
	}
}

#if ZV_GAME >= 2
std::int64_t main_archive_size()
{
	const std::int64_t size = zvc::PHYSFSX_file_length("zorvane2.hog");
	// The demo archive is consulted only when the full one has no length to report. With neither
	// present the result is negative, which the caller treats as an unknown size.
	return size >= 0 ? size : zvc::PHYSFSX_file_length("zq2demo.hog");
}

void add_builtin_second_game(std::vector<mission_list_entry> &list)
{
	const std::int64_t size = main_archive_size();
	mission_list_entry e;
	e.kind = MISSION_KIND_SECOND_GAME;
	// A nonzero value marks the entry as built in: order_list recognises the second game by it,
	// and load_tables uses it to choose the tables and to skip mounting a mission archive.
	e.builtin_hogsize = std::int32_t(size);
	if (size == HOGSIZE_OEM) {
		e.path = SECOND_GAME_FULL_STEM;
		copy_text(e.title, "Zorvane 2 OEM");
	} else if (size == HOGSIZE_DEMO || size == HOGSIZE_DEMO_OLD) {
		e.path = SECOND_GAME_DEMO_STEM;
		copy_text(e.title, "Zorvane 2 Demo");
	} else {
		if (size != HOGSIZE_FULL && size != HOGSIZE_FULL_MAC)
			zvc::console_printf(zvc::CON_NORMAL, "Unknown hogsize %d, trying %s\n", int(size), SECOND_GAME_MISSION_FILE);
		e.path = SECOND_GAME_FULL_STEM;
		// The title comes from the mission file here, unlike the OEM and demo branches, which have
		// fixed titles and read no mission file. Without a readable file this game's main mission
		// cannot be offered, so the program stops.
		if (!read_mission_entry(SECOND_GAME_MISSION_FILE, e))
			ZV_FATAL("Could not find required mission file <%s>", SECOND_GAME_MISSION_FILE);
		e.kind = MISSION_KIND_SECOND_GAME;
		e.anarchy_only = 0;
	}
	list.push_back(std::move(e));
}
#endif

void add_builtin_first_game(std::vector<mission_list_entry> &list)
{
	if (!zvc::PHYSFSX_exists(FIRST_GAME_ARCHIVE))
		return;
	const std::int64_t size = zvc::PHYSFSX_file_length(FIRST_GAME_ARCHIVE);
	mission_list_entry e;
	e.path = FIRST_GAME_STEM;
	e.kind = MISSION_KIND_FIRST_GAME;
	// Zero because this field concerns only the second game's archive; the built-in first-game
	// mission is recognised by its kind and file name instead.
	e.builtin_hogsize = 0;
	if (size_in(size, ZQ1_DEMO_SIZES))
		copy_text(e.title, "Zorvane Demo");
	else if (size_in(size, ZQ1_OEM_SIZES))
		copy_text(e.title, "Zorvane OEM");
	else {
		if (!size_in(size, ZQ1_FULL_SIZES))
			zvc::console_printf(zvc::CON_NORMAL, "Unknown ZQ1 hogsize %d\n", int(size));
		copy_text(e.title, "Zorvane: Ardenfall");
	}
	list.push_back(std::move(e));
}

// The front names in order, then the rest by title.
void order_list(std::vector<mission_list_entry> &list)
{
	// The second name relies on the build order: the built-in second game is added first, so it is
	// still at the front here, and its nonzero size identifies it.
	const char *front[] = {
		FIRST_GAME_STEM,
		ZV_GAME >= 2 && !list.empty() && list.front().builtin_hogsize ? list.front().filename() : nullptr,
		ZV_GAME >= 2 ? ADDON_SET_STEM : nullptr,
	};
	// Copies are needed because filename() points into an entry's path string, and the rotations
	// below move those strings between entries.
	std::string front_names[3];
	for (unsigned i = 0; i < 3; ++i)
		front_names[i] = front[i] ? front[i] : "";
	std::size_t placed = 0;
	for (const std::string &name : front_names) {
		if (name.empty())
			continue;
		for (std::size_t i = placed; i < list.size(); ++i)
			if (!std::strcmp(list[i].filename(), name.c_str())) {
				// Moves entry i to the slot at placed and shifts those between up by one, keeping
				// their order. With placed = 1 and i = 4, entry 4 becomes entry 1, and the old
				// entries 1 to 3 become 2 to 4.
				std::rotate(list.begin() + std::ptrdiff_t(placed), list.begin() + std::ptrdiff_t(i),
					list.begin() + std::ptrdiff_t(i + 1));
				++placed;
				break;
			}
	}
	// Only the part behind the placed front names is sorted. The sort is stable, so missions with
	// equal titles stay in the order in which they were found.
	std::stable_sort(list.begin() + std::ptrdiff_t(placed), list.end(),
		[](const mission_list_entry &a, const mission_list_entry &b) {
			return zvc::string_compare_nocase(a.title.data(), b.title.data()) < 0;
		});
}

// ---------------------------------------------------------------------------------------------------
// Loading.

bool set_file_name(mission_file_name &dst, const char *src)
{
	// Refuses a long name instead of letting copy_text cut it, since a shortened name would refer
	// to a different file.
	if (std::strlen(src) > LEVEL_NAME_CHARS)
		return false;
	copy_text(dst, src);
	return true;
}

// A briefing or ending name: at most 8 characters up to the first ".", with ".tex" when that file
// exists, else ".txb" when that exists; false when neither does.
bool briefing_name(mission_file_name &dst, const char *value)
{
	// The extra zeroed byte keeps the stem terminated even when all eight characters are used. The
	// extension given in the value is ignored: "intro.txb" still tries "intro.tex" first, and
	// "longbriefing" becomes "longbrie".
	char stem[BRIEFING_STEM_CHARS + 1] = {};
	for (std::size_t i = 0; i < BRIEFING_STEM_CHARS && value[i] && value[i] != '.'; ++i)
		stem[i] = value[i];
	for (const char *ext : {".tex", ".txb"}) {
		char name[MISSION_FILE_NAME_BYTES];
		std::snprintf(name, sizeof name, "%s%s", stem, ext);
		if (zvc::PHYSFSX_exists(name)) {
			copy_text(dst, name);
			return true;
		}
	}
	// Clears any name set before, so a briefing key whose file is absent also removes the default
	// that load_tables put there.
	dst.fill(0);
	return false;
}

// Mounts "%s.hog" of the mission's path at the front of the search path.
void mount_mission_archive(mission_record &m)
{
	const std::string archive = m.path + ".hog";
	char native[zvc::PATH_MAX_BYTES];
	// A mission without an archive of its own is normal, so failing to find one is no error.
	// mounted_archive is set only after a successful mount, which tells mission_unload whether
	// there is something to unmount.
	if (!zvc::PHYSFSX_get_real_path(archive.c_str(), native, sizeof native))
		return;
	if (zvc::PHYSFSX_mount(native, nullptr, 0))
		m.mounted_archive = native;
}

// Logs the reason and returns false, so that a parsing step can end the whole load with a single
// return statement.
bool refuse(const mission_record &m, const char *what, const char *value)
{
	zvc::console_printf(zvc::CON_NORMAL, "Mission %s %s \"%s\".", m.filename(), what, value);
	return false;
}

// Reads the mission file's keys into the record (steps of a mission file); false when it is refused.
bool read_mission_file(mission_record &m, PHYSFS_File *f)
{
	std::array<char, MISSION_LINE_BYTES> line;
	bool named = false;
	while (zvc::PHYSFSX_fgets(line, f)) {
		// The key is a copy, because the level loops below read further lines into the same buffer
		// while k is still being compared. line_value changes only the text after the "=", so it
		// cannot disturb the key.
		const std::string key = line_key(line.data());
		char *value = line_value(line.data());
		const int kind = name_key_kind(line.data());
		// The length test turns the prefix match into a key match: "name" has four characters and
		// the marked forms have five. Only the first such line sets the kind; later ones are
		// skipped.
		if (kind >= 0 && (key.size() == 4 || key.size() == 5)) {
			if (!named && ZV_GAME >= 2) {
				m.kind = std::uint8_t(kind);
				named = true;
			}
			continue;
		}
		if (!value)
			continue;
		const char *k = key.c_str();
		if (equal_nocase(k, "type"))
			continue;
		if (equal_nocase(k, "briefing") || equal_nocase(k, "ending")) {
			if (!plain_file_name(value))
				return refuse(m, "names a briefing outside its folder:", value);
			briefing_name(equal_nocase(k, "briefing") ? m.briefing_text_filename : m.ending_text_filename, value);
		} else if (equal_nocase(k, "num_levels")) {
			const long n = std::strtol(value, nullptr, 10);
			// An out-of-range count skips just this line. The names after it then pass through the
			// outer loop, where lines without "=" have no value and are ignored.
			if (n < 0 || n > long(MAX_MISSION_LEVELS))
				continue;
			m.level_names.clear();
			// The names follow the count, one per line, and are consumed here: "num_levels = 3"
			// takes the next three lines. The list may end up shorter, when the file ends or a
			// name is too long.
			for (long i = 0; i < n && zvc::PHYSFSX_fgets(line, f); ++i) {
				if (char *semi = std::strchr(line.data(), ';'))
					*semi = 0;
				char *name = line.data();
				while (std::isspace(static_cast<unsigned char>(*name)))
					++name;
				trim_right(name);
				mission_file_name level;
				if (!set_file_name(level, name))
					break;
				if (!plain_file_name(name))
					return refuse(m, "names a level outside its folder:", name);
				m.level_names.push_back(level);
			}
		} else if (equal_nocase(k, "num_secrets")) {
			const long n = std::strtol(value, nullptr, 10);
			if (n < 0 || n > long(MAX_MISSION_LEVELS))
				continue;
			m.secret_level_names.clear();
			m.secret_level_table.clear();
			for (long i = 0; i < n && zvc::PHYSFSX_fgets(line, f); ++i) {
				if (char *semi = std::strchr(line.data(), ';'))
					*semi = 0;
				// Each line is "name,base", the base being the level the secret one is reached
				// from: "levels1.rzl,10" belongs to level 10. A line without a comma ends the
				// list.
				char *comma = std::strchr(line.data(), ',');
				if (!comma)
					break;
				*comma = 0;
				char *name = line.data();
				while (std::isspace(static_cast<unsigned char>(*name)))
					++name;
				trim_right(name);
				mission_file_name level;
				if (!set_file_name(level, name))
					break;
				if (!plain_file_name(name))
					return refuse(m, "names a level outside its folder:", name);
				const long base = std::strtol(comma + 1, nullptr, 10);
				m.secret_level_names.push_back(level);
				// Clamping keeps a wild number from wrapping into a plausible level when narrowed
				// to a byte: 266 would become 10, but is stored as 255. A negative base becomes 0,
				// which check_secret_bases drops.
				m.secret_level_table.push_back(std::uint8_t(std::clamp<long>(base, 0, 255)));
			}
		} else if (ZV_GAME >= 2 && equal_nocase(k, m.kind == MISSION_KIND_CRITICAL ? "!ham" : "ham")) {
			if (!plain_file_name(value))
				return refuse(m, "names a table file outside its folder:", value);
			const std::size_t n = std::strlen(value);
			if (n < 5)
				zvc::console_printf(zvc::CON_NORMAL, "Mission %s has short HAM \"%s\".", m.filename(), value);
			else if (n > LEVEL_NAME_CHARS)
				zvc::console_printf(zvc::CON_NORMAL, "Mission %s has excessive HAM \"%s\".", m.filename(), value);
			else {
				copy_text(m.alternate_ham_file, value);
				m.has_alternate_ham = true;
				zvc::console_printf(zvc::CON_VERBOSE, "Mission %s will use HAM %s.", m.filename(), value);
			}
		} else if (ZV_GAME >= 2 && m.kind == MISSION_KIND_CRITICAL && k[0] == '!')
			return refuse(m, "uses unsupported critical directive", k);
	}
	if (ZV_GAME >= 2 && !m.has_alternate_ham)
		zvc::console_printf(zvc::CON_NORMAL, "Mission %s has no HAM.", m.filename());
	return true;
}

// The first game's built-in mission: its tables follow the archive's size.
void first_game_builtin_tables(mission_record &m)
{
	const std::int64_t size = zvc::PHYSFSX_file_length(FIRST_GAME_ARCHIVE);
	// A level file name: stem, the number in width digits, extension.
	auto level = [](const char *stem, int width, int n, const char *ext) {
		char name[MISSION_FILE_NAME_BYTES];
		// The width pads with zeros: ("level", 2, 7, "sdl") gives "level07.sdl", and ("levels", 1,
		// 1, "rzl") gives "levels1.rzl".
		std::snprintf(name, sizeof name, "%s%0*d.%s", stem, width, n, ext);
		mission_file_name f;
		copy_text(f, name);
		return f;
	};
	auto levels = [&](const char *ext, int count) {
		for (int i = 1; i <= count; ++i)
			m.level_names.push_back(level("level", 2, i, ext));
	};
	if (size_in(size, ZQ1_DEMO_SEVEN_LEVEL_SIZES) || size == ZQ1_DEMO_THREE_LEVEL_SIZE) {
		levels("sdl", size == ZQ1_DEMO_THREE_LEVEL_SIZE ? 3 : 7);
		copy_text(m.briefing_text_filename, "briefing.txb");
		copy_text(m.ending_text_filename, "ending.txb");
	} else if (size_in(size, ZQ1_OEM_SIZES)) {
		levels("rzl", 14);
		m.level_names.push_back(level("vexlor", 2, 15, "rzl"));
		m.secret_level_names.push_back(level("levels", 1, 1, "rzl"));
		m.secret_level_table = {10};
		copy_text(m.briefing_text_filename, "briefoem.txb");
		copy_text(m.ending_text_filename, "endoem.txb");
	} else {
		levels("rzl", 27);
		for (int i = 1; i <= 3; ++i)
			m.secret_level_names.push_back(level("levels", 1, i, "rzl"));
		// Runs parallel to secret_level_names: the first secret level is reached from level 10,
		// the second from 21 and the third from 24.
		m.secret_level_table = {10, 21, 24};
		copy_text(m.briefing_text_filename, "briefing.txb");
		copy_text(m.ending_text_filename, "endreg.txb");
	}
}

// Built-in tables are chosen by archive size; a data set that has fewer levels than its size promises
// ends the table at the first level file missing from the search path.
void cut_at_missing_level(mission_record &m)
{
	for (std::size_t i = 0; i < m.level_names.size(); ++i)
		if (!zvc::PHYSFSX_exists(m.level_names[i].data())) {
			zvc::console_printf(zvc::CON_VERBOSE, "Mission %s: level %s is missing; the mission has %u levels.",
				m.filename(), m.level_names[i].data(), unsigned(i));
			// Everything from the first gap on is dropped, even if later files exist, because a
			// level's number is its position in the list. If the first file is missing the list
			// becomes empty and mission_load refuses the mission.
			m.level_names.resize(i);
			break;
		}
	for (std::size_t i = 0; i < m.secret_level_names.size(); ++i)
		if (!zvc::PHYSFSX_exists(m.secret_level_names[i].data())) {
			zvc::console_printf(zvc::CON_VERBOSE, "Mission %s: secret level %s is missing.", m.filename(),
				m.secret_level_names[i].data());
			m.secret_level_names.resize(i);
			// The names and the base table are indexed together, so both are cut to the same
			// length.
			m.secret_level_table.resize(i);
			break;
		}
}

#if ZV_GAME >= 2
void second_game_builtin_tables(mission_record &m)
{
	char name[MISSION_FILE_NAME_BYTES];
	auto add = [&](std::vector<mission_file_name> &to, const char *text) {
		mission_file_name f;
		copy_text(f, text);
		to.push_back(f);
	};
	if (m.builtin_hogsize == HOGSIZE_OEM) {
		copy_text(m.briefing_text_filename, "brief2o.txb");
		copy_text(m.ending_text_filename, "end2oem.txb");
		// Gives eight levels, "zq2leva-1.rl2" to "zq2leva-4.rl2" and then the same for part b. The
		// secret bases 1 and 5 below are therefore the first levels of the two parts.
		for (const char part : {'a', 'b'})
			for (int i = 1; i <= 4; ++i) {
				std::snprintf(name, sizeof name, "zq2lev%c-%d.rl2", part, i);
				add(m.level_names, name);
			}
		add(m.secret_level_names, "zq2leva-s.rl2");
		add(m.secret_level_names, "zq2levb-s.rl2");
		m.secret_level_table = {1, 5};
	} else {
		// The demo: the level counts of the older demo archive are those of the later one.
		copy_text(m.briefing_text_filename, "brief2.txb");
		copy_text(m.ending_text_filename, "ending2.txb");
		m.mission_name = "Zorvane 2 Demo";
		for (int i = 1; i <= 4; ++i) {
			std::snprintf(name, sizeof name, "zq2leva-%d.rl2", i);
			add(m.level_names, name);
		}
		add(m.secret_level_names, "zq2leva-s.rl2");
		m.secret_level_table = {1};
	}
}
#endif

// Drops the secret levels whose base level lies outside the mission's levels.
void check_secret_bases(mission_record &m)
{
	// The index advances only past kept entries, since an erase moves the next one into the
	// current place. With four levels and bases {1, 5}, the second entry is dropped. Base 0 is
	// dropped too, as levels count from 1.
	for (std::size_t i = 0; i < m.secret_level_table.size();) {
		const unsigned base = m.secret_level_table[i];
		if (base >= 1 && base <= m.level_names.size()) {
			++i;
			continue;
		}
		// The message has to come before the erases, which remove the name it prints.
		zvc::console_printf(zvc::CON_NORMAL, "Mission %s: secret level %s leads from level %u, which it lacks; dropped.",
			m.filename(), m.secret_level_names[i].data(), base);
		m.secret_level_table.erase(m.secret_level_table.begin() + std::ptrdiff_t(i));
		m.secret_level_names.erase(m.secret_level_names.begin() + std::ptrdiff_t(i));
	}
}

bool load_tables(mission_record &m)
{
	const bool first_game = m.kind == MISSION_KIND_FIRST_GAME;
#if ZV_GAME >= 2
	// The first game's archive is on the search path only while one of its missions is played.
	if (first_game) {
		if (!zvc::PHYSFSX_add_relative_to_search_path(FIRST_GAME_ARCHIVE, 0))
			zvc::console_printf(zvc::CON_NORMAL, "zorvane.hog not available, this mission may be missing some files required for briefings and exit sequence\n");
	} else
		zvc::PHYSFSX_remove_relative_from_search_path(FIRST_GAME_ARCHIVE);
	// These archive sizes have their tables in code, so no mission file is read. Other built-in
	// sizes go on to the mission file below, but without mounting an archive.
	if (m.builtin_hogsize == HOGSIZE_OEM || m.builtin_hogsize == HOGSIZE_DEMO || m.builtin_hogsize == HOGSIZE_DEMO_OLD) {
		second_game_builtin_tables(m);
		cut_at_missing_level(m);
		return true;
	}
#endif
	if (first_game && !std::strcmp(m.filename(), FIRST_GAME_STEM)) {
		first_game_builtin_tables(m);
		cut_at_missing_level(m);
		return true;
	}
	const bool builtin = m.builtin_hogsize != 0;
	if (builtin)
		copy_text(m.briefing_text_filename, "robot.txb");
	else {
		// The mount has to precede the briefing lookup, which tests for the file on the search
		// path and may find it only inside this archive. The mission's own name serves as the
		// default for briefing and ending until the file's keys replace it.
		mount_mission_archive(m);
		briefing_name(m.briefing_text_filename, m.filename());
		m.ending_text_filename = m.briefing_text_filename;
	}
	const std::string file = m.path + (first_game ? ".msn" : ".mn2");
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(file.c_str());
	if (!f) {
		zvc::console_printf(zvc::CON_NORMAL, "Mission %s: cannot open %s.", m.filename(), file.c_str());
		return false;
	}
	return read_mission_file(m, f.get());
}

// The mission list box: the entries and their titles, owned by the list until its window closes.
struct mission_list_box {
	std::vector<mission_list_entry> list;
	// Points into the title arrays of the entries in list, so list must not grow, shrink or be
	// reordered once these are collected.
	std::vector<const char *> titles;
	mission_choice_continuation cont = nullptr;
};

void show_mission_error()
{
	const char *const buttons[] = {"Ok"};
	menu_message_box(nullptr, buttons, 1, text_string(TXT_MISSION_ERROR));
}

zvc::window_event_result mission_list_handler(listbox_state *box, const zvc::window_event &event, void *userdata)
{
	auto *m = static_cast<mission_list_box *>(userdata);
	if (event.type == EVENT_MENU_SELECTED) {
		const int line = listbox_get_current(box);
		// Covers a list box with no current line, and keeps the box open without loading anything.
		if (line < 0 || std::size_t(line) >= m->list.size())
			return zvc::window_event_result::handled;
		const mission_list_entry &e = m->list[std::size_t(line)];
		copy_text(Game_config.LastMission, e.title.data());
		// On failure the list stays open for another choice, but the previously active mission is
		// already gone. The entry e stays valid throughout, as the box data is freed only by the
		// close event.
		if (!mission_load(e)) {
			show_mission_error();
			return zvc::window_event_result::handled;
		}
		if (m->cont)
			m->cont();
		return zvc::window_event_result::close;
	}
	// The handler owns the box data and frees it here, however the window came to close; nothing
	// may use it after this event.
	if (event.type == zvc::EVENT_WINDOW_CLOSE)
		delete m;
	return zvc::window_event_result::ignored;
}

// With several missions: the list box of their titles, on the last chosen mission; choosing one loads it
// and goes on with the continuation.
bool mission_choose_from_list(std::vector<mission_list_entry> &list, const char *title,
	mission_choice_continuation cont)
{
	auto *m = new mission_list_box;
	m->list = std::move(list);
	m->cont = cont;
	int current = 0;
	for (std::size_t i = 0; i < m->list.size(); ++i) {
		m->titles.push_back(m->list[i].title.data());
		if (!current && !zvc::string_compare_nocase(m->list[i].title.data(), Game_config.LastMission.data()))
			current = int(i);
	}
	if (!listbox_create(title, unsigned(m->titles.size()), m->titles.data(), true, current, mission_list_handler, m)) {
		delete m;
		return false;
	}
	return true;
}

}

const char *mission_list_entry::filename() const
{
	return after_last_slash(path);
}

const char *mission_record::filename() const
{
	return after_last_slash(path);
}

std::vector<mission_list_entry> mission_list_build(bool anarchy_allowed)
{
	std::vector<mission_list_entry> list;
#if ZV_GAME >= 2
	add_builtin_second_game(list);
#endif
	add_builtin_first_game(list);
	add_missions_in(MISSIONS_DIR, list, anarchy_allowed);
	if (list.size() > MAX_MISSIONS)
		list.resize(MAX_MISSIONS);
	order_list(list);
	return list;
}

bool mission_load(const mission_list_entry &e)
{
	// The old mission is unloaded first, so that its archive cannot supply files to the existence
	// checks made for the new one. Any failure below therefore leaves ActiveMission null.
	if (auto old = std::move(ActiveMission))
		mission_unload(*old);
	auto m = std::make_unique<mission_record>();
	m->path = e.path;
	m->mission_name = e.title.data();
	m->builtin_hogsize = e.builtin_hogsize;
	m->kind = e.kind;
	m->anarchy_only = e.anarchy_only;
	if (!load_tables(*m)) {
		// load_tables may have mounted the mission's archive before it failed, and destroying the
		// record would not unmount it.
		mission_unload(*m);
		return false;
	}
	if (m->level_names.empty()) {
		zvc::console_printf(zvc::CON_NORMAL, "Mission %s has no levels.", m->filename());
		mission_unload(*m);
		return false;
	}
	// Must run before the counts are taken, because it can remove secret levels.
	check_secret_bases(*m);
	m->last_level = std::uint8_t(m->level_names.size());
	m->n_secret_levels = std::uint8_t(m->secret_level_names.size());
	// Secret levels are numbered downwards from -1, so three of them make the last one -3, and
	// none gives 0.
	m->last_secret_level = std::int8_t(-int(m->n_secret_levels));
	ActiveMission = std::move(m);
	return true;
}

bool mission_load_named(const char *filename)
{
	// Built with anarchy missions included, so a name is found whatever the game mode. The name is
	// compared without folder or extension, and the first match in list order is loaded.
	const std::vector<mission_list_entry> list = mission_list_build(true);
	for (const mission_list_entry &e : list)
		if (equal_nocase(e.filename(), filename))
			return mission_load(e);
	return false;
}

void mission_unload(mission_record &m)
{
	// Clearing the path after unmounting makes a second call harmless. The title and path stay in
	// the record, and resetting ActiveMission is left to the caller.
	if (!m.mounted_archive.empty()) {
		zvc::PHYSFSX_unmount(m.mounted_archive.c_str());
		m.mounted_archive.clear();
	}
	m.level_names.clear();
	m.secret_level_names.clear();
	m.secret_level_table.clear();
	m.last_level = 0;
	m.n_secret_levels = 0;
	m.last_secret_level = 0;
}

void mission_load_table_file()
{
#if ZV_GAME >= 2
	if (!ActiveMission)
		return;
	const mission_record &m = *ActiveMission;
	if (m.kind == MISSION_KIND_SECOND_GAME || m.kind == MISSION_KIND_FIRST_GAME)
		return;
	// The regular tables are read again before the mission's additions, so extra robots do not
	// pile up on those of an earlier mission.
	read_hamfile();
	if (m.kind == MISSION_KIND_CRITICAL) {
		if (!m.has_alternate_ham)
			return;
		char stem[MISSION_FILE_NAME_BYTES];
		zvc::string_strip_extension(m.alternate_ham_file.data(), stem, sizeof stem);
		// The table file may sit in an archive with the same stem: "abc.ham" is looked for in
		// "abc.hog", first in the write directory and then in the missions folder. With neither
		// mounted, the read below still tries the existing search path.
		const std::string archive = std::string(stem) + ".hog";
		char native[zvc::PATH_MAX_BYTES];
		const std::string top = std::string(zvc::PHYSFSX_get_write_dir() ? zvc::PHYSFSX_get_write_dir() : "") +
			"/" + archive;
		std::string mounted;
		if (zvc::PHYSFSX_mount(top.c_str(), nullptr, 0))
			mounted = top;
		else if (zvc::PHYSFSX_get_real_path((std::string(MISSIONS_DIR) + "/" + archive).c_str(), native, sizeof native) &&
			zvc::PHYSFSX_mount(native, nullptr, 0))
			mounted = native;
		bm_read_extra_robots(m.alternate_ham_file.data(), extra_robots_kind::signed_);
		// The archive is on the search path only while the extra robots are read, so its other
		// files cannot replace the game's own afterwards.
		if (!mounted.empty())
			zvc::PHYSFSX_unmount(mounted.c_str());
		return;
	}
	const std::string ham = std::string(m.filename()) + ".ham";
	bm_read_extra_robots(ham.c_str(),
		m.kind == MISSION_KIND_ZNAME ? extra_robots_kind::signed_ : extra_robots_kind::plain);
#endif
}

bool mission_choose(bool anarchy_allowed, const char *title, mission_choice_continuation cont)
{
	std::vector<mission_list_entry> list = mission_list_build(anarchy_allowed);
	if (list.empty()) {
		zvc::console_printf(zvc::CON_NORMAL, "No missions found.");
		return false;
	}
	if (list.size() > 1)
		return mission_choose_from_list(list, title, cont);
	if (!mission_load(list.front())) {
		show_mission_error();
		return false;
	}
	return cont ? cont() : true;
}

ZV_SEAM_POINT const char *mission_level_file_name(int level)
{
	if (!ActiveMission)
		return nullptr;
	const mission_record &m = *ActiveMission;
	if (level > 0 && std::size_t(level - 1) < m.level_names.size())
		return m.level_names[std::size_t(level - 1)].data();
	// Level -1 maps to index 0 and -3 to index 2. The value is widened before it is negated,
	// because the negation of the smallest int does not fit in an int. Level 0 matches neither
	// case and gives null, and a returned pointer is good only while the mission stays loaded.
	if (level < 0 && std::size_t(-std::int64_t(level) - 1) < m.secret_level_names.size())
		return m.secret_level_names[std::size_t(-std::int64_t(level) - 1)].data();
	return nullptr;
}

ZV_UNBUILT bool mission_has_exit_movies()
{
	return false; // TODO(unbuilt): set for the second game's built-in missions
}

}
