// Cockpit and gauges: gauge bitmaps, bars and texts of the ship's status, the weapon boxes, score and lives.
#include "similar/main/gauges.h"
#include "similar/main/player.h"

#include "common/include/unbuilt.h"

#include "common/main/console.h"
#include "common/misc/args.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "similar/2d/font.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/digiobj.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/gamecntl.h"
#include "similar/main/gamefont.h"
#include "similar/main/hud.h"
#include "similar/main/laser.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/render.h"
#include "similar/main/text.h"
#include "similar/main/vclip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ZV_NS {

// A colour number once the palette has been looked up, so zero or more; the negative start value
// is what makes gauges_palette_check do its work on the first call.
int Gauges_cached_colour = -1;
// Element 0 is the primary box and element 1 the secondary. A box's user decides who paints it:
// draw_weapon_boxes handles the weapon and static users and leaves a box with another user to
// gauges_draw_cockpit_window.
std::array<weapon_box_state, 2> Weapon_boxes{};
// The laser level at the last drawing of the primary box. It is kept apart from last_drawn because
// a new level can leave the weapon index as it was while the text in the box changes.
int Weapon_box_last_laser_level = -1;
// The pending points and their timer belong together: add_bonus_points_to_score raises both, and
// the status bar or the HUD counts the timer down and zeroes both when it runs out.
int score_add_points = 0;
zvc::fixed32 score_add_timer = 0;
zvc::fixed64 Last_shield_warning_time = 0;
cloak_fade_state Cloak_fade{};
int Invulnerable_frame = 0;
zvc::fixed32 Invulnerable_frame_carry = 0;

