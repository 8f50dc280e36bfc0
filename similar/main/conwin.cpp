#include "similar/main/conwin.h"

#include "common/arch/sdl/key.h"
#include "common/main/cmd.h"
#include "common/main/console.h"
#include "common/main/window.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/main/gamefont.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace ZV_NS {

namespace {

using zvc::window_event;
using zvc::window_event_result;

constexpr int CONSOLE_SHADE = 9;          // fade level that darkens the screen behind the panel
constexpr int SCROLLBAR_WIDTH = 3;        // pixels
constexpr int DASH_ON = 6, DASH_OFF = 4;  // pixels of the separator's dashes while scrolled back

// 6-bit colours of the look, found in the game palette when drawn.
struct rgb { int r, g, b; };
constexpr rgb COLOUR_FATAL{63, 22, 18};
constexpr rgb COLOUR_WARNING{63, 48, 12};
constexpr rgb COLOUR_HUD{24, 60, 24};
constexpr rgb COLOUR_NORMAL{54, 58, 63};
constexpr rgb COLOUR_VERBOSE{40, 44, 50};
constexpr rgb COLOUR_DEBUG{30, 33, 40};
constexpr rgb COLOUR_INPUT{63, 63, 63};
constexpr rgb COLOUR_PROMPT{28, 50, 63};
constexpr rgb COLOUR_BORDER{20, 38, 60};
constexpr rgb COLOUR_TRACK{16, 22, 34};

// Searched in the game palette directly: the shared closest-colour cache replaces its entries through
// the random generator, which drawing the console must not advance.
std::uint8_t palette_colour(const rgb &c)
{
	return zvc::gr_find_closest_colour_in(zvc::gr_game_palette, c.r, c.g, c.b);
}

rgb level_colour(int level)
{
	switch (level) {
	case zvc::CON_FATAL: return COLOUR_FATAL;
	case zvc::CON_WARNING: return COLOUR_WARNING;
	case zvc::CON_HUD: return COLOUR_HUD;
	case zvc::CON_NORMAL: return COLOUR_NORMAL;
	case zvc::CON_VERBOSE: return COLOUR_VERBOSE;
	default: return level < 0 ? COLOUR_FATAL : COLOUR_DEBUG;
	}
}

std::deque<std::string> History;   // oldest first

void history_add(const std::string &line)
{
	if (!History.empty() && History.back() == line)
		return;
	History.push_back(line);
	if (History.size() > CONSOLE_HISTORY_LINES)
		History.pop_front();
}

// Control bytes of console texts: 1 and 2 take the next byte as their argument; 3 to 6 stand alone.
bool takes_argument(unsigned char c) { return c == 1 || c == 2; }
bool stands_alone(unsigned char c) { return c >= 3 && c <= 6; }

// End of the longest run of text from pos that fits in width pixels (at least one character, so a
// row always advances). Control bytes take no room and are never split from their argument.
std::size_t fit_end(const zvc::grs_font &font, std::string_view s, std::size_t pos, int width)
{
	int x = 0;
	bool any = false;
	std::size_t i = pos;
	while (i < s.size()) {
		const unsigned char c = s[i];
		if (takes_argument(c)) {
			i = std::min(s.size(), i + 2);
			continue;
		}
		if (stands_alone(c)) {
			++i;
			continue;
		}
		const unsigned next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
		const int advance = gr_char_advance(font, c, next);
		if (any && x + advance > width)
			break;
		x += advance;
		any = true;
		++i;
	}
	return i;
}

// Pixel width of a run of plain text.
int text_width(const zvc::grs_font &font, std::string_view s)
{
	int x = 0;
	for (std::size_t i = 0; i < s.size(); ++i)
		x += gr_char_advance(font, static_cast<unsigned char>(s[i]),
			i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0);
	return x;
}

// One row of the scroll-back as drawn: its text (a colour set on an earlier row of the same line is
// repeated in front) and the colour of the line's level.
struct console_row {
	std::string text;
	std::uint8_t colour;
	std::size_t line;    // index of its line in the scroll-back
};

// Breaks a piece of a line (no newline in it) into rows that fit, at a blank where there is one.
void wrap_piece(const zvc::grs_font &font, std::string_view piece, int width, std::uint8_t colour,
	std::size_t line, std::vector<console_row> &rows)
{
	std::string carry;
	std::size_t pos = 0;
	do {
		std::size_t cut = fit_end(font, piece, pos, width);
		if (cut < piece.size() && piece[cut] != ' ') {
			const std::size_t blank = piece.rfind(' ', cut - 1);
			if (blank != std::string_view::npos && blank > pos)
				cut = blank + 1;
		}
		rows.push_back({carry + std::string(piece.substr(pos, cut - pos)), colour, line});
		for (std::size_t i = pos; i + 1 < cut; ++i)
			if (piece[i] == 1) {
				carry.assign(piece.substr(i, 2));
				++i;
			}
		pos = cut;
	} while (pos < piece.size());
}

// Every row of the scroll-back at this width, oldest first. Empty lines before the oldest text are
// the scroll-back's unused slots and are left out.
std::vector<console_row> layout_rows(const zvc::grs_font &font, int width)
{
	std::vector<console_row> rows;
	std::size_t first = 0;
	while (first < zvc::CON_SCROLLBACK_LINES && !zvc::console_scrollback(first).line[0])
		++first;
	for (std::size_t i = first; i < zvc::CON_SCROLLBACK_LINES; ++i) {
		const zvc::console_line &line = zvc::console_scrollback(i);
		const std::uint8_t colour = palette_colour(level_colour(line.priority));
		std::string_view text(line.line);
		for (;;) {
			const std::size_t newline = text.find('\n');
			wrap_piece(font, text.substr(0, newline), width, colour, i, rows);
			if (newline == std::string_view::npos)
				break;
			text.remove_prefix(newline + 1);
		}
	}
	return rows;
}

// Where the parts of the panel go on a canvas, relative to the panel's top.
struct console_geometry {
	int panel_h = 0;      // rows of the whole panel, its border included
	int border = 0;       // rows of the border at its bottom
	int pad = 0;
	int line_h = 0;
	int input_y = 0;      // top of the input line
	int text_top = 0;     // the scroll-back's rows lie in text_top .. text_bottom - 1
	int text_bottom = 0;
	int text_x = 0;
	int text_w = 0;
	unsigned view_rows = 0;
};

// The part of the window's canvas that lies on the screen: a canvas kept over a screen mode that
// has become smaller would reach past the screen's pixels.
struct panel_area {
	int w, h;
};

panel_area area_on_screen(const zvc::gr_canvas &cv)
{
	int w = cv.bitmap.width, h = cv.bitmap.height;
	if (const zvc::gr_screen *screen = zvc::gr_current_screen) {
		w = std::min(w, int(screen->width) - int(cv.bitmap.x));
		h = std::min(h, int(screen->height) - int(cv.bitmap.y));
	}
	return {std::max(0, w), std::max(0, h)};
}

console_geometry geometry(const panel_area &area, const zvc::grs_font *font)
{
	console_geometry g;
	const int w = area.w, h = area.h;
	g.line_h = std::max(1, font ? gr_line_height(*font) : 8);
	g.pad = std::max(2, g.line_h / 4);
	g.border = std::max(1, g.line_h / 8);
	g.panel_h = std::min(h, std::max(h / 2, 4 * g.line_h));
	g.input_y = g.panel_h - g.border - g.pad - g.line_h;
	g.text_top = g.pad;
	g.text_bottom = std::max(g.text_top, g.input_y - 2 * g.pad);
	g.text_x = g.pad;
	g.text_w = std::max(1, w - 3 * g.pad - SCROLLBAR_WIDTH);
	g.view_rows = unsigned((g.text_bottom - g.text_top) / g.line_h);
	return g;
}

class console_panel;
console_panel *Open_console = nullptr;

class console_panel final : public zvc::window {
public:
	explicit console_panel(zvc::gr_canvas &screen)
		: window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height), opened_at(zvc::timer_query())
	{
		Open_console = this;
	}
	~console_panel() override
	{
		if (Open_console == this)
			Open_console = nullptr;
	}
	window_event_result event_handler(const window_event &event) override;

