// Title screens and briefings: start-up and closing pictures, and the briefing interpreter and window.
#include "similar/main/titles.h"

#include "common/arch/sdl/key.h"
#include "common/arch/sdl/mouse.h"
#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/main/window.h"
#include "common/mathlib/vecmat.h"
#include "common/projection/view.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"
#include "common/raster/draw2d.h"
#include "similar/2d/font.h"
#include "similar/2d/iff.h"
#include "similar/2d/palette.h"
#include "similar/2d/pcx.h"
#include "similar/arch/sdl/digi.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/bm.h"
#include "similar/main/gamefont.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/main/songs.h"
#include "similar/main/text.h"
#include "common/include/unbuilt.h"
#if ZV_GAME >= 2
#include "second_game/main/movie.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace ZV_NS {

// The first game's screens: an entry per page of its briefings, walked by level. The introduction
// (level 0) and level 1's briefing share their screens; the ending is the level after the last.
std::array<briefing_screen, MAX_BRIEFING_SCREENS> Briefing_screens{{
	{{"brief01.pcx"}, 0, 1, 13, 140, 290, 59},
	{{"brief02.pcx"}, 0, 2, 27, 34, 257, 177},
	{{"brief03.pcx"}, 0, 3, 20, 22, 257, 177},
	{{"brief03.pcx"}, 1, 4, 20, 22, 257, 177},
	{{"end01.pcx"}, 2, 5, 23, 40, 274, 140},
}};
// Slots in use, counted up to the highest number defined; define_screen raises it, and
// briefing_next_screen passes over slots without a name.
unsigned Briefing_screen_count = 5;

namespace {

constexpr std::int64_t TITLE_SCREEN_TIME = 3 * zvc::TIMER_ONE_SECOND;
constexpr std::size_t PICTURE_NAME_BYTES = 33;   // "$B", "$N" and "$O" names

bool screen_is_high_res()
{
	const zvc::gr_screen &s = *zvc::gr_current_screen;
	return s.width >= 640 && s.height >= 480 && !zvc::Game_args.gfx_low_res_graphics;
}

// Copies a name into a fixed buffer; false (nothing copied) when it doesn't fit.
template <std::size_t N>
bool copy_name(std::array<char, N> &to, const std::string &from)
{
	// N - 1 characters is the longest name accepted, because the copy includes the terminating
	// zero.
	if (from.size() >= N)
		return false;
	std::memcpy(to.data(), from.c_str(), from.size() + 1);
	return true;
}

// For mistakes in a script that the briefing can survive: the code is dropped and the text goes
// on, unlike picture_load_fatal, which ends the program.
void report_script_fault(const char *what, const std::string &detail)
{
	zvc::console_printf(zvc::CON_NORMAL,
		"briefing: %s \"%s\" ignored.  Please report this to the level author, not to the Tessary maintainers.",
		what, detail.c_str());
}

[[noreturn]] void picture_load_fatal(const char *name, int err)
{
	const char *why = pcx_error_message(err);
	zvc::error_fatal_printf(__FILE__, __LINE__, __func__, "Error loading briefing screen <%s>, PCX load error: %s (%i)\n",
		name, why ? why : "", err);
}

// The first game's own briefing background is stored scrambled.
bool is_scrambled_picture(const char *name)
{
	// The length test keeps name + n - 4 inside the string.
	const std::size_t n = std::strlen(name);
	return n >= 4 && strcasecmp(name + n - 4, ".xxx") == 0;
}

// ---- Title screens

struct title_screen {
	zvc::gr_canvas_ptr picture;
	std::int64_t shown_at = 0;
	bool from_archive = false;
};

// Closes the picture on the first mouse button, on a key the standard handler leaves alone, or on
// the first draw after TITLE_SCREEN_TIME has passed. Closing ends the loop in show_title_screen.
zvc::window_event_result title_handler(zvc::window *wind, const zvc::window_event &event, void *data)
{
	auto &ts = *static_cast<title_screen *>(data);
	using zvc::window_event_result;
	switch (event.type) {
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
		return zvc::event_mouse_get_button(event) == 0 ? window_event_result::close : window_event_result::ignored;
	case zvc::EVENT_KEY_COMMAND:
		// A key the standard handler takes (a screenshot) is done there and leaves the picture up.
		if (zvc::event_pass_to_standard_handler(event) != window_event_result::ignored)
			return window_event_result::handled;
		return window_event_result::close;
	case zvc::EVENT_WINDOW_DRAW:
		gr_apply_palette(zvc::gr_game_palette);
		zvc::gr_canvas_stretch_blit(wind->canvas(), *ts.picture);
		if (zvc::timer_query() > ts.shown_at + TITLE_SCREEN_TIME)
			return window_event_result::close;
		menu_limit_frame();
		return window_event_result::handled;
	default:
		return window_event_result::ignored;
	}
}

// Null names are skipped, so callers may pass fewer candidates than there are places. found is
// left untouched when nothing exists.
bool first_existing(std::initializer_list<const char *> names, const char *&found)
{
	for (const char *n : names)
		if (n && zvc::PHYSFSX_exists(n)) {
			found = n;
			return true;
		}
	return false;
}

// Numbered pictures "<stem>1.pcx", "<stem>2.pcx", ... (with "b" before ".pcx" at high resolution), shown
// while they exist.
void show_numbered_titles(const char *stem, bool high_res)
{
	// The first missing number ends the run: with pictures 1 and 3 present, just picture 1 is
	// shown.
	for (int i = 1; i < 100; ++i) {
		char name[32];
		std::snprintf(name, sizeof name, "%s%d%s.pcx", stem, i, high_res ? "b" : "");
		if (!zvc::PHYSFSX_exists(name))
			break;
		show_title_screen(name, true);
	}
}

// False means no movie was shown, and callers then fall back to still pictures. That is the answer
// in a first-game build and when movies are switched off.
bool play_movie(const char *name, bool subtitles)
{
#if ZV_GAME >= 2
	if (zvc::Game_args.sys_no_movies)
		return false;
	return movie_play(name, subtitles, false);
#else
	(void)name, (void)subtitles;
	return false;
#endif
}

void start_title_song()
{
	zvc::console_printf(zvc::CON_NORMAL, "\nPlaying title song...");
	music_start_slot(0, 1);
}

// ---- The briefing text

// Skips to just past the end of the line.
void skip_line(const std::string &t, std::size_t &p)
{
	// The index moves on before the comparison, so the newline itself is consumed. Without one, p
	// stops at the end of the text.
	while (p < t.size() && t[p++] != '\n')
		;
}

// The argument of a code: spaces skipped, then the characters up to a space or the line's end.
std::string get_word(const std::string &t, std::size_t &p)
{
	// Just spaces are skipped in front, so a tab or line end there gives an empty word. p stays on
	// the character that ended the word, which leaves the newline for the caller.
	while (p < t.size() && t[p] == ' ')
		++p;
	std::string s;
	while (p < t.size() && t[p] != ' ' && t[p] != '\t' && t[p] != '\n' && t[p] != '\r')
		s += t[p++];
	return s;
}

// A name with the rest of its line dropped.
std::string get_name(const std::string &t, std::size_t &p)
{
	std::string s = get_word(t, p);
	skip_line(t, p);
	return s;
}

// A decimal number (its first digits, with a sign), leaving p after it.
int get_number(const std::string &t, std::size_t &p)
{
	// Without any digit the result is 0, and p has still moved past the spaces and the sign.
	while (p < t.size() && t[p] == ' ')
		++p;
	bool neg = false;
	if (p < t.size() && t[p] == '-') {
		neg = true;
		++p;
	}
	long n = 0;
	while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
		// Further digits are consumed but no longer counted once n has six, so n can't overflow:
		// "1234567" gives 123456.
		if (n < 100000)
			n = n * 10 + (t[p] - '0');
		++p;
	}
	return int(neg ? -n : n);
}