namespace {

constexpr std::size_t TXT_SCORE = 40;
constexpr std::size_t TXT_ENERGY = 42;
constexpr std::size_t TXT_SHIELD = 44;
constexpr std::size_t TXT_EXTRA_LIFE = 57;
constexpr std::size_t TXT_LEVEL_SHORT = 60;
constexpr std::size_t TXT_QUAD = 61;
constexpr std::size_t TXT_CHEATER = 62;
constexpr std::size_t TXT_KILLS = 88;
constexpr std::size_t TXT_SHORT_WEAPON_NAMES = 320;   // ten primaries, then ten secondaries

constexpr int VCLIP_WEAPON_BOX_STATIC = 22;
constexpr unsigned PROXIMITY_BOMB_INDEX = 2;
constexpr unsigned SMART_MINE_INDEX = 7;
constexpr unsigned VULCAN_INDEX = 1;
constexpr unsigned GAUSS_INDEX = 6;
constexpr unsigned OMEGA_INDEX = 9;
constexpr unsigned SUPER_LASER_INDEX = 5;
// Room for a 640 by 480 picture at one byte a pixel; cut_pieces refuses a picture with more pixels
// than this.
constexpr std::size_t COCKPIT_DECODE_BYTES = 307200;
constexpr zvc::fixed32 CLOAK_TIME = 30 * zvc::F1_0;          // a cloak's length
constexpr zvc::fixed32 INVULNERABLE_TIME = 30 * zvc::F1_0;    // invulnerability's length

// Indexed by the secondary weapon number 0 to 9, so callers check that range before they look up
// here.
constexpr std::array<std::uint8_t, 10> Secondary_weapon_to_weapon_info{8, 15, 16, 17, 18, 36, 37, 38, 39, 40};

struct place
{
	int x, y;
};
// A rectangle whose right and bottom pixels belong to it: left 71 and right 114 make 44 columns,
// hence the + 1 where a width is computed. The cut tables in cut_pieces are the exception, as they
// hold a width and a height in the last two fields.
struct box
{
	int left, top, right, bottom;
};

// Where everything goes, per cockpit picture and resolution, in screen pixels.
struct cockpit_layout
{
	box weapon_box[2];
	place energy_left, energy_right, afterburner, ship_icon, bombs, shield, readout, homing;
	place keys[3];
	place sb_energy, sb_afterburner, sb_energy_number, sb_ab_text, sb_shield_number, sb_lives, sb_score;
};

// Full cockpit (low, high), then status bar (low, high). The fixed places are those of the cockpit
// pictures; the rest sit in the panels the sample pictures leave for them.
constexpr cockpit_layout Layouts[2][2] = {
	{
		{{{71, 151, 114, 192}, {208, 151, 255, 192}}, {70, 131}, {190, 131}, {44, 158}, {151, 160}, {275, 186},
			{142, 152}, {154, 130}, {7, 181}, {{272, 148}, {272, 158}, {272, 168}}, {}, {}, {}, {}, {}, {}, {}},
		{{{141, 364, 231, 463}, {416, 364, 509, 463}}, {138, 314}, {379, 314}, {88, 378}, {303, 385}, {546, 445},
			{283, 369}, {308, 314}, {14, 434}, {{544, 355}, {544, 379}, {544, 403}}, {}, {}, {}, {}, {}, {}, {}},
	},
	{
		{{{11, 151, 88, 192}, {231, 151, 308, 192}}, {}, {}, {}, {189, 156}, {190, 177}, {142, 152}, {}, {},
			{{212, 153}, {212, 163}, {212, 173}}, {98, 153}, {98, 184}, {110, 160}, {110, 184}, {141, 187}, {10, 145},
			{301, 145}},
		{{{22, 361, 176, 458}, {462, 361, 618, 458}}, {}, {}, {}, {378, 375}, {380, 425}, {284, 369}, {}, {},
			{{424, 370}, {424, 394}, {424, 418}}, {196, 381}, {196, 445}, {220, 395}, {220, 445}, {282, 450},
			{20, 348}, {613, 348}},
	},
};

// The afterburner bar's rows: the x range inside the gauge picture of each row (the sample gauge is a
// plain column, so every row spans the whole width).
constexpr int AFTERBURNER_ROWS_LOW = 32;
constexpr int AFTERBURNER_ROWS_HIGH = 65;

// Chooses between the low and high tables. Gauge bitmaps, layouts, weapon pictures and cockpit
// pictures all ask here, so picture and place come from the same set. Both sizes must be reached:
// a 640 by 400 screen counts as low. In the second game the low-resolution argument overrides the
// screen size.
bool screen_hires()
{
	const zvc::gr_screen *s = zvc::gr_current_screen;
	if (!s)
		return false;
	if (ZV_GAME >= 2 && zvc::Game_args.gfx_low_res_graphics)
		return false;
	return s->width >= 640 && s->height >= 480;
}

// Modes other than the status bar get the full cockpit's places, so a caller in a mode without a
// cockpit must work out its own positions, as gauges_draw_cockpit_window does for the full screen.
const cockpit_layout &layout()
{
	return Layouts[cockpit_mode == CM_STATUS_BAR ? 1 : 0][screen_hires() ? 1 : 0];
}

// The gauge's bitmap, paged in; null when the gauge or its bitmap lies beyond the loaded tables.
const zvc::gr_bitmap *gauge_bitmap(unsigned gauge)
{
	if (gauge >= Num_gauges || gauge >= MAX_GAUGE_BMS)
		return nullptr;
	// The table is picked per call, so the result follows a change of resolution. Bitmap index 0
	// is treated as no bitmap.
	const bitmap_index bi = (screen_hires() ? Gauges_hires : Gauges)[gauge];
	if (bi.index == 0 || bi.index >= MAX_BITMAP_FILES)
		return nullptr;
	// Paging in comes before the pixels and sizes are read, because a bitmap that is not in memory
	// has none to offer. If the paged-out flag is still set afterwards the gauge is reported as
	// missing, and draw_gauge then draws nothing.
	PIGGY_PAGE_IN(bi);
	const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
	if (!bm.pixels || !bm.width || !bm.height || (bm.flags & zvc::BM_FLAG_PAGED_OUT))
		return nullptr;
	return &bm;
}

void draw_gauge(zvc::gr_canvas &cv, unsigned gauge, place p)
{
	if (const zvc::gr_bitmap *bm = gauge_bitmap(gauge))
		zvc::gr_bitmap_draw_transparent_clipped(cv, p.x, p.y, *bm);
}

// Returns 0 for a missing gauge. Callers use that as the sign to skip blanking, and centring with
// a width of 0 still gives a valid position.
int gauge_width(unsigned gauge)
{
	const zvc::gr_bitmap *bm = gauge_bitmap(gauge);
	return bm ? bm->width : 0;
}

int gauge_height(unsigned gauge)
{
	const zvc::gr_bitmap *bm = gauge_bitmap(gauge);
	return bm ? bm->height : 0;
}

std::uint8_t colour(int r, int g, int b)
{
	return zvc::gr_find_closest_colour(r, g, b);
}

std::uint8_t list_colour(gauge_list_colour c)
{
	switch (c)
	{
	case GLC_SELECTED: return colour(40, 0, 0);
	case GLC_NOT_OWNED: return colour(6, 6, 6);
	case GLC_PAIR_LAST: return colour(0, 30, 0);
	case GLC_PAIR_OTHER: return colour(30, 30, 0);
	// Reached for GLC_NONE_LEFT, a secondary weapon without ammunition, which is drawn in dark
	// green.
	default: return colour(0, 12, 0);
	}
}

const zvc::grs_font *small_font()
{
	return game_fonts[GFONT_SMALL].get();
}

// Sets font and colour together and returns false when the small font is not loaded; text drawing
// that follows must then be skipped. The background -1 goes with each colour, so the text is drawn
// over what is already there.
bool set_small_font(zvc::gr_canvas &cv, int fg)
{
	const zvc::grs_font *f = small_font();
	if (!f)
		return false;
	gr_canvas_set_font(cv, f);
	gr_canvas_set_font_colours(cv, fg, -1);
	return true;
}

int line_step()
{
	const zvc::grs_font *f = small_font();
	// The font height plus a fifth as spacing, then scaled: a height of 10 at scale 1 gives 12
	// pixels a line. The fallback of 8 keeps rows apart when there is no font.
	return f ? int(float(f->height + f->height / 5) * gr_font_scale_y()) : 8;
}

int text_width(const char *s)
{
	const zvc::grs_font *f = small_font();
	if (!f)
		return 0;
	int w = 0, h = 0;
	gr_get_string_size(*f, s, &w, &h, nullptr);
	return w;
}

// Returns null when the local player's object number lies outside the object table, so callers
// test the result before they read the ship's state.
object *local_ship()
{
	const unsigned objnum = get_local_player().objnum;
	if (objnum >= MAX_OBJECTS)
		return nullptr;
	return &Objects[objnum];
}

// Rounds to the nearest whole unit and shows negative values as 0: 99.6 gives 100 and 0.4 gives 0.
// The shield picture truncates instead, so at 89.6 the readout says 90 while the picture is the
// one for 80 to 89.
int rounded_units(zvc::fixed32 v)
{
	if (v < 0)
		return 0;
	return zvc::f2i(v + zvc::F0_5);
}

// The games in which kills count in place of score. A cooperative network game keeps the score
// display and the added-points line like a single-player game.
bool network_not_coop()
{
	return (game_mode_flags & GM_NETWORK) && !(game_mode_flags & GM_MULTI_COOP);
}

int primary_shown(const player_ship_state &ps)
{
	// The super laser's picture stands for the laser above level 3.
	if (ps.primary_weapon == 0 && ps.laser_level > MAX_LASER_LEVEL)
		return int(SUPER_LASER_INDEX);
	return ps.primary_weapon;
}

// ---- weapon boxes ----

// The HUD lists of the other HUD modes: five lines per half, weapons 0-4 on the left and 5-9 on the right.
void draw_weapon_list(zvc::gr_canvas &cv, int which, const player_ship_state &ps, const box &b)
{
	if (!small_font())
		return;
	const int step = line_step();
	const int half = (b.right - b.left + 1) / 2;
	char s[24];
	for (unsigned w = 0; w < 10; ++w)
	{
		if (ZV_GAME == 1 && w >= 5)
			break;
		// Weapons 5 to 9 start half a box further right and reuse the rows of 0 to 4. In the low
		// status bar's left box, 11 to 88, the half is 39, so weapon 7 goes to x = 11 + 2 + 39 =
		// 52 on the third row.
		const int x = b.left + 2 + (w >= 5 ? half : 0), y = b.top + 2 + int(w % 5) * step;
		if (which == 0)
		{
			if (w == 0)
				std::snprintf(s, sizeof s, "%c%i", (ps.powerup_flags & PLAYER_FLAGS_QUAD_LASERS) ? 'Q' : 'L', ps.laser_level + 1);
			else if (w == OMEGA_INDEX && cockpit_mode == CM_FULL_SCREEN)
				std::snprintf(s, sizeof s, "O%03i", zvc::f2i(ps.omega_charge * 100));
			else
				std::snprintf(s, sizeof s, "%.3s", text_string(TXT_SHORT_WEAPON_NAMES + w));
			set_small_font(cv, list_colour(gauges_primary_colour(ps, w)));
			gr_draw_string(cv, x, y, s);
			// The shared ammunition count is printed on one row of the list: beside the gauss in
			// full screen, beside the vulcan otherwise. A tag of 0 means there is neither gun nor
			// ammunition to report.
			const char tag = w == (cockpit_mode == CM_FULL_SCREEN ? GAUSS_INDEX : VULCAN_INDEX) ? gauges_vulcan_tag_letter(ps) : 0;
			if (tag)
			{
				const bool selected = ps.primary_weapon == VULCAN_INDEX || ps.primary_weapon == GAUSS_INDEX;
				const bool owned = ps.primary_weapon_flags & ((1u << VULCAN_INDEX) | (1u << GAUSS_INDEX));
				set_small_font(cv, list_colour(selected ? GLC_SELECTED : owned ? GLC_PAIR_LAST : GLC_NOT_OWNED));
				font_printf(cv, x + text_width("MMM") + 1, y, "%c:%u", tag, gauges_vulcan_rounds(ps.vulcan_ammo));
			}
		}
		else
		{
			const unsigned n = ps.secondary_ammo[w];
			if (n < 5)
				std::snprintf(s, sizeof s, "%i", int(n));
			else
				std::snprintf(s, sizeof s, "%u", n);
			set_small_font(cv, list_colour(gauges_secondary_colour(ps, w)));
			font_printf(cv, x, y, "%.3s %s", text_string(TXT_SHORT_WEAPON_NAMES + 10 + w), s);
		}
	}
}

void draw_weapon_picture(zvc::gr_canvas &cv, int which, int weapon, const player_ship_state &ps)
{
	const cockpit_layout &l = layout();
	const box b = l.weapon_box[which];
	// The box is cleared before the range check, so a weapon number outside 0 to 9 leaves an empty
	// box and not the previous picture.
	zvc::gr_fill_rect(cv, b.left, b.top, b.right, b.bottom, colour(0, 0, 0));
	if (weapon < 0 || weapon > 9)
		return;
	const unsigned type = which == 0 ? Primary_weapon_to_weapon_info[unsigned(weapon)]
	                                  : Secondary_weapon_to_weapon_info[unsigned(weapon)];
	if (type >= MAX_WEAPON_TYPES)
		return;
	// With another HUD setting the box holds the text list of weapons in place of the picture and
	// name.
	if (PlayerCfg.hud != 0)
	{
		draw_weapon_list(cv, which, ps, b);
		return;
	}
	const bitmap_index bi = screen_hires() ? Weapon_info[type].hires_picture : Weapon_info[type].picture;
	if (bi.index != 0 && bi.index < MAX_BITMAP_FILES)
	{
		PIGGY_PAGE_IN(bi);
		const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
		if (bm.pixels && bm.width && bm.height)
		{
			// Centres the picture between the box's inclusive ends: for the box 71 to 114 and a
			// picture 20 wide, (71 + 114 + 1 - 20) / 2 = 83, which leaves 12 pixels free on both
			// sides.
			const int x = (b.left + b.right + 1 - bm.width) / 2;
			const int y = b.bottom - bm.height - (screen_hires() ? 4 : 2);
			zvc::gr_bitmap_draw_transparent_clipped(cv, x, y, bm);
		}
	}
	if (!set_small_font(cv, colour(0, 40, 0)))
		return;
	const int x = b.left + (screen_hires() ? 4 : 2), y = b.top + (screen_hires() ? 4 : 2);
	const std::size_t name = TXT_SHORT_WEAPON_NAMES + (which ? 10u : 0u) + unsigned(weapon);
	gr_draw_string(cv, x, y, text_string(name));
	// Laser and super laser share one level counter, stored from 0, so both show the level plus
	// one and the quad line.
	if (which == 0 && (weapon == 0 || weapon == int(SUPER_LASER_INDEX)))
	{
		font_printf(cv, x, y + line_step(), "%s: %i", text_string(TXT_LEVEL_SHORT), ps.laser_level + 1);
		if (ps.powerup_flags & PLAYER_FLAGS_QUAD_LASERS)
			gr_draw_string(cv, x, y + 2 * line_step(), text_string(TXT_QUAD));
	}
}

void draw_static(zvc::gr_canvas &cv, int which)
{
	weapon_box_state &wb = Weapon_boxes[unsigned(which)];
	const vclip &vc = Vclip[VCLIP_WEAPON_BOX_STATIC];
	const zvc::fixed64 elapsed = game_time - wb.static_start;
	// Also ends the static when the clip has no length or frames, which protects the division
	// below, and when game time has gone back before the start.
	if (vc.play_time <= 0 || vc.num_frames <= 0 || elapsed >= vc.play_time || elapsed < 0)
	{
		wb.user = WBU_WEAPON;
		// Makes draw_weapon_box take the current weapon at once, without a fade. draw_weapon_boxes
		// has already read the user for this frame, so the weapon appears on the next one.
		wb.last_drawn = -1;
		return;
	}
	const int frames = std::min<int>(vc.num_frames, int(VCLIP_MAX_FRAMES));
	// Spreads the frames evenly over the play time: 0.3 s into a clip of 1 s with 8 frames gives
	// 2.4, so frame 2. The count was limited to the size of the frame array first.
	const int frame = int(elapsed * frames / vc.play_time);
	const bitmap_index bi = vc.frames[unsigned(std::clamp(frame, 0, frames - 1))];
	if (bi.index == 0 || bi.index >= MAX_BITMAP_FILES)
		return;
	PIGGY_PAGE_IN(bi);
	const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
	// A bitmap of zero width or height must not get past here, as the tiling loops below step by
	// these sizes and would never end.
	if (!bm.pixels || !bm.width || !bm.height)
		return;
	const box b = layout().weapon_box[which];
	// Drawing goes through a canvas of the box's exact size, so tiles that overrun the right or
	// bottom edge are clipped and do not spill into the cockpit.
	zvc::gr_canvas box_cv{};
	zvc::gr_canvas_init_sub(box_cv, cv, unsigned(b.left), unsigned(b.top), unsigned(b.right - b.left + 1),
		unsigned(b.bottom - b.top + 1));
	for (int y = 0; y <= b.bottom - b.top; y += bm.height)
		for (int x = 0; x <= b.right - b.left; x += bm.width)
			zvc::gr_bitmap_draw_clipped(box_cv, x, y, bm);
}

// Runs one frame of a box: decide what it should show, advance the fade, draw the shown weapon,
// then darken it by the fade level. wb.shown is what is on display and wb.last_drawn what was
// wanted last; the two differ while the old weapon fades out.
void draw_weapon_box(zvc::gr_canvas &cv, int which, const player_ship_state &ps)
{
	weapon_box_state &wb = Weapon_boxes[unsigned(which)];
	const int wanted = which == 0 ? primary_shown(ps) : ps.secondary_weapon;
	const int laser = which == 0 ? ps.laser_level : -1;
	// The level is compared in the steady state, so a change during a fade does not cut the fade
	// short.
	if (which == 0 && wb.fade_state == WS_STEADY && wb.last_drawn == wanted && laser != Weapon_box_last_laser_level)
		wb.last_drawn = -1;   // a new laser level draws the box again
	// A negative last_drawn means the box's earlier contents no longer count, so the wanted weapon
	// appears immediately and a running fade is dropped.
	if (wb.last_drawn < 0)
	{
		wb.shown = wanted;
		wb.fade_state = WS_STEADY;
	}
	else
		gauges_weapon_box_step(wb, wanted, PlayerCfg.hud == 0, frame_delta);
	draw_weapon_picture(cv, which, wb.shown, ps);
	wb.last_drawn = wanted;
	if (which == 0)
		Weapon_box_last_laser_level = laser;
	if (wb.fade_state != WS_STEADY)
	{
		const box b = layout().weapon_box[which];
		// The black fill is drawn over the finished picture at the timer's whole part, limited to
		// 0 to 33. The level must be put back to plain afterwards, or later drawing on this canvas
		// would be faded too.
		gr_canvas_set_fade_level(cv, std::clamp(zvc::f2i(wb.fade_timer), 0, 33));
		zvc::gr_fill_rect(cv, b.left, b.top, b.right, b.bottom, colour(0, 0, 0));
		gr_canvas_set_fade_level(cv, zvc::GR_FADE_LEVEL_PLAIN);
	}
}

void draw_weapon_boxes(zvc::gr_canvas &cv, const player_ship_state &ps)
{
	for (int which = 0; which < 2; ++which)
	{
		const int user = Weapon_boxes[unsigned(which)].user;
		if (user == WBU_WEAPON)
			draw_weapon_box(cv, which, ps);
		else if (user == WBU_STATIC)
			draw_static(cv, which);
	}
}

// ---- cockpit parts ----

void blank_energy_bars(zvc::gr_canvas &cv, int energy, const cockpit_layout &l, bool hires)
{
	if (energy >= 100)
		return;
	const int rows = hires ? 21 : 8;
	const int width = gauges_energy_blank_width(energy, hires);
	const std::uint8_t black = colour(0, 0, 0);
	const int wl = gauge_width(GAUGE_ENERGY_LEFT), wr = gauge_width(GAUGE_ENERGY_RIGHT);
	for (int row = 0; row < rows && width > 0; ++row)
	{
		// The bars' outer ends slant: each row's blank is a third of a pixel shorter.
		const int w = width - row / 3;
		if (w <= 0)
			break;
		if (wl)
			zvc::gr_scanline_fill_clipped(cv, l.energy_left.x, l.energy_left.x + w - 1, l.energy_left.y + row, black);
		if (wr)
			zvc::gr_scanline_fill_clipped(cv, l.energy_right.x + wr - w, l.energy_right.x + wr - 1,
				l.energy_right.y + row, black);
	}
}

// Paints black over the top rows of a gauge that was just drawn in full, so an upright bar seems
// to empty from the top. A rows value of zero or less leaves the bar full, and a missing gauge is
// skipped.
void blank_top_rows(zvc::gr_canvas &cv, unsigned gauge, place p, int rows)
{
	const int w = gauge_width(gauge);
	if (!w)
		return;
	const std::uint8_t black = colour(0, 0, 0);
	for (int row = 0; row < rows; ++row)
		zvc::gr_scanline_fill_clipped(cv, p.x, p.x + w - 1, p.y + row, black);
}

void draw_bomb_count(zvc::gr_canvas &cv, const player_ship_state &ps, place p, std::uint8_t zero_colour, bool draw_zero)
{
#if ZV_GAME == 1
	if (!PlayerCfg.bombgauge)
		return;
#endif
	const unsigned kind = gamecntl_select_bomb_type();
	// A bomb type outside the ammunition array counts as zero bombs. The count is limited to 99 to
	// fit the two digits of the text.
	const int count = kind < MAX_SECONDARY_WEAPONS ? std::min<int>(ps.secondary_ammo[kind], 99) : 0;
	if (!count && !draw_zero)
		return;
	const std::uint8_t c = !count ? zero_colour : kind == SMART_MINE_INDEX ? colour(118, 100, 42) : colour(55, 0, 0);
	if (!set_small_font(cv, c))
		return;
	char text[8];
	gauges_format_bomb_count(text, count);
	gr_draw_string(cv, p.x, p.y, text);
}

void draw_cloak_icon(zvc::gr_canvas &cv, const object &ship, place p)
{
	const player_ship_state &ps = ship.ctype.player_info;
	// Advances the shared fade state by a whole frame, so this function must run once a frame; a
	// second call in the same frame would make the fade twice as fast.
	gauges_cloak_fade_step(Cloak_fade, ps, game_time, frame_delta);
	unsigned colour_index = Player_num;
	if (game_mode_flags & GM_TEAM)
		colour_index = multi_player_team(Player_num);
	const unsigned gauge = GAUGE_SHIPS + (colour_index & 7);
	draw_gauge(cv, gauge, p);
	// At level 33 the icon stays uncovered. Below that a black fill at the fade level goes over
	// it, reaching 3 pixels beyond the icon on its sides.
	if (Cloak_fade.level < 33)
	{
		gr_canvas_set_fade_level(cv, Cloak_fade.level);
		zvc::gr_fill_rect(cv, p.x - 3, p.y - 3, p.x + gauge_width(gauge) + 2, p.y + gauge_height(gauge) + 2,
			colour(0, 0, 0));
		gr_canvas_set_fade_level(cv, zvc::GR_FADE_LEVEL_PLAIN);
	}
	if ((ps.powerup_flags & PLAYER_FLAGS_CLOAKED) && Cloak_fade.level <= 16 && PlayerCfg.cloakinvultimer &&
		demo_state != ND_STATE_PLAYBACK && set_small_font(cv, colour(0, 62, 0)))
	{
		// The shift by 16 drops the fraction of the fixed-point time, so 12.9 s left shows 12; the
		// lower limit of 0 keeps an overdue cloak from showing a negative number.
		const zvc::fixed64 left = ps.cloak_time + CLOAK_TIME - game_time;
		font_printf(cv, p.x + 2, p.y + gauge_height(gauge) + 1, "%d", int(std::max<zvc::fixed64>(0, left) >> 16));
	}
}

void draw_shield_picture(zvc::gr_canvas &cv, const object &ship, place p)
{
	const player_ship_state &ps = ship.ctype.player_info;
	if (ps.powerup_flags & PLAYER_FLAGS_INVULNERABLE)
	{
		const zvc::fixed64 left = ps.invulnerable_time + INVULNERABLE_TIME - game_time;
		// Steady while more than 4 s are left. After that bit 15 of the game time, which changes
		// every half second, switches between the invulnerability picture and the ordinary shield
		// picture below, as a sign that the effect is about to end.
		if (left > 4 * zvc::F1_0 || (game_time & 0x8000))
		{
			draw_gauge(cv, GAUGE_INVULNERABLE + unsigned(Invulnerable_frame % 10), p);
			if (PlayerCfg.cloakinvultimer && set_small_font(cv, colour(0, 62, 0)))
				font_printf(cv, p.x + gauge_width(GAUGE_INVULNERABLE) / 2 - 4, p.y + gauge_height(GAUGE_INVULNERABLE) / 2 - 3,
					"%d", int(std::max<zvc::fixed64>(0, left) >> 16));
			return;
		}
	}
	draw_gauge(cv, GAUGE_SHIELDS + gauges_shield_gauge_number(ship.shields), p);
}

// Blue, gold and red must keep this order, since the same index picks the flag, the gauge after
// the blue one and the place in the layout.
void draw_keys(zvc::gr_canvas &cv, const player_ship_state &ps, const cockpit_layout &l, bool status_bar)
{
	constexpr std::uint32_t key_flags[3] = {PLAYER_FLAGS_BLUE_KEY, PLAYER_FLAGS_GOLD_KEY, PLAYER_FLAGS_RED_KEY};
	const unsigned on = status_bar ? SB_GAUGE_BLUE_KEY : GAUGE_BLUE_KEY;
	const unsigned off = status_bar ? SB_GAUGE_BLUE_KEY_OFF : GAUGE_BLUE_KEY_OFF;
	for (unsigned k = 0; k < 3; ++k)
		draw_gauge(cv, (ps.powerup_flags & key_flags[k]) ? on + k : off + k, l.keys[k]);
}

void draw_numbers(zvc::gr_canvas &cv, int shields, int energy)
{
	const int w = cv.bitmap.width, h = cv.bitmap.height;
	if (set_small_font(cv, colour(28, 28, 46)))
	{
		char s[16];
		std::snprintf(s, sizeof s, "%d", shields);
		gr_draw_string(cv, int(double(w) / 1.951) - text_width(s) / 2, int(double(h) / 1.365), s);
	}
	if (set_small_font(cv, colour(50, 36, 12)))
	{
		// Centres on the width of a fixed sample with as many digits, not on the number itself, so
		// the text does not shift sideways as digits of different widths change. Energy 150 is
		// placed as if it read 100, and 47 as if it read 00.
		const char *ref = energy >= 200 ? "200" : energy >= 100 ? "100" : energy >= 10 ? "00" : "0";
		gr_draw_string(cv, w / 2 - text_width(ref) / 2, int(double(h) / 1.365 / 1.5), std::to_string(energy).c_str());
	}
}

void draw_status_bar_lines(zvc::gr_canvas &cv, const player_record &plr, const cockpit_layout &l)
{
	const std::uint8_t green = colour(0, 40, 0);
	if (!set_small_font(cv, green))
		return;
	const zvc::grs_font &f = *small_font();
	const int unit = int(float(f.width) * gr_font_scale_x());
	char s[48];
	if (network_not_coop())
	{
		std::snprintf(s, sizeof s, "%s: %5d", text_string(TXT_KILLS), plr.net_kills_total);
		// The field starts seven character widths left of the text's own start, and the strip is
		// cleared from there, so remains of a longer earlier number are wiped out.
		const int x = l.sb_score.x - 7 * unit - text_width(s);
		zvc::gr_fill_rect(cv, x, l.sb_score.y, l.sb_score.x, l.sb_score.y + line_step() - 1, colour(0, 0, 0));
		gr_draw_string(cv, x, l.sb_score.y, s);
		return;
	}
	// Shows the lives in reserve without the one being played: 3 lives read x 2, and the last life
	// shows nothing.
	if (plr.lives > 1)
	{
		draw_gauge(cv, GAUGE_LIVES, l.sb_lives);
		font_printf(cv, l.sb_lives.x + gauge_width(GAUGE_LIVES), l.sb_lives.y, " x %d", plr.lives - 1);
	}
	std::snprintf(s, sizeof s, "%s: %5d", text_string(TXT_SCORE), plr.score);
	gr_canvas_set_font_colours(cv, colour(0, 62, 0), -1);
	// The score is right-aligned at the layout's x, so its left end moves as it gains digits.
	const int score_x = l.sb_score.x - text_width(s);
	gr_draw_string(cv, score_x, l.sb_score.y, s);
	// The points being added, under the score, fading from bright green.
	if (score_add_timer > 0 && score_add_points)
	{
		// Drawing is what runs this timer down. The HUD does the same in gauges_draw_hud, so a
		// frame should go through one of the two, or the points would vanish twice as fast.
		score_add_timer -= frame_delta;
		const int y = l.sb_score.y + line_step();
		if (score_add_timer <= 0)
		{
			// The last step clears the strip under the score before the state is zeroed, because
			// from the next frame on this block is not entered and nothing else here would remove
			// the old digits.
			zvc::gr_fill_rect(cv, score_x, y, l.sb_score.x, y + line_step() - 1, colour(0, 0, 0));
			score_add_points = 0;
			score_add_timer = 0;
			return;
		}
		// add_bonus_points_to_score fills the pending points even while a cheat is on, though the
		// score does not grow, so the display names the cheat in place of a number.
		if (game_cheats_active())
			std::snprintf(s, sizeof s, "%s", text_string(TXT_CHEATER));
		else
			std::snprintf(s, sizeof s, "%5d", score_add_points);
		gr_canvas_set_font_colours(cv, colour(0, gauges_score_add_green(score_add_timer), 0), -1);
		gr_draw_string(cv, l.sb_score.x - text_width(s), y, s);
	}
}

}

