// Pilot files: the binary pilot file, the options file, the netgame profile and the highest levels.
#include "similar/main/playsave.h"

#include "common/include/valptridx.h"
#include "common/main/record_bytes.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/misc/strutil.h"
#include "common/arch/sdl/key.h"
#include "similar/main/config.h"
#include "similar/main/kconfig.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/net_udp.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "similar/main/text.h"
#include "similar/main/weapon.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ZV_NS {

// The local pilot's settings in memory. read_player_file fills them from the pilot's files and
// save_player_profile writes them back, so changes made in between exist only here.
pilot_settings PlayerCfg;

namespace {

// Text-table entries of the pilot files' messages.
constexpr unsigned TXT_OK = 35;
constexpr unsigned TXT_ERROR = 200;
constexpr unsigned TXT_ERROR_PLR_VERSION = 201;
constexpr unsigned TXT_ERROR_WRITING_PLR = 522;

// "ZPLR" as one 32-bit number, Z the most significant byte: the file begins with R, L, P, Z.
constexpr std::uint32_t PLR_SIGNATURE = (std::uint32_t('Z') << 24) | (std::uint32_t('P') << 16) |
	(std::uint32_t('L') << 8) | std::uint32_t('R');
// The reader compares the stored version with 18 to 23 to decide which later fields are present. A
// new field needs a higher version here and a matching test there.
constexpr std::uint16_t PLR_VERSION = 24;           // written by this program
constexpr std::uint16_t PLR_OLDEST_VERSION = 17;
// Fills binding blocks that the file layout keeps but the reader skips.
constexpr std::uint8_t PLR_FILLER = 0x30;           // the character "0"
// This is the length in the file, so each row of key_settings must hold at least this many bytes.
constexpr std::size_t PLR_BLOCK_BYTES = 60;         // one binding block in the file
constexpr const char *PLR_JOYSTICK_NAME = "DOS joystick";
constexpr const char *GUIDEBOT_DEFAULT_NAME = "GUIDE-BOT";
constexpr const char *PLAYERS_DIR = "Players/";
constexpr const char *VERSION_LINE_VALUE = "0.59.100";
// The mission name whose highest level a mission without a short name shares.
constexpr const char *UNNAMED_MISSION_SHARE = "HALVERN";

constexpr const char *DEFAULT_MACROS[MULTI_MACROS] = {
	"Why can't we all just get along?",
	"Hey, I got a present for ya",
	"I got a hankerin' for a spankerin'",
	"This one's headed for Uranus",
};

// Appends one formatted line and its end.
void append_line(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Text beyond 127 characters is cut before the line end is added, so a long value can't run into
// the next line.
void append_line(std::string &out, const char *format, ...)
{
	char line[128];
	va_list ap;
	va_start(ap, format);
	std::vsnprintf(line, sizeof line, format, ap);
	va_end(ap);
	out += line;
	out += '\n';
}

// Clears the whole buffer first: the text always ends in a zero, and no old bytes remain behind it
// to reach a file that stores the full buffer. With size 9, a name of 12 characters keeps its
// first 8. The size must be at least 1, since size - 1 would wrap.
void copy_text(char *dst, std::size_t size, const char *src)
{
	std::memset(dst, 0, size);
	std::memcpy(dst, src, std::min(std::strlen(src), size - 1));
}

template <std::size_t N>
void copy_text(std::array<char, N> &dst, const char *src)
{
	copy_text(dst.data(), N, src);
}

const char *local_callsign()
{
	return get_local_player().callsign.data();
}

// The current mission's short name, "" without a mission.
const char *mission_short_name()
{
	return ActiveMission ? ActiveMission->filename() : "";
}

void show_error(const char *title, const std::string &text)
{
	const char *const buttons[] = {text_string(TXT_OK)};
	menu_message_box(title, buttons, 1, text.c_str());
}

// Writes a file through a temporary file beside it: true when the new file stands under its name.
template <typename Fn>
bool write_replacing(const std::string &name, const std::string &temp, Fn write)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_write(temp.c_str());
	// The first attempt fails when the players' folder doesn't exist yet, so the folder is made
	// and the opening tried once more.
	if (!f && zvc::Game_args.sys_use_players_dir) {
		zvc::PHYSFSX_mkdir(PLAYERS_DIR);
		f = zvc::PHYSFSX_open_write(temp.c_str());
	}
	if (!f)
		return false;
	bool ok = write(f.get());
	// The close stands before ok so that it runs even after a failed write. Its own failure counts
	// too, because buffered data may reach the disk only then.
	ok = zvc::PHYSFSX_close(f) && ok;
	// The rename comes last: until then the old file stands untouched under its name. On failure
	// the temporary file is removed and the old one remains the pilot's file.
	if (!ok || !zvc::PHYSFSX_rename(temp.c_str(), name.c_str())) {
		zvc::PHYSFSX_delete(temp.c_str());
		return false;
	}
	return true;
}

// False only when the file can't be opened. An empty file gives true and no bytes, and a short
// read gives the bytes that arrived, so the parser has to detect missing data itself.
bool read_whole(const char *name, std::vector<std::uint8_t> &out)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f)
		return false;
	const std::int64_t length = zvc::PHYSFSX_file_length(f.get());
	out.assign(length > 0 ? std::size_t(length) : 0, 0);
	const std::int64_t got = out.empty() ? 0 : zvc::PHYSFSX_read_bytes(f.get(), out.data(), out.size());
	out.resize(got > 0 ? std::size_t(got) : 0);
	return true;
}

// ---------------------------------------------------------------------------------------------------
// The binary pilot file.