// Converts the box in place from 320 x 200 units to screen pixels; at 640 x 480 a left edge of 13
// becomes 26 and a top of 140 becomes 336. Applying it twice would scale twice, so callers first
// put a fresh unscaled box into the state.
void scale_box(briefing_screen &s)
{
	const zvc::gr_screen &scr = *zvc::gr_current_screen;
	s.text_ulx = std::int16_t(s.text_ulx * scr.width / 320);
	s.text_width = std::int16_t(s.text_width * scr.width / 320);
	s.text_uly = std::int16_t(s.text_uly * scr.height / 200);
	s.text_height = std::int16_t(s.text_height * scr.height / 200);
}

// Takes a copy of the entry, so scaling leaves the table in its own units. n counts from 0 and
// must be inside the table. The picture isn't loaded here; that is up to the caller.
void select_screen(briefing_state &br, unsigned n)
{
	br.screen_num = int(n);
	br.screen = Briefing_screens[n];
	scale_box(br.screen);
	br.text_x = br.screen.text_ulx;
	br.text_y = br.screen.text_uly;
}

// The box of a briefing that selected no screen entry: the whole screen inside a margin.
void default_box(briefing_state &br)
{
	const zvc::gr_screen &scr = *zvc::gr_current_screen;
	br.screen = {};
	// In 320 x 200 units as in the table; at 640 x 480 the box becomes 46, 96, 548, 336.
	br.screen.text_ulx = 23;
	br.screen.text_uly = 40;
	br.screen.text_width = 274;
	br.screen.text_height = 140;
	scale_box(br.screen);
	(void)scr;
	br.text_x = br.screen.text_ulx;
	br.text_y = br.screen.text_uly;
}

// The robot movie of a "$R" letter, looping in the robot view (second-game missions).
void start_robot_movie(briefing_state &br, char letter)
{
	if (!std::isalnum(static_cast<unsigned char>(letter))) {
		// The letter becomes part of a file name: anything but a letter or digit is refused.
		report_script_fault("robot movie letter in $R:", std::string(1, letter));
		return;
	}
	// Set even when no movie is played, since load_briefing_screen also reads it to choose the
	// text colour.
	br.robot_movie = char(std::tolower(static_cast<unsigned char>(letter)));
#if ZV_GAME >= 2
	char name[16];
	std::snprintf(name, sizeof name, "robot%c.mve", br.robot_movie);
	if (!zvc::Game_args.sys_no_movies)
		movie_robot_start(name, br.robot_player);
#endif
}

// Runs at a page turn, when the window closes and from the destructor, so it has to cope with a
// robot that was stopped before.
void stop_robot(briefing_state &br)
{
	br.robot_num = -1;
	br.robot_movie = 0;
#if ZV_GAME >= 2
	if (br.robot_player)
		movie_robot_close(br.robot_player);
#endif
}

// A channel of -1 means no sound is playing; briefing_step_text relies on it to decide whether to
// start one.
void stop_typing_sound(briefing_state &br)
{
	if (br.sound_channel >= 0) {
		digi_halt_channel(br.sound_channel);
		br.sound_channel = -1;
	}
}

void load_default_screen(zvc::gr_canvas &canvas, briefing_state &br)
{
	const bool high = screen_is_high_res() && zvc::PHYSFSX_exists("end01b.pcx");
	load_briefing_screen(canvas, br, high ? "end01b.pcx" : "end01.pcx");
}

// The page is cleared: the background shows again and typing starts at the box's top.
void clear_page(briefing_state &br)
{
	// Resetting chars_typed also lets the next typed character start the typing sound, if that
	// isn't still playing.
	br.chars.clear();
	br.chars_typed = 0;
	br.text_x = br.screen.text_ulx;
	br.text_y = br.screen.text_uly;
}