// ---- rules ----

unsigned gauges_shield_gauge_number(zvc::fixed32 shields)
{
	const int units = shields <= 0 ? 0 : zvc::f2i(shields);
	if (units >= 100)
		return 0;
	return unsigned(9 - units / 10);
}

// The interval is the distance divided by 256, held between 1/16 s and half a second. A weapon 64
// units away gives 0.25 s. Both limits meet the division without a jump: 16 units divide to 4096,
// and the largest distance let through divides to half a second.
zvc::fixed32 gauges_shield_warning_interval(zvc::fixed32 homing_distance)
{
	if (homing_distance > 0x80007f)
		return zvc::F0_5;
	if (homing_distance < 16 * zvc::F1_0)
		return 4096;
	return homing_distance / 256;
}

int gauges_score_add_green(zvc::fixed32 time_left)
{
	// The product is taken in 64 bits so that it cannot overflow. With 0.5 s left g is 10 + 10 =
	// 20 and the green is 40; from about 0.55 s upwards g reaches 21 and the green stays at 62;
	// near the end it approaches 20.
	const std::int64_t g = 10 + ((20 * std::int64_t(time_left)) >> 16);
	return g < 21 ? 2 * g : 62;
}

void gauges_format_bomb_count(char (&out)[8], int count)
{
	// The limit to 0 to 99 keeps the text at four characters and so inside the buffer. The loop
	// then starts behind the prefix and replaces a digit 1 by character 132; 12 becomes that
	// character followed by 2.
	std::snprintf(out, sizeof out, "B:%02d", std::clamp(count, 0, 99));
	for (char *p = out + 2; *p; ++p)
		if (*p == '1')
			*p = char(132);
}

