#include "similar/main/text.h"

#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/misc/txb.h"

#include <cstring>
#include <string>
#include <vector>

namespace ZV_NS {

std::array<const char *, N_TEXT_STRINGS> Text_string = [] {
	std::array<const char *, N_TEXT_STRINGS> t;
	t.fill("");
	return t;
}();

namespace {

constexpr const char *PLAIN_FILE = "zorvane.tex";
constexpr const char *SCRAMBLED_FILE = "zorvane.txb";

// The demo list's title: the loader adds the line about the byte-order key to it.
constexpr std::size_t TXT_DEMO_LIST_TITLE = 350;
constexpr const char *DEMO_LIST_TITLE_SUFFIX = "\n<Ctrl-C> converts format\nIntel <-> PowerPC";

// Older second-game text files end after 644 strings; the five later ones get these texts.
constexpr std::size_t OLD_FILE_STRINGS = 644;
constexpr const char *OLD_FILE_MISSING[] = {"Z1", "UN", "P1", "R1", "Y1"};
// The old file of this length also lacks the "Windows Joystick" control name: the three names after it
// stand one place early there.
constexpr std::int64_t OLD_FILE_WITHOUT_JOYSTICK_BYTES = 14677;
constexpr std::size_t TXT_WINDOWS_JOYSTICK = 385;
constexpr const char *WINDOWS_JOYSTICK = "Windows Joystick";

static_assert(OLD_FILE_STRINGS + std::size(OLD_FILE_MISSING) == 649);
static_assert(TXT_WINDOWS_JOYSTICK + 3 < OLD_FILE_STRINGS && TXT_DEMO_LIST_TITLE < N_TEXT_STRINGS);

// Storage of the table: the file's bytes (lines cut in place) and entry 350's own copy.
std::vector<char> Text_buffer;
std::string Text_demo_list_title;

// Reads the whole file.
std::vector<char> read_all(PHYSFS_File *f)
{
	// Grown by what arrives: the declared length of an archive member is not trusted with a reservation.
	std::vector<char> data;
	char chunk[65536];
	for (;;) {
		const std::int64_t got = zvc::PHYSFSX_read_bytes(f, chunk, sizeof chunk);
		if (got <= 0)
			break;
		data.insert(data.end(), chunk, chunk + got);
	}
	return data;
}

// Resolves "\n", "\t" and "\\" in place; any other character after a backslash is fatal. A backslash
// that ends the line stays as it is.
void resolve_escapes(char *line, std::size_t line_number, const char *file_name)
{
	char *w = line;
	for (const char *r = line; *r; ++r) {
		if (*r != '\\' || r[1] == 0) {
			*w++ = *r;
			continue;
		}
		switch (*++r) {
		case 'n':
			*w++ = '\n';
			break;
		case 't':
			*w++ = '\t';
			break;
		case '\\':
			*w++ = '\\';
			break;
		default:
			ZV_FATAL("Unsupported key sequence <\\%c> on line %d of file <%s>", *r, int(line_number), file_name);
		}
	}
	*w = 0;
}

}

const char *text_string(std::size_t n)
{
	return n < N_TEXT_STRINGS ? Text_string[n] : "";
}

void txb_unscramble_string(char *line)
{
	zvc::txb_unscramble_bytes(line, std::strlen(line));
}

void txb_unscramble_buffer(char *buffer, std::size_t length)
{
	zvc::txb_unscramble_bytes(buffer, length);
}

void load_text()
{
	const std::string &alternate = zvc::Game_args.dbg_alt_text;
	const char *name = alternate.empty() ? PLAIN_FILE : alternate.c_str();
	bool scrambled = false;
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f) {
		name = SCRAMBLED_FILE;
		scrambled = true;
		f = zvc::PHYSFSX_open_read(name);
		if (!f)
			ZV_FATAL("Cannot open file ZORVANE.TEX or ZORVANE.TXB");
	}
	const std::int64_t file_length = zvc::PHYSFSX_file_length(f.get());
	std::vector<char> buffer = read_all(f.get());
	f.reset();
	if (!scrambled)
		std::erase(buffer, '\r');
	const std::size_t end = buffer.size();
	buffer.push_back(0);

	std::array<const char *, N_TEXT_STRINGS> table;
	table.fill("");
	std::string demo_list_title;
	std::size_t count = 0;
	for (std::size_t p = 0; count < N_TEXT_STRINGS && p < end; ++count) {
		char *const line = buffer.data() + p;
		char *const newline = static_cast<char *>(std::memchr(line, '\n', end - p));
		if (newline) {
			*newline = 0;
			p = std::size_t(newline - buffer.data()) + 1;
		} else
			p = end;
		if (scrambled)
			txb_unscramble_string(line);
		resolve_escapes(line, count + 1, name);
		table[count] = line;
		if (count == TXT_DEMO_LIST_TITLE)
			demo_list_title = std::string(line) + DEMO_LIST_TITLE_SUFFIX;
	}

	if (count < N_TEXT_STRINGS) {
		bool repaired = false;
		if constexpr (N_TEXT_STRINGS > OLD_FILE_STRINGS) {
			if (count == OLD_FILE_STRINGS) {
				for (std::size_t i = 0; i < std::size(OLD_FILE_MISSING); ++i)
					table[OLD_FILE_STRINGS + i] = OLD_FILE_MISSING[i];
				if (file_length == OLD_FILE_WITHOUT_JOYSTICK_BYTES) {
					for (std::size_t i = TXT_WINDOWS_JOYSTICK + 3; i > TXT_WINDOWS_JOYSTICK; --i)
						table[i] = table[i - 1];
					table[TXT_WINDOWS_JOYSTICK] = WINDOWS_JOYSTICK;
				}
				repaired = true;
			}
		}
		if (!repaired)
			ZV_FATAL("Not enough strings in text file - expecting %d, found %d\n", int(N_TEXT_STRINGS), int(count));
	}

	Text_buffer = std::move(buffer);   // the lines stay where they are
	Text_demo_list_title = std::move(demo_list_title);
	table[TXT_DEMO_LIST_TITLE] = Text_demo_list_title.c_str();   // every accepted file reaches this entry
	Text_string = table;
}

}