void load_animation_name(briefing_state &br, const std::string &name, unsigned size)
{
	// Allows 29 characters; anim_frame_name later adds "#" and the frame number in a buffer four
	// bytes larger than PICTURE_NAME_BYTES.
	if (name.size() + 4 > PICTURE_NAME_BYTES) {
		report_script_fault("animation name too long:", name);
		return;
	}
	br.anim_name = name;
	br.anim_size = size;
	br.anim_frame = 0;
	br.anim_dir = 1;
	br.anim_hold = 0;
}

void load_bbm_picture(briefing_state &br, const std::string &name)
{
	// At most 28 characters, so that the name, ".bbm" and the terminating zero fill exactly 33
	// bytes.
	if (name.size() + 4 >= PICTURE_NAME_BYTES) {
		report_script_fault("picture name too long:", name);
		return;
	}
	const std::string file = name + ".bbm";
	br.picture.reset(new zvc::gr_bitmap);
	zvc::gr_palette pal{};
	// A failed load drops the half-made bitmap, and draw_picture then draws nothing. The briefing
	// goes on without the picture.
	if (iff_load_picture(file.c_str(), *br.picture, &pal) != IFF_NO_ERROR || !br.picture->pixels) {
		zvc::console_printf(zvc::CON_NORMAL, "briefing: cannot load %s", file.c_str());
		br.picture.reset();
		return;
	}
	zvc::gr_bitmap_remap_to_palette(*br.picture, pal, 255, -1);   // 255 stays transparent
}

// "$Z": the picture, or its high-resolution "b" variant when that exists and the screen is high
// resolution, or when the plain one does not exist.
void load_z_screen(zvc::gr_canvas &canvas, briefing_state &br, const std::string &name)
{
	if (name.empty())
		return;
	// Leaves room for the added "b" as well as the terminating zero.
	if (name.size() >= BRIEFING_NAME_BYTES - 1) {
		report_script_fault("screen name too long:", name);
		return;
	}
	std::string b = name;
	const std::size_t dot = b.rfind('.');
	// "end01.pcx" becomes "end01b.pcx"; a name without a dot gets the "b" at its end.
	b.insert(dot == std::string::npos ? b.size() : dot, "b");
	// Existence is settled here because load_briefing_screen ends the program on a picture it
	// can't load. A directory of that name doesn't count.
	const bool plain_exists = zvc::PHYSFSX_exists(name.c_str()) && !zvc::PHYSFSX_is_directory(name.c_str());
	const bool b_exists = zvc::PHYSFSX_exists(b.c_str()) && !zvc::PHYSFSX_is_directory(b.c_str());
	if (!plain_exists && !b_exists) {
		// A script naming a picture the mission does not have keeps the screen it shows.
		report_script_fault("missing screen in $Z:", name);
		return;
	}
	const std::string &use = b_exists && (screen_is_high_res() || !plain_exists) ? b : name;
	load_briefing_screen(canvas, br, use.c_str());
}

// Reads the number, name and six values of a "$D" line into the table and makes that screen's box
// current. It doesn't load the picture.
void define_screen(briefing_state &br, const std::string &t, std::size_t &p)
{
	const int n = get_number(t, p);
	// name level message x y w h, separated by spaces
	while (p < t.size() && t[p] == ' ')
		++p;
	std::string name;
	while (p < t.size() && t[p] != ' ' && t[p] != '\n')
		name += t[p++];
	int v[6];
	for (int &x : v)
		x = get_number(t, p);
	skip_line(t, p);
	// Tested after the whole line has been read, so a refused definition is still consumed and its
	// words aren't typed as text.
	if (n < 1 || unsigned(n) > MAX_BRIEFING_SCREENS) {
		report_script_fault("screen number out of range in $D:", std::to_string(n));
		return;
	}
	briefing_screen s;
	if (!copy_name(s.bs_name, name)) {
		report_script_fault("screen name too long in $D:", name);
		return;
	}
	s.level_num = std::uint8_t(v[0]);
	s.message_num = std::uint8_t(v[1]);
	// The box is held to the 320 x 200 space that scale_box expects.
	s.text_ulx = std::int16_t(std::clamp(v[2], 0, 320));
	s.text_uly = std::int16_t(std::clamp(v[3], 0, 200));
	s.text_width = std::int16_t(std::clamp(v[4], 0, 320));
	s.text_height = std::int16_t(std::clamp(v[5], 0, 200));
	Briefing_screens[unsigned(n - 1)] = s;
	// The script counts screens from 1: "$D6" fills index 5 and makes the count at least 6.
	Briefing_screen_count = std::max(Briefing_screen_count, unsigned(n));
	select_screen(br, unsigned(n - 1));
}

// Types one character at the text position (recorded for redrawing while the page has room).
void type_char(zvc::gr_canvas &canvas, briefing_state &br, char c)
{
	const zvc::grs_font &font = menu_font(GFONT_SMALL);
	// Position and resolved colour are stored with the character, so a later colour code or box
	// change doesn't alter what is already on the page. Past the limit a character is still drawn
	// now, but the next briefing_draw won't repeat it.
	if (br.chars.size() < MAX_BRIEFING_CHARS)
		br.chars.push_back({std::int16_t(br.text_x), std::int16_t(br.text_y), br.colours[br.colour], c});
	++br.chars_typed;
	const char s[2] = {c, 0};
	gr_canvas_set_font(canvas, &font);
	gr_canvas_set_font_colours(canvas, br.colours[br.colour], -1);
	gr_draw_string(canvas, br.text_x, br.text_y, s);
	br.text_x += gr_char_advance(font, static_cast<unsigned char>(c), 0);
}