// G when the gauss is owned and is either the one last used of the pair or the sole one; V when
// the vulcan is owned otherwise; A when there is ammunition but neither gun; 0 when there is
// nothing to show, which callers test before printing.
char gauges_vulcan_tag_letter(const player_ship_state &ps)
{
	const bool vulcan = ps.primary_weapon_flags & (1u << VULCAN_INDEX);
	const bool gauss = ps.primary_weapon_flags & (1u << GAUSS_INDEX);
	if (!vulcan && !gauss && !ps.vulcan_ammo)
		return 0;
	const bool pair_names_gauss = ps.primary_last_was_super & (1u << VULCAN_INDEX);
	if (gauss && (pair_names_gauss || !vulcan))
		return 'G';
	return vulcan ? 'V' : 'A';
}

unsigned gauges_vulcan_rounds(unsigned ammo)
{
	// Multiplies the stored ammunition by about 12.755 in 16.16 arithmetic, so 100 shows as 1275.
	// The product needs 64 bits, as it passes the 32-bit range from an ammunition value of 5138
	// on.
	return unsigned((std::uint64_t(ammo) * 835939u) >> 16);
}

// Moves the level between 33, icon uncovered, and 0. In the first second of a cloak it falls to 0;
// in the middle it is held at 0; in the last three seconds it swings up and down as a warning.
// Without a cloak the state is reset, so the next cloak starts from 33.
void gauges_cloak_fade_step(cloak_fade_state &fade, const player_ship_state &ps, zvc::fixed64 now,
	zvc::fixed32 frame_time)
{
	if (!(ps.powerup_flags & PLAYER_FLAGS_CLOAKED))
	{
		fade.level = 33;
		fade.step = 0;
		fade.timer = 0;
		return;
	}
	const zvc::fixed64 since = now - ps.cloak_time;
	const zvc::fixed64 left = ps.cloak_time + CLOAK_TIME - now;
	if (since < zvc::F1_0)
		fade.step = -2;
	else if (left > 3 * zvc::F1_0)
	{
		fade.step = 0;
		fade.level = 0;
	}
	else if (fade.level <= 0)
		fade.step = 2;
	else if (fade.level > 32)
		fade.step = -2;
	fade.timer += frame_time;
	// Steps come at 64 a second whatever the frame rate, and the remainder waits in the timer. At
	// 2 a step the way from 33 to 0 takes 17 steps, about 0.27 s; the limit turns the last step
	// from 1 to -1 into 0.
	while (fade.timer >= 1024)
	{
		fade.level = std::clamp(fade.level + fade.step, 0, 33);
		fade.timer -= 1024;
	}
}