	std::string input;
	std::size_t cursor = 0;
	unsigned scroll = 0;

	unsigned scroll_limit()
	{
		const zvc::grs_font *font = game_fonts[GFONT_SMALL].get();
		if (!font)
			return 0;
		const console_geometry g = geometry(area_on_screen(canvas()), font);
		const std::size_t rows = layout_rows(*font, g.text_w).size();
		return rows > g.view_rows ? unsigned(rows - g.view_rows) : 0;
	}

private:
	window_event_result key(int code);
	void insert(std::string_view text);
	void submit();
	void history_step(int direction);
	void complete();
	void scroll_by(int rows);
	void draw();
	void draw_input(zvc::gr_canvas &view, const zvc::grs_font &font, const console_geometry &g, int top);
	void keep_view_on_its_rows(const std::vector<console_row> &rows);
	bool drawn_over_another() const;

	std::size_t view_start = 0;        // first character of the input line shown
	int history_pos = -1;              // the history entry shown, -1 for the line being written
	std::string draft;                 // the line being written while the history is shown
	std::int64_t opened_at;
	const zvc::console_line *newest_seen = nullptr;   // the newest scroll-back line at the last draw
};

window_event_result console_panel::event_handler(const window_event &event)
{
	switch (event.type) {
	case zvc::EVENT_WINDOW_ACTIVATED:
		// Characters typed before the console came to the front are not its own.
		zvc::key_clear_typed_chars();
		return window_event_result::handled;
	case zvc::EVENT_KEY_COMMAND: {
		const window_event_result result = key(zvc::event_key_get_code(event));
		zvc::key_clear_typed_chars();
		return result;
	}
	case zvc::EVENT_MOUSE_MOVED:
		if (!event.dz)
			return window_event_result::ignored;
		scroll_by(event.dz > 0 ? int(CONSOLE_WHEEL_ROWS) : -int(CONSOLE_WHEEL_ROWS));
		return window_event_result::handled;
	case zvc::EVENT_WINDOW_DRAW:
		draw();
		return window_event_result::handled;
	default:
		return window_event_result::ignored;
	}
}