void anim_frame_name(const briefing_state &br, int frame, char (&name)[PICTURE_NAME_BYTES + 4])
{
	std::snprintf(name, sizeof name, "%s#%d", br.anim_name.c_str(), frame);
}

void draw_robot_view(zvc::gr_canvas &canvas, briefing_state &br)
{
	// robot_num is -1 when no robot is shown; the upper bound protects the Robot_info lookup
	// below.
	if (br.robot_num < 0 || unsigned(br.robot_num) >= N_robot_types)
		return;
	const int w = canvas.bitmap.width, h = canvas.bitmap.height;
	// The view is placed in 320 x 200 units: at 640 x 480 it starts at 274, 129 and measures 330
	// by 328.
	auto view = zvc::gr_canvas_create_sub(canvas, unsigned(137 * w / 320), unsigned(54 * h / 200),
		unsigned(165 * w / 320), unsigned(137 * h / 200));
	// One fixed step per draw, so the turning speed follows the frame rate.
	br.robot_angle += 0x200;
	// The view's own frame: the eye at the origin looking down z, the model before it.
	zvc::view_begin_frame(*view);
	zvc::view_set_camera({}, zvc::MAT3_IDENTITY, zvc::F1_0);
	const zvc::mat3 m = zvc::mat3_from_angles({0, 0, zvc::angle16(br.robot_angle)});
	polyobj_draw_model_preview(*view, Robot_info[unsigned(br.robot_num)].model_num, m);
}

void draw_animation(zvc::gr_canvas &canvas, briefing_state &br)
{
	if (br.anim_name.empty())
		return;
	char name[PICTURE_NAME_BYTES + 4];
	anim_frame_name(br, br.anim_frame, name);
	const bitmap_index bi = piggy_lookup_bitmap(name);
	// Index 0 stands for a bitmap that wasn't found. Returning here also leaves the frame counter
	// alone, so the animation waits on that frame.
	if (bi.index == 0)
		return;
	PIGGY_PAGE_IN(bi);
	const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
	const int w = canvas.bitmap.width, h = canvas.bitmap.height;
	const int x = 88 * w / 128, y = 45 * h / 200;
	// At 640 x 480 a size of 64 gives 128 by 153 pixels, with the top left corner at 440, 108.
	const int size_w = int(br.anim_size) * w / 320, size_h = int(br.anim_size) * h / 200;
	if (bm.pixels)
		zvc::gr_bitmap_draw_scaled(bm, canvas.bitmap, zvc::fixed32(x) << 16, zvc::fixed32(y) << 16,
			zvc::fixed32(x + size_w) << 16, zvc::fixed32(y + size_h) << 16, 0);
	// A frame stays for BRIEFING_ANIM_HOLD draws, then the animation runs back and forth. With
	// four frames the order would be 0 1 2 3 2 1 0 1: the direction turns at either end, and the
	// end frames aren't doubled.
	if (++br.anim_hold >= BRIEFING_ANIM_HOLD) {
		br.anim_hold = 0;
		br.anim_frame += br.anim_dir;
		if (br.anim_frame >= int(BRIEFING_ANIM_FRAMES) - 1 || br.anim_frame <= 0) {
			br.anim_frame = std::clamp(br.anim_frame, 0, int(BRIEFING_ANIM_FRAMES) - 1);
			br.anim_dir = -br.anim_dir;
		}
	}
}

void draw_picture(zvc::gr_canvas &canvas, const briefing_state &br)
{
	if (!br.picture)
		return;
	const int w = canvas.bitmap.width, h = canvas.bitmap.height;
	// Pictures are sized for 640 x 480. Taking the smaller ratio keeps their proportions: at 320 x
	// 200 the scale is about 0.417, so a width of 64 becomes 26.
	const float scale = std::min(float(w) / 640.0f, float(h) / 480.0f);
	const int x = 88 * w / 128, y = 55 * h / 200;
	const int pw = int(float(br.picture->width) * scale), ph = int(float(br.picture->height) * scale);
	zvc::gr_bitmap_draw_scaled(*br.picture, canvas.bitmap, zvc::fixed32(x) << 16, zvc::fixed32(y) << 16,
		zvc::fixed32(x + pw) << 16, zvc::fixed32(y + ph) << 16, 0);
}

// ---- The briefing window

struct briefing_window_data {
	briefing_state br;
};

// Types the rest of the page at once.
void finish_page(zvc::gr_canvas &canvas, briefing_state &br)
{
	const std::int64_t saved = br.last_char_time;
	// Runs until the script ends the page or the section. The guard bounds the work should neither
	// come.
	for (unsigned guard = 0; !br.new_page && !br.done && guard < 1u << 20; ++guard) {
		// Moving the clock back before each step makes the typing delay count as passed.
		br.last_char_time = zvc::timer_query() - BRIEFING_TYPE_DELAY;
		briefing_step_text(canvas, br);
	}
	(void)saved;
	br.last_char_time = zvc::timer_query();
}