// A change of weapon runs from steady through fading out to fading in and back to steady. The
// picture is swapped at the darkest point, where the change is not seen. Other HUD settings swap
// at once, as their lists have nothing to fade.
void gauges_weapon_box_step(weapon_box_state &box, int wanted, bool standard_hud, zvc::fixed32 frame_time)
{
	// The product is formed in 64 bits and capped, so a very long frame ends the fade and does not
	// wrap to a negative step.
	const zvc::fixed32 step = zvc::fixed32(std::min<std::int64_t>(std::int64_t(WEAPON_BOX_FADE_RATE) * frame_time, INT32_MAX));
	switch (box.fade_state)
	{
	case WS_STEADY:
		if (wanted != box.shown)
		{
			if (standard_hud)
			{
				box.fade_state = WS_FADING_OUT;
				box.fade_timer = WEAPON_BOX_FADE_START;
			}
			else
				box.shown = wanted;
		}
		break;
	case WS_FADING_OUT:
		box.fade_timer -= step;
		if (box.fade_timer <= 0)
		{
			box.fade_timer = 0;
			// Takes the weapon wanted now, not the one that began the fade, so several quick
			// changes cost a single fade.
			box.shown = wanted;
			box.fade_state = WS_FADING_IN;
		}
		break;
	default:
		// A further change while fading in replaces the picture immediately; the fade continues
		// from where it was and does not start over.
		box.shown = wanted;
		box.fade_timer = box.fade_timer > WEAPON_BOX_FADE_STEADY ? box.fade_timer : box.fade_timer + step;
		if (box.fade_timer > WEAPON_BOX_FADE_STEADY)
			box.fade_state = WS_STEADY;
		break;
	}
}

gauge_list_colour gauges_primary_colour(const player_ship_state &ps, unsigned weapon)
{
	if (weapon == ps.primary_weapon)
		return GLC_SELECTED;
	// The range test stands before the shift, as a weapon number of 32 or more would make the
	// shift undefined.
	if (weapon >= 10 || !(ps.primary_weapon_flags & (1u << weapon)))
		return GLC_NOT_OWNED;
	// Weapons n and n + 5 form a pair that shares bit n, set when the upper one was used last.
	// With bit 1 set, weapon 6 is the pair's last and weapon 1 the other; with it clear they
	// change places.
	const bool bit = ps.primary_last_was_super & (1u << (weapon % 5));
	return bit == (weapon >= 5) ? GLC_PAIR_LAST : GLC_PAIR_OTHER;
}

gauge_list_colour gauges_secondary_colour(const player_ship_state &ps, unsigned weapon)
{
	if (weapon == ps.secondary_weapon)
		return GLC_SELECTED;
	// The range is tested first, so the ammunition array is not read past its end.
	if (weapon >= MAX_SECONDARY_WEAPONS || !ps.secondary_ammo[weapon])
		return GLC_NONE_LEFT;
	const bool bit = ps.secondary_last_was_super & (1u << (weapon % 5));
	return bit == (weapon >= 5) ? GLC_PAIR_LAST : GLC_PAIR_OTHER;
}

int gauges_energy_blank_width(int energy, bool hires)
{
	energy = std::clamp(energy, 0, 100);
	// The part of the bar's width that is used up, rounded down: at energy 50 it is 62 in high and
	// 31 in low resolution. The clamp makes energy above 100 blank nothing.
	return (hires ? 125 : 63) * (100 - energy) / 100;
}

// ---- score ----

void add_points_to_score(int points, player_record &player)
{
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_player_score(player.score + points);
	const int old_score = player.score;
	player.score += points;
	if (game_mode_flags & GM_NETWORK)
		return;
	// Counts the multiples of EXTRA_LIFE_SCORE that this addition passed: stopping just short
	// gives none, reaching one gives one, and a large bonus that passes two gives two.
	const int lives = player.score / EXTRA_LIFE_SCORE - old_score / EXTRA_LIFE_SCORE;
	if (lives > 0)
	{
		// Lives are stored in a signed byte, so the sum is held at 127; one more would turn
		// negative.
		player.lives = std::int8_t(std::min(127, player.lives + lives));
		game_palette_flash_add(20, 20, 20);
		hud_message_printf(HM_DEFAULT, "%s", text_string(TXT_EXTRA_LIFE));
		digi_play_2d_sound(SOUND_EXTRA_LIFE, zvc::F1_0);
	}
}

void add_points_to_score_checked(player_record &player, int points)
{
	if (points && !game_cheats_active())
		add_points_to_score(points, player);
}

void add_bonus_points_to_score(player_record &player, int points)
{
	if (!network_not_coop())
	{
		score_add_points += points;
		// Bonuses that follow each other closely add up in one display and lengthen its time, up
		// to the maximum, so the sum stays readable.
		score_add_timer = std::min(score_add_timer + SCORE_ADD_TIME, SCORE_ADD_TIME_MAX);
	}
	add_points_to_score_checked(player, points);
	// TODO(unbuilt): in a cooperative game the score is announced to the other players
}

// The warning beeps while a homing weapon tracks the ship, faster as it closes in: its interval comes from
// the distance of the nearest tracking weapon (the ship's homing-object distance, negative when none).
// Reading the shields there instead beeped without end at any shield level.
void gauges_shield_warning(const object &ship)
{
	const zvc::fixed32 distance = ship.ctype.player_info.homing_object_dist;
	if (exit_sequence_state || Player_death_state || ship.shields < 0 || distance < 0)
		return;
	const zvc::fixed32 interval = gauges_shield_warning_interval(distance);
	// The second test covers a game clock that has been set back, by a new level or a restored
	// game for example: without it the warning would be silent until the clock had caught up with
	// the old time.
	if (game_time - Last_shield_warning_time >= interval || game_time < Last_shield_warning_time)
	{
		digi_play_2d_sound(SOUND_SHIELD_WARNING, zvc::F1_0);
		Last_shield_warning_time = game_time;
	}
}

// ---- state ----

void gauges_reset_old_values()
{
	for (weapon_box_state &wb : Weapon_boxes)
	{
		wb.last_drawn = -1;
		wb.user = WBU_WEAPON;
		wb.fade_state = WS_STEADY;
	}
	Weapon_box_last_laser_level = -1;
}

void gauges_invalidate_weapon_display()
{
	const object *ship = local_ship();
	if (!ship)
		return;
	weapon_box_state &wb = Weapon_boxes[0];
	if (wb.shown == 0 && (ship->ctype.player_info.laser_level <= MAX_LASER_LEVEL || Weapon_box_last_laser_level > int(MAX_LASER_LEVEL)))
		wb.last_drawn = -1;
}

void gauges_set_cockpit_window_view(int window, int kind)
{
	if (window < 0 || window > 1)
		return;
	weapon_box_state &wb = Weapon_boxes[unsigned(window)];
	if (kind == WBU_STATIC)
	{
		if (wb.user != WBU_STATIC)
			wb.static_start = game_time;
	}
	if (wb.user == WBU_WEAPON || wb.user == WBU_STATIC)
		return;
	wb.user = kind;
	wb.copied_to_screen = 0;
}

