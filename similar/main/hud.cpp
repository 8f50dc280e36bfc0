// HUD messages: the list with its filters and timers, and its drawing at the top of the game view.
#include "similar/main/hud.h"

#include "common/include/unbuilt.h"

#include "common/main/console.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/main/game.h"
#include "similar/main/gamefont.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ZV_NS {

// Keeps a short list of messages, oldest first, and draws the newest of them over the view. Text
// enters through the filtering functions or straight through hud_add_message, which either
// re-times a duplicate or appends an entry. hud_draw_messages takes the frame time off each timer
// and closes the gaps, so it has to run once a frame. The text colour is shared with the death
// screen and is looked up on first use after hud_clear_messages.
std::array<hud_message, HUD_MAX_MESSAGES> hud_messages{};
unsigned hud_message_count = 0;
int hud_message_colour = -1;
int hud_long_message_shown = 0;

namespace {

constexpr std::size_t TXT_PRESS_ANY_KEY = 37;
constexpr std::size_t TXT_SHIP_DESTROYED = 38;
constexpr int DEATH_BOX_FADE = 14;

// Letter case is ignored for ASCII letters only, so the comparison doesn't hang on the locale.
bool same_text_ignoring_case(const char *a, const char *b)
{
	const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
	for (;; ++a, ++b)
	{
		// Unsigned values keep characters above 127 from turning negative in the comparison.
		const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
		if (lower(ca) != lower(cb))
			return false;
		// Both characters are equal here, so a zero means that both texts end together.
		if (!ca)
			return true;
	}
}

// The redundancy test comes first, so a message with both HM_REDUNDANT and HM_MULTI is still
// dropped under noredundancy.
bool filtered_out(int class_mask)
{
	if (PlayerCfg.noredundancy && (class_mask & HM_REDUNDANT))
		return true;
	if (PlayerCfg.multimessages && (game_mode_flags & GM_NETWORK) && !(class_mask & HM_MULTI))
		return true;
	return false;
}

void choose_colour()
{
	if (hud_message_colour < 0)
		hud_message_colour = zvc::gr_find_closest_colour(0, 56, 0);
}

// The guided-missile view shows its title where the first message would be.
ZV_UNBUILT bool guided_missile_view_shown()
{
	return false; // TODO(unbuilt): the guided-missile view is on and the local player's guided missile (weapon 37, same signature) exists
}

struct line_layout
{
	int first_y, step;
};

// The height is divided as an integer before scaling: a font 5 high at scale 1 starts at y 1 and
// steps by 6.
line_layout small_font_lines(const zvc::grs_font &font)
{
	const float scale = gr_font_scale_y();
	const int h = font.height;
	return {int(scale * float(h / 5)), int(scale * float(h / 5 + h))};
}

}

int hud_add_message(int class_mask, const char *text)
{
	if (hud_message_count)
	{
		// Without HM_MAYDUPL only the last message is compared, so a text may come back once
		// another has followed it.
		const unsigned first = (class_mask & HM_MAYDUPL) ? 0 : hud_message_count - 1;
		for (unsigned i = first; i < hud_message_count; ++i)
		{
			if (!same_text_ignoring_case(hud_messages[i].text.data(), text))
				continue;
			hud_messages[i].timer = 2 * zvc::F1_0;
			const unsigned newest = hud_message_count > 4 ? hud_message_count - 4 : 0;
			// A repeat among the newest four spreads their timers again, oldest first: four
			// messages get 2, 4, 6 and 8 seconds. An older repeat only gets its own 2 seconds.
			if (i >= newest)
				for (unsigned j = newest; j < hud_message_count; ++j)
					hud_messages[j].timer = zvc::fixed32(2 * (j - newest + 1)) * zvc::F1_0;
			return 0;
		}
	}
	if (hud_message_count == HUD_MAX_MESSAGES)
	{
		// A full list loses its oldest entry, which leaves index 19 free for the new one.
		std::move(hud_messages.begin() + 1, hud_messages.end(), hud_messages.begin());
		--hud_message_count;
	}
	hud_message &m = hud_messages[hud_message_count];
	if (hud_message_count < 3)
		m.timer = HUD_MESSAGE_TIME;
	else
	{
		// From the fourth message on, the three before it are cut to 2, 4 and 6 seconds, so that a
		// burst leaves the screen one line at a time.
		hud_messages[hud_message_count - 3].timer = 2 * zvc::F1_0;
		hud_messages[hud_message_count - 2].timer = 4 * zvc::F1_0;
		hud_messages[hud_message_count - 1].timer = 6 * zvc::F1_0;
		m.timer = HUD_NEWEST_MESSAGE_TIME;
	}
	// Clearing all 151 bytes first leaves a zero after even a text of 150 characters.
	m.text.fill(0);
	const std::size_t length = strnlen(text, HUD_MESSAGE_LENGTH + 1);
	if (length >= 1 && length <= HUD_MESSAGE_LENGTH)
		std::memcpy(m.text.data(), text, length);
	++hud_message_count;
	choose_colour();
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_hud_message(m.text.data());
	return 1;
}