window_event_result console_panel::key(int code)
{
	const int raw = code & ~zvc::KEY_MODIFIER_BITS;
	const bool ctrl = code & zvc::KEY_CTRLED;
	switch (raw) {
	case zvc::KEY_ESC:
		return window_event_result::close;
	case zvc::KEY_ENTER:
	case zvc::KEY_PADENTER:
		// Alt+Enter belongs to the standard handler (the full-screen toggle).
		if (code & zvc::KEY_ALTED)
			return window_event_result::ignored;
		submit();
		return window_event_result::handled;
	case zvc::KEY_BACKSP:
		if (cursor > 0)
			input.erase(--cursor, 1);
		return window_event_result::handled;
	case zvc::KEY_DELETE:
		if (cursor < input.size())
			input.erase(cursor, 1);
		return window_event_result::handled;
	case zvc::KEY_LEFT:
		if (cursor > 0)
			--cursor;
		return window_event_result::handled;
	case zvc::KEY_RIGHT:
		if (cursor < input.size())
			++cursor;
		return window_event_result::handled;
	case zvc::KEY_HOME:
		if (ctrl)
			scroll_by(int(scroll_limit()));
		else
			cursor = 0;
		return window_event_result::handled;
	case zvc::KEY_END:
		if (ctrl)
			scroll = 0;
		else
			cursor = input.size();
		return window_event_result::handled;
	case zvc::KEY_UP:
		history_step(-1);
		return window_event_result::handled;
	case zvc::KEY_DOWN:
		history_step(1);
		return window_event_result::handled;
	case zvc::KEY_PAGEUP:
	case zvc::KEY_PAGEDOWN: {
		const zvc::grs_font *font = game_fonts[GFONT_SMALL].get();
		const unsigned page = font ? geometry(area_on_screen(canvas()), font).view_rows : 0;
		const int step = int(std::max(1u, page > 1 ? page - 1 : page));
		scroll_by(raw == zvc::KEY_PAGEUP ? step : -step);
		return window_event_result::handled;
	}
	case zvc::KEY_TAB:
		complete();
		return window_event_result::handled;
	default:
		break;
	}
	// A key that typed characters puts them in; any other key (function keys, print screen,
	// Alt+Enter) is left to the standard handler.
	const std::string_view typed = zvc::key_typed_chars();
	if (typed.empty())
		return window_event_result::ignored;
	insert(typed);
	return window_event_result::handled;
}

void console_panel::insert(std::string_view text)
{
	// The line is one command: what would not fit in a queued command is not taken.
	const std::size_t room = CONSOLE_INPUT_MAX - std::min(CONSOLE_INPUT_MAX, input.size());
	text = text.substr(0, room);
	input.insert(cursor, text);
	cursor += text.size();
}

void console_panel::submit()
{
	const std::string line = std::move(input);
	input.clear();
	cursor = view_start = 0;
	history_pos = -1;
	draft.clear();
	scroll = 0;
	if (line.find_first_not_of(' ') == std::string::npos)
		return;
	history_add(line);
	zvc::console_printf(zvc::CON_NORMAL, "%s%s", CONSOLE_PROMPT, line.c_str());
	zvc::cmd_enqueue(0, line.c_str());
}