namespace {

// The frame pieces: the cockpit picture decoded, with the weapon windows made transparent, and the two
// parts over the weapon boxes.
struct cockpit_pieces
{
	const zvc::gr_bitmap *source = nullptr;
	unsigned width = 0, height = 0;
	std::vector<std::uint8_t> buffer;
	zvc::gr_bitmap decoded{};
	zvc::gr_sub_bitmap_ptr pieces[2];
};
cockpit_pieces Pieces;

// The weapon windows of the full cockpit, made transparent in the decoded picture: per row two x ranges
// (ends included). The sample pictures' windows are rectangles, so every row has the same ranges; the
// low picture's rows from 151, the high one's from 364.
using window_row = std::array<int, 4>;
template <std::size_t N>
constexpr std::array<window_row, N> window_rows(int a0, int a1, int b0, int b1)
{
	std::array<window_row, N> r{};
	for (auto &row : r)
		row = {a0, a1, b0, b1};
	return r;
}
// These rows and the ranges below are the weapon boxes of the full cockpit in Layouts: 151 plus 42
// rows ends at 192, and 364 plus 100 rows ends at 463. A change to one must be made in the other,
// or the frame would cover or miss part of a box.
constexpr int WINDOW_FIRST_ROW_LOW = 151;
constexpr int WINDOW_FIRST_ROW_HIGH = 364;
constexpr auto Window_rows_low = window_rows<42>(71, 114, 208, 255);
constexpr auto Window_rows_high = window_rows<100>(141, 231, 416, 509);

const zvc::gr_bitmap *cockpit_picture(int mode)
{
	const bool hires = screen_hires();
	// The high-resolution pictures fill the second half of the loaded table: with 12 pictures,
	// mode 2 uses number 2 in low and number 8 in high resolution.
	const unsigned index = unsigned(mode) + (hires ? Num_cockpits / 2 : 0);
	if (index >= N_COCKPIT_BITMAPS || index >= Num_cockpits)
		return nullptr;
	const bitmap_index bi = cockpit_bitmap[index];
	if (bi.index == 0 || bi.index >= MAX_BITMAP_FILES)
		return nullptr;
	PIGGY_PAGE_IN(bi);
	const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
	if (!bm.pixels || !bm.width || !bm.height)
		return nullptr;
	return &bm;
}

// Decodes the cockpit picture into the buffer, opens the weapon windows in it and cuts out two
// parts with their frames. The result stays until the picture changes or
// gauges_free_cockpit_pieces drops it.
bool cut_pieces(const zvc::gr_bitmap &pic)
{
	Pieces.pieces[0].reset();
	Pieces.pieces[1].reset();
	// The key is stored before the size check. A picture that is too large is therefore not tried
	// again on the next frame, and the warning does not repeat each time the cockpit is drawn.
	Pieces.source = &pic;
	Pieces.width = pic.width;
	Pieces.height = pic.height;
	if (std::size_t(pic.width) * pic.height > COCKPIT_DECODE_BYTES)
	{
		zvc::console_printf(zvc::CON_WARNING, "similar\\main\\gauges:%u: BUG: RLE-encoded bitmap with size %hux%hu exceeds decode buffer size %u",
			unsigned(__LINE__), pic.width, pic.height, unsigned(COCKPIT_DECODE_BYTES));
		Pieces.buffer.clear();
		return false;
	}
	Pieces.buffer.assign(COCKPIT_DECODE_BYTES, 0);
	std::uint8_t *const base = Pieces.buffer.data();
	const std::uint8_t *const end = base + Pieces.buffer.size();
	if (pic.flags & zvc::BM_FLAG_RLE)
	{
		zvc::rle_row_iterator rows(pic);
		for (unsigned y = 0; y < pic.height; ++y)
		{
			std::uint8_t *out = base + std::size_t(y) * pic.width;
			// The limit is the end of the row or of the buffer, whichever comes first, so a
			// damaged row cannot write beyond the buffer.
			rows.decode(out, std::min<const std::uint8_t *>(out + pic.width, end));
		}
	}
	else
		for (unsigned y = 0; y < pic.height; ++y)
			std::memcpy(base + std::size_t(y) * pic.width, pic.pixels + std::size_t(y) * unsigned(pic.row_size), pic.width);
	zvc::gr_bitmap_init(Pieces.decoded, zvc::bm_mode::linear, 0, 0, pic.width, pic.height, pic.width, base);
	// Replaces the picture's own flags: the copy is no longer run-length encoded, and the window
	// pixels set below must be skipped when it is drawn.
	Pieces.decoded.flags = zvc::BM_FLAG_TRANSPARENT;
	const bool hires = screen_hires();
	const auto clear_rows = [&](int first_row, const auto &ranges) {
		for (std::size_t r = 0; r < ranges.size(); ++r)
		{
			const int y = first_row + int(r);
			if (y >= pic.height)
				break;
			std::uint8_t *row = base + std::size_t(y) * pic.width;
			// Takes the two ranges of a row in turn, each as a first and a last column, and stays
			// inside the picture when it is narrower than the table expects.
			for (int k = 0; k < 4; k += 2)
				for (int x = std::max(0, ranges[r][unsigned(k)]); x <= ranges[r][unsigned(k + 1)] && x < pic.width; ++x)
					row[x] = zvc::TRANSPARENT_COLOUR;
		}
	};
	if (hires)
		clear_rows(WINDOW_FIRST_ROW_HIGH, Window_rows_high);
	else
		clear_rows(WINDOW_FIRST_ROW_LOW, Window_rows_low);
	// Here the four values are left, top, width and height. The first low part covers columns 61
	// to 122 and rows 149 to 194, so it holds the window 71 to 114 by 151 to 192 together with a
	// margin of frame around it.
	const box cuts_low[2] = {{61, 149, 62, 46}, {200, 149, 65, 46}};
	const box cuts_high[2] = {{119, 362, 125, 110}, {402, 361, 129, 110}};
	for (int i = 0; i < 2; ++i)
	{
		const box c = (hires ? cuts_high : cuts_low)[i];
		if (c.left + c.right > pic.width || c.top + c.bottom > pic.height)
			return false;
		Pieces.pieces[i] = zvc::gr_bitmap_create_sub(Pieces.decoded, unsigned(c.left), unsigned(c.top),
			unsigned(c.right), unsigned(c.bottom));
		Pieces.pieces[i]->flags = zvc::BM_FLAG_TRANSPARENT;
	}
	return true;
}

}

// The pieces go first, since their pixels are in the buffer that is released after them. Clearing
// the source makes the next gauges_draw_cockpit_pieces cut again, which is needed when a bitmap
// slot gets new contents at the same address and size.
void gauges_free_cockpit_pieces()
{
	Pieces.pieces[0].reset();
	Pieces.pieces[1].reset();
	Pieces.buffer.clear();
	Pieces.buffer.shrink_to_fit();
	Pieces.source = nullptr;
	Pieces.width = Pieces.height = 0;
}

// Does its work when the cached colour is negative and then returns true: it looks the colour up
// again and drops the cut cockpit pieces. Otherwise it returns false and leaves them alone.
bool gauges_palette_check()
{
	if (Gauges_cached_colour >= 0)
		return false;
	Gauges_cached_colour = colour(0, 62, 0);
	gauges_free_cockpit_pieces();
	return true;
}

// Lays the frame parts back over the weapon boxes. It must come after the boxes or a window view
// are drawn: those fill plain rectangles, and the opaque frame around the transparent windows
// covers their edges.
void gauges_draw_cockpit_pieces(zvc::gr_canvas &screen)
{
	if (cockpit_mode != CM_FULL_COCKPIT)
		return;
	const zvc::gr_bitmap *pic = cockpit_picture(CM_FULL_COCKPIT);
	if (!pic)
		return;
	if (pic != Pieces.source || pic->width != Pieces.width || pic->height != Pieces.height)
		if (!cut_pieces(*pic))
			return;
	for (auto &p : Pieces.pieces)
		if (p)
			zvc::gr_bitmap_draw_transparent_clipped(screen, p->x, p->y, *p);
}

void gauges_frame_timers(const object &ship)
{
	if (!(ship.ctype.player_info.powerup_flags & PLAYER_FLAGS_INVULNERABLE))
		return;
	// Keeps the time left over between frames, so the animation runs at the same speed at any
	// frame rate, and a long frame moves on by several pictures. Without invulnerability both
	// values rest where they are.
	Invulnerable_frame_carry += frame_delta;
	while (Invulnerable_frame_carry > INVULNERABLE_FRAME_TIME)
	{
		Invulnerable_frame_carry -= INVULNERABLE_FRAME_TIME;
		Invulnerable_frame = (Invulnerable_frame + 1) % 10;
	}
}

// Draws the instruments of the full cockpit and returns, or else those of the status bar. Bars are
// drawn full and then blanked. The weapon boxes come first and the cockpit pieces last, so that
// the frame ends up on top.
void gauges_draw_cockpit_gauges(zvc::gr_canvas &screen)
{
	object *ship = local_ship();
	if (!ship)
		return;
	const player_ship_state &ps = ship->ctype.player_info;
	const player_record &plr = get_local_player();
	const bool hires = screen_hires();
	const cockpit_layout &l = layout();
	const int shields = rounded_units(ship->shields);
	const int energy = rounded_units(ps.energy);
	const std::uint8_t black = colour(0, 0, 0);
	draw_weapon_boxes(screen, ps);
	const bool recording = demo_state == ND_STATE_RECORDING;
	if (cockpit_mode == CM_FULL_COCKPIT)
	{
		if (recording)
			newdemo_write_energy(energy);
		draw_gauge(screen, GAUGE_ENERGY_LEFT, l.energy_left);
		draw_gauge(screen, GAUGE_ENERGY_RIGHT, l.energy_right);
		blank_energy_bars(screen, energy, l, hires);
		if constexpr (ZV_GAME >= 2)
		{
			draw_gauge(screen, GAUGE_AFTERBURNER, l.afterburner);
			const int rows = hires ? AFTERBURNER_ROWS_HIGH : AFTERBURNER_ROWS_LOW;
			// Blanks the missing share of the charge: in low resolution a charge of 0.25 leaves
			// 0.75 * 32 = 24 rows black at the top.
			blank_top_rows(screen, GAUGE_AFTERBURNER, l.afterburner,
				zvc::f2i(zvc::fixed_mul(zvc::F1_0 - afterburner_charge, zvc::i2f(rows))));
		}
		draw_bomb_count(screen, ps, l.bombs, black, true);
		draw_cloak_icon(screen, *ship, l.ship_icon);
		draw_shield_picture(screen, *ship, l.shield);
		draw_gauge(screen, GAUGE_NUMERICAL, l.readout);
		draw_numbers(screen, shields, energy);
		if (recording)
		{
			newdemo_write_shields(shields);
			newdemo_write_player_flags(ps.powerup_flags);
		}
		draw_keys(screen, ps, l, false);
		// Bit 14 of the game time changes every quarter second, so the lamp blinks while a homing
		// weapon tracks the ship. A negative distance means none does.
		const bool warn = !exit_sequence_state && ps.homing_object_dist >= 0 && (game_time & 0x4000);
		draw_gauge(screen, warn ? GAUGE_HOMING_WARNING_ON : GAUGE_HOMING_WARNING_OFF, l.homing);
		gauges_draw_cockpit_pieces(screen);
		return;
	}
	// The status bar.
	draw_gauge(screen, SB_GAUGE_ENERGY, l.sb_energy);
	// The same blanking for the status bar: energy 75 in low resolution gives 29 * 25 / 100 = 7
	// black rows. The limit to 100 keeps the count from going negative.
	blank_top_rows(screen, SB_GAUGE_ENERGY, l.sb_energy, (hires ? 60 : 29) * (100 - std::min(energy, 100)) / 100);
	if (set_small_font(screen, colour(50, 36, 12)))
		font_printf(screen, l.sb_energy_number.x, l.sb_energy_number.y, "%d", energy);
	if constexpr (ZV_GAME >= 2)
	{
		draw_gauge(screen, SB_GAUGE_AFTERBURNER, l.sb_afterburner);
		blank_top_rows(screen, SB_GAUGE_AFTERBURNER, l.sb_afterburner,
			zvc::f2i(zvc::fixed_mul(zvc::F1_0 - afterburner_charge, zvc::i2f(hires ? 29 : 13))));
		if (set_small_font(screen, (ps.powerup_flags & PLAYER_FLAGS_AFTERBURNER) ? colour(90, 0, 0) : colour(24, 24, 24)))
			gr_draw_string(screen, l.sb_ab_text.x, l.sb_ab_text.y, "AB");
	}
	draw_bomb_count(screen, ps, l.bombs, black, false);
	draw_cloak_icon(screen, *ship, l.ship_icon);
	draw_shield_picture(screen, *ship, l.shield);
	if (set_small_font(screen, colour(28, 28, 46)))
		font_printf(screen, int(double(screen.bitmap.width) / 2.266), l.sb_shield_number.y, "%d", shields);
	draw_keys(screen, ps, l, true);
	draw_status_bar_lines(screen, plr, l);
}

