// The credits screen: credits text scrolled over the star field.
#include "similar/main/credits.h"

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/main/window.h"
#include "common/misc/physfsx.h"
#include "common/raster/draw2d.h"
#include "similar/2d/font.h"
#include "similar/2d/pcx.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/gamefont.h"
#include "similar/main/menu.h"
#include "similar/main/songs.h"
#include "similar/main/text.h"
#include "common/include/unbuilt.h"

#include <memory>
#include <cstring>
#include <strings.h>

namespace ZV_NS {

namespace {

// Runs a modal screen: credits_show gathers the text, loads the picture, opens a window and pumps
// events until that window is gone. The state lives in one credits_screen owned by credits_show
// and reached by credits_handler through the window's data pointer, so it has to outlive the
// window. Scrolling keeps no counter: at a draw event the offset is worked out afresh from the
// time since started, and draw_credits places the lines from it. Text comes from the first source
// that can be read, and the built-in lines stand in when none can.
constexpr std::int64_t MAX_CREDITS_FILE_BYTES = 1 << 20;
// Counted in bytes, after carriage returns are removed; a heading's "$" counts too.
constexpr std::size_t MAX_CREDITS_LINE = 80;     // longer lines are cut

// Shown when the archive holds no credits file.
constexpr const char *Builtin_credits[] = {
	"$Tessary",
	"",
	"A six-degrees-of-freedom mine shooter engine",
	"",
	"$Engine",
	"The Tessary developers",
	"",
	"$Sample data",
	"Made by the sample-data maker",
	"",
	"Thank you for playing",
};

struct credits_screen {
	std::vector<std::string> lines;
	zvc::gr_canvas_ptr background;
	std::int64_t started = 0;
};

// The length test comes first because name + n - e would point before the string when the name is
// shorter than the extension. Case is ignored, so "END.TXB" matches ".txb".
bool has_extension(const char *name, const char *ext)
{
	const std::size_t n = std::strlen(name), e = std::strlen(ext);
	return n >= e && strcasecmp(name + n - e, ext) == 0;
}

// Returns false before touching lines when the file is absent, too long or read short, so a failed
// call adds nothing. An empty file counts as read and gives no lines.
bool read_credits_file(const char *name, std::vector<std::string> &lines)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f)
		return false;
	const std::int64_t len = zvc::PHYSFSX_file_length(f.get());
	if (len < 0 || len > MAX_CREDITS_FILE_BYTES)
		return false;
	std::string text(std::size_t(len), '\0');
	if (zvc::PHYSFSX_read_bytes(f.get(), text.data(), text.size()) != len)
		return false;
	// Unscrambled in place and before the split, since the newlines can only be found in the plain
	// text.
	if (has_extension(name, ".ctb") || has_extension(name, ".txb"))
		txb_unscramble_buffer(text.data(), text.size());
	std::size_t p = 0;
	while (p < text.size()) {
		std::size_t e = text.find('\n', p);
		if (e == std::string::npos)
			e = text.size();
		std::string line = text.substr(p, e - p);
		// Steps over the newline. After a last line without one, p becomes size + 1, which still
		// ends the loop; a file ending in a newline gets no extra empty line.
		p = e + 1;
		std::erase(line, '\r');
		if (const std::size_t nul = line.find('\0'); nul != std::string::npos)
			line.erase(nul);
		if (!line.empty() && line[0] == '!')
			continue;
		if (line.size() > MAX_CREDITS_LINE)
			line.resize(MAX_CREDITS_LINE);
		lines.push_back(std::move(line));
	}
	return true;
}

// Must pick the same font as draw_credits, or lines would overlap or drift apart. An empty line
// takes the height of the ordinary font and so serves as a gap.
int line_height(const std::string &line)
{
	const zvc::grs_font &font = menu_font(!line.empty() && line[0] == '$' ? GFONT_MEDIUM_2 : GFONT_MEDIUM_1);
	return gr_line_height(font) + 2;
}

int total_height(const credits_screen &cs)
{
	int h = 0;
	for (const std::string &l : cs.lines)
		h += line_height(l);
	return h;
}