std::uint16_t swap16(std::uint16_t v) { return std::uint16_t((v >> 8) | (v << 8)); }
// Reverses all four bytes: 0x11223344 becomes 0x44332211.
std::uint32_t swap32(std::uint32_t v)
{
	return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

// A bounded cursor over the pilot file with the file's byte order.
class plr_cursor
{
public:
	// Keeps a view, not a copy: the bytes must outlive the cursor.
	explicit plr_cursor(std::span<const std::uint8_t> b) : bytes_(b) {}
	// Set by the readers once the version or format number shows the other byte order. It affects
	// u16 and u32; single bytes and blocks are taken as they stand.
	bool swap = false;
	std::size_t position() const { return pos_; }
	bool u8(std::uint8_t &v)
	{
		if (pos_ + 1 > bytes_.size())
			return false;
		v = bytes_[pos_++];
		return true;
	}
	// Bytes are put together lowest first, whatever the machine. The position moves only on
	// success, so after a failure position() still names the start of the number that was missing.
	bool u16(std::uint16_t &v)
	{
		if (pos_ + 2 > bytes_.size())
			return false;
		v = std::uint16_t(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
		pos_ += 2;
		if (swap)
			v = swap16(v);
		return true;
	}
	bool u32(std::uint32_t &v)
	{
		if (pos_ + 4 > bytes_.size())
			return false;
		v = std::uint32_t(bytes_[pos_]) | (std::uint32_t(bytes_[pos_ + 1]) << 8) |
			(std::uint32_t(bytes_[pos_ + 2]) << 16) | (std::uint32_t(bytes_[pos_ + 3]) << 24);
		pos_ += 4;
		if (swap)
			v = swap32(v);
		return true;
	}
	bool block(void *dst, std::size_t n)
	{
		// The position never passes the end, so this subtraction can't wrap, while pos_ + n might
		// for a huge n.
		if (n > bytes_.size() - pos_)
			return false;
		// A null destination skips the bytes, which is how the readers pass over unused blocks.
		if (dst)
			std::memcpy(dst, bytes_.data() + pos_, n);
		pos_ += n;
		return true;
	}
	// A zero-terminated string of at most n bytes (the zero included); false at the end of the data.
	bool string(char *dst, std::size_t n)
	{
		// The text has no fixed length in the file: reading stops just after its zero, and the
		// next field begins there. When n bytes hold no zero, all n are consumed and the last
		// character gives way to the terminator.
		std::memset(dst, 0, n);
		for (std::size_t i = 0; i < n; ++i) {
			std::uint8_t c;
			if (!u8(c))
				return false;
			dst[i] = char(c);
			if (!c)
				break;
		}
		dst[n - 1] = 0;
		return true;
	}
private:
	std::span<const std::uint8_t> bytes_;
	std::size_t pos_ = 0;
};

// An outcome the player sees as a message: read_player_file restores the earlier settings and
// carries on. The file's content, not its length, is the usual cause.
plr_read_outcome refused(const char *message)
{
	plr_read_outcome o;
	o.result = -1;
	o.title = text_string(TXT_ERROR);
	o.message = message;
	return o;
}

// Carries the source line and the byte position to read_player_file, which hands them to the fatal
// error call instead of showing a message box.
plr_read_outcome short_number(const plr_cursor &c, unsigned line)
{
	plr_read_outcome o;
	o.result = -1;
	o.fatal = true;
	o.fatal_line = line;
	o.fatal_position = c.position();
	return o;
}

// Too few bytes for a whole block is treated more mildly than a missing number: a message is shown
// and the earlier settings come back.
plr_read_outcome short_block()
{
	plr_read_outcome o;
	o.result = -1;
	o.title = text_string(TXT_ERROR);
	o.message = std::string("Error reading PLR file\n\n") + "Past the end of the file";
	return o;
}

// What the pilot's menus offer; a file's larger value is taken as the largest.
constexpr int DIFFICULTY_MAX = 4;
constexpr int COCKPIT_MODE_MAX = 4;
constexpr std::uint8_t MISSILE_VIEW_MAX = 2;

// A short read of a single number ends reading with the fatal outcome.
#define PLR_NUMBER(call) \
	do { \
		if (!(call)) \
			return short_number(c, __LINE__); \
	} while (0)
// The same pattern for blocks of bytes. Both macros return from the function that uses them, which
// must therefore return a plr_read_outcome; PLR_NUMBER also expects the cursor to be called c.
#define PLR_BLOCK(call) \
	do { \
		if (!(call)) \
			return short_block(); \
	} while (0)

// The caller must have checked n against MAX_HIGHEST_LEVELS, as it indexes the table directly. On
// a short file ok becomes false and the entries read so far stay in cfg.
void read_highest_level_entries(plr_cursor &c, pilot_settings &cfg, std::uint16_t n, bool &ok)
{
	ok = true;
	for (std::uint16_t i = 0; i < n; ++i) {
		highest_level_entry &e = cfg.HighestLevels[i];
		if (!c.block(e.shortname.data(), e.shortname.size()) || !c.block(&e.level_num, 1)) {
			ok = false;
			return;
		}
		// The file's bytes may fill the name completely; the forced zero lets later comparisons
		// stop.
		e.shortname.back() = 0;
	}
}

// The length in the file may differ from the buffer's. A shorter macro, such as the old 25 bytes,
// leaves the rest zero; of a longer one the surplus is skipped so that the next field starts at
// the right place.
bool read_macros(plr_cursor &c, pilot_settings &cfg, std::size_t bytes_each)
{
	for (auto &m : cfg.multi_macros) {
		m.fill(0);
		if (!c.block(m.data(), std::min(bytes_each, m.size())))
			return false;
		if (bytes_each > m.size() && !c.block(nullptr, bytes_each - m.size()))
			return false;
		m.back() = 0;
	}
	return true;
}

#if ZV_GAME >= 2
// Reads the fields in the exact order in which plr_file_build writes them. Values that are no
// longer used are still read, into b or a null block, because skipping one would shift everything
// after it. Fields that an older version lacks keep what cfg held before the call.
plr_read_outcome plr_read_second_game(plr_cursor &c, pilot_settings &cfg)
{
	std::uint16_t version;
	PLR_NUMBER(c.u16(version));
	// Versions are small, so a large value means the other byte order: 24 then reads as 0x1800 =
	// 6144. The cursor swaps from here on, and the number already read is swapped by hand.
	if (version > 255) {
		c.swap = true;
		version = swap16(version);
	}
	// Only older versions are refused. A file with a higher number is read as far as the fields
	// known here.
	if (version < PLR_OLDEST_VERSION)
		return refused(text_string(TXT_ERROR_PLR_VERSION));
	std::uint32_t reserved32;
	PLR_NUMBER(c.u32(reserved32));
	std::uint8_t b;
	PLR_NUMBER(c.u8(b));
	// Clamped because the byte comes straight from the file: 200 becomes 4.
	cfg.default_difficulty = std::min<int>(b, DIFFICULTY_MAX);   // it indexes per-difficulty tables
	PLR_NUMBER(c.u8(b));
	cfg.auto_leveling = b;
	PLR_NUMBER(c.u8(b));   // the reticle flag: rettype is the options file's
	PLR_NUMBER(c.u8(b));
	cfg.cockpit_mode = std::min<int>(b, COCKPIT_MODE_MAX);
	PLR_NUMBER(c.u8(b));
	PLR_NUMBER(c.u8(b));
	cfg.missile_view = std::min<std::uint8_t>(b, MISSILE_VIEW_MAX);
	PLR_NUMBER(c.u8(b));
	cfg.headlight_on_when_picked_up = b;
	PLR_NUMBER(c.u8(b));
	cfg.guided_in_main_view = b;
	if (version >= 19)
		PLR_NUMBER(c.u8(b));
	std::uint16_t n;
	PLR_NUMBER(c.u16(n));
	// Must come before the entries are read, since the count decides how far the table is written.
	if (n > MAX_HIGHEST_LEVELS)
		return refused("Invalid player file");
	bool ok;
	read_highest_level_entries(c, cfg, n, ok);
	PLR_BLOCK(ok);
	cfg.NHighestLevels = n;
	PLR_BLOCK(read_macros(c, cfg, MULTI_MACRO_BYTES));
	PLR_BLOCK(c.block(cfg.key_settings[BINDING_KEYBOARD].data(), PLR_BLOCK_BYTES));
	PLR_BLOCK(c.block(cfg.key_settings[BINDING_JOYSTICK].data(), PLR_BLOCK_BYTES));
	// Three blocks lie between joystick and mouse in the file; plr_file_build writes filler there.
	PLR_BLOCK(c.block(nullptr, 3 * PLR_BLOCK_BYTES));
	PLR_BLOCK(c.block(cfg.key_settings[BINDING_MOUSE].data(), PLR_BLOCK_BYTES));
	// One block follows the mouse's before version 20, two from then on.
	PLR_BLOCK(c.block(nullptr, (version >= 20 ? 2 : 1) * PLR_BLOCK_BYTES));
	PLR_NUMBER(c.u8(cfg.control_type));
	if (version >= 21)
		PLR_NUMBER(c.u8(b));
	PLR_NUMBER(c.u8(b));
	// The two orders are interleaved in the file: first primary, first secondary, second primary
	// and so on.
	for (std::size_t i = 0; i < WEAPON_ORDER_BYTES; ++i) {
		PLR_NUMBER(c.u8(cfg.primary_order[i]));
		PLR_NUMBER(c.u8(cfg.secondary_order[i]));
	}
	std::uint32_t v;
	for (int &view : cfg.cockpit_window_views) {
		PLR_NUMBER(c.u32(v));
		view = int(v);
	}
	plr_read_outcome o;
	if (version >= 22) {
		std::uint32_t kills, deaths;
		PLR_NUMBER(c.u32(kills));
		PLR_NUMBER(c.u32(deaths));
		cfg.net_kills_total = int(kills);
		cfg.net_deaths_total = int(deaths);
		if (version >= 23) {
			// A mismatch clears both totals but doesn't end reading, so the rest of the pilot is
			// still loaded. guard_failed tells read_player_file to show a message and store the
			// cleared totals.
			std::uint32_t guard;
			PLR_NUMBER(c.u32(guard));
			if (guard != net_totals_guard(kills, deaths)) {
				cfg.net_kills_total = 0;
				cfg.net_deaths_total = 0;
				o.guard_failed = true;
			}
		}
	}
	if (version >= 18) {
		// Variable length, as written with its zero. The joystick name that plr_file_build puts
		// after it is not read.
		PLR_BLOCK(c.string(cfg.guidebot_name.data(), cfg.guidebot_name.size()));
		cfg.guidebot_name_real = cfg.guidebot_name;
	}
	return o;
}
#else
// The first game's pilot file: saved-game format, pilot version, the highest levels, ten saved-game
// records (no longer supported: all must be empty), macros and bindings.
constexpr std::uint16_t PLR1_SAVE_FORMAT = 8;
constexpr std::uint16_t PLR1_OLDEST_SAVE_FORMAT = 4;
constexpr std::uint16_t PLR1_VERSION = 16;
constexpr std::size_t PLR1_SAVED_GAMES = 10;
constexpr std::size_t PLR1_SAVED_GAME_BYTES = 174;
constexpr std::size_t PLR1_BLOCK_BYTES = 50;
constexpr std::size_t PLR1_OLD_MACRO_BYTES = 25;
// Sizes without the highest-level entries, which take 10 bytes each. For 472: 20 bytes before the
// entries, 4 macros of 25, 7 binding blocks of 50 and 2 final bytes. Format 8 adds 10 records of
// 174, which makes 2212.
constexpr std::int64_t PLR1_FORMAT7_SIZES[] = {472, 512};
constexpr std::int64_t PLR1_FORMAT8_SIZES[] = {2212, 2220, 2252, 2260};
// The sizes in the two lists above that go with macros of 25 bytes; the other sizes mean the full
// macro length.
constexpr std::int64_t PLR1_SHORT_MACRO_SIZES[] = {472, 2212, 2220};

// The file doesn't state how long its macros are, so the reader works it out from the file size,
// which is why the size is passed in beside the cursor.
plr_read_outcome plr_read_first_game(plr_cursor &c, pilot_settings &cfg, std::size_t file_size)
{
	std::uint16_t format, version;
	PLR_NUMBER(c.u16(format));
	// As with the second game's version: format 8 in the other byte order reads as 0x0800 = 2048.
	if (format > 255) {
		c.swap = true;
		format = swap16(format);
	}
	PLR_NUMBER(c.u16(version));
	if (format < PLR1_OLDEST_SAVE_FORMAT || format > PLR1_SAVE_FORMAT || version < PLR1_VERSION)
		return refused(text_string(TXT_ERROR_PLR_VERSION));
	std::uint32_t n, v;
	PLR_NUMBER(c.u32(n));
	if (n > MAX_HIGHEST_LEVELS)
		return refused("Invalid player file");
	// A format 8 file of 2232 bytes with 2 entries has a base size of 2212, which is known and
	// stands among the short macro sizes, so each macro is read as 25 bytes.
	const std::int64_t base_size = std::int64_t(file_size) - 10 * std::int64_t(n);
	std::size_t macro_bytes = MULTI_MACRO_BYTES;
	// Formats 4 to 6 get no size check and have the short macros.
	if (format >= 7) {
		const auto *first = format == 7 ? std::begin(PLR1_FORMAT7_SIZES) : std::begin(PLR1_FORMAT8_SIZES);
		const auto *last = format == 7 ? std::end(PLR1_FORMAT7_SIZES) : std::end(PLR1_FORMAT8_SIZES);
		if (std::find(first, last, base_size) == last)
			return refused("Error invalid or unknown\nplayerfile-size");
		if (std::find(std::begin(PLR1_SHORT_MACRO_SIZES), std::end(PLR1_SHORT_MACRO_SIZES), base_size) !=
			std::end(PLR1_SHORT_MACRO_SIZES))
			macro_bytes = PLR1_OLD_MACRO_BYTES;
	} else
		macro_bytes = PLR1_OLD_MACRO_BYTES;
	PLR_NUMBER(c.u32(v));
	// Compared while still unsigned: converted first, a value above the int range could turn
	// negative and pass the limit.
	cfg.default_difficulty = int(std::min<std::uint32_t>(v, DIFFICULTY_MAX));
	PLR_NUMBER(c.u32(v));
	cfg.auto_leveling = int(v);
	bool ok;
	read_highest_level_entries(c, cfg, std::uint16_t(n), ok);
	PLR_BLOCK(ok);
	cfg.NHighestLevels = std::uint16_t(n);
	if (format >= 8) {
		for (std::size_t i = 0; i < PLR1_SAVED_GAMES; ++i) {
			std::uint8_t first_byte;
			// The first byte tells whether a record is in use; the other 173 are skipped. One used
			// record refuses the whole file.
			PLR_BLOCK(c.u8(first_byte) && c.block(nullptr, PLR1_SAVED_GAME_BYTES - 1));
			if (first_byte)
				return refused("old save game not supported");
		}
	}
	PLR_BLOCK(read_macros(c, cfg, macro_bytes));
	PLR_BLOCK(c.block(cfg.key_settings[BINDING_KEYBOARD].data(), PLR1_BLOCK_BYTES));
	PLR_BLOCK(c.block(cfg.key_settings[BINDING_JOYSTICK].data(), PLR1_BLOCK_BYTES));
	PLR_BLOCK(c.block(nullptr, 3 * PLR1_BLOCK_BYTES));
	PLR_BLOCK(c.block(cfg.key_settings[BINDING_MOUSE].data(), PLR1_BLOCK_BYTES));
	PLR_BLOCK(c.block(nullptr, PLR1_BLOCK_BYTES));
	// Reading stops here, one byte before the end of what plr_file_build writes.
	PLR_NUMBER(c.u8(cfg.control_type));
	return {};
}
#endif

#undef PLR_NUMBER
#undef PLR_BLOCK

// ---------------------------------------------------------------------------------------------------
// The options file.

int clamp_setting(long v, int lo, int hi)
{
	return int(std::clamp<long>(v, lo, hi));
}

// Text that doesn't start with a number gives 0, and anything after the digits is ignored. Callers
// therefore store 0, or its clamped value, for a malformed setting.
long decimal(const char *value)
{
	return std::strtol(value, nullptr, 10);
}

// "name" followed by an index of digits only, below size: the index, else -1.
int array_key(const char *key, const char *name, std::size_t size)
{
	// With size 6, "sensitivity3" gives 3, while "sensitivity", "sensitivity6" and "sensitivityx"
	// give -1.
	const std::size_t n = std::strlen(name);
	if (std::strncmp(key, name, n) != 0 || !key[n])
		return -1;
	unsigned long index = 0;
	for (const char *p = key + n; *p; ++p) {
		if (!std::isdigit(static_cast<unsigned char>(*p)))
			return -1;
		index = index * 10 + unsigned(*p - '0');
		// Tested at every digit, not after the loop, so a long row of digits ends before the index
		// can overflow.
		if (index >= size)
			return -1;
	}
	return int(index);
}

template <std::size_t N>
bool set_array(const char *key, const char *name, std::array<int, N> &arr, long value, int lo, int hi)
{
	// The result says whether the key belonged to this array, not whether the value was in range.
	// qln_line joins several calls with || on the strength of it.
	const int i = array_key(key, name, N);
	if (i < 0)
		return false;
	arr[std::size_t(i)] = clamp_setting(value, lo, hi);
	return true;
}

enum class qln_section
{
	none,
	keyboard,
	joystick,
	mouse,
	weapon_keys,
	weapon_reorder,
	cockpit,
	toggles,
	graphics,
	version,
	// Lines of such a section are passed over up to its "[end]", so a file with additional
	// sections still loads.
	unknown,
};

// Compared exactly, including upper and lower case. It stands alone at the top of the file,
// without an "[end]" of its own.
constexpr const char *QLN_HEADER = ZV_GAME == 1 ? "[ZV1 Options]" : "[ZV2 OPTIONS]";

struct section_name
{
	qln_section section;
	const char *header;
};
constexpr section_name QLN_SECTIONS[] = {
	{qln_section::weapon_reorder, "[weapon reorder]"},
	{qln_section::keyboard, "[keyboard]"},
	{qln_section::joystick, "[joystick]"},
	{qln_section::mouse, "[mouse]"},
	{qln_section::weapon_keys, "[weapon keys v2]"},
	{qln_section::cockpit, "[cockpit]"},
	{qln_section::toggles, "[toggles]"},
	{qln_section::graphics, "[graphics]"},
	{qln_section::version, "[qln version]"},
};

qln_section section_of(const char *line)
{
	for (const auto &s : QLN_SECTIONS) {
		// In the second game the weapon orders come from the binary pilot file, so a section with
		// them is treated as unknown and can't override those.
		if (s.section == qln_section::weapon_reorder && ZV_GAME != 1)
			continue;
		if (!std::strcmp(line, s.header))
			return s.section;
	}
	return qln_section::unknown;
}

struct toggle_key
{
	const char *key;
	// Exactly one of as_int and as_byte is set in each row; the other is null. Reading and writing
	// test as_int first and otherwise use as_byte without a test.
	int pilot_settings::*as_int;
	std::uint8_t pilot_settings::*as_byte;
	// The largest value accepted on reading; the writer doesn't apply it.
	int max;
};
// Used both by set_toggle and by qln_file_build, so a row added here is read and written alike.
// Changing a key makes the setting unreadable in files already saved.
constexpr toggle_key TOGGLES[] = {
#if ZV_GAME >= 2
	{"escorthotkeys", &pilot_settings::escorthotkeys, nullptr, 1},
#else
	{"bombgauge", &pilot_settings::bombgauge, nullptr, 1},
#endif
	{"persistentdebris", &pilot_settings::persistentdebris, nullptr, 1},
	{"prshot", &pilot_settings::prshot, nullptr, 1},
	{"noredundancy", nullptr, &pilot_settings::noredundancy, 1},
	{"multimessages", nullptr, &pilot_settings::multimessages, 1},
	{"multipinghud", nullptr, &pilot_settings::multipinghud, 1},
	{"norankings", nullptr, &pilot_settings::norankings, 1},
	{"automapfreeflight", nullptr, &pilot_settings::automapfreeflight, 1},
	{"nofireautoselect", nullptr, &pilot_settings::nofireautoselect, 2},
	{"cycleautoselectonly", nullptr, &pilot_settings::cycleautoselectonly, 1},
	{"cloakinvultimer", nullptr, &pilot_settings::cloakinvultimer, 1},
	{"respawnkey", nullptr, &pilot_settings::respawnkey, 1},
	{"mouselook", nullptr, &pilot_settings::mouselook, 255},
};
// qln_file_build writes these rows through as_int alone, so a row here must not use as_byte.
constexpr toggle_key GRAPHICS[] = {
	{"alphaeffects", &pilot_settings::alphaeffects, nullptr, 1},
	{"dynlightcolor", &pilot_settings::dynlightcolor, nullptr, 1},
};

template <std::size_t N>
void set_toggle(const toggle_key (&table)[N], pilot_settings &cfg, const char *key, long value)
{
	// A key that isn't in the table changes nothing.
	for (const toggle_key &t : table) {
		if (std::strcmp(key, t.key))
			continue;
		const int v = clamp_setting(value, 0, t.max);
		if (t.as_int)
			cfg.*t.as_int = v;
		else
			cfg.*t.as_byte = std::uint8_t(v);
		return;
	}
}

// The reticle types the reticle menu offers.
bool reticle_type_offered(long v)
{
	// Type 1 is not offered: for 1 or 9 in the file, qln_line keeps the type the pilot had.
	return v == 0 || (v >= 2 && v <= 8);
}
constexpr int RETICLE_COLOUR_MAX = 32;
constexpr int RETICLE_SIZE_MAX = 4;
constexpr int HUD_MODE_MAX = 3;

void read_weapon_order(const char *value, std::array<std::uint8_t, WEAPON_ORDER_BYTES> &order)
{
	unsigned v[6];
	// All six numbers or none: a shorter list leaves the order as it was.
	if (std::sscanf(value, "0x%x,0x%x,0x%x,0x%x,0x%x,0x%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
		return;
	// Limited before the narrowing, so 0x101 becomes 255 instead of turning into weapon 1.
	// read_player_file checks the finished order afterwards.
	for (std::size_t i = 0; i < 6 && i < order.size(); ++i)
		order[i] = std::uint8_t(std::min(v[i], 255u));
}

void qln_line(qln_section section, const char *key, const char *value, pilot_settings &cfg)
{
	// Parsed once for all sections; cases with several numbers or hexadecimal values parse the
	// text again themselves.
	const long n = decimal(value);
	switch (section) {
	case qln_section::keyboard:
		set_array(key, "sensitivity", cfg.keyboard_sensitivity, n, 0, SETTING_SLIDER_MAX);
		break;
	case qln_section::joystick:
		// The chain ends at the first array whose name fits the key. Its final result is not
		// needed.
		set_array(key, "sensitivity", cfg.joystick_sensitivity, n, 0, SETTING_SLIDER_MAX) ||
			set_array(key, "linearity", cfg.joystick_linearity, n, 0, SETTING_SLIDER_MAX) ||
			set_array(key, "speed", cfg.joystick_speed, n, 0, SETTING_SLIDER_MAX) ||
			set_array(key, "deadzone", cfg.joystick_deadzone, n, 0, SETTING_SLIDER_MAX);
		break;
	case qln_section::mouse:
		if (!std::strcmp(key, "flightsim"))
			cfg.mouse_flightsim = std::uint8_t(clamp_setting(n, 0, 1));
		else if (!std::strcmp(key, "fsdead"))
			cfg.mouse_fsdead = clamp_setting(n, 0, SETTING_SLIDER_MAX);
		else if (!std::strcmp(key, "fsindi"))
			cfg.mouse_fsindi = clamp_setting(n, 0, 1);
		else
			set_array(key, "sensitivity", cfg.mouse_sensitivity, n, 0, SETTING_SLIDER_MAX) ||
				set_array(key, "overrun", cfg.mouse_overrun, n, 0, SETTING_SLIDER_MAX);
		break;
	case qln_section::weapon_keys: {
		if (std::strlen(key) != 1 || !std::isdigit(static_cast<unsigned char>(key[0])))
			break;
		const unsigned number = unsigned(key[0] - '0');
		// Keys 1 to 9 use slots 0 to 8 and key 0 uses slot 9. qln_file_build does the reverse with
		// (i + 1) % 10.
		const std::size_t slot = number == 0 ? 9 : number - 1;
		unsigned k, j, m;
		// Three values within a byte, or the slot keeps its present keys.
		if (std::sscanf(value, "0x%x,0x%x,0x%x", &k, &j, &m) != 3 || k > 255 || j > 255 || m > 255)
			break;
		cfg.weapon_key_settings[slot] = {std::uint8_t(k), std::uint8_t(j), std::uint8_t(m)};
		break;
	}
	case qln_section::weapon_reorder:
		if (!std::strcmp(key, "primary"))
			read_weapon_order(value, cfg.primary_order);
		else if (!std::strcmp(key, "secondary"))
			read_weapon_order(value, cfg.secondary_order);
		break;
	case qln_section::cockpit:
		// The second game keeps the cockpit mode in the pilot file, so there the key is ignored.
		if (ZV_GAME == 1 && !std::strcmp(key, "mode"))
			cfg.cockpit_mode = clamp_setting(n, 0, COCKPIT_MODE_MAX);
		else if (!std::strcmp(key, "hud"))
			cfg.hud = std::uint8_t(clamp_setting(n, 0, HUD_MODE_MAX));
		else if (!std::strcmp(key, "rettype")) {
			if (reticle_type_offered(n))
				cfg.rettype = std::uint8_t(n);
		} else if (!std::strcmp(key, "retrgba")) {
			int r, g, b, a;
			// All four parts must be present; each is then clamped by itself, so 40,0,-3,5 is
			// stored as 32,0,0,5.
			if (std::sscanf(value, "%i,%i,%i,%i", &r, &g, &b, &a) == 4)
				cfg.retrgba = {clamp_setting(r, 0, RETICLE_COLOUR_MAX), clamp_setting(g, 0, RETICLE_COLOUR_MAX),
					clamp_setting(b, 0, RETICLE_COLOUR_MAX), clamp_setting(a, 0, RETICLE_COLOUR_MAX)};
		} else if (!std::strcmp(key, "retsize"))
			cfg.retsize = clamp_setting(n, 0, RETICLE_SIZE_MAX);
		break;
	case qln_section::toggles:
		set_toggle(TOGGLES, cfg, key, n);
		break;
	case qln_section::graphics:
		set_toggle(GRAPHICS, cfg, key, n);
		break;
	case qln_section::version: {
		int a, b, c;
		// The bindings come from the pilot file, which is read before this text, so the two slots
		// can be emptied here without being filled again.
		if (std::sscanf(value, "%i.%i.%i", &a, &b, &c) == 3 && a == 0 && b == 56 && c == 0) {
			// Written before the mouse's energy-to-shield and bomb-toggle lines existed.
			cfg.key_settings[BINDING_MOUSE][28] = BINDING_NONE;
			cfg.key_settings[BINDING_MOUSE][29] = BINDING_NONE;
		}
		break;
	}
	case qln_section::none:
	case qln_section::unknown:
		break;
	}
}

// Splits a text into the lines the line reader would give: the end of line dropped, a line longer than
// the buffer in pieces.
std::vector<std::string> qln_lines(const char *text, std::size_t line_bytes = QLN_LINE_BYTES)
{
	std::vector<std::string> lines;
	std::string cur;
	for (const char *p = text;; ++p) {
		if (*p == '\n' || *p == '\r' || !*p) {
			// Empty lines inside the text are kept. At the end of the text a piece is added only
			// when characters are left, so a final line end doesn't produce an additional line.
			if (*p || !cur.empty())
				lines.push_back(cur);
			cur.clear();
			if (!*p)
				break;
			// A carriage return and line feed count as one line end.
			if (*p == '\r' && p[1] == '\n')
				++p;
			continue;
		}
		cur += *p;
		// One byte of the buffer is reserved for the zero a line reader would store: with 128
		// bytes, a line of 300 characters comes out as 127, 127 and 46.
		if (cur.size() == line_bytes - 1) {
			lines.push_back(cur);
			cur.clear();
		}
	}
	return lines;
}

// ---------------------------------------------------------------------------------------------------
// The netgame profile.

bool whole_unsigned(const char *v, unsigned long long max, unsigned long long &out)
{
	// strtoull would accept leading spaces and a sign, and would turn "-1" into a huge positive
	// number, so these are refused beforehand.
	if (!*v || *v == '-' || *v == '+' || std::isspace(static_cast<unsigned char>(*v)))
		return false;
	char *end;
	// strtoull reports overflow through errno but doesn't clear it on success; an old value would
	// otherwise reject a good number.
	errno = 0;
	out = std::strtoull(v, &end, 10);
	// The end must be reached, so "12x" is refused as a whole, unlike in decimal().
	return !*end && errno == 0 && out <= max;
}

bool whole_signed(const char *v, long long lo, long long hi, long long &out)
{
	// A sign is allowed here, as the range may include negative numbers.
	if (!*v || std::isspace(static_cast<unsigned char>(*v)))
		return false;
	char *end;
	errno = 0;
	out = std::strtoll(v, &end, 10);
	return !*end && errno == 0 && out >= lo && out <= hi;
}

// The bits of game_flags that are stored in the profile. Loading replaces just these and keeps the
// others as the record has them.
constexpr std::uint8_t NETGAME_FLAGS_SENT = 0x7d;

// Sets one field from one line. A known key with a malformed or out-of-range value leaves its
// field alone, and an unknown key does nothing, so a damaged line costs no more than its own
// setting.
void ngp_line(netgame_record &ng, const char *key, const char *value)
{
	unsigned long long u;
	long long s;
	struct byte_key
	{
		const char *key;
		std::uint8_t netgame_record::*field;
	};
	static constexpr byte_key bytes[] = {
		{"gamemode", &netgame_record::gamemode},
		{"RefusePlayers", &netgame_record::RefusePlayers},
		{"difficulty", &netgame_record::difficulty},
		{"NoFriendlyFire", &netgame_record::NoFriendlyFire},
		{"Mouselook", &netgame_record::Mouselook},
		{"Tracker", &netgame_record::Tracker},
	};
	struct short_key
	{
		const char *key;
		std::int16_t netgame_record::*field;
	};
	static constexpr short_key shorts[] = {
		{"Allow_marker_view", &netgame_record::Allow_marker_view},
		{"AlwaysLighting", &netgame_record::AlwaysLighting},
		{"ShowEnemyNames", &netgame_record::ShowEnemyNames},
		{"BrightPlayers", &netgame_record::BrightPlayers},
		{"InvulAppear", &netgame_record::InvulAppear},
		{"PacketsPerSec", &netgame_record::PacketsPerSec},
	};
	struct long_key
	{
		const char *key;
		std::int32_t netgame_record::*field;
	};
	static constexpr long_key longs[] = {
		{"KillGoal", &netgame_record::KillGoal},
		{"PlayTimeAllowed", &netgame_record::PlayTimeAllowed},
		{"control_invul_time", &netgame_record::control_invul_time},
	};
	struct dup_key
	{
		const char *key;
		// The three counts share duplicate_powerups, 3 bits each, starting at bits 0, 3 and 6.
		unsigned shift;
	};
	static constexpr dup_key dups[] = {
		{"DuplicatePrimaries", 0}, {"DuplicateSecondaries", 3}, {"DuplicateAccessories", 6}};

	if (!std::strcmp(key, "game_name")) {
		const std::size_t len = std::strlen(value);
		// An empty or overlong name is ignored, not shortened.
		if (len >= 1 && len < NETGAME_NAME_BYTES)
			copy_text(ng.game_name, value);
		return;
	}
	for (const auto &b : bytes)
		if (!std::strcmp(key, b.key)) {
			if (whole_unsigned(value, 255, u))
				ng.*b.field = std::uint8_t(u);
			return;
		}
	if (!std::strcmp(key, "game_flags")) {
		if (whole_unsigned(value, 255, u))
			ng.game_flags = std::uint8_t((ng.game_flags & ~NETGAME_FLAGS_SENT) | (u & NETGAME_FLAGS_SENT));
		return;
	}
	if (!std::strcmp(key, "AllowedItems")) {
		if (whole_unsigned(value, 0xffffffffu, u))
			ng.AllowedItems = std::uint32_t(u);
		return;
	}
	if (!std::strcmp(key, "SpawnGrantedItems")) {
		if (whole_unsigned(value, 0xffff, u))
			ng.SpawnGrantedItems = std::uint16_t(u);
		return;
	}
	for (const auto &d : dups)
		if (!std::strcmp(key, d.key)) {
			// Clears the count's own 3 bits and puts the new value in: 5 secondaries clear bits 3
			// to 5 and set 5 << 3 = 0x28. The limit of 7 keeps the value out of the neighbouring
			// count.
			if (whole_unsigned(value, 7, u))
				ng.duplicate_powerups = std::uint16_t((ng.duplicate_powerups & ~(7u << d.shift)) | (u << d.shift));
			return;
		}
	for (const auto &sk : shorts)
		if (!std::strcmp(key, sk.key)) {
			if (whole_signed(value, INT16_MIN, INT16_MAX, s))
				ng.*sk.field = std::int16_t(s);
			return;
		}
	for (const auto &lk : longs)
		if (!std::strcmp(key, lk.key)) {
			if (whole_signed(value, INT32_MIN, INT32_MAX, s))
				ng.*lk.field = std::int32_t(s);
			return;
		}
}

// ---------------------------------------------------------------------------------------------------
// Writing.

bool write_plr(const pilot_settings &cfg)
{
	const std::string name = pilot_file_path(local_callsign(), "plr");
	const std::string temp = pilot_file_path(local_callsign(), "pr$");
	// The whole image is built in memory before a file is opened, so the write is a single call.
	const std::vector<std::uint8_t> bytes = plr_file_build(cfg);
	const bool ok = write_replacing(name, temp, [&](PHYSFS_File *f) {
		// Fewer bytes written than built counts as failure, and then write_replacing leaves the
		// old pilot file in place.
		return zvc::PHYSFSX_write_bytes(f, bytes.data(), bytes.size()) == std::int64_t(bytes.size());
	});
	if (!ok) {
		const std::string text = std::string(text_string(TXT_ERROR_WRITING_PLR)) + "\n\n" + zvc::PHYSFSX_last_error();
		show_error(text_string(TXT_ERROR), text);
	}
	return ok;
}

void write_qln(const pilot_settings &cfg)
{
	const std::string name = pilot_file_path(local_callsign(), "qln");
	const std::string temp = pilot_file_path(local_callsign(), "pl$");
	const std::string text = qln_file_build(cfg);
	// A file that can't be written is skipped without a message: the pilot file still follows.
	write_replacing(name, temp, [&](PHYSFS_File *f) { return zvc::PHYSFSX_puts(f, text.c_str()); });
}

}

// ---------------------------------------------------------------------------------------------------

std::string pilot_file_path(const char *callsign, const char *extension)
{
	char name[32];
	// At most 8 characters of the callsign are used, which also keeps the path within the buffer.
	// ACE gives "Players/ACE.plr" with the players' folder in use, otherwise "ACE.plr".
	std::snprintf(name, sizeof name, "%s%.8s.%s", zvc::Game_args.sys_use_players_dir ? PLAYERS_DIR : "", callsign,
		extension);
	return name;
}

// Builds the settings of a fresh pilot. The whole record is replaced first, so the defaults that
// need other modules must follow it, and the bindings are applied last, when they are complete.
void reset_player_config()
{
	PlayerCfg = pilot_settings{};
	weapon_orders_set_default();
	PlayerCfg.key_settings = kconfig_default_bindings();
	PlayerCfg.weapon_key_settings = kconfig_default_weapon_keys();
	// One entry with a blank name and level 1: the one find_highest_level_entry meets when the
	// mission has no short name.
	PlayerCfg.NHighestLevels = 1;
	PlayerCfg.HighestLevels[0] = {};
	PlayerCfg.HighestLevels[0].level_num = 1;
	for (std::size_t i = 0; i < MULTI_MACROS; ++i)
		copy_text(PlayerCfg.multi_macros[i], DEFAULT_MACROS[i]);
#if ZV_GAME >= 2
	copy_text(PlayerCfg.guidebot_name, GUIDEBOT_DEFAULT_NAME);
	copy_text(PlayerCfg.guidebot_name_real, GUIDEBOT_DEFAULT_NAME);
#endif
	kconfig_apply_player_bindings();
}

// A valid order holds each weapon slot once and the cut mark once. Anything else, such as weapon 2
// twice and 3 missing, is replaced entirely by the cut mark followed by 0, 1, 2 and so on. Returns
// whether the order was valid as given.
bool validate_weapon_order(std::array<std::uint8_t, WEAPON_ORDER_BYTES> &order)
{
	std::array<unsigned, WEAPON_SLOTS> seen{};
	unsigned cuts = 0;
	bool valid = true;
	for (const std::uint8_t w : order) {
		if (w == WEAPON_ORDER_CUT)
			++cuts;
		else if (w < WEAPON_SLOTS)
			++seen[w];
		else
			valid = false;
	}
	valid = valid && cuts == 1 && std::all_of(seen.begin(), seen.end(), [](unsigned n) { return n == 1; });
	if (!valid) {
		order[0] = WEAPON_ORDER_CUT;
		for (std::size_t i = 1; i < order.size(); ++i)
			order[i] = std::uint8_t(i - 1);
	}
	return valid;
}

// Mixes both totals into one number that the pilot file stores beside them. Writer and reader must
// get the same result, so a change to any step makes the totals of existing files from version 23
// on fail the comparison. The unsigned arithmetic wraps by definition, so overflow does no harm.
std::uint32_t net_totals_guard(std::uint32_t kills, std::uint32_t deaths)
{
	std::uint32_t h = (kills << 11) ^ (deaths >> 5) ^ 0x5a3c96e1u;
	h ^= (deaths << 19) ^ (kills >> 7);
	h &= 0x7fffffffu;
	h *= 0x2c1b3c6du;
	return h ^ (h >> 15);
}

// Writes into cfg while it reads, so a refusal can leave it half filled: the caller must keep a
// copy. cfg should hold the defaults on entry, for the fields an older file lacks.
plr_read_outcome plr_file_read(std::span<const std::uint8_t> bytes, pilot_settings &cfg)
{
	plr_cursor c(bytes);
	std::uint32_t signature;
	if (!c.u32(signature))
		return short_number(c, __LINE__);
	// The signature as a machine of the other byte order wrote it is accepted: the version tells the order.
	if (signature != PLR_SIGNATURE && signature != swap32(PLR_SIGNATURE))
		return refused("Invalid player file");
#if ZV_GAME >= 2
	return plr_read_second_game(c, cfg);
#else
	return plr_read_first_game(c, cfg, bytes.size());
#endif
}

// The counterpart of the readers above: every field, placeholder and filler block must stay in
// their order and length. It builds bytes only; write_plr stores them.
std::vector<std::uint8_t> plr_file_build(const pilot_settings &cfg)
{
	std::vector<std::uint8_t> out;
	zvc::byte_writer w(out);
	auto put_bytes = [&](const void *p, std::size_t size) {
		const auto *b = static_cast<const std::uint8_t *>(p);
		for (std::size_t i = 0; i < size; ++i)
			w.u8(b[i]);
	};
	w.u32(PLR_SIGNATURE);
	// The count that is written and the number of entries that follow must agree, so both use this
	// limited value.
	const std::uint16_t n = std::min<std::uint16_t>(cfg.NHighestLevels, MAX_HIGHEST_LEVELS);
	auto entries = [&] {
		for (std::size_t i = 0; i < n; ++i) {
			put_bytes(reinterpret_cast<const std::uint8_t *>(cfg.HighestLevels[i].shortname.data()),
				MISSION_SHORT_NAME_BYTES);
			w.u8(cfg.HighestLevels[i].level_num);
		}
	};
	auto macros = [&] {
		for (const auto &m : cfg.multi_macros)
			put_bytes(reinterpret_cast<const std::uint8_t *>(m.data()), m.size());
	};
#if ZV_GAME >= 2
	w.u16(PLR_VERSION);
	w.u32(0);
	w.u8(std::uint8_t(cfg.default_difficulty));
	w.u8(std::uint8_t(cfg.auto_leveling));
	// Only tells type 2 from the others. The reader drops it and takes the full type from the
	// options file.
	w.u8(cfg.rettype != 2 ? 1 : 0);
	w.u8(std::uint8_t(cfg.cockpit_mode));
	w.u8(0);
	w.u8(cfg.missile_view);
	w.u8(std::uint8_t(cfg.headlight_on_when_picked_up));
	w.u8(std::uint8_t(cfg.guided_in_main_view));
	w.u8(0);
	w.u16(n);
	entries();
	macros();
	put_bytes(cfg.key_settings[BINDING_KEYBOARD].data(), PLR_BLOCK_BYTES);
	put_bytes(cfg.key_settings[BINDING_JOYSTICK].data(), PLR_BLOCK_BYTES);
	w.fill(PLR_FILLER, 3 * PLR_BLOCK_BYTES);
	put_bytes(cfg.key_settings[BINDING_MOUSE].data(), PLR_BLOCK_BYTES);
	w.fill(PLR_FILLER, 2 * PLR_BLOCK_BYTES);
	w.u8(cfg.control_type);
	w.u8(0);
	w.u8(8);
	for (std::size_t i = 0; i < WEAPON_ORDER_BYTES; ++i) {
		w.u8(cfg.primary_order[i]);
		w.u8(cfg.secondary_order[i]);
	}
	for (const int v : cfg.cockpit_window_views)
		w.u32(std::uint32_t(v));
	// Converted bit for bit, so the reader's conversion back to int gives the same totals, and the
	// guard is computed from the same unsigned values on both sides.
	w.u32(std::uint32_t(cfg.net_kills_total));
	w.u32(std::uint32_t(cfg.net_deaths_total));
	w.u32(net_totals_guard(std::uint32_t(cfg.net_kills_total), std::uint32_t(cfg.net_deaths_total)));
	// The zero is written too, since it is what ends the name when it is read.
	put_bytes(reinterpret_cast<const std::uint8_t *>(cfg.guidebot_name_real.data()),
		std::strlen(cfg.guidebot_name_real.data()) + 1);
	put_bytes(PLR_JOYSTICK_NAME, std::strlen(PLR_JOYSTICK_NAME) + 1);
#else
	// The finished file must come to a size in PLR1_FORMAT8_SIZES plus 10 bytes per entry, or the
	// reader refuses it. A change of length here needs a change there.
	w.u16(PLR1_SAVE_FORMAT);
	w.u16(PLR1_VERSION);
	w.u32(n);
	w.u32(std::uint32_t(cfg.default_difficulty));
	w.u32(std::uint32_t(cfg.auto_leveling));
	entries();
	// Zero bytes mark all ten records as unused, which the reader insists on.
	w.fill(0, PLR1_SAVED_GAMES * PLR1_SAVED_GAME_BYTES);
	macros();
	put_bytes(cfg.key_settings[BINDING_KEYBOARD].data(), PLR1_BLOCK_BYTES);
	put_bytes(cfg.key_settings[BINDING_JOYSTICK].data(), PLR1_BLOCK_BYTES);
	w.fill(PLR_FILLER, 3 * PLR1_BLOCK_BYTES);
	put_bytes(cfg.key_settings[BINDING_MOUSE].data(), PLR1_BLOCK_BYTES);
	w.fill(PLR_FILLER, PLR1_BLOCK_BYTES);
	w.u8(cfg.control_type);
	w.u8(8);
#endif
	return out;
}

// Changes only the settings that the text names, apart from mouselook, so cfg must already hold
// the pilot file's values or the defaults.
void qln_file_read(const char *text, pilot_settings &cfg)
{
	const std::vector<std::string> lines = qln_lines(text);
	std::size_t i = 0;
	while (i < lines.size()) {
		const std::string &header = lines[i++];
		// An "[end]" where a section header is expected closes the file; inside a section it
		// closes just that section.
		if (header == "[end]")
			break;
		if (header == QLN_HEADER)
			continue;
		const qln_section section = section_of(header.c_str());
		// A toggles section without a mouselook line means off, whatever the default is.
		if (section == qln_section::toggles)
			cfg.mouselook = 0;
		for (; i < lines.size(); ++i) {
			const std::string &line = lines[i];
			if (line == "[end]") {
				// Steps past the "[end]", which the outer loop would otherwise take for the end of
				// the file.
				++i;
				break;
			}
			if (section == qln_section::unknown)
				continue;
			// Split at the first equals sign, so a value may contain more of them. Lines without
			// one are skipped.
			const std::size_t eq = line.find('=');
			if (eq == std::string::npos)
				continue;
			const std::string key = line.substr(0, eq);
			qln_line(section, key.c_str(), line.c_str() + eq + 1, cfg);
		}
	}
}

// Writes what qln_file_read reads, with the same section and key names. Each section closes with
// its own "[end]", and the second one at the very end closes the file.
std::string qln_file_build(const pilot_settings &cfg)
{
	std::string out;
#define put(...) append_line(out, __VA_ARGS__)
	auto array = [&](const char *name, const auto &arr) {
		for (std::size_t i = 0; i < arr.size(); ++i)
			put("%s%u=%d", name, unsigned(i), arr[i]);
	};
	auto order = [&](const char *name, const std::array<std::uint8_t, WEAPON_ORDER_BYTES> &o) {
		// Six values, because read_weapon_order takes exactly six.
		put("%s=0x%x,0x%x,0x%x,0x%x,0x%x,0x%x", name, o[0], o[1], o[2], o[3], o[4], o[5]);
	};
	out += QLN_HEADER;
	out += '\n';
	if constexpr (ZV_GAME == 1) {
		out += "[weapon reorder]\n";
		order("primary", cfg.primary_order);
		order("secondary", cfg.secondary_order);
		out += "[end]\n";
	}
	out += "[keyboard]\n";
	array("sensitivity", cfg.keyboard_sensitivity);
	out += "[end]\n[joystick]\n";
	array("sensitivity", cfg.joystick_sensitivity);
	array("linearity", cfg.joystick_linearity);
	array("speed", cfg.joystick_speed);
	array("deadzone", cfg.joystick_deadzone);
	out += "[end]\n[mouse]\n";
	put("flightsim=%i", int(cfg.mouse_flightsim));
	array("sensitivity", cfg.mouse_sensitivity);
	array("overrun", cfg.mouse_overrun);
	put("fsdead=%i", cfg.mouse_fsdead);
	put("fsindi=%i", cfg.mouse_fsindi);
	out += "[end]\n[weapon keys v2]\n";
	for (std::size_t i = 0; i < WEAPON_KEYS; ++i) {
		const auto &k = cfg.weapon_key_settings[i];
		put("%u=0x%x,0x%x,0x%x", unsigned((i + 1) % 10), k[0], k[1], k[2]);
	}
	out += "[end]\n[cockpit]\n";
	if constexpr (ZV_GAME == 1)
		put("mode=%i", cfg.cockpit_mode);
	put("hud=%u", unsigned(cfg.hud));
	put("rettype=%i", int(cfg.rettype));
	put("retrgba=%i,%i,%i,%i", cfg.retrgba[0], cfg.retrgba[1], cfg.retrgba[2], cfg.retrgba[3]);
	put("retsize=%i", cfg.retsize);
	out += "[end]\n[toggles]\n";
	for (const toggle_key &t : TOGGLES)
		put("%s=%i", t.key, t.as_int ? cfg.*t.as_int : int(cfg.*t.as_byte));
	out += "[end]\n[graphics]\n";
	for (const toggle_key &t : GRAPHICS)
		put("%s=%i", t.key, cfg.*t.as_int);
	out += "[end]\n[qln version]\n";
	// Differs from the 0.56.0 that qln_line looks for, so reading this file back doesn't clear any
	// mouse bindings.
	put("qln version=%s", VERSION_LINE_VALUE);
	out += "[end]\n[end]\n";
#undef put
	return out;
}

// Returns 0 when the pilot was loaded, 2 when there is no pilot file and -1 when it couldn't be
// read or was refused. The local player's callsign must be set before, as it names the files. The
// binary file comes first and the options file then overrides or completes it.
int read_player_file()
{
	const std::string name = pilot_file_path(local_callsign(), "plr");
	if (!zvc::PHYSFSX_exists(name.c_str()))
		return 2;
	std::vector<std::uint8_t> bytes;
	if (!read_whole(name.c_str(), bytes)) {
		show_error(text_string(TXT_ERROR), std::string("Error reading PLR file\n\n") + zvc::PHYSFSX_last_error());
		return -1;
	}
	// A refused file leaves the pilot's settings as they were.
	const auto before = std::make_unique<pilot_settings>(PlayerCfg);
	// Gives defaults to everything that an older file doesn't contain, and keeps the previous
	// pilot's values from showing through.
	reset_player_config();
	const plr_read_outcome o = plr_file_read(bytes, PlayerCfg);
	// Tested before the ordinary refusal, because a fatal outcome also has result -1.
	if (o.fatal)
		zvc::error_fatal_printf("similar\\main\\playsave", o.fatal_line, "read_player_file", "reading at %lu",
			static_cast<unsigned long>(o.fatal_position));
	if (o.result < 0) {
		// The reset above has already applied the default bindings, so restoring the settings
		// isn't enough: the old bindings must be applied again.
		PlayerCfg = *before;
		kconfig_apply_player_bindings();
		show_error(o.title.c_str(), o.message);
		return -1;
	}
	// The orders come unchecked from the file and are used to pick weapons, so a malformed one is
	// replaced here without a message.
	validate_weapon_order(PlayerCfg.primary_order);
	validate_weapon_order(PlayerCfg.secondary_order);
	const std::string qln = pilot_file_path(local_callsign(), "qln");
	std::vector<std::uint8_t> text;
	// A pilot without an options file is no error; the values set so far stand.
	if (read_whole(qln.c_str(), text)) {
		// qln_lines stops at a zero, and the file's bytes don't bring one of their own.
		text.push_back(0);
		qln_file_read(reinterpret_cast<const char *>(text.data()), PlayerCfg);
		if constexpr (ZV_GAME == 1) {
			// In the first game the options file can replace both orders, so they need checking a
			// second time.
			validate_weapon_order(PlayerCfg.primary_order);
			validate_weapon_order(PlayerCfg.secondary_order);
		}
	}
#if ZV_GAME == 1
	std::vector<std::uint8_t> eff;
	// Without this file the totals stay as the reset left them. When its check fails, both are set
	// to 0.
	if (read_whole(pilot_file_path(local_callsign(), "eff").c_str(), eff)) {
		eff.push_back(0);
		efficiency_file_read(reinterpret_cast<const char *>(eff.data()), PlayerCfg.net_kills_total,
			PlayerCfg.net_deaths_total);
	}
#endif
	if (o.guard_failed) {
		const char *const buttons[] = {"Shame on me"};
		menu_message_box(nullptr, buttons, 1, "Trying to cheat eh?");
		// Stores the cleared totals with a matching guard; otherwise the message would return at
		// the next loading.
		write_plr(PlayerCfg);
	}
	// Comes after the options file, which may still have emptied mouse bindings.
	kconfig_apply_player_bindings();
	return 0;
}

void save_player_profile()
{
	// Nothing is written during demo playback, so the files keep the state from before it.
	if (demo_state == ND_STATE_PLAYBACK)
		return;
	write_game_config();
	write_qln(PlayerCfg);
	write_plr(PlayerCfg);
}

// Writes one key per line with the names that ngp_line knows; a field added here needs its entry
// there as well. A failed write gives no message.
void save_netgame_settings(const netgame_record &ng)
{
	const std::string name = pilot_file_path(local_callsign(), "ngp");
	const std::string temp = pilot_file_path(local_callsign(), "ng$");
	std::string out;
#define put(...) append_line(out, __VA_ARGS__)
	put("game_name=%s", ng.game_name.data());
	put("gamemode=%u", unsigned(ng.gamemode));
	put("RefusePlayers=%u", unsigned(ng.RefusePlayers));
	put("difficulty=%u", unsigned(ng.difficulty));
	put("game_flags=%u", unsigned(ng.game_flags & NETGAME_FLAGS_SENT));
	put("AllowedItems=%u", unsigned(ng.AllowedItems));
	put("SpawnGrantedItems=%u", unsigned(ng.SpawnGrantedItems));
	put("DuplicatePrimaries=%u", unsigned(ng.duplicate_powerups & 7));
	// Unpacks the shared number: 0x28 >> 3 gives 5 secondaries.
	put("DuplicateSecondaries=%u", unsigned((ng.duplicate_powerups >> 3) & 7));
	put("DuplicateAccessories=%u", unsigned((ng.duplicate_powerups >> 6) & 7));
	put("Allow_marker_view=%i", int(ng.Allow_marker_view));
	put("AlwaysLighting=%i", int(ng.AlwaysLighting));
	put("ShowEnemyNames=%i", int(ng.ShowEnemyNames));
	put("BrightPlayers=%i", int(ng.BrightPlayers));
	put("InvulAppear=%i", int(ng.InvulAppear));
	put("KillGoal=%i", int(ng.KillGoal));
	put("PlayTimeAllowed=%i", int(ng.PlayTimeAllowed));
	put("control_invul_time=%i", int(ng.control_invul_time));
	put("PacketsPerSec=%i", int(ng.PacketsPerSec));
	put("NoFriendlyFire=%u", unsigned(ng.NoFriendlyFire));
	put("Mouselook=%u", unsigned(ng.Mouselook));
	put("Tracker=%u", unsigned(ng.Tracker));
	// ngp_line doesn't know this key, so it is passed over on loading.
	put("ngp version=%s", VERSION_LINE_VALUE);
#undef put
	write_replacing(name, temp, [&](PHYSFS_File *f) { return zvc::PHYSFSX_puts(f, out.c_str()); });
}

// Without a profile the record stays as the caller set it up, and with one only the fields named
// in it change, so ng should hold its defaults before the call.
void load_netgame_settings(netgame_record &ng)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(pilot_file_path(local_callsign(), "ngp").c_str());
	if (!f)
		return;
	std::array<char, QLN_LINE_BYTES> line;
	while (zvc::PHYSFSX_fgets(line, f.get())) {
		// The line is cut in place: the key ends where the equals sign stood and the value follows
		// it. Lines without one are skipped.
		char *eq = std::strchr(line.data(), '=');
		if (!eq)
			continue;
		*eq = 0;
		ngp_line(ng, line.data(), eq + 1);
	}
}

// Never fails to give an entry: a mission not yet in the table gets one, so even a query can
// change PlayerCfg. The reference points into PlayerCfg, and loading or resetting a pilot changes
// what it shows.
highest_level_entry &find_highest_level_entry()
{
	if (PlayerCfg.NHighestLevels > MAX_HIGHEST_LEVELS)
		zvc::throw_partial_range_error(__FILE__, __LINE__, "end", PlayerCfg.NHighestLevels,
			PlayerCfg.HighestLevels.data(), MAX_HIGHEST_LEVELS, "PlayerCfg.HighestLevels");
	// Entries hold 8 characters of the name: a longer name is compared by those, so it finds its entry again.
	std::array<char, MISSION_SHORT_NAME_BYTES> name;
	copy_text(name, mission_short_name());
	for (std::size_t i = 0; i < PlayerCfg.NHighestLevels; ++i)
		if (!zvc::string_compare_nocase(PlayerCfg.HighestLevels[i].shortname.data(), name.data()))
			return PlayerCfg.HighestLevels[i];
	// With a full table the last entry is given up for the new mission, and the count stays at its
	// maximum.
	std::size_t i = PlayerCfg.NHighestLevels;
	if (i < MAX_HIGHEST_LEVELS)
		++PlayerCfg.NHighestLevels;
	else
		i = MAX_HIGHEST_LEVELS - 1;
	highest_level_entry &e = PlayerCfg.HighestLevels[i];
	e.shortname = name;
	// Below every real level, so set_highest_level will raise it at the first finished level.
	e.level_num = 0;
	return e;
}

void set_highest_level(std::uint8_t level)
{
	// The settings in memory are the pilot's: reading the file again would drop unsaved changes.
	highest_level_entry &e = find_highest_level_entry();
	// The record only goes up, and the files are written only when it does: reaching level 3 again
	// after 7 changes nothing.
	if (e.level_num < level) {
		e.level_num = level;
		save_player_profile();
	}
}

int get_highest_level()
{
	// Adds an entry with level 0 when the mission has none, but doesn't save it.
	int level = find_highest_level_entry().level_num;
	// With an own entry of 3 and a shared one of 7, a mission without a short name gets 7.
	if (!*mission_short_name() && PlayerCfg.NHighestLevels) {
		for (std::size_t i = 0; i < PlayerCfg.NHighestLevels; ++i)
			if (!zvc::string_compare_nocase(PlayerCfg.HighestLevels[i].shortname.data(), UNNAMED_MISSION_SHARE))
				level = std::max<int>(level, PlayerCfg.HighestLevels[i].level_num);
	}
	return level;
}

#if ZV_GAME == 1
namespace {

// The key line's digits: each decimal digit of the value becomes one of ten letters, shifted by its
// place, the field's letter and its salt; the field's letter checks the digits.
constexpr char EFFICIENCY_DIGITS[] = "kqmzwrtpxv";
constexpr const char *EFFICIENCY_KEY = "key:01 ";

// The length, the digits' sum and the salt together choose the letter: "42" with salt 1 gives 2 +
// 7 + 4 + 2 = 15, which is 'p'.
char efficiency_letter(const std::string &digits, unsigned salt)
{
	unsigned sum = unsigned(digits.size()) + salt * 7;
	for (const char d : digits)
		sum += unsigned(d - '0');
	return char('a' + sum % 26);
}

// Puts the letter in front of the coded digits. For 42 with salt 1 the letter is 'p' (112): the
// first digit gives (4 + 112 + 1) % 10 = 7, 'p', the second (2 + 112 + 1 + 3) % 10 = 8, 'x', so
// the field is "ppx".
std::string efficiency_field(int value, unsigned salt)
{
	// Taken as unsigned, so there is no minus sign to code and at most ten digits.
	const std::string digits = std::to_string(static_cast<std::uint32_t>(value));
	const char letter = efficiency_letter(digits, salt);
	std::string out(1, letter);
	for (std::size_t i = 0; i < digits.size(); ++i)
		out += EFFICIENCY_DIGITS[(unsigned(digits[i] - '0') + unsigned(letter) + salt + 3 * i) % 10];
	return out;
}

}

// Undoes efficiency_field for the same salt and returns -1 for a field that can't have come from
// it: no digits, more than ten, a foreign character, a wrong letter or a value above 32 bits.
long long efficiency_decode_value(char letter, const char *code, unsigned salt)
{
	std::string digits;
	const std::size_t n = std::strlen(code);
	if (!n || n > 10)
		return -1;
	for (std::size_t i = 0; i < n; ++i) {
		const char *at = std::strchr(EFFICIENCY_DIGITS, code[i]);
		if (!at || !code[i])
			return -1;
		const unsigned shift = (unsigned(static_cast<unsigned char>(letter)) + salt + 3 * unsigned(i)) % 10;
		// Adding 10 before subtracting the shift keeps the unsigned number from wrapping. For 'p'
		// at 7 with shift 3: (7 + 10 - 3) % 10 = 4, the digit that was coded.
		digits += char('0' + (unsigned(at - EFFICIENCY_DIGITS) + 10 - shift) % 10);
	}
	// The letter is computed again from the decoded digits, which catches a changed digit unless
	// the sum happens to give the same letter.
	if (efficiency_letter(digits, salt) != letter)
		return -1;
	const unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
	return v > 0xffffffffull ? -1 : static_cast<long long>(v);
}

// Writes both totals in plain digits and then twice each in the key line, in the order kills,
// deaths, kills, deaths with salts 1 to 4. efficiency_file_read relies on that order.
std::string efficiency_file_build(int kills, int deaths)
{
	char text[160];
	std::snprintf(text, sizeof text, "kills:%i\ndeaths:%i\n%s%s %s %s %s\n", kills, deaths, EFFICIENCY_KEY,
		efficiency_field(kills, 1).c_str(), efficiency_field(deaths, 2).c_str(), efficiency_field(kills, 3).c_str(),
		efficiency_field(deaths, 4).c_str());
	return text;
}

bool efficiency_file_read(const char *text, int &kills, int &deaths)
{
	long long k = -1, d = -1;
	bool key_ok = false;
	// Start values that differ from those of k and d, so a missing line can't pass for a match.
	long long stored_k = -2, stored_d = -2;
	constexpr std::size_t EFFICIENCY_LINE_BYTES = 128;
	for (const std::string &line : qln_lines(text, EFFICIENCY_LINE_BYTES)) {
		// Converted to unsigned like the coded values, so a negative total compares equal to its
		// decoded form.
		if (!line.compare(0, 6, "kills:"))
			stored_k = static_cast<std::uint32_t>(std::strtol(line.c_str() + 6, nullptr, 10));
		else if (!line.compare(0, 7, "deaths:"))
			stored_d = static_cast<std::uint32_t>(std::strtol(line.c_str() + 7, nullptr, 10));
		else if (!line.compare(0, std::strlen(EFFICIENCY_KEY), EFFICIENCY_KEY)) {
			char f[4][16];
			// Each field is limited to 15 characters to fit its buffer with the zero; a key line
			// with fewer than four fields is ignored.
			if (std::sscanf(line.c_str() + std::strlen(EFFICIENCY_KEY), "%15s %15s %15s %15s", f[0], f[1], f[2], f[3]) != 4)
				continue;
			long long v[4];
			for (unsigned i = 0; i < 4; ++i)
				v[i] = efficiency_decode_value(f[i][0], f[i] + 1, i + 1);
			k = v[0];
			d = v[1];
			key_ok = v[0] >= 0 && v[1] >= 0 && v[0] == v[2] && v[1] == v[3];
		}
	}
	// The totals count only when both coded copies agree with each other and with the plain lines.
	// Otherwise both become 0, so the outputs are set in either case and the result tells which.
	if (key_ok && k == stored_k && d == stored_d) {
		kills = int(static_cast<std::uint32_t>(k));
		deaths = int(static_cast<std::uint32_t>(d));
		return true;
	}
	kills = 0;
	deaths = 0;
	return false;
}

// Stores the totals now in PlayerCfg under the local pilot's name. A failed write is passed over
// silently and leaves the earlier file in place.
void save_efficiency_stats()
{
	const std::string name = pilot_file_path(local_callsign(), "eff");
	const std::string temp = pilot_file_path(local_callsign(), "ef$");
	const std::string text = efficiency_file_build(PlayerCfg.net_kills_total, PlayerCfg.net_deaths_total);
	write_replacing(name, temp, [&](PHYSFS_File *f) { return zvc::PHYSFSX_puts(f, text.c_str()); });
}
#endif

}
