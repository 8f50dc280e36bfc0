// High scores: the table of "zorvane.hi" and its window.
#include "similar/main/scores.h"

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/main/record_bytes.h"
#include "common/main/window.h"
#include "common/misc/physfsx.h"
#include "common/raster/draw2d.h"
#include "similar/2d/font.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/gamefont.h"
#include "similar/main/laser.h"
#include "similar/main/menu.h"
#include "similar/main/player.h"
#include "similar/main/text.h"
#include "common/include/unbuilt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ZV_NS {

int Scores_starting_level = 1;

namespace {

constexpr std::size_t TXT_HIGH_SCORES = 7;
constexpr std::size_t TXT_OK = 35;
// The first of five consecutive texts; draw_scores adds the difficulty 0..4 to it.
constexpr std::size_t TXT_DIFFICULTY_0 = 13;
constexpr std::size_t TXT_KILLS = 88;
constexpr std::size_t TXT_HOSTAGE = 375;
constexpr std::size_t TXT_HIGH_SCORE_NAME = 408;
constexpr std::size_t TXT_HIGH_SCORE_SCORE = 409;
constexpr std::size_t TXT_HIGH_SCORE_SKILL = 410;
constexpr std::size_t TXT_HIGH_SCORE_LEVELS = 411;
constexpr std::size_t TXT_HIGH_SCORE_TIME = 412;
constexpr std::size_t TXT_NEW_HIGH_SCORE = 413;
constexpr std::size_t TXT_TOP_TEN = 414;
constexpr std::size_t TXT_ENTER_SAYING = 415;
constexpr std::size_t TXT_FIRST_PLACE_SAYING = 416;
constexpr const char *HIGH_SCORE_TEMP_FILE = "zorvane.hi.tmp";
constexpr const char *NO_COMMENT = "No comment";

struct default_entry { const char *name; std::int32_t score; };
// Must stay sorted from best to worst: scores_place stops at the first entry that a score beats.
constexpr default_entry Default_scores[MAX_HIGH_SCORES] = {
	{"Quillon", 10000}, {"Vessa", 9000}, {"Orrin", 8000}, {"Talk", 7000}, {"Mirel", 6000},
	{"Brask", 5000}, {"Ketta", 4000}, {"Dunmo", 3000}, {"Fenwy", 2000}, {"Aldo", 1000},
};

// A null text becomes an empty one and a long text is cut to N - 1 characters. Clearing the array
// first leaves zeros behind the text, and scores_encode copies those bytes into the file too.
template <std::size_t N>
void set_text(std::array<char, N> &to, const char *from)
{
	to.fill(0);
	std::snprintf(to.data(), N, "%s", from ? from : "");
}

// A string field of the file: at most size - 1 characters are kept, so it always ends in NUL.
template <std::size_t N>
void read_text(std::array<char, N> &to, const std::uint8_t *from)
{
	std::memcpy(to.data(), from, N);
	to[N - 1] = 0;
}

// Low byte first; the cast brings the sign back, so the bytes FF FF give 65535 and then -1.
std::int16_t read_s16(const std::uint8_t *p) { return std::int16_t(p[0] | p[1] << 8); }
std::int32_t read_s32(const std::uint8_t *p)
{
	// The bytes are widened to unsigned before shifting, so a top byte of 0x80 or more does not
	// shift into the sign of an int.
	return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
		std::uint32_t(p[3]) << 24);
}
void write_s16(std::uint8_t *p, std::int16_t v)
{
	p[0] = std::uint8_t(v);
	p[1] = std::uint8_t(std::uint16_t(v) >> 8);
}
void write_s32(std::uint8_t *p, std::int32_t v)
{
	for (int i = 0; i < 4; ++i)
		p[i] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

// A percentage rounded down, so 3 of 8 gives 37. A whole of 0 gives 0 instead of a division by
// zero, and the cap keeps the result within 16 bits.
std::int16_t ratio(unsigned part, unsigned whole)
{
	return whole ? std::int16_t(std::min<unsigned>(part * 100u / whole, 32767u)) : 0;
}

// ---- The window

struct scores_window_data {
	// The window's own copy of the table: scores_view can put another entry into it without
	// changing the file.
	high_score_file file;
	int highlighted = -1;
};

void draw_scores(zvc::gr_canvas &canvas, const scores_window_data &d)
{
	const int w = canvas.bitmap.width, h = canvas.bitmap.height;
	// Positions are laid out on a 320 by 200 grid and scaled to the canvas: at 640 by 400, X(20)
	// is 40 and Y(46) is 92.
	const float sx = float(w) / 320.0f, sy = float(h) / 200.0f;
	const auto X = [&](int x) { return int(float(x) * sx); };
	const auto Y = [&](int y) { return int(float(y) * sy); };
	zvc::gr_clear_canvas(canvas, zvc::gr_find_closest_colour(0, 0, 0));
	menu_draw_frame_background(canvas, X(5), Y(5), X(315), Y(195));
	const zvc::grs_font &big = menu_font(GFONT_MEDIUM_3);
	const zvc::grs_font &small = menu_font(GFONT_SMALL);
	int tw = 0, th = 0, nw = 0;
	gr_canvas_set_font(canvas, &big);
	gr_canvas_set_font_colours(canvas, zvc::gr_find_closest_colour(63, 63, 63), -1);
	const char *title = text_string(TXT_HIGH_SCORES);
	gr_get_string_size(big, title, &tw, &th, &nw);
	gr_draw_string(canvas, (w - tw) / 2, Y(15), title);

	gr_canvas_set_font(canvas, &small);
	const std::uint8_t normal = zvc::gr_find_closest_colour(28, 34, 28);
	const std::uint8_t heading = zvc::gr_find_closest_colour(31, 26, 5);
	const std::uint8_t highlight = zvc::gr_find_closest_colour(63, 63, 20);
	gr_canvas_set_font_colours(canvas, heading, -1);
	// place, name, score, levels, skill, kill ratio, hostage ratio, time
	const int cols[] = {X(20), X(26), X(80), X(124), X(160), X(202), X(234), X(272)};
	const int head_y = Y(46);
	gr_draw_string(canvas, cols[1], head_y, text_string(TXT_HIGH_SCORE_NAME));
	gr_draw_string(canvas, cols[2], head_y, text_string(TXT_HIGH_SCORE_SCORE));
	gr_draw_string(canvas, cols[3], head_y, text_string(TXT_HIGH_SCORE_LEVELS));
	gr_draw_string(canvas, cols[4], head_y, text_string(TXT_HIGH_SCORE_SKILL));
	gr_draw_string(canvas, cols[5], head_y, text_string(TXT_KILLS));
	gr_draw_string(canvas, cols[6], head_y, text_string(TXT_HOSTAGE));
	gr_draw_string(canvas, cols[7], head_y, text_string(TXT_HIGH_SCORE_TIME));
	for (std::size_t i = 0; i < MAX_HIGH_SCORES; ++i) {
		const high_score_entry &e = d.file.stats[i];
		// Rows are 9 grid lines apart: the first at 59, the tenth at 140, which leaves room for
		// the saying at 152.
		const int y = Y(59 + int(i) * 9);
		gr_canvas_set_font_colours(canvas, int(i) == d.highlighted ? highlight : normal, -1);
		// Drawn before the test for an empty name, so an unused place still shows its number.
		font_printf(canvas, cols[0] - X(11), y, "%d.", int(i + 1));
		if (!e.name[0])
			continue;
		gr_draw_string(canvas, cols[1], y, e.name.data());
		font_printf(canvas, cols[2], y, "%d", int(e.score));
		gr_draw_string(canvas, cols[3], y, scores_levels_text(e).c_str());
		// The entry handed to scores_view has not passed through scores_decode, so the difficulty
		// is bounded here again to stay within the five texts.
		gr_draw_string(canvas, cols[4], y, text_string(TXT_DIFFICULTY_0 + std::size_t(std::clamp<int>(e.diff_level, 0, 4))));
		font_printf(canvas, cols[5], y, "%d%%", int(e.kill_ratio));
		font_printf(canvas, cols[6], y, "%d%%", int(e.hostage_ratio));
		// A negative time shows as zero. 3725 seconds come out as 1:02:05: 3725 / 3600 is 1, 62 %
		// 60 is 2 and 3725 % 60 is 5.
		const int t = std::max(0, int(e.seconds));
		font_printf(canvas, cols[7], y, "%d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
	}
	gr_canvas_set_font_colours(canvas, heading, -1);
	const char *saying = d.file.cool_saying.data();
	// The width is measured without the quotes, and the small shift to the left below makes up for
	// the opening one.
	gr_get_string_size(small, saying, &tw, &th, &nw);
	font_printf(canvas, (w - tw) / 2 - X(2), Y(152), "'%s'", saying);
}

zvc::window_event_result scores_handler(zvc::window *wind, const zvc::window_event &event, void *data)
{
	auto &d = *static_cast<scores_window_data *>(data);
	using zvc::window_event_result;
	switch (event.type) {
	case zvc::EVENT_WINDOW_ACTIVATED:
		// Drops keys still waiting from the screen before, which would otherwise close the window
		// at once.
		zvc::key_flush();
		return window_event_result::ignored;
	case zvc::EVENT_KEY_COMMAND:
		// The standard handler goes first, so a key it uses leaves the window open; another key
		// closes it.
		if (zvc::event_pass_to_standard_handler(event) != window_event_result::ignored)
			return window_event_result::handled;
		return window_event_result::close;
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
		return window_event_result::close;
	case zvc::EVENT_WINDOW_DRAW:
		gr_apply_palette(zvc::gr_game_palette);
		draw_scores(wind->canvas(), d);
		menu_limit_frame();
		return window_event_result::handled;
	default:
		return window_event_result::ignored;
	}
}

}

void scores_default(high_score_file &f)
{
	// Clears the ratios and times as well, which the loop below does not set.
	f = {};
	set_text(f.cool_saying, text_string(TXT_FIRST_PLACE_SAYING));
	for (std::size_t i = 0; i < MAX_HIGH_SCORES; ++i) {
		set_text(f.stats[i].name, Default_scores[i].name);
		f.stats[i].score = Default_scores[i].score;
		f.stats[i].starting_level = 1;
		// Integer division gives steps: places 0 to 2 end at level 3, places 3 to 6 at level 2 and
		// places 7 to 9 at level 1.
		f.stats[i].ending_level = std::int8_t(1 + (MAX_HIGH_SCORES - i) / 4);
		// Two places share a difficulty, from 0 for the first pair to 4 for the last.
		f.stats[i].diff_level = std::int8_t(std::min<std::size_t>(i / 2, 4));
	}
}

std::array<std::uint8_t, HIGH_SCORE_FILE_BYTES> scores_encode(const high_score_file &f)
{
	// Starts as zeros, so the pad bytes that nothing below writes have a fixed value.
	std::array<std::uint8_t, HIGH_SCORE_FILE_BYTES> b{};
	std::copy(HIGH_SCORE_SIGNATURE.begin(), HIGH_SCORE_SIGNATURE.end(), b.begin());
	std::memcpy(&b[4], f.cool_saying.data(), HIGH_SCORE_SAYING_BYTES);
	b[4 + HIGH_SCORE_SAYING_BYTES - 1] = 0;
	for (std::size_t i = 0; i < MAX_HIGH_SCORES; ++i) {
		// The entries begin at 56, after signature 4, saying 50 and pad 2. The tenth starts at 56
		// + 9 * 28 = 308 and ends at 336, the file's length.
		std::uint8_t *p = &b[56 + i * HIGH_SCORE_ENTRY_BYTES];
		const high_score_entry &e = f.stats[i];
		std::memcpy(p, e.name.data(), HIGH_SCORE_NAME_BYTES);
		p[HIGH_SCORE_NAME_BYTES - 1] = 0;
		write_s32(p + 12, e.score);
		p[16] = std::uint8_t(e.starting_level);
		p[17] = std::uint8_t(e.ending_level);
		p[18] = std::uint8_t(e.diff_level);
		// Byte 19 is skipped as padding, which puts the ratios at 20 and 22 and the time at 24.
		// scores_decode uses the same offsets, so a change here must be made there too.
		write_s16(p + 20, e.kill_ratio);
		write_s16(p + 22, e.hostage_ratio);
		write_s32(p + 24, e.seconds);
	}
	return b;
}

bool scores_decode(const std::uint8_t *data, std::size_t size, high_score_file &f)
{
	// The length is tested first, so the signature is not compared against data that is too short.
	// On false, f is left as it was.
	if (size != HIGH_SCORE_FILE_BYTES || !std::equal(HIGH_SCORE_SIGNATURE.begin(), HIGH_SCORE_SIGNATURE.end(), data))
		return false;
	read_text(f.cool_saying, data + 4);
	for (std::size_t i = 0; i < MAX_HIGH_SCORES; ++i) {
		const std::uint8_t *p = data + 56 + i * HIGH_SCORE_ENTRY_BYTES;
		high_score_entry &e = f.stats[i];
		read_text(e.name, p);
		e.score = read_s32(p + 12);
		e.starting_level = std::int8_t(p[16]);
		e.ending_level = std::int8_t(p[17]);
		// Read as a signed byte before the clamp: 0xFF is -1 and becomes 0, not 4.
		e.diff_level = std::int8_t(std::clamp<int>(std::int8_t(p[18]), 0, 4));
		e.kill_ratio = read_s16(p + 20);
		e.hostage_ratio = read_s16(p + 22);
		e.seconds = read_s32(p + 24);
	}
	return true;
}

void scores_read(high_score_file &f)
{
	zvc::physfsx_file file = zvc::PHYSFSX_open_read(HIGH_SCORE_FILE);
	if (!file) {
		scores_default(f);
		return;
	}
	// One byte more than a valid file: a longer file then reads as 337 bytes and fails the length
	// test, where an exact buffer would accept its first 336.
	std::array<std::uint8_t, HIGH_SCORE_FILE_BYTES + 1> b{};
	const std::int64_t got = zvc::PHYSFSX_read_bytes(file.get(), b.data(), b.size());
	zvc::PHYSFSX_close(file);
	// A failed or empty read counts as damaged. The test for got > 0 also keeps a negative result
	// from turning into a huge size.
	if (got > 0 && scores_decode(b.data(), std::size_t(got), f))
		return;
	// A damaged table is kept aside so the next write does not replace what the player had.
	zvc::console_printf(zvc::CON_NORMAL, "High scores: %s is damaged; kept as %s, the default table is used.",
		HIGH_SCORE_FILE, HIGH_SCORE_BAD_FILE);
	// Frees the name for the rename, so just the latest damaged file is kept.
	zvc::PHYSFSX_delete(HIGH_SCORE_BAD_FILE);
	zvc::PHYSFSX_rename(HIGH_SCORE_FILE, HIGH_SCORE_BAD_FILE);
	scores_default(f);
}

bool scores_write(const high_score_file &f)
{
	const auto bytes = scores_encode(f);
	{
		// The block ends the file's use before the rename. Until then the old table is untouched,
		// so a failure up to here costs the temporary file and nothing else.
		zvc::physfsx_file file = zvc::PHYSFSX_open_write(HIGH_SCORE_TEMP_FILE);
		if (!file) {
			zvc::console_printf(zvc::CON_NORMAL, "High scores: cannot write %s.", HIGH_SCORE_TEMP_FILE);
			return false;
		}
		const bool wrote = zvc::PHYSFSX_write_bytes(file.get(), bytes.data(), bytes.size()) == std::int64_t(bytes.size());
		// Close stands first in the test so that it also runs after a failed write; a close that
		// fails counts as a failed write.
		if (!zvc::PHYSFSX_close(file) || !wrote) {
			zvc::PHYSFSX_delete(HIGH_SCORE_TEMP_FILE);
			zvc::console_printf(zvc::CON_NORMAL, "High scores: cannot write %s.", HIGH_SCORE_TEMP_FILE);
			return false;
		}
	}
	if (!zvc::PHYSFSX_rename(HIGH_SCORE_TEMP_FILE, HIGH_SCORE_FILE)) {
		zvc::PHYSFSX_delete(HIGH_SCORE_TEMP_FILE);
		zvc::console_printf(zvc::CON_NORMAL, "High scores: cannot replace %s.", HIGH_SCORE_FILE);
		return false;
	}
	return true;
}

void scores_fill_entry(high_score_entry &e)
{
	const player_record &p = get_local_player();
	e = {};
	set_text(e.name, p.callsign.data());
	e.score = p.score;
	e.starting_level = std::int8_t(std::clamp(Scores_starting_level, -128, 127));
	e.ending_level = p.level;
	e.diff_level = std::int8_t(std::min(Difficulty_level, 4u));
	// Negative kills become 0 before the conversion to unsigned, which would make them a huge
	// count.
	e.kill_ratio = ratio(unsigned(std::max<int>(p.num_kills_total, 0)), p.num_robots_total);
	e.hostage_ratio = ratio(p.hostages_rescued_total, p.hostages_total);
	// time_total is in 16.16 seconds and hours are counted apart: 1 hour and 0x1E8000 (30.5
	// seconds) give 3630.
	e.seconds = std::int32_t(p.hours_total * 3600 + (p.time_total >> 16));
}

// Relies on the table being sorted. Against the built-in table 8000 passes its equal at index 2
// and takes place 3, while 1000 beats nobody and gives -1.
int scores_place(const high_score_file &f, std::int32_t score)
{
	for (std::size_t i = 0; i < MAX_HIGH_SCORES; ++i)
		if (score > f.stats[i].score)
			return int(i);
	return -1;
}

void scores_insert(high_score_file &f, int place, const high_score_entry &e)
{
	if (place < 0 || std::size_t(place) >= MAX_HIGH_SCORES)
		return;
	// Runs from the bottom up, so an entry is copied down before it is overwritten. For place 9
	// the loop does nothing and the tenth is simply replaced.
	for (std::size_t i = MAX_HIGH_SCORES - 1; i > std::size_t(place); --i)
		f.stats[i] = f.stats[i - 1];
	f.stats[std::size_t(place)] = e;
}

// A start of -2 and an end of 5 give "S2-5"; a start of 3 and an end of -1 give "3-S1".
std::string scores_levels_text(const high_score_entry &e)
{
	char s[24];
	if (e.starting_level < 0)
		std::snprintf(s, sizeof s, "S%d-%d", -e.starting_level, int(e.ending_level));
	else if (e.ending_level < 0)
		std::snprintf(s, sizeof s, "%d-S%d", int(e.starting_level), -e.ending_level);
	else
		std::snprintf(s, sizeof s, "%d-%d", int(e.starting_level), int(e.ending_level));
	return s;
}

ZV_SEAM_POINT void scores_view(const high_score_entry *entry, int highlighted)
{
	// Owned here and lent to the window as its data pointer, so it must live until the loop below
	// has ended.
	auto d = std::make_unique<scores_window_data>();
	scores_read(d->file);
	d->highlighted = highlighted >= 0 && std::size_t(highlighted) < MAX_HIGH_SCORES ? highlighted : -1;
	if (entry && d->highlighted >= 0)
		d->file.stats[std::size_t(d->highlighted)] = *entry;
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	auto *wind = new zvc::callback_window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height, scores_handler,
		d.get());
	bool exists = true;
	// Set before the creation events, so the loop has its end condition from the window's first
	// event on. The function returns when the window is gone.
	wind->set_exists_flag(&exists);
	zvc::window_send_creation_events(wind);
	while (exists)
		zvc::event_process();
	// Keeps the key that closed the window from reaching the next screen.
	zvc::key_flush();
}