void draw_credits(zvc::gr_canvas &canvas, credits_screen &cs, int offset)
{
	if (cs.background) {
		gr_apply_palette(zvc::gr_game_palette);
		zvc::gr_canvas_stretch_blit(canvas, *cs.background);
	} else
		zvc::gr_clear_canvas(canvas, zvc::gr_find_closest_colour(0, 0, 0));
	// The first line starts at the bottom edge and rises with the offset: on a canvas 480 high,
	// offset 100 puts it at y = 380.
	int y = int(canvas.bitmap.height) - offset;
	for (const std::string &l : cs.lines) {
		const int h = line_height(l);
		// Lines out of view are not drawn, but y still moves past them below, which keeps the
		// later lines in place.
		if (y + h > 0 && y < int(canvas.bitmap.height) && !l.empty()) {
			const bool heading = l[0] == '$';
			const zvc::grs_font &font = menu_font(heading ? GFONT_MEDIUM_2 : GFONT_MEDIUM_1);
			const char *s = heading ? l.c_str() + 1 : l.c_str();
			int w = 0, sh = 0, nw = 0;
			gr_get_string_size(font, s, &w, &sh, &nw);
			gr_canvas_set_font(canvas, &font);
			gr_canvas_set_font_colours(canvas, zvc::gr_find_closest_colour(heading ? 63 : 50, heading ? 50 : 50, heading ? 20 : 50), -1);
			gr_draw_string(canvas, (int(canvas.bitmap.width) - w) / 2, y, s);
		}
		y += h;
	}
}

zvc::window_event_result credits_handler(zvc::window *wind, const zvc::window_event &event, void *data)
{
	auto &cs = *static_cast<credits_screen *>(data);
	using zvc::window_event_result;
	switch (event.type) {
	case zvc::EVENT_KEY_COMMAND:
		// Keys the standard handler takes (a screenshot) leave the credits running.
		if (zvc::event_pass_to_standard_handler(event) != window_event_result::ignored)
			return window_event_result::handled;
		return window_event_result::close;
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
		return zvc::event_mouse_get_button(event) == 0 ? window_event_result::close : window_event_result::ignored;
	case zvc::EVENT_WINDOW_DRAW: {
		// Multiplied before the division so that fractions of a second survive: half a second
		// gives 500 ms, and an offset of 20 pixels.
		const std::int64_t ms = (zvc::timer_query() - cs.started) * 1000 / zvc::TIMER_ONE_SECOND;
		const int offset = int(ms / CREDITS_SCROLL_MS);
		draw_credits(wind->canvas(), cs, offset);
		// The text has to cross the whole canvas and then its own height. With a height of 480 and
		// 220 pixels of text, the window closes at offset 701.
		if (offset > int(wind->canvas().bitmap.height) + total_height(cs))
			return window_event_result::close;
		menu_limit_frame();
		return window_event_result::handled;
	}
	default:
		return window_event_result::ignored;
	}
}

// Falls back to "starsb.pcx" even when neither picture exists; the load in credits_show then fails
// and the credits run on a black background.
const char *star_field_name()
{
	const zvc::gr_screen &s = *zvc::gr_current_screen;
	const bool high = s.width >= 640 && s.height >= 480;
	if (high && zvc::PHYSFSX_exists("starsb.pcx"))
		return "starsb.pcx";
	return zvc::PHYSFSX_exists("stars.pcx") ? "stars.pcx" : "starsb.pcx";
}

}

std::vector<std::string> credits_lines(const char *filename)
{
	std::vector<std::string> lines;
	if (filename && *filename) {
		if (read_credits_file(filename, lines))
			return lines;
		zvc::console_printf(zvc::CON_NORMAL, "credits: cannot read %s", filename);
		lines.clear();
	}
	if (read_credits_file("credits.txb", lines) || (lines.clear(), read_credits_file("credits.tex", lines)))
		return lines;
	lines.assign(std::begin(Builtin_credits), std::end(Builtin_credits));
	return lines;
}

ZV_SEAM_POINT void credits_show(const char *filename)
{
	auto cs = std::make_unique<credits_screen>();
	cs->lines = credits_lines(filename);
	cs->background.reset(new zvc::gr_canvas);
	// Loaded into a copy, so a picture that fails to load leaves the game palette as it was.
	zvc::gr_palette palette = zvc::gr_game_palette;
	if (pcx_load_file(star_field_name(), cs->background->bitmap, palette) == PCX_ERROR_NONE) {
		zvc::gr_game_palette = palette;
		// Colour matches cached for the previous palette would be wrong for the new one.
		zvc::gr_closest_colour_cache_reset();
	} else
		cs->background.reset();
	gr_apply_palette(zvc::gr_game_palette);
	music_start_slot(4, 1);
	cs->started = zvc::timer_query();
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	auto *wind = new zvc::callback_window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height,
		credits_handler, cs.get());
	bool exists = true;
	wind->set_exists_flag(&exists);
	zvc::window_send_creation_events(wind);
	// The flag is a local that the window clears when it goes away, so this function must not
	// return before then.
	while (exists)
		zvc::event_process();
	zvc::key_flush();
	music_start_slot(0, 1);
}

}