void console_panel::history_step(int direction)
{
	if (History.empty())
		return;
	const int newest = int(History.size()) - 1;
	if (direction < 0) {
		if (history_pos < 0) {
			draft = input;
			history_pos = newest;
		} else if (history_pos > 0)
			--history_pos;
		else
			return;
		input = History[std::size_t(history_pos)];
	} else {
		if (history_pos < 0)
			return;
		if (history_pos < newest)
			input = History[std::size_t(++history_pos)];
		else {
			history_pos = -1;
			input = std::move(draft);
			draft.clear();
		}
	}
	cursor = input.size();
}

void console_panel::complete()
{
	// The command the cursor is in starts after the last ";" outside double quotes; only its first
	// word, while the cursor is still in it, is completed.
	std::size_t start = 0;
	bool quoted = false;
	for (std::size_t i = 0; i < cursor; ++i) {
		if (input[i] == '"')
			quoted = !quoted;
		else if (input[i] == ';' && !quoted)
			start = i + 1;
	}
	while (start < cursor && input[start] == ' ')
		++start;
	if (start == cursor || quoted)
		return;
	if (input.find_first_of(" \"", start) < cursor)
		return;
	std::size_t end = cursor;
	while (end < input.size() && input[end] != ' ' && input[end] != ';' && input[end] != '"')
		++end;
	const char *name = zvc::cmd_complete(input.substr(start, cursor - start).c_str());
	if (!name)
		return;
	std::string replacement = name;
	const bool blank_follows = end < input.size() && input[end] == ' ';
	if (!blank_follows)
		replacement += ' ';
	if (input.size() - (end - start) + replacement.size() > CONSOLE_INPUT_MAX)
		return;
	input.replace(start, end - start, replacement);
	cursor = start + replacement.size() + (blank_follows ? 1 : 0);
}

void console_panel::scroll_by(int rows)
{
	const long wanted = long(scroll) + rows;
	scroll = unsigned(std::clamp<long>(wanted, 0, long(scroll_limit())));
}

bool console_panel::drawn_over_another() const
{
	for (const window *w = older(); w; w = w->older())
		if (w->is_visible())
			return true;
	return false;
}

void console_panel::draw()
{
	// The window below limits the frame; alone the console does it so the loop does not spin.
	if (!drawn_over_another())
		zvc::timer_limit_frame(CONSOLE_FRAME_MS);
	zvc::gr_canvas &cv = canvas();
	const zvc::grs_font *font = game_fonts[GFONT_SMALL].get();
	const panel_area area = area_on_screen(cv);
	const console_geometry g = geometry(area, font);
	std::vector<console_row> rows;
	if (font)
		rows = layout_rows(*font, g.text_w);
	keep_view_on_its_rows(rows);
	const unsigned limit = rows.size() > g.view_rows ? unsigned(rows.size() - g.view_rows) : 0;
	scroll = std::min(scroll, limit);

	const std::int64_t elapsed = std::max<std::int64_t>(0, zvc::timer_query() - opened_at);
	const int shown = elapsed >= CONSOLE_SLIDE_TIME ? g.panel_h : int(g.panel_h * elapsed / CONSOLE_SLIDE_TIME);
	if (shown <= 0 || area.w <= 0)
		return;
	// The panel slides down from above the screen: its top is above the canvas until fully shown.
	zvc::gr_canvas view;
	zvc::gr_canvas_init_sub(view, cv, 0, 0, unsigned(area.w), unsigned(std::min(shown, area.h)));
	const int top = shown - g.panel_h;
	const int w = view.bitmap.width;

	zvc::gr_canvas_set_fade_level(view, CONSOLE_SHADE);
	zvc::gr_fill_rect(view, 0, top, w - 1, top + g.panel_h - g.border - 1, 0);
	zvc::gr_canvas_set_fade_level(view, zvc::GR_FADE_LEVEL_PLAIN);
	const std::uint8_t border = palette_colour(COLOUR_BORDER);
	zvc::gr_fill_rect(view, 0, top + g.panel_h - g.border, w - 1, top + g.panel_h - 1, border);
	const int separator = top + g.input_y - g.pad;
	if (!font) {
		zvc::gr_fill_rect(view, g.pad, separator, w - 1 - g.pad, separator, border);
		return;
	}
	gr_canvas_set_font(view, font);

	// The scroll-back, newest row at the bottom, scroll rows back.
	int y = top + g.text_bottom - g.line_h;
	for (std::size_t k = rows.size() - scroll; k-- > 0 && y >= top + g.text_top; y -= g.line_h) {
		gr_canvas_set_font_colours(view, rows[k].colour, -1);
		gr_draw_string(view, g.text_x, y, rows[k].text.c_str());
	}

	// The scroll bar.
	const int bar_x = w - g.pad - SCROLLBAR_WIDTH;
	const int track_h = g.text_bottom - g.text_top;
	zvc::gr_fill_rect(view, bar_x, top + g.text_top, bar_x + SCROLLBAR_WIDTH - 1, top + g.text_bottom - 1,
		palette_colour(COLOUR_TRACK));
	if (limit && track_h > 0) {
		const int thumb_h = std::max(2, int(track_h * std::int64_t(g.view_rows) / std::int64_t(rows.size())));
		const int thumb_y = top + g.text_top + int((track_h - thumb_h) * std::int64_t(limit - scroll) / limit);
		zvc::gr_fill_rect(view, bar_x, thumb_y, bar_x + SCROLLBAR_WIDTH - 1, thumb_y + thumb_h - 1,
			palette_colour(COLOUR_PROMPT));
	}
	// The separator is dashed while the newest rows are out of view.
	for (int x = g.pad; x < w - g.pad; x += scroll ? DASH_ON + DASH_OFF : w)
		zvc::gr_fill_rect(view, x, separator, std::min(w - 1 - g.pad, scroll ? x + DASH_ON - 1 : w), separator,
			border);
	draw_input(view, *font, g, top);
}