ZV_SEAM_POINT void scores_record_if_high()
{
	high_score_file f;
	scores_read(f);
	high_score_entry e;
	scores_fill_entry(e);
	const int place = scores_place(f, e.score);
	// Not good enough: the table is shown without a highlight and the file is not written.
	if (place < 0) {
		scores_view(nullptr, -1);
		return;
	}
	if (place == 0) {
		std::array<char, HIGH_SCORE_SAYING_BYTES> saying{};
		set_text(saying, NO_COMMENT);
		menu_item item;
		item.type = MENU_INPUT;
		item.text = saying.data();
		// 49 characters, which leaves the last byte of the buffer for the NUL.
		item.min_value = int(HIGH_SCORE_SAYING_BYTES - 1);
		item.value = -1;
		char title[256];
		std::snprintf(title, sizeof title, "%s\n'%s'", text_string(TXT_NEW_HIGH_SCORE), text_string(TXT_ENTER_SAYING));
		menu_run(title, nullptr, 1, &item, nullptr, nullptr, 0, nullptr);
		saying.back() = 0;
		// A pilot who clears the text gets the stock saying back.
		if (!saying[0])
			set_text(saying, NO_COMMENT);
		f.cool_saying = saying;
	} else {
		const char *ok = text_string(TXT_OK);
		menu_message_boxf(nullptr, &ok, 1, "%s %s!", text_string(TXT_TOP_TEN), e.name.data());
	}
	scores_insert(f, place, e);
	// Must come before the view, as scores_view reads the table from the file again.
	scores_write(f);
	scores_view(nullptr, place);
}

}