zvc::window_event_result briefing_handler(zvc::window *wind, const zvc::window_event &event, void *data)
{
	auto &d = *static_cast<briefing_window_data *>(data);
	briefing_state &br = d.br;
	using zvc::window_event_result;
	// The first press completes a page that is still being typed, and the next one turns it.
	// Turning or finishing may reach the end of the section, which closes the window.
	const auto page_key = [&]() {
		if (br.new_page)
			briefing_next_page(wind->canvas(), br);
		else
			finish_page(wind->canvas(), br);
		return br.done ? window_event_result::close : window_event_result::handled;
	};
	switch (event.type) {
	case zvc::EVENT_WINDOW_ACTIVATED:
		zvc::key_flush();
		return window_event_result::ignored;
	case zvc::EVENT_MOUSE_BUTTON_DOWN:
		if (zvc::event_mouse_get_button(event) != 0)
			return window_event_result::ignored;
		return page_key();
	case zvc::EVENT_KEY_COMMAND:
		switch (zvc::event_key_get_code(event)) {
		case zvc::KEY_ESC:
			// Ends the whole briefing, not just the page.
			br.done = true;
			return window_event_result::close;
		case zvc::KEY_SPACEBAR:
		case zvc::KEY_ENTER:
		case zvc::KEY_PADENTER:
			return page_key();
		default:
			return window_event_result::ignored;
		}
	case zvc::EVENT_WINDOW_DRAW:
		// The recorded page is repainted first and new text is typed over it, so a fresh character
		// is visible in this same frame. Stepping stops when briefing_step_text has to wait; the
		// guard limits how many codes one frame may run.
		briefing_draw(wind->canvas(), br);
		for (unsigned guard = 0; guard < 4096 && briefing_step_text(wind->canvas(), br); ++guard)
			;
		if (br.done)
			return window_event_result::close;
		menu_limit_frame();
		return window_event_result::handled;
	// The sound, pictures and robot are released here, while the state that run_briefing owns is
	// still alive.
	case zvc::EVENT_WINDOW_CLOSE:
		stop_typing_sound(br);
		br.background.reset();
		br.picture.reset();
		stop_robot(br);
		return window_event_result::ignored;
	default:
		return window_event_result::ignored;
	}
}

}

// Covers a state that is destroyed while a robot movie is still open.
briefing_state::~briefing_state()
{
	stop_robot(*this);
}

// ---- Title screens

void show_title_screen(const char *filename, bool from_archive)
{
	// Owned here and passed to the window as a bare pointer; the loop at the end keeps it alive
	// until the window is gone.
	auto ts = std::make_unique<title_screen>();
	ts->from_archive = from_archive;
	ts->picture.reset(new zvc::gr_canvas);
	zvc::gr_palette palette = zvc::gr_game_palette;
	const int err = pcx_load_file(filename, ts->picture->bitmap, palette);
	if (err != PCX_ERROR_NONE)
		picture_load_fatal(filename, err);
	zvc::gr_game_palette = palette;
	// Remembered closest-colour answers belong to the old palette, so they are dropped whenever
	// the palette changes.
	zvc::gr_closest_colour_cache_reset();
	gr_apply_palette(zvc::gr_game_palette);
	// Taken after loading, so the load doesn't use up display time.
	ts->shown_at = zvc::timer_query();
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	auto *wind = new zvc::callback_window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height, title_handler,
		ts.get());
	// The window clears this flag when it goes away, which makes the call block until the picture
	// is closed. wind must not be used after the loop.
	bool exists = true;
	wind->set_exists_flag(&exists);
	zvc::window_send_creation_events(wind);
	while (exists)
		zvc::event_process();
}

bool show_first_title_screen(const char *name1, const char *name2, const char *name3)
{
	const char *found = nullptr;
	if (!first_existing({name1, name2, name3}, found))
		return false;
	show_title_screen(found, true);
	return true;
}

void show_startup_titles()
{
	if (zvc::Game_args.sys_no_titles)
		return;
	const bool high = screen_is_high_res();
	if constexpr (ZV_GAME == 1) {
		zvc::console_printf(zvc::CON_NORMAL, "\nShowing logo screens...");
		// The plain name is given a second time, so at high resolution a missing "h" picture falls
		// back to it.
		show_first_title_screen(high ? "publogoh.pcx" : "publogo.pcx", "publogo.pcx", nullptr);
		show_first_title_screen(high ? "logoh.pcx" : "logo.pcx", "logo.pcx", nullptr);
		zvc::console_printf(zvc::CON_NORMAL, "\nShowing logo screen...");
		show_first_title_screen(high ? "zorvaneh.pcx" : "zorvane.pcx", "zorvane.pcx", nullptr);
		return;
	}
	if (!play_movie("pre_i.mve", false))
		show_numbered_titles("pre_i", high);
	// Remembers whether the song already accompanies the logo pictures. After an opening movie it
	// isn't running yet, and it starts further down instead.
	bool song_started = false;
	if (!play_movie("intro.mve", true) && !play_movie("titles.mve", false)) {
		start_title_song();
		song_started = true;
		zvc::console_printf(zvc::CON_NORMAL, "\nShowing logo screens...");
		show_first_title_screen(high ? "publogob.pcx" : "publogo.pcx", "publogo.pcx", nullptr);
		show_first_title_screen(high ? "devlogob.pcx" : "devlogo.pcx", "devlogo.pcx", nullptr);
	}
	// When this movie plays, it takes the place of the numbered "oem" pictures and the last logo,
	// and the song starts after it.
	if (zvc::PHYSFSX_exists("oem.mve") && play_movie("oem.mve", false)) {
		start_title_song();
		return;
	}
	show_numbered_titles("oem", high);
	if (!song_started)
		start_title_song();
	zvc::console_printf(zvc::CON_NORMAL, "\nShowing logo screen...");
	const char *title = high ? "zorvaneb.pcx" : "zorvane.pcx";
	// Checked beforehand because show_title_screen ends the program when a picture can't be
	// loaded.
	if (zvc::PHYSFSX_exists(title))
		show_title_screen(title, true);
}

ZV_SEAM_POINT void show_exit_order_screen()
{
	if (zvc::Game_args.sys_no_titles)
		return;
	const char *found = nullptr;
	if constexpr (ZV_GAME == 1) {
		// The names are tried in order of preference, and the first that exists is shown.
		if (!first_existing({"order01.pcx", "apple.pcx", "warning.pcx"}, found))
			return;
	} else if (screen_is_high_res()) {
		if (!first_existing({"ordrzq2ob.pcx", "orderzq2b.pcx", "orderzq2.pcx", "warningb.pcx"}, found))
			return;
	} else if (!first_existing({"ordrzq2o.pcx", "orderzq2.pcx", "orderzq2b.pcx", "warning.pcx"}, found))
		return;
	// A key still waiting in the queue would close the picture at once.
	zvc::key_flush();
	show_title_screen(found, false);
}