// ---- the HUD of the modes without cockpit ----

void gauges_draw_hud(zvc::gr_canvas &view)
{
	object *ship = local_ship();
	if (!ship || !small_font())
		return;
	const player_ship_state &ps = ship->ctype.player_info;
	const player_record &plr = get_local_player();
	const int step = line_step();
	const int w = view.bitmap.width, h = view.bitmap.height;
	const std::uint8_t green = colour(0, 40, 0);
	char s[64];
	set_small_font(view, green);
	if (!hud_long_message_shown)
	{
		std::snprintf(s, sizeof s, "%s: %5d", text_string(network_not_coop() ? TXT_KILLS : TXT_SCORE),
			network_not_coop() ? plr.net_kills_total : plr.score);
		gr_draw_string(view, w - text_width(s) - 2, 3, s);
	}
	if (score_add_timer > 0 && score_add_points && !network_not_coop())
	{
		score_add_timer -= frame_delta;
		if (score_add_timer <= 0)
			score_add_points = 0, score_add_timer = 0;
		else
		{
			if (game_cheats_active())
				std::snprintf(s, sizeof s, "%s", text_string(TXT_CHEATER));
			else
				std::snprintf(s, sizeof s, "%5d", score_add_points);
			gr_canvas_set_font_colours(view, colour(0, gauges_score_add_green(score_add_timer), 0), -1);
			gr_draw_string(view, w - text_width(s) - 12, 3 + step, s);
			gr_canvas_set_font_colours(view, green, -1);
		}
	}
	// A network game's time limit: the seconds left, until the reactor is destroyed.
	if ((game_mode_flags & GM_NETWORK) && Netgame.play_time_allowed > 0 && !Reactor_destroyed)
	{
		// The limit is stored in steps of five minutes: a setting of 2 is 600 s, and after 100 s
		// of play the line shows 600 - 100 + 1 = 501.
		const int left = Netgame.play_time_allowed * 5 * 60 - zvc::f2i(level_time_for_limit) + 1;
		gr_canvas_set_font_colours(view, colour(0, 62, 0), -1);
		std::snprintf(s, sizeof s, "T - %5d", left);
		gr_draw_string(view, w - text_width(s) - 2, 3 + 2 * step, s);
		gr_canvas_set_font_colours(view, green, -1);
	}
	const int energy = rounded_units(ps.energy);
	const int shields = rounded_units(ship->shields);
	// Starts high enough for the lines below it: energy, shields and, in the second game, the
	// afterburner. The weapon texts at the right use the same y, so both columns stay level.
	int y = h - step * (ZV_GAME >= 2 ? 4 : 3);
	font_printf(view, 2, y, "%s: %i", text_string(TXT_ENERGY), energy);
	font_printf(view, 2, y + step, "%s: %i", text_string(TXT_SHIELD), shields);
	if (demo_state == ND_STATE_RECORDING)
	{
		newdemo_write_energy(energy);
		newdemo_write_shields(shields);
	}
	if constexpr (ZV_GAME >= 2)
	{
		font_printf(view, 2, y + 2 * step, "burn: %d%%", zvc::f2i(afterburner_charge * 100));
		if (demo_state == ND_STATE_RECORDING)
			newdemo_write_afterburner(afterburner_charge);
	}
	// The weapons at the bottom right: the primary, the secondary with its count, the bomb count.
	const char *primary = text_string(TXT_SHORT_WEAPON_NAMES + ps.primary_weapon % 10);
	if (ps.primary_weapon == 0)
		std::snprintf(s, sizeof s, "%c%i", (ps.powerup_flags & PLAYER_FLAGS_QUAD_LASERS) ? 'Q' : 'L', ps.laser_level + 1);
	else if (ps.primary_weapon == OMEGA_INDEX && cockpit_mode == CM_FULL_SCREEN)
		std::snprintf(s, sizeof s, "O%03i", zvc::f2i(ps.omega_charge * 100));
	else
		std::snprintf(s, sizeof s, "%s", primary);
	gr_draw_string(view, w - text_width(s) - 2, y, s);
	const unsigned sec = ps.secondary_weapon % MAX_SECONDARY_WEAPONS;
	std::snprintf(s, sizeof s, "%s %i", text_string(TXT_SHORT_WEAPON_NAMES + 10 + sec), ps.secondary_ammo[sec]);
	gr_draw_string(view, w - text_width(s) - 2, y + step, s);
	if (const char tag = gauges_vulcan_tag_letter(ps))
	{
		const bool selected = ps.primary_weapon == VULCAN_INDEX || ps.primary_weapon == GAUSS_INDEX;
		gr_canvas_set_font_colours(view, selected ? list_colour(GLC_SELECTED) : list_colour(GLC_PAIR_LAST), -1);
		font_printf(view, w - 60 * (screen_hires() ? 2 : 1), y, "%c:%u", tag, gauges_vulcan_rounds(ps.vulcan_ammo));
	}
	draw_bomb_count(view, ps, {w - 36 * (screen_hires() ? 2 : 1), y + 2 * step}, green, false);
	// Keys in a column at the left, under the top.
	constexpr std::uint32_t key_flags[3] = {PLAYER_FLAGS_BLUE_KEY, PLAYER_FLAGS_GOLD_KEY, PLAYER_FLAGS_RED_KEY};
	// Only keys the player holds take up room, so the column closes up: with the blue key missing,
	// the gold one stands at the top.
	int ky = 2;
	for (unsigned k = 0; k < 3; ++k)
		if (ps.powerup_flags & key_flags[k])
		{
			draw_gauge(view, GAUGE_BLUE_KEY + k, {2, ky});
			ky += gauge_height(GAUGE_BLUE_KEY + k) + 2;
		}
	gauges_draw_reticle(view, Player_num, PlayerCfg.rettype, true);
}

void gauges_draw_guided_hud(zvc::gr_canvas &view)
{
	gauges_draw_reticle(view, Player_num, PlayerCfg.rettype, false);
}

ZV_UNBUILT void gauges_draw_hud_names(zvc::gr_canvas &view)
{
	(void)view; // TODO(unbuilt): network player names over visible ships and the framed "Target"
}

ZV_UNBUILT void gauges_draw_flight_crosshair(zvc::gr_canvas &view)
{
	(void)view; // TODO(unbuilt): the flight-sim mouse cross when that mode and its indicator are on
}