int hud_message_text(int class_mask, const char *text)
{
	if (filtered_out(class_mask) || !hud_add_message(class_mask, text))
		return 0;
	zvc::console_printf(zvc::CON_HUD, "%s", text);
	return 1;
}

int hud_vprintf_message(int class_mask, const char *format, va_list args)
{
	// Filtering comes before formatting, so a dropped message costs no formatting work.
	if (filtered_out(class_mask))
		return 0;
	char text[HUD_PRINTF_BYTES];
	std::vsnprintf(text, sizeof text, format, args);
	if (!hud_add_message(class_mask, text))
		return 0;
	zvc::console_printf(zvc::CON_HUD, "%s", text);
	return 1;
}

int hud_message_printf(int class_mask, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	const int r = hud_vprintf_message(class_mask, format, args);
	va_end(args);
	return r;
}

void hud_clear_messages()
{
	hud_message_count = 0;
	hud_long_message_shown = 0;
	hud_message_colour = -1;
}

void hud_draw_messages(zvc::gr_canvas &canvas)
{
	hud_long_message_shown = 0;
	unsigned kept = 0;
	for (unsigned i = 0; i < hud_message_count; ++i)
	{
		// Expired entries are skipped and later ones move down, which keeps the order. This ageing
		// happens even when there is no font to draw with.
		if (hud_messages[i].timer <= frame_delta)
			continue;
		hud_messages[i].timer -= frame_delta;
		if (kept != i)
			hud_messages[kept] = hud_messages[i];
		++kept;
	}
	hud_message_count = kept;
	const zvc::grs_font *font = game_fonts[GFONT_SMALL].get();
	if (!hud_message_count || !font)
		return;
	choose_colour();
	gr_canvas_set_font(canvas, font);
	gr_canvas_set_font_colours(canvas, hud_message_colour, -1);
	const line_layout lines = small_font_lines(*font);
	int y = lines.first_y;
	if (guided_missile_view_shown())
		y += lines.step;
	// Only the oldest message on screen is measured for the long-message flag.
	const unsigned first = hud_message_count > 4 ? hud_message_count - 4 : 0;
	if (std::strlen(hud_messages[first].text.data()) > HUD_LONG_MESSAGE)
		hud_long_message_shown = 1;
	for (unsigned i = first; i < hud_message_count; ++i, y += lines.step)
		gr_draw_string(canvas, GR_CENTRE_X, y, hud_messages[i].text.data());
}

void hud_draw_player_dead_message(zvc::gr_canvas &canvas)
{
	if (!(game_mode_flags & GM_NETWORK) || get_local_player().connected < CONNECT_FINISHED_LEVEL)
	{
		const zvc::grs_font *big = game_fonts[GFONT_BIG_1].get();
		if (!big)
			big = game_fonts[GFONT_SMALL].get();
		if (big)
		{
			const char *text = text_string(TXT_SHIP_DESTROYED);
			int w = 0, h = 0;
			gr_get_string_size(*big, text, &w, &h, nullptr);
			w += 20;
			h += 8;
			// The box is the text plus 20 by 8 pixels, centred: a text of 100x20 on a 320x200
			// canvas gives a 120x28 box at (100, 86).
			const int x = (canvas.bitmap.width - w) / 2, y = (canvas.bitmap.height - h) / 2;
			gr_canvas_set_fade_level(canvas, DEATH_BOX_FADE);
			gr_fill_rect(canvas, x, y, x + w - 1, y + h - 1, zvc::gr_find_closest_colour(0, 0, 0));
			// The fade level belongs to the canvas, so it is put back before the text and later
			// drawing use it.
			gr_canvas_set_fade_level(canvas, zvc::GR_FADE_LEVEL_PLAIN);
			gr_canvas_set_font(canvas, big);
			gr_canvas_set_font_colours(canvas, zvc::gr_find_closest_colour(63, 63, 63), -1);
			gr_draw_string(canvas, GR_CENTRE_X, y + 4, text);
		}
	}
	const zvc::grs_font *small = game_fonts[GFONT_SMALL].get();
	if (!small)
		return;
	choose_colour();
	gr_canvas_set_font(canvas, small);
	gr_canvas_set_font_colours(canvas, hud_message_colour, -1);
	const char *line = PlayerCfg.respawnkey ? "Press fire key or button to continue..." : text_string(TXT_PRESS_ANY_KEY);
	gr_draw_string(canvas, GR_CENTRE_X, canvas.bitmap.height - small_font_lines(*small).step, line);
}

}