// ---- Scrambled pictures

void pcx_scramble_bytes(std::uint8_t *data, std::size_t size)
{
	// Each byte is xored with a running key, so a plain PCX header does not show through.
	std::uint8_t key = 0xa7;
	// The key depends on the position alone and xor undoes itself, so the same call both scrambles
	// and restores. The key is cut to eight bits: after 0xa7 comes 0x37e, kept as 0x7e.
	for (std::size_t i = 0; i < size; ++i) {
		data[i] ^= key;
		key = std::uint8_t(key * 5 + 0x3b);
	}
}

int pcx_load_scrambled_file(const char *filename, zvc::gr_bitmap &bm, zvc::gr_palette &palette)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(filename);
	if (!f)
		return PCX_ERROR_OPENING;
	const std::int64_t len = zvc::PHYSFSX_file_length(f.get());
	// Up to 16 MiB is accepted, tested before the length is used to size the buffer.
	if (len < 0 || len > (1 << 24))
		return PCX_ERROR_READING;
	std::vector<std::uint8_t> bytes(static_cast<std::size_t>(len));
	if (zvc::PHYSFSX_read_bytes(f.get(), bytes.data(), bytes.size()) != len)
		return PCX_ERROR_READING;
	pcx_scramble_bytes(bytes.data(), bytes.size());
	return pcx_decode(bytes.data(), bytes.size(), bm, palette);
}

// ---- Briefings

std::string briefing_section(const std::string &text, int level)
{
	// Sections are counted by their "$S" codes, from 0, and the result includes the closing "$S".
	// In "A$S\nB$S\n" level 1 gives "B$S": the rest of the first "$S" line is skipped and start
	// moves to the B. An empty result means there is no such section.
	if (level < 0)
		return {};
	std::size_t p = 0;
	int section = 0;
	std::size_t start = 0;
	bool line_start = true;
	while (p < text.size()) {
		const char c = text[p];
		// A "$S" inside a comment line must not count as a section end.
		if (line_start && c == ';') {
			skip_line(text, p);
			continue;
		}
		line_start = c == '\n';
		if (c == '$' && p + 1 < text.size()) {
			const char code = text[p + 1];
			// Both characters are passed together, so in "$$S" the S is plain text and doesn't
			// close the section.
			p += 2;
			if (code == 'S') {
				if (section == level)
					return text.substr(start, p - start);
				++section;
				skip_line(text, p);
				line_start = true;
				start = p;
			}
			continue;
		}
		++p;
	}
	// The last section may end with the file.
	if (section == level && start < text.size())
		return text.substr(start) + "\n$S\n";
	return {};
}

bool briefing_read_text(const char *filename, std::string &text)
{
	// The given extension is ignored: the scrambled ".txb" is tried first, then the plain ".tex".
	// On failure text may already have been overwritten.
	std::string base = filename;
	const std::size_t dot = base.rfind('.');
	if (dot != std::string::npos)
		base.erase(dot);
	const auto read_all = [&](const std::string &name) {
		zvc::physfsx_file f = zvc::PHYSFSX_open_read(name.c_str());
		if (!f)
			return false;
		const std::int64_t len = zvc::PHYSFSX_file_length(f.get());
		if (len < 0 || len > (1 << 22))
			return false;
		text.assign(std::size_t(len), '\0');
		if (zvc::PHYSFSX_read_bytes(f.get(), text.data(), text.size()) != len)
			return false;
		return true;
	};
	if (read_all(base + ".txb")) {
		txb_unscramble_buffer(text.data(), text.size());
	} else if (!read_all(base + ".tex"))
		return false;
	// Carriage returns are dropped; a NUL byte ends the text.
	text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
	if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
		text.erase(nul);
	return true;
}

void briefing_start(briefing_state &br, std::string section, int level, bool first_game_mission)
{
	br.text = std::move(section);
	br.pos = 0;
	br.level = level;
	br.first_game_mission = first_game_mission;
	std::snprintf(br.background_name.data(), br.background_name.size(), "%s", "brief03.pcx");
	// Makes briefing_next_screen begin its search at entry 0.
	br.screen_num = -1;
	default_box(br);
	// Set back by one delay, so the first character needn't wait.
	br.last_char_time = zvc::timer_query() - BRIEFING_TYPE_DELAY;
	br.chars.clear();
	br.chars.reserve(MAX_BRIEFING_CHARS);
}