void console_panel::keep_view_on_its_rows(const std::vector<console_row> &rows)
{
	// Lines added since the last draw move a scrolled-back view by their rows, so that what the player
	// reads stays in place. Adding a line moves each other line one index older, so the line that was
	// newest is now that many lines back.
	constexpr std::size_t newest_index = zvc::CON_SCROLLBACK_LINES - 1;
	const zvc::console_line *const newest = &zvc::console_scrollback(newest_index);
	if (scroll && newest_seen && newest != newest_seen)
		for (std::size_t added = 1; added <= newest_index; ++added)
			if (&zvc::console_scrollback(newest_index - added) == newest_seen) {
				scroll += unsigned(std::count_if(rows.begin(), rows.end(),
					[&](const console_row &r) { return r.line > newest_index - added; }));
				break;
			}
	newest_seen = newest;
}

void console_panel::draw_input(zvc::gr_canvas &view, const zvc::grs_font &font, const console_geometry &g,
	int top)
{
	const int y = top + g.input_y;
	gr_canvas_set_font_colours(view, palette_colour(COLOUR_PROMPT), -1);
	gr_draw_string(view, g.text_x, y, CONSOLE_PROMPT);
	const int x0 = g.text_x + text_width(font, CONSOLE_PROMPT);
	const int cursor_w = std::max(1, g.line_h / 8);
	const int room = std::max(1, g.text_x + g.text_w - x0 - cursor_w);

	// Shifted sideways so that the cursor stays in view.
	const std::string_view line = input;
	cursor = std::min(cursor, input.size());
	view_start = std::min(view_start, cursor);
	for (int before = text_width(font, line.substr(view_start, cursor - view_start));
		view_start < cursor && before > room; ++view_start)
		before -= gr_char_advance(font, static_cast<unsigned char>(input[view_start]),
			static_cast<unsigned char>(input[view_start + 1]));
	const std::size_t end = fit_end(font, line, view_start, room);
	const std::string shown(line.substr(view_start, end - view_start));
	gr_canvas_set_font_colours(view, palette_colour(COLOUR_INPUT), -1);
	gr_draw_string(view, x0, y, shown.c_str());
	const int cx = x0 + text_width(font, line.substr(view_start, cursor - view_start));
	zvc::gr_fill_rect(view, cx, y, cx + cursor_w - 1, y + std::min(g.line_h, int(font.height)) - 1,
		palette_colour(COLOUR_INPUT));
}

}

void console_show()
{
	if (Open_console) {
		zvc::window_select(Open_console);
		return;
	}
	if (!zvc::gr_current_screen)
		return;
	auto *wind = new console_panel(zvc::gr_current_screen->canvas);
	zvc::window_send_creation_events(wind);
}

zvc::window *console_window()
{
	return Open_console;
}

std::string_view console_input_line()
{
	return Open_console ? std::string_view(Open_console->input) : std::string_view();
}

std::size_t console_input_cursor()
{
	return Open_console ? Open_console->cursor : 0;
}

unsigned console_scroll_rows()
{
	return Open_console ? Open_console->scroll : 0;
}

unsigned console_scroll_limit()
{
	return Open_console ? Open_console->scroll_limit() : 0;
}

void console_history_clear()
{
	History.clear();
}

}