void gauges_draw_reticle(zvc::gr_canvas &canvas, unsigned player, int type, bool with_ammo_sign)
{
	// During playback the view can belong to something other than a ship, a robot for instance,
	// and then no reticle is drawn.
	if (demo_state == ND_STATE_PLAYBACK && (!Viewer_object || Viewer_object->type != OBJ_PLAYER))
		return;
	if (player >= MAX_PLAYERS || Players[player].objnum >= MAX_OBJECTS)
		return;
	object &ship = Objects[Players[player].objnum];
	const player_ship_state &ps = ship.ctype.player_info;
	const int cx = canvas.bitmap.width / 2, cy = canvas.bitmap.height / 2;
	// Ready: the fire time has come and the energy and ammunition suffice.
	bool primary_ready = player == Player_num && player_can_fire_primary(ship);
	if (primary_ready && ps.primary_weapon < Primary_weapon_to_weapon_info.size())
	{
		const unsigned type = Primary_weapon_to_weapon_info[ps.primary_weapon];
		if (type < MAX_WEAPON_TYPES)
		{
			const weapon_info &wi = Weapon_info[type];
			const bool uses_rounds = ps.primary_weapon == VULCAN_INDEX || ps.primary_weapon == GAUSS_INDEX;
			// Adds the cost of a shot to the timing test above: enough energy for the weapon and,
			// for the two guns that share the vulcan ammunition, enough of that. Another player's
			// ship counts as not ready, because the readiness test is made for the local player
			// alone.
			primary_ready = ps.energy >= wi.energy_usage && (!uses_rounds || ps.vulcan_ammo >= wi.ammo_usage);
		}
	}
	// The offset from the first primary picture: 0 not ready, 1 ready, 2 ready with quad lasers.
	// The quad flag matters just for weapon 0.
	const int primary_state = !primary_ready ? 0 : (ps.primary_weapon == 0 && (ps.powerup_flags & PLAYER_FLAGS_QUAD_LASERS)) ? 2 : 1;
	const bool secondary_ready = player == Player_num && player_can_fire_secondary(ship) &&
		ps.secondary_ammo[ps.secondary_weapon % MAX_SECONDARY_WEAPONS];
	const int secondary_state = secondary_ready ? 1 + (ps.secondary_ammo[ps.secondary_weapon % MAX_SECONDARY_WEAPONS] > 1 ? 2 : 0) : 0;
	if (type == 0)
	{
		const int cross = gauge_width(RETICLE_CROSS);
		draw_gauge(canvas, RETICLE_CROSS + ((primary_ready || secondary_ready) ? 1 : 0),
			{cx - cross / 2, cy - gauge_height(RETICLE_CROSS) / 2});
		if (!with_ammo_sign)
			return;
		const int off = screen_hires() ? 16 : 8;
		draw_gauge(canvas, RETICLE_PRIMARY + unsigned(primary_state), {cx - off - gauge_width(RETICLE_PRIMARY), cy + off});
		draw_gauge(canvas, RETICLE_SECONDARY + unsigned(std::min(secondary_state, 4)), {cx + off, cy + off});
		return;
	}
	// Line, box and circle shapes from the size unit.
	const int size_setting = std::clamp(PlayerCfg.retsize, 0, 4);
	// The size grows with the setting and with the canvas: at height 200, setting 0 gives 200 / 32
	// = 6 and setting 4 gives 200 / 16 = 12. The minimum of 1 keeps a shape visible in a very
	// small window.
	const int unit = std::max(1, canvas.bitmap.height / ((8 - size_setting) * 4));
	// The configured parts are doubled and limited to the palette's range of 0 to 63, so a setting
	// of 20 becomes 40 and 32 or more becomes 63.
	const std::uint8_t c = colour(std::clamp(PlayerCfg.retrgba[0] * 2, 0, 63), std::clamp(PlayerCfg.retrgba[1] * 2, 0, 63),
		std::clamp(PlayerCfg.retrgba[2] * 2, 0, 63));
	const auto line = [&](int x1, int y1, int x2, int y2) {
		zvc::gr_draw_line(canvas, zvc::i2f(x1), zvc::i2f(y1), zvc::i2f(x2), zvc::i2f(y2), c);
	};
	switch (type)
	{
	case 3:   // a plain cross
		line(cx - unit, cy, cx + unit, cy);
		line(cx, cy - unit, cx, cy + unit);
		break;
	case 4:   // an open cross
		// The arms stop a third of the unit from the centre: with a unit of 12 they run from 12 to
		// 4 pixels away and leave the target visible.
		line(cx - unit, cy, cx - unit / 3, cy);
		line(cx + unit / 3, cy, cx + unit, cy);
		line(cx, cy - unit, cx, cy - unit / 3);
		line(cx, cy + unit / 3, cx, cy + unit);
		break;
	case 5:   // a box
		zvc::gr_draw_rect_outline(canvas.bitmap, cx - unit / 2, cy - unit / 2, cx + unit / 2, cy + unit / 2, c);
		break;
	case 6:   // the cockpit windows' small cross with a dot
		line(cx - unit / 2, cy, cx + unit / 2, cy);
		line(cx, cy - unit / 2, cx, cy + unit / 2);
		break;
	case 7:   // a circle
		zvc::gr_draw_circle(canvas.bitmap, zvc::i2f(cx), zvc::i2f(cy), zvc::i2f(unit / 2 + 1), c);
		break;
	case 8:   // a circle with a dot
		zvc::gr_draw_circle(canvas.bitmap, zvc::i2f(cx), zvc::i2f(cy), zvc::i2f(unit / 2 + 1), c);
		zvc::gr_canvas_put_pixel(canvas, unsigned(cx), unsigned(cy), c);
		break;
	// Types without a shape of their own draw none, but the ready sign below can still appear.
	default:
		break;
	}
	if (with_ammo_sign && (primary_ready || secondary_ready))
		zvc::gr_canvas_put_pixel(canvas, unsigned(cx), unsigned(cy + unit + 2), c);
}

void gauges_draw_cockpit_window(zvc::gr_canvas &screen, int window, const object *viewer, int rear, int kind,
	const char *label, int reticle_player)
{
	if (window < 0 || window > 1 || !viewer || !segment_number_valid(viewer->segnum))
		return;
	weapon_box_state &wb = Weapon_boxes[unsigned(window)];
	// Claims the box, so that draw_weapon_boxes does not paint the weapon over the view.
	wb.user = kind;
	const bool hires = screen_hires();
	box b{};
	if (cockpit_mode == CM_FULL_SCREEN)
	{
		// Full screen has no boxes, so the two views sit beside the middle, near the bottom. At
		// 320 by 200 the size is 44, the top is 200 - 44 - 13 = 143, the left view starts at 160 -
		// 4 - 44 = 112 and the right one at 160 + 4 = 164.
		const int size = hires ? 106 : 44;
		const int sw = screen.bitmap.width, sh = screen.bitmap.height;
		const int y = sh - size - sh / 15;
		const int x = window ? sw / 2 + size / 10 : sw / 2 - size / 10 - size;
		b = {x, y, x + size - 1, y + size - 1};
	}
	else if (cockpit_mode == CM_FULL_COCKPIT || cockpit_mode == CM_STATUS_BAR)
		b = layout().weapon_box[window];
	else
		return;
	// The sub-canvas below takes unsigned positions and must lie inside the screen, so a view that
	// does not fit is left out.
	if (b.left < 0 || b.top < 0 || b.right >= screen.bitmap.width || b.bottom >= screen.bitmap.height)
		return;
	// The renderer and the reticle read these globals, so they are swapped for the window's viewer
	// and put back at the end. A return added in between would leave the main view looking through
	// the wrong object.
	object *const saved_viewer = Viewer_object;
	const int saved_rear = rear_view_active;
	Viewer_object = const_cast<object *>(viewer);
	rear_view_active = rear;
	zvc::gr_canvas cv{};
	zvc::gr_canvas_init_sub(cv, screen, unsigned(b.left), unsigned(b.top), unsigned(b.right - b.left + 1),
		unsigned(b.bottom - b.top + 1));
	// One record serves both windows and is prepared afresh on each call, so this function must
	// not be entered again while it is drawing.
	static view_render_record record;
	view_render_record_init(record, viewer, rear);
	record.rendered_robots.clear();
	render_view_frame(cv, 0, record);
	// When the view is from a weapon, such as a guided missile, the robots that were just rendered
	// are woken; the list is valid only after the rendering, and was emptied before it.
	if (viewer->type == OBJ_WEAPON)
		wake_robots_in_view(*viewer, record.rendered_robots, true);
	if (label && set_small_font(cv, colour(0, 62, 0)))
		gr_draw_string(cv, GR_CENTRE_X, small_font()->height / 5, label);
	if (reticle_player >= 0)
		gauges_draw_reticle(cv, unsigned(reticle_player), 6, false);
	if (cockpit_mode == CM_FULL_SCREEN)
	{
		zvc::gr_draw_rect_outline(cv.bitmap, 0, 0, b.right - b.left, b.bottom - b.top, colour(0, 0, 64));
		wb.copied_to_screen = 1;
	}
	Viewer_object = saved_viewer;
	rear_view_active = saved_rear;
	// When the weapon gets the box back it is drawn straight away and not faded from what was
	// shown before the view.
	wb.last_drawn = -1;
	if (cockpit_mode == CM_FULL_COCKPIT)
		gauges_draw_cockpit_pieces(screen);
}

// Takes a player number in place of a record; a number outside the table is ignored.
ZV_SEAM_POINT void add_points_to_score_checked(unsigned pnum, int points)
{
	if (pnum < Players.size())
		add_points_to_score_checked(Players[pnum], points);
}

ZV_UNBUILT void gauges_request_afterburner_redraw()
{
	// TODO(unbuilt): marks the afterburner gauge for drawing again
}

void add_points_to_score(int points)
{
	add_points_to_score(points, get_local_player());
}

bool gauges_screen_hires()
{
	return screen_hires();
}

const zvc::gr_bitmap *gauges_cockpit_picture(int mode)
{
	return cockpit_picture(mode);
}

}