void load_briefing_screen(zvc::gr_canvas &canvas, briefing_state &br, const char *name)
{
	auto cv = zvc::gr_canvas_ptr(new zvc::gr_canvas);
	zvc::gr_palette palette = zvc::gr_game_palette;
	const int err = is_scrambled_picture(name) ? pcx_load_scrambled_file(name, cv->bitmap, palette)
		: pcx_load_file(name, cv->bitmap, palette);
	if (err != PCX_ERROR_NONE)
		picture_load_fatal(name, err);
	// The first-game introduction shows this picture with a palette table of its own instead of
	// the palette stored in the picture.
	if (br.first_game_mission && br.level == 0 && std::strcmp(name, "brief03.pcx") == 0)
		gr_use_palette_table("groupa.256");
	else {
		zvc::gr_game_palette = palette;
		zvc::gr_closest_colour_cache_reset();
	}
	br.background_palette = zvc::gr_game_palette;
	std::snprintf(br.background_name.data(), br.background_name.size(), "%s", name);
	br.background = std::move(cv);
	br.screen_loaded = true;
	gr_apply_palette(zvc::gr_game_palette);

	// The text colours are looked up again for each loaded screen, since the same red, green and
	// blue may lie at another index in the new palette. This has to come after the palette is set.
	const bool robot = br.robot_num >= 0 || br.robot_movie;
	const bool first = br.first_game_mission;
	const auto c = [](int r, int g, int b) { return zvc::gr_find_closest_colour(r, g, b); };
	br.colours[0] = first ? c(0, 54, 0) : robot ? c(0, 31, 0) : c(0, 40, 0);
	br.colours[1] = first ? c(42, 38, 32) : c(40, 33, 35);
	br.colours[2] = first ? c(63, 0, 0) : c(8, 31, 54);
	br.colours[3] = c(0, 0, 54);
	br.colours[4] = c(14, 14, 14);
	br.colours[5] = c(54, 54, 0);
	br.colours[6] = c(0, 54, 54);
	br.erase_colour = c(0, 0, 0);

	// Takes the box afresh from the table, because the copy in the state is already scaled.
	if (first && br.screen_num >= 0 && unsigned(br.screen_num) < Briefing_screen_count) {
		br.screen = Briefing_screens[unsigned(br.screen_num)];
		scale_box(br.screen);
	}
	zvc::gr_canvas_stretch_blit(canvas, *br.background);
}

void briefing_next_page(zvc::gr_canvas &canvas, briefing_state &br)
{
	br.new_page = false;
	stop_robot(br);
	br.picture.reset();
	br.anim_name.clear();
	// A first-game mission moves on to the next screen of its level and keeps the current one when
	// none is left. Other missions change screens by codes in their text.
	if (br.first_game_mission && briefing_next_screen(br))
		load_briefing_screen(canvas, br, br.screen.bs_name.data());
	// Comes last, since it takes the text position from the box that the new screen may have
	// changed.
	clear_page(br);
}

bool briefing_next_screen(briefing_state &br)
{
	// Searches forward from the current entry. For level 0 the built-in table gives entries 0, 1
	// and 2 in turn, then false.
	for (unsigned i = unsigned(br.screen_num + 1); i < Briefing_screen_count; ++i)
		if (Briefing_screens[i].level_num == br.level && Briefing_screens[i].bs_name[0]) {
			select_screen(br, i);
			return true;
		}
	return false;
}

// Handles one code or one character. True means there may be more to do at once; false means the
// typing delay hasn't passed, the page waits for a key, or the section is over. p moves past
// whatever was handled, so repeated calls walk through the section.
bool briefing_step_text(zvc::gr_canvas &canvas, briefing_state &br)
{
	if (br.done || br.new_page)
		return false;
	const std::string &t = br.text;
	std::size_t &p = br.pos;
	if (p >= t.size()) {
		// A section always ends in "$S"; a cut one ends here.
		stop_typing_sound(br);
		br.done = true;
		return false;
	}
	char ch = t[p];
	const bool line_start = p == 0 || t[p - 1] == '\n';
	if (ch == ';' && line_start) {
		skip_line(t, p);
		return true;
	}
	if (ch == '$') {
		++p;
		if (p >= t.size())
			return true;
		const char code = t[p++];
		switch (code) {
		case '$':
		case ';':
			ch = code;   // typed as an ordinary character below
			--p;
			break;
		case 'A':
			return true;
		case 'B':
			load_bbm_picture(br, get_name(t, p));
			return true;
		case 'C':
			// Numbers in the script start at 1: "$C2" selects index 1, and "$C0" is raised to the
			// first colour.
			br.colour = unsigned(std::clamp(get_number(t, p), 1, int(BRIEFING_COLOURS)) - 1);
			return true;
		case 'D':
			define_screen(br, t, p);
			return true;
		case 'F':
			br.flashing_cursor = !br.flashing_cursor;
			skip_line(t, p);
			return true;
		case 'N':
			load_animation_name(br, get_name(t, p), 64);
			return true;
		case 'O':
			load_animation_name(br, get_name(t, p), 94);
			return true;
		case 'P':
			// A page without text still gets a background before it waits for the key.
			if (!br.screen_loaded)
				load_default_screen(canvas, br);
			stop_typing_sound(br);
			// Holds back further steps until briefing_next_page clears it; the skipped line end
			// makes the next page start on a new line.
			br.new_page = true;
			skip_line(t, p);
			return true;
		case 'R':
			if (!br.first_game_mission) {
				if (p < t.size() && t[p] != '\n')
					start_robot_movie(br, t[p++]);
				skip_line(t, p);
			} else {
				// Unlike the letter form, the rest of the line isn't skipped, so the line end
				// after the number is handled as text.
				const int n = get_number(t, p);
				if (n < 0 || unsigned(n) >= N_robot_types)
					report_script_fault("robot number out of range in $R:", std::to_string(n));
				else
					br.robot_num = n;
			}
			return true;
		case 'S':
			stop_typing_sound(br);
			br.done = true;
			return false;
		case 'T':
			br.tab_stop = std::clamp(get_number(t, p), 0, 320);
			return true;
		case 'U': {
			const int n = get_number(t, p);
			// Selects just the text box of a defined screen; the picture in the background stays.
			if (n < 1 || unsigned(n) > Briefing_screen_count)
				report_script_fault("screen number out of range in $U:", std::to_string(n));
			else
				select_screen(br, unsigned(n - 1));
			return true;
		}
		case 'Z':
			// The line's end stays: the line skip takes it.
			load_z_screen(canvas, br, get_word(t, p));
			br.line_skip = 1;
			return true;
		default:
			// An unknown code is dropped with its letter.
			return true;
		}
	}
	const menu_units u = menu_units_now();
	if (ch == '\t') {
		++p;
		const int tab_x = br.screen.text_ulx + br.tab_stop * u.hu(1);
		// A tab moves right or not at all: text already beyond the stop stays where it is.
		br.text_x = std::max(br.text_x, tab_x);
		return true;
	}
	if (ch == '\n') {
		++p;
		// A backslash just before the line end joins the two lines: neither it nor the newline
		// shows, and the text position stays.
		if (br.prev_ch == '\\') {
			br.prev_ch = 0;
			return true;
		}
		br.prev_ch = '\n';
		// Set by "$Z", so the end of that line returns to the left edge without moving down.
		if (br.line_skip > 0)
			--br.line_skip;
		else
			br.text_y += u.rg(8);
		br.text_x = br.screen.text_ulx;
		// Text running below the box starts again at the top on a clean background, without
		// waiting for a key. With a top of 336 and a height of 141 this happens once text_y passes
		// 477.
		if (br.text_y > br.screen.text_uly + br.screen.text_height) {
			if (br.screen_loaded && br.background)
				zvc::gr_canvas_stretch_blit(canvas, *br.background);
			clear_page(br);
		}
		return true;
	}
	if (ch == '\\') {
		++p;
		br.prev_ch = '\\';
		return true;
	}
	// An ordinary character: typed when the delay has passed.
	const std::int64_t now = zvc::timer_query();
	// p hasn't moved, so the same character is tried again at the next call.
	if (now - br.last_char_time < BRIEFING_TYPE_DELAY)
		return false;
	if (!br.screen_loaded) {
		// Counted in the state, so a briefing gives this warning once.
		if (br.default_screen_warnings++ == 0)
			zvc::warning_to_console("similar\\main\\titles:937: briefing wrote to screen without using $Z to load a screen; "
				"loading default.  Please report this to the level author, not to the Tessary maintainers.");
		load_default_screen(canvas, br);
	}
	// Starts with the first character of a page; "$P", "$S" or closing the window stops it.
	if (!br.first_game_mission && br.chars_typed == 0 && br.sound_channel < 0)
		br.sound_channel = digi_start_channel(SOUND_BRIEFING_PRINTING, zvc::fixed32(1) << 16, 0x8000, 1, -1, -1, nullptr);
	br.last_char_time = now;
	br.prev_ch = ch;
	++p;
	type_char(canvas, br, ch);
	return true;
}

