/*
 * Keeps up to ten candidate files for each font slot, each tagged with the smallest screen it
 * suits, and holds one of them open per slot in game_fonts. gamefont_load_all registers the
 * candidates and, once a screen exists, has gamefont_choose_game_font pick the best fit for each
 * slot and gamefont_load_candidate open it. Choosing does nothing until Gamefont_installed is set,
 * so loading has to come first. Unloading empties the slots and clears that flag, which lets a
 * later load start again.
 */
#include "similar/main/gamefont.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/misc/physfsx.h"

#include <cstdio>
#include <cstring>

namespace ZV_NS {

using namespace zvc;

std::array<grs_font_ptr, MAX_FONTS> game_fonts;
bool Gamefont_low_res_archive = false;

namespace {

struct font_candidate {
	int min_width = 0;
	int min_height = 0;
	char filename[GAMEFONT_NAME_BYTES] = {};
};

struct font_candidates {
	unsigned count = 0;
	int loaded = -1;    // candidate now in the slot; -1 for none or the fallback
	font_candidate entries[MAX_FONT_CANDIDATES];
};

struct gamefont_file_names {
	const char *high;   // for 640 x 480
	const char *low;    // for 320 x 200
};

constexpr gamefont_file_names Gamefont_files[MAX_FONTS] = {
	{"font1-1h.fnt", "font1-1.fnt"},
	{"font2-1h.fnt", "font2-1.fnt"},
	{"font2-2h.fnt", "font2-2.fnt"},
	{"font2-3h.fnt", "font2-3.fnt"},
	{"font3-1h.fnt", "font3-1.fnt"},
};

constexpr int HIGH_RES_WIDTH = 640, HIGH_RES_HEIGHT = 480;
constexpr int LOW_RES_WIDTH = 320, LOW_RES_HEIGHT = 200;

font_candidates Candidates[MAX_FONTS];
bool Gamefont_installed = false;

void set_name(font_candidate &c, const char *filename)
{
	std::snprintf(c.filename, sizeof c.filename, "%s", filename);
}

// An empty slot is left alone, so this may be called at any time. A colour font goes through
// gr_font_close first, while its record still exists.
void free_font(unsigned font)
{
	if (grs_font *f = game_fonts[font].get()) {
		if (f->flags & FT_COLOR)
			gr_font_close(*f);
		game_fonts[font].reset();
	}
}

// The second game registers just the files that exist. The first game registers names unchecked
// and relies on gamefont_load_candidate to cope with a missing file.
void register_game_font(unsigned font)
{
	const gamefont_file_names &names = Gamefont_files[font];
	if constexpr (ZV_GAME == 1) {
		if (Gamefont_low_res_archive && font != GFONT_BIG_1) {
			gamefont_add_candidate(font, HIGH_RES_WIDTH, HIGH_RES_HEIGHT, names.low);
			return;
		}
		// With the low-resolution option set, the 320 x 200 file is the sole candidate and so
		// serves larger screens too.
		if (!Game_args.gfx_low_res_font)
			gamefont_add_candidate(font, HIGH_RES_WIDTH, HIGH_RES_HEIGHT, names.high);
		gamefont_add_candidate(font, LOW_RES_WIDTH, LOW_RES_HEIGHT, names.low);
	} else {
		if (!Game_args.gfx_low_res_font && PHYSFSX_exists(names.high))
			gamefont_add_candidate(font, HIGH_RES_WIDTH, HIGH_RES_HEIGHT, names.high);
		if (PHYSFSX_exists(names.low))
			gamefont_add_candidate(font, LOW_RES_WIDTH, LOW_RES_HEIGHT, names.low);
	}
}

}

void gamefont_add_candidate(unsigned font, int min_width, int min_height, const char *filename)
{
	if (font >= MAX_FONTS)
		return;
	font_candidates &fc = Candidates[font];
	for (unsigned i = 0; i < fc.count; ++i) {
		font_candidate &c = fc.entries[i];
		if (c.min_width != min_width || c.min_height != min_height)
			continue;
		if (fc.loaded == int(i)) {
			// Emptying the slot first makes gamefont_load_candidate open the new file afresh, or
			// the fallback if that file is missing, instead of keeping the old font.
			free_font(font);
			set_name(c, filename);
			gamefont_load_candidate(font, int(i));
		} else
			set_name(c, filename);
		return;
	}
	// A full list drops the new candidate silently.
	if (fc.count >= MAX_FONT_CANDIDATES)
		return;
	font_candidate &c = fc.entries[fc.count++];
	c.min_width = min_width;
	c.min_height = min_height;
	set_name(c, filename);
}

// An existing file replaces whatever the slot holds. A missing file leaves an open font and its
// loaded index untouched, and an empty slot then gets the low-resolution file as the fallback.
void gamefont_load_candidate(unsigned font, int candidate)
{
	if (font >= MAX_FONTS)
		return;
	font_candidates &fc = Candidates[font];
	if (candidate < 0 || unsigned(candidate) >= fc.count)
		return;
	const char *name = fc.entries[candidate].filename;
	if (PHYSFSX_exists(name)) {
		// The loaded candidate read again goes into the same record, so the canvases that point at
		// it keep a valid font; a file that changed kind (colour or not) is opened afresh instead.
		if (grs_font *const old = game_fonts[font].get(); old && fc.loaded == candidate) {
			grs_font_ptr fresh = grs_font_read(name);
			if (fresh && (fresh->flags & FT_COLOR) == (old->flags & FT_COLOR)) {
				*old = std::move(*fresh);
				if (gr_current_canvas) {
					gr_canvas_set_font(*gr_current_canvas, old);
					gr_canvas_set_font_colours(*gr_current_canvas, 0, 0);
				}
				return;
			}
		}
		free_font(font);
		game_fonts[font] = gr_font_open(gr_current_canvas, name);
		fc.loaded = candidate;
	} else if (!game_fonts[font]) {
		fc.loaded = -1;
		game_fonts[font] = gr_font_open(gr_current_canvas, Gamefont_files[font].low);
	}
}

void gamefont_choose_game_font(unsigned width, unsigned height)
{
	if (!Gamefont_installed)
		return;
	if (gr_current_screen) {
		// Every font is made for the screen it is chosen for: text is drawn at its own size.
		gr_current_screen->font_scale_x = 1.0f;
		gr_current_screen->font_scale_y = 1.0f;
	}
	// On an 800 x 600 screen both standard sizes fit and 640 beats 320, so the high file wins; at
	// 640 x 400 its height of 480 is too much and the low file is taken. Height only decides
	// whether a candidate fits, and of equal widths the earlier entry stays.
	for (unsigned font = 0; font < MAX_FONTS; ++font) {
		const font_candidates &fc = Candidates[font];
		int best = -1;
		for (unsigned i = 0; i < fc.count; ++i) {
			const font_candidate &c = fc.entries[i];
			if (c.min_width > int(width) || c.min_height > int(height))
				continue;
			if (best < 0 || c.min_width > fc.entries[best].min_width)
				best = int(i);
		}
		if (best < 0)
			error_fatal_printf(__FILE__, __LINE__, "gamefont_choose_game_font", "no gamefont found for %ix%i\n",
				int(width), int(height));
		gamefont_load_candidate(font, best);
	}
}

void gamefont_load_all()
{
	if (Gamefont_installed)
		return;
	// Set before the loop because gamefont_choose_game_font, called at the end, returns at once
	// while the flag is clear.
	Gamefont_installed = true;
	for (unsigned font = 0; font < MAX_FONTS; ++font) {
		free_font(font);
		Candidates[font] = {};
		register_game_font(font);
	}
	// Without a screen yet the first mode set chooses.
	if (gr_current_screen)
		gamefont_choose_game_font(gr_current_screen->width, gr_current_screen->height);
}

void gamefont_unload_all()
{
	if (!Gamefont_installed)
		return;
	Gamefont_installed = false;
	for (unsigned font = 0; font < MAX_FONTS; ++font) {
		free_font(font);
		// The candidate list itself stays registered; just the index of the open one is reset.
		Candidates[font].loaded = -1;
	}
}

int gamefont_loaded_candidate(unsigned font)
{
	return font < MAX_FONTS ? Candidates[font].loaded : -1;
}

unsigned gamefont_candidate_count(unsigned font)
{
	return font < MAX_FONTS ? Candidates[font].count : 0;
}

}