void briefing_draw(zvc::gr_canvas &canvas, briefing_state &br)
{
	// Rebuilds the whole page for each frame: background, recorded characters, cursor, robot, then
	// picture and animation on top.
	if (br.background) {
		gr_apply_palette(zvc::gr_game_palette);
		zvc::gr_canvas_stretch_blit(canvas, *br.background);
	} else
		zvc::gr_clear_canvas(canvas, br.erase_colour);
	const zvc::grs_font &font = menu_font(GFONT_SMALL);
	gr_canvas_set_font(canvas, &font);
	for (const briefing_char &c : br.chars) {
		const char s[2] = {c.ch, 0};
		gr_canvas_set_font_colours(canvas, c.colour, -1);
		gr_draw_string(canvas, c.x, c.y, s);
	}
	// This timer bit changes every 32768 ticks, which makes the cursor blink evenly.
	if (br.flashing_cursor && (zvc::timer_query() & 0x8000)) {
		gr_canvas_set_font_colours(canvas, br.colours[br.colour], -1);
		gr_draw_string(canvas, br.text_x, br.text_y, "_");
	}
	if (br.first_game_mission)
		draw_robot_view(canvas, br);
#if ZV_GAME >= 2
	else if (br.robot_player)
		movie_robot_step(br.robot_player);
#endif
	draw_picture(canvas, br);
	draw_animation(canvas, br);
}

// Prepares the section and its state, then blocks in the event loop until the briefing window
// closes. A missing name, unreadable text or absent section returns before any music or window is
// started.
ZV_SEAM_POINT void run_briefing(const char *filename, int level)
{
	if (!filename || !*filename)
		return;
	std::string text;
	if (!briefing_read_text(filename, text)) {
		zvc::console_printf(zvc::CON_NORMAL, "briefing: cannot read %s", filename);
		return;
	}
	// With no mission active, the game this was built for decides.
	const bool first_game = ActiveMission ? ActiveMission->kind == MISSION_KIND_FIRST_GAME : ZV_GAME == 1;
	// A first-game mission briefs level 1 with the introduction.
	const int brief_level = first_game && level == 1 ? 0 : level;
	// An ending file of its own holds the ending as its first section.
	const bool own_ending_file = ActiveMission && std::strcmp(filename, ActiveMission->ending_text_filename.data()) == 0 &&
		std::strcmp(filename, ActiveMission->briefing_text_filename.data()) != 0;
	// briefing_start still gets brief_level for a separate ending file, as screens are matched by
	// level and not by section number.
	std::string section = briefing_section(text, own_ending_file ? 0 : brief_level);
	if (section.empty())
		return;
	auto d = std::make_unique<briefing_window_data>();
	briefing_start(d->br, std::move(section), brief_level, first_game);
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	// First-game screens come from the table, so the first is loaded before the window opens;
	// otherwise the text names its own screen or gets the default one.
	if (first_game && briefing_next_screen(d->br))
		load_briefing_screen(screen, d->br, d->br.screen.bs_name.data());
	music_start_slot(1, 1);
	auto *wind = new zvc::callback_window(screen, 0, 0, screen.bitmap.width, screen.bitmap.height, briefing_handler,
		d.get());
	bool exists = true;
	wind->set_exists_flag(&exists);
	zvc::window_send_creation_events(wind);
	while (exists)
		zvc::event_process();
	// Drops keys left over from the briefing, so the caller doesn't receive them.
	zvc::key_flush();
}

}
