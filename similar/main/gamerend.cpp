// Frame composition: the 3D view, the cockpit picture, the gauges, the HUD and the cockpit windows of a frame.
#include "similar/main/gamerend.h"

#include "common/include/unbuilt.h"

#include "common/arch/sdl/timer.h"
#include "common/misc/args.h"
#include "common/raster/colour.h"
#include "common/raster/draw2d.h"
#include "common/raster/gr.h"
#include "common/raster/rle.h"
#include "similar/2d/font.h"
#include "similar/arch/sdl/video.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/config.h"
#include "similar/main/endlevel.h"
#include "similar/main/game.h"
#include "similar/main/gamefont.h"
#include "similar/main/gameseq.h"
#include "similar/main/gauges.h"
#include "similar/main/hud.h"
#include "similar/main/laser.h"
#include "similar/main/text.h"
#include "similar/main/menu.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/objframe.h"
#include "similar/main/piggy.h"
#include "similar/main/player.h"
#include "similar/main/playsave.h"
#include "similar/main/render.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ZV_NS {

// Composes one game frame on the screen canvas. gamerend_frame sets the screen mode, drops stale
// cockpit caches and runs the ship's gauge timers, then gamerend_render_game_view paints back to
// front: 3D view, cockpit picture, gauges, texts and messages, small windows, network box.
// Guided_view_this_frame is reset at the start of each composition and decides who draws the
// messages and whether the missile also needs a small window. A change of cockpit mode in the
// middle of composing ends that frame, because the view canvas was cut for the earlier mode. The
// rest are small pure helpers for texts and numbers, the cockpit cycling and a message box.
int guided_view_forced = 0;
int netgame_info_shown = 0;

namespace {

constexpr int MESSAGE_BOX_MARGIN = 15;    // pixels per 320 of width and per 200 of height

// Whether this frame draws the view from the local player's guided missile.
bool Guided_view_this_frame = false;

// The frame-rate counter: frames since the last stamp, and the count shown.
struct fps_counter
{
	// Timer value at which the current count began; draw_countdown_and_fps moves it on each time
	// it publishes a count.
	std::int64_t stamp = 0;
	int frames = 0;
	int shown = 0;
};
fps_counter Fps;


// The local player's guided missile while it flies (same slot, same signature, still a guided missile).
object *local_guided_missile()
{
	// The first game has no guided missile, so everything that asks for one takes the null path.
	if constexpr (ZV_GAME == 1)
		return nullptr;
	// A player number out of range falls back to slot 0, so the array is never indexed past its
	// end.
	const guided_missile_ref &g = Player_guided_missiles[Player_num < MAX_PLAYERS ? Player_num : 0];
	// The stored pointer is range-checked against Objects before anything is read through it.
	if (!g.obj || g.obj < &Objects[0] || g.obj > &Objects[MAX_OBJECTS - 1])
		return nullptr;
	// An object slot can be reused after the missile is gone. The signature tells this missile
	// from a later object in the same slot, even from another guided missile.
	if (g.obj->type != OBJ_WEAPON || g.obj->id != WEAPON_GUIDED_ID || g.obj->signature != g.signature)
		return nullptr;
	return g.obj;
}

object *local_ship()
{
	// An object number outside the array gives null. The callers then skip the gauge timers and
	// the small windows instead of reading a wrong object.
	const unsigned objnum = get_local_player().objnum;
	return objnum < MAX_OBJECTS ? &Objects[objnum] : nullptr;
}

int small_line(const zvc::grs_font &f)
{
	// A line is the font height plus a fifth, scaled to the screen: height 10 at scale 2 gives (10
	// + 2) * 2 = 24 pixels. The fifth is an integer division, so a height below 5 adds nothing.
	return int(float(f.height + f.height / 5) * gr_font_scale_y());
}

// The cockpit pictures decoded once, with the runs of opaque pixels of each row, so a frame copies rows
// instead of walking the run-length data. Rebuilt when the picture or the palette changes.
constexpr std::size_t COCKPIT_CACHE_BYTES = 307200;
// One decoded picture. The first four fields are the key that draw_cockpit_picture compares to
// decide whether the rest still applies. Row r owns the spans from row_first[r] up to, but not
// including, row_first[r + 1].
struct cockpit_cache
{
	const zvc::gr_bitmap *source = nullptr;
	const std::uint8_t *data = nullptr;
	unsigned width = 0, height = 0;
	std::vector<std::uint8_t> pixels;
	std::vector<std::uint32_t> row_first;               // height + 1 entries into spans
	std::vector<std::array<std::uint16_t, 2>> spans;    // opaque [x0, x1)
};
std::array<cockpit_cache, 3> Cockpit_caches;

bool cockpit_cache_build(cockpit_cache &c, const zvc::gr_bitmap &bm)
{
	// The key is stored before the size test, so a picture that is too large still counts as fresh
	// next frame. Its empty pixels then send it to the plain bitmap draw without another build
	// attempt.
	c.source = &bm;
	c.data = bm.pixels;
	c.width = bm.width;
	c.height = bm.height;
	c.spans.clear();
	c.row_first.clear();
	const std::size_t bytes = std::size_t(bm.width) * bm.height;
	if (bytes > COCKPIT_CACHE_BYTES)
	{
		// Empty pixels mark the picture as not cacheable; the caller tests for this before
		// touching row_first, which is empty too.
		c.pixels.clear();
		return false;
	}
	// Starting from the transparent colour means that any pixel the decoding leaves unwritten
	// keeps that colour and not one from the previous picture.
	c.pixels.assign(bytes, zvc::TRANSPARENT_COLOUR);
	std::uint8_t *const base = c.pixels.data();
	if (bm.flags & zvc::BM_FLAG_RLE)
	{
		// The iterator is advanced by decoding, so rows have to be taken from top to bottom
		// without skipping one.
		zvc::rle_row_iterator rows(bm);
		for (unsigned y = 0; y < bm.height; ++y)
		{
			std::uint8_t *out = base + std::size_t(y) * bm.width;
			rows.decode(out, out + bm.width);
		}
	}
	else
		for (unsigned y = 0; y < bm.height; ++y)
			std::memcpy(base + std::size_t(y) * bm.width, bm.pixels + std::size_t(y) * unsigned(bm.row_size), bm.width);
	// Without this flag the transparent colour is an ordinary one, and each row becomes a single
	// span over the full width.
	const bool transparent = bm.flags & zvc::BM_FLAG_TRANSPARENT;
	for (unsigned y = 0; y < bm.height; ++y)
	{
		c.row_first.push_back(std::uint32_t(c.spans.size()));
		const std::uint8_t *row = base + std::size_t(y) * bm.width;
		// Collects the opaque runs of a row. With T for transparent, the row T T 5 5 T 7 gives the
		// spans [2, 4) and [5, 6). A fully transparent row adds none, so its two row_first entries
		// are equal.
		for (unsigned x = 0; x < bm.width;)
		{
			if (transparent && row[x] == zvc::TRANSPARENT_COLOUR)
			{
				++x;
				continue;
			}
			const unsigned x0 = x;
			while (x < bm.width && !(transparent && row[x] == zvc::TRANSPARENT_COLOUR))
				++x;
			c.spans.push_back({std::uint16_t(x0), std::uint16_t(x)});
		}
	}
	// The closing entry gives the last row an end, so the drawing loop can read row_first[r + 1]
	// for every row.
	c.row_first.push_back(std::uint32_t(c.spans.size()));
	return true;
}

void draw_cockpit_picture(zvc::gr_canvas &screen)
{
	if (cockpit_mode != CM_FULL_COCKPIT && cockpit_mode != CM_REAR_VIEW && cockpit_mode != CM_STATUS_BAR)
		return;
	const zvc::gr_bitmap *picture = gauges_cockpit_picture(cockpit_mode);
	if (!picture)
		return;
	const zvc::gr_bitmap &bm = *picture;
	// A cockpit picture smaller than the screen (an archive with the low-resolution cockpits only) leaves
	// the screen around the view as the last window drew it: that part is cleared, so no menu shows
	// through beside the gauges.
	if (bm.width < screen.bitmap.width || bm.height < screen.bitmap.height)
	{
		// Clears up to four strips around the view: above and below at full width, left and right
		// only at the view's height. The corners are inclusive: on a 480-line screen, a view with
		// y 0 and height 300 clears no top strip and rows 300 to 479 below.
		const view_rectangle &v = game_view_rect;
		const int sw = screen.bitmap.width - 1, sh = screen.bitmap.height - 1;
		if (v.y > 0)
			zvc::gr_fill_rect(screen, 0, 0, sw, v.y - 1, 0);
		if (v.y + v.h <= sh)
			zvc::gr_fill_rect(screen, 0, v.y + v.h, sw, sh, 0);
		if (v.x > 0)
			zvc::gr_fill_rect(screen, 0, v.y, v.x - 1, v.y + v.h - 1, 0);
		if (v.x + v.w <= sw)
			zvc::gr_fill_rect(screen, v.x + v.w, v.y, sw, v.y + v.h - 1, 0);
	}
	// The status bar sits on the bottom edge: a picture 80 high on a 480-line screen starts at row
	// 400. A picture taller than the screen gives a negative start, and the row test below drops
	// what lies above the top.
	const int y0 = cockpit_mode == CM_STATUS_BAR ? screen.bitmap.height - bm.height : 0;
	// The mode is the index into a three-entry array, so the modes let through at the top of this
	// function must keep values below 3.
	cockpit_cache &c = Cockpit_caches[unsigned(cockpit_mode)];
	// Address, data and size are compared, but not the palette. A palette change is handled by
	// gamerend_frame, which empties the caches.
	const bool fresh = c.source == &bm && c.data == bm.pixels && c.width == bm.width && c.height == bm.height;
	// The row copy needs a built cache and a linear canvas whose rows can be written directly. In
	// the other cases the bitmap routine draws the picture.
	if ((!fresh && !cockpit_cache_build(c, bm)) || c.pixels.empty() || screen.bitmap.mode != zvc::bm_mode::linear)
	{
		zvc::gr_bitmap_draw_transparent_clipped(screen, 0, y0, bm);
		return;
	}
	const int sw = screen.bitmap.width, sh = screen.bitmap.height;
	for (unsigned r = 0; r < c.height; ++r)
	{
		const int y = y0 + int(r);
		if (y < 0 || y >= sh)
			continue;
		std::uint8_t *dst = screen.bitmap.pixels + std::size_t(y) * unsigned(screen.bitmap.row_size);
		const std::uint8_t *src = c.pixels.data() + std::size_t(r) * c.width;
		for (std::uint32_t s = c.row_first[r]; s < c.row_first[r + 1]; ++s)
		{
			// Only the right end needs clipping, since spans never start below 0. A span wholly
			// beyond the screen ends up with x1 <= x0 and is skipped.
			const int x0 = c.spans[s][0], x1 = std::min<int>(c.spans[s][1], sw);
			if (x1 > x0)
				std::memcpy(dst + x0, src + x0, std::size_t(x1 - x0));
		}
	}
}

void cockpit_caches_forget()
{
	// A null source can never equal a picture's address, so the next draw in each mode rebuilds
	// its entry.
	for (cockpit_cache &c : Cockpit_caches)
		c = {};
}

void draw_gauges(zvc::gr_canvas &screen)
{
	// On the first frame of a mode the remembered gauge values are reset before drawing, since
	// they belong to what the previous mode had on screen. Later frames draw without the reset.
	if (cockpit_mode != last_drawn_cockpit)
	{
		last_drawn_cockpit = cockpit_mode;
		if (cockpit_mode == CM_FULL_COCKPIT || cockpit_mode == CM_STATUS_BAR)
		{
			gauges_reset_old_values();
			gauges_draw_cockpit_gauges(screen);
		}
		return;
	}
	if (cockpit_mode == CM_FULL_COCKPIT || cockpit_mode == CM_STATUS_BAR)
		gauges_draw_cockpit_gauges(screen);
}

void draw_countdown_and_fps(zvc::gr_canvas &view, const zvc::grs_font &font)
{
	const int line = small_line(font);
	const bool last_level = ActiveMission && Current_level_num == ActiveMission->last_level;
	const std::int32_t archive = ActiveMission ? ActiveMission->builtin_hogsize : 0;
	// All conditions must hold: seconds remain, the timer is not negative, no exit sequence runs,
	// and the mission and game mode allow the line.
	if (Countdown_seconds_left > 0 && Countdown_timer >= 0 && !exit_sequence_state &&
		gamerend_countdown_line_shown(last_level, archive, game_mode_flags))
	{
		gr_canvas_set_font_colours(view, zvc::gr_find_closest_colour(0, 126, 0), -1);
		font_printf(view, GR_CENTRE_X, 6 * line + line / 5, "T-%d s", Countdown_seconds_left);
	}
	if (!Game_config.FPSIndicator || cockpit_mode == CM_REAR_VIEW)
		return;
	++Fps.frames;
	const std::int64_t now = zvc::timer_query();
	// Publishes the count once 0xffff timer units have passed. The second test restarts it when
	// the clock reads earlier than the stamp; otherwise the shown number would stay frozen until
	// the clock caught up.
	if (now >= Fps.stamp + 0xffff || now < Fps.stamp)
	{
		Fps.shown = Fps.frames;
		Fps.frames = 0;
		Fps.stamp = now;
	}
	gr_canvas_set_font_colours(view, zvc::gr_find_closest_colour(0, 62, 0), -1);
	// A seventh of the font width, scaled, serves as the horizontal unit, so the indent follows
	// the font and the resolution.
	const int u = int(float(font.width) / 7.f * gr_font_scale_x());
	if (zvc::Game_args.dbg_verbosity > 0)
		font_printf(view, 2 * u, 16 * line, "%iFPS (%.2fms)", Fps.shown, gamerend_frame_ms(frame_delta));
	else
		font_printf(view, 2 * u, 16 * line, "%iFPS", Fps.shown);
}

void draw_view_texts(zvc::gr_canvas &view)
{
	const zvc::grs_font *font = game_fonts[GFONT_SMALL].get();
	if (!font)
		return;
	gr_canvas_set_font(view, font);
	// TODO(unbuilt): the network typing and macro lines ("%s: %s_", "%s #%d: %s_") and the marker text
	if (demo_state == ND_STATE_PLAYBACK || demo_state == ND_STATE_RECORDING)
	{
		// TODO(unbuilt): the demo's progress line ("%s (%dK)", "%s (%d%% %s)") from the demo recorder
	}
	draw_countdown_and_fps(view, *font);
	// Modes without a cockpit picture get the full HUD. The cockpit and status bar have their
	// gauges elsewhere and need only the reticle; the rear view gets neither.
	if (cockpit_mode == CM_FULL_SCREEN || cockpit_mode == CM_LETTERBOX)
		gauges_draw_hud(view);
	else if (cockpit_mode != CM_REAR_VIEW)
		gauges_draw_reticle(view, Player_num, PlayerCfg.rettype, true);
	gauges_draw_hud_names(view);
	if (Player_death_state == DEATH_EXPLODED)
		hud_draw_player_dead_message(view);
}

// The cockpit windows: the guided missile when the main view doesn't show it, else what the pilot chose.
void draw_cockpit_windows(zvc::gr_canvas &screen)
{
#if ZV_GAME == 1
	(void)screen;
#else
	if (cockpit_mode != CM_FULL_COCKPIT && cockpit_mode != CM_STATUS_BAR && cockpit_mode != CM_FULL_SCREEN)
		return;
	object *ship = local_ship();
	if (!ship)
		return;
	object *missile = local_guided_missile();
	bool right_taken = false;
	// Window 1 goes to the missile whatever the pilot chose for it, but only when the main view is
	// not already showing the missile.
	if (missile && !Guided_view_this_frame)
	{
		gauges_draw_cockpit_window(screen, 1, missile, 0, WBU_GUIDED, "GUIDED", -1);
		right_taken = true;
	}
	for (int w = 0; w < 2; ++w)
	{
		if (w == 1 && right_taken)
			continue;
		switch (PlayerCfg.cockpit_window_views[unsigned(w)])
		{
		case 1:
			// The window looks the opposite way from the main view: with the rear view on it shows
			// the front, and the label changes with it.
			gauges_draw_cockpit_window(screen, w, ship, !rear_view_active, WBU_REAR,
				rear_view_active ? "FRONT" : "REAR", -1);
			break;
		case 2:
		{
			unsigned objnum = 0xffff;
			// Without a guide-bot, a box still showing something else is switched to static. The
			// test for WBU_STATIC keeps that request from being repeated on every frame while the
			// static runs.
			if (object *bot = find_guide_bot_object(&objnum))
				gauges_draw_cockpit_window(screen, w, bot, 0, WBU_ESCORT, PlayerCfg.guidebot_name_real.data(), -1);
			else if (Weapon_boxes[unsigned(w)].user != WBU_WEAPON && Weapon_boxes[unsigned(w)].user != WBU_STATIC)
				gauges_set_cockpit_window_view(w, WBU_STATIC);
			break;
		}
		default:
			// A window that is over shows static, then the box its weapon again.
			if (Weapon_boxes[unsigned(w)].user != WBU_WEAPON && Weapon_boxes[unsigned(w)].user != WBU_STATIC)
				gauges_set_cockpit_window_view(w, WBU_STATIC);
			break;
		}
	}
#endif
}

// The players' colours in the score lists.
constexpr std::uint8_t Player_rgb[MAX_PLAYERS][3] = {{10, 20, 60}, {56, 6, 4}, {8, 50, 10}, {60, 24, 40},
	{63, 34, 4}, {40, 10, 56}, {56, 56, 56}, {20, 50, 60}};
// Index of the first of five consecutive difficulty texts; the overlay adds a level limited to 4.
constexpr std::size_t TXT_DIFFICULTY_0 = 13;
constexpr int OVERLAY_BOX_FADE = 14;

void print_time(zvc::gr_canvas &cv, int x, int y, const char *label, int hours, zvc::fixed32 time)
{
	// Whole hours are kept separately, so only minutes and seconds come from the time: 754 seconds
	// with 0 hours prints 0:12:34. A negative time prints as zero.
	const int seconds = std::max(0, zvc::f2i(time));
	font_printf(cv, x, y, "%s: %i:%02i:%02i", label, hours, seconds / 60 % 60, seconds % 60);
}

// The netgame information box over the screen's centre.
void draw_network_overlay(zvc::gr_canvas &screen)
{
	const zvc::grs_font *font = game_fonts[GFONT_SMALL].get();
	if (!font)
		return;
	gr_canvas_set_font(screen, font);
	// At least 1, so that a small font scale can't collapse the box and its columns to nothing.
	// The box is 240 units wide and 168 high around the centre.
	const int u = std::max(1, int(float(font->width) / 7.f * gr_font_scale_x()));
	const int line = small_line(*font);
	const int cx = screen.bitmap.width / 2, cy = screen.bitmap.height / 2;
	const int left = cx - 120 * u, top = cy - 84 * u;
	gr_canvas_set_fade_level(screen, OVERLAY_BOX_FADE);
	zvc::gr_fill_rect(screen, left, top, cx + 120 * u, cy + 84 * u, zvc::gr_find_closest_colour(0, 0, 0));
	// The fade level belongs to the canvas, so it has to be put back before anything else is drawn
	// there.
	gr_canvas_set_fade_level(screen, zvc::GR_FADE_LEVEL_PLAIN);
	gr_canvas_set_font_colours(screen, 255, -1);
	int y = top + line;
	gr_draw_string(screen, GR_CENTRE_X, y, multi_netgame_name());
	y += line;
	font_printf(screen, GR_CENTRE_X, y, "%s - lvl: %i", ActiveMission ? ActiveMission->mission_name.c_str() : "",
		Current_level_num);
	const int x = left + 8 * u;
	y += 2 * line;
	font_printf(screen, x, y, "game mode: %s", gamerend_game_mode_name(multi_netgame_mode()));
	y += line;
	font_printf(screen, x, y, "difficulty: %s", text_string(TXT_DIFFICULTY_0 + std::min(Difficulty_level, 4u)));
	const player_record &me = get_local_player();
	y += line;
	print_time(screen, x, y, "level time", me.hours_level, me.time_level);
	y += line;
	print_time(screen, x, y, "total time", me.hours_total, me.time_total);
	// The goal is stored in steps of five kills: 4 is shown as 20. Zero means no goal, and the
	// line is left out.
	if (const int goal = multi_netgame_kill_goal())
	{
		y += line;
		font_printf(screen, x, y, "Kill goal: %d", goal * 5);
	}
	// Cooperative games show the score in the kills column and have no deaths column.
	const bool coop = game_mode_flags & GM_MULTI_COOP;
	y += 2 * line;
	gr_draw_string(screen, x, y, "player");
	gr_draw_string(screen, x + 56 * u, y, coop ? "score" : "kills");
	if (!coop)
		gr_draw_string(screen, x + 96 * u, y, "deaths");
	gr_draw_string(screen, x + 144 * u, y, "ping");
	gr_draw_string(screen, x + 184 * u, y, "efficiency");
	const int rows_top = y + line;
	for (unsigned p = 0, row = 0; p < MAX_PLAYERS; ++p)
	{
		const player_record &pl = Players[p];
		if (!pl.connected)
			continue;
		// The row advances only for connected players, so empty slots leave no gaps; the colour
		// still follows the player's slot.
		const int ry = rows_top + int(row++) * line;
		gr_canvas_set_font_colours(screen, zvc::gr_find_closest_colour(Player_rgb[p][0], Player_rgb[p][1], Player_rgb[p][2]), -1);
		gr_draw_string(screen, x, ry, pl.callsign.data());
		font_printf(screen, x + 56 * u, ry, "%-6d", coop ? pl.score : pl.net_kills_total);
		if (!coop)
			font_printf(screen, x + 96 * u, ry, "%-6d", pl.net_killed_total);
		font_printf(screen, x + 144 * u, ry, "%-6d", multi_player_ping(p));
		// The local player's own row stays blank here, since the figures are a pair between two
		// different players: local against p, then p against local.
		if (p != Player_num)
			font_printf(screen, x + 184 * u, ry, "%hu/%hu", static_cast<unsigned short>(multi_kill_matrix(Player_num, p)),
				static_cast<unsigned short>(multi_kill_matrix(p, Player_num)));
	}
	// Room is kept for all player slots, so the lines below don't move when players join or leave.
	y = rows_top + int(MAX_PLAYERS) * line;
	if (game_mode_flags & GM_TEAM)
	{
		gr_canvas_set_font_colours(screen, 255, -1);
		gr_draw_string(screen, x, y, "team");
		gr_draw_string(screen, x + 56 * u, y, "score");
		for (unsigned t = 0; t < 2; ++t)
		{
			y += line;
			gr_canvas_set_font_colours(screen, t ? zvc::gr_find_closest_colour(54, 0, 0) : zvc::gr_find_closest_colour(30, 30, 46), -1);
			font_printf(screen, x, y, "%s:", multi_team_name(t));
			font_printf(screen, x + 56 * u, y, "%i", multi_team_score(t));
		}
		y += line;
	}
	gr_canvas_set_font_colours(screen, 255, -1);
	y += line;
	if (game_mode_flags & GM_HOARD)
	{
		// TODO(unbuilt): "%s has the record at %d points." once hoard records are kept
		gr_draw_string(screen, GR_CENTRE_X, y, "There is no record yet for this level.");
		return;
	}
	if (PlayerCfg.norankings)
		return;
	const int kills = PlayerCfg.net_kills_total, deaths = PlayerCfg.net_deaths_total;
	const int eff = gamerend_lifetime_efficiency(kills, deaths);
	font_printf(screen, GR_CENTRE_X, y, "Your lifetime efficiency of %d%% (%d/%d)", eff, kills, deaths);
	y += line;
	// The ranking phrase changes at 60 percent, where gamerend_ranking_word returns null and the
	// closing sentence replaces it.
	if (const char *word = gamerend_ranking_word(eff))
		font_printf(screen, GR_CENTRE_X, y, "is %s your ranking.", word);
	else
		gr_draw_string(screen, GR_CENTRE_X, y, "is serving you well.");
	y += line;
	font_printf(screen, GR_CENTRE_X, y, "your rank is: %s", multi_get_local_net_rank());
}

// The guided-missile view; false when the frame ends here (the status bar was just forced).
bool render_guided_view(zvc::gr_canvas &view, object &missile)
{
	if (cockpit_mode < CM_STATUS_BAR)
	{
		// Modes below the status bar give way to it. The flag lets gamerend_render_game_view undo
		// this once the missile is gone, and the caller skips the rest of the frame; the next one
		// finds the mode already changed.
		game_select_cockpit_mode(CM_STATUS_BAR);
		guided_view_forced = 1;
		cockpit_reinit_pending = 1;
		return false;
	}
	// The viewer is a global, so it is swapped for the missile only while the view and its HUD are
	// drawn, and must be restored on leaving or the rest of the game would keep looking from the
	// missile.
	object *const saved = Viewer_object;
	Viewer_object = &missile;
	static view_render_record record;
	view_render_record_init(record, &missile, 0);
	// The record is static and outlives the frame; clearing the list keeps robots from earlier
	// frames out of the wake-up call below, which has to come after the render.
	record.rendered_robots.clear();
	render_view_frame(view, 0, record);
	wake_robots_in_view(missile, record.rendered_robots, true);
	gauges_draw_guided_hud(view);
	if (const zvc::grs_font *font = game_fonts[GFONT_SMALL].get())
	{
		gr_canvas_set_font(view, font);
		gr_canvas_set_font_colours(view, zvc::gr_find_closest_colour(54, 0, 0), -1);
		gr_draw_string(view, GR_CENTRE_X, font->height / 5, "Guided Missile View");
	}
	Viewer_object = saved;
	// TODO(unbuilt): the local ship's marker in the missile's view
	Guided_view_this_frame = true;   // the messages move a line down for the title
	hud_draw_messages(view);
	return true;
}

}

bool guided_missile_view_shown()
{
	// Before the current frame's composition has reached its view, this still answers for the
	// previous frame.
	return Guided_view_this_frame;
}

bool gamerend_countdown_line_shown(bool last_level, std::int32_t archive_size, unsigned mode_flags)
{
	// For example, on the last level with an archive size of 6000000 a single-player game hides
	// the line, a network game without robots shows it, and one with robots hides it.
	if (!last_level || archive_size == 0 || archive_size == COUNTDOWN_ARCHIVE_SIZE_FULL ||
		archive_size == COUNTDOWN_ARCHIVE_SIZE_OEM || archive_size == COUNTDOWN_ARCHIVE_SIZE_DEMO)
		return true;
	return (mode_flags & GM_NETWORK) && !(mode_flags & GM_MULTI_ROBOTS);
}

double gamerend_frame_ms(std::int32_t frame_time)
{
	// A frame time of 65536 gives 1000 ms, and 1092 gives about 16.66 ms.
	return double(frame_time) * 1000.0 / 65536.0;
}

int gamerend_lifetime_efficiency(int kills, int deaths)
{
	// The wider type keeps both the sum and kills * 100 from overflowing an int. 30 kills and 10
	// deaths give 75; fractions are cut off, so 1 kill and 2 deaths give 33.
	const long long total = (long long)kills + deaths;
	if (total <= 0)
		return 0;
	return int((long long)kills * 100 / total);
}

const char *gamerend_ranking_word(int efficiency)
{
	static const char *const words[] = {"trashing", "really hurting", "seriously affecting", "hurting", "affecting",
		"tarnishing"};
	if (efficiency < 0)
		efficiency = 0;
	// Each word covers ten points: 47 gives index 4, "affecting". Negative values count as 0, and
	// 60 or more returns null, which callers must handle.
	const int tenth = efficiency / 10;
	return tenth < 6 ? words[tenth] : nullptr;
}

const char *gamerend_game_mode_name(int mode)
{
	static const char *const names[] = {"Anarchy", "Team Anarchy", "Robo Anarchy", "Cooperative", "Capture the Flag",
		"Hoard", "Team Hoard", "Bounty"};
	return mode >= 0 && mode <= 7 ? names[mode] : "INVALID";
}

void gamerend_render_game_view()
{
	if (!zvc::gr_current_screen)
		return;
	zvc::gr_canvas &screen = zvc::gr_current_screen->canvas;
	// The view's part of the screen, as the game window placed it.
	zvc::gr_canvas view{};
	view_rectangle r = game_view_rect;
	// A rectangle that is empty or not wholly on the screen is replaced by the full screen. The
	// casts to unsigned below rely on this, as a negative position would become a huge one.
	if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > screen.bitmap.width || r.y + r.h > screen.bitmap.height)
		r = {0, 0, screen.bitmap.width, screen.bitmap.height};
	zvc::gr_canvas_init_sub(view, screen, unsigned(r.x), unsigned(r.y), unsigned(r.w), unsigned(r.h));
	Guided_view_this_frame = false;
	// With the pilot's option off this stays null, and the missile is shown by
	// draw_cockpit_windows instead.
	object *missile = PlayerCfg.guided_in_main_view ? local_guided_missile() : nullptr;
	if (missile)
	{
		if (!render_guided_view(view, *missile))
			return;
		Guided_view_this_frame = true;
	}
	else
	{
		// The missile is gone but its forced status bar is still up. The flag is cleared and the
		// mode put back, then the frame ends; the next frame composes normally in the restored
		// mode.
		if (guided_view_forced)
		{
			guided_view_forced = 0;
			cockpit_reinit_pending = 1;
			game_select_cockpit_mode(rear_view_active ? CM_REAR_VIEW : CM_FULL_COCKPIT);
			return;
		}
		// Without a viewer in a valid segment there is nothing to render from, and the cockpit and
		// gauges are skipped too.
		if (!Viewer_object || !segment_number_valid(Viewer_object->segnum))
			return;
		static view_render_record record;
		view_render_record_init(record, Viewer_object, rear_view_active);
		record.rendered_robots.clear();
		render_view_frame(view, 0, record);
	}
	draw_cockpit_picture(screen);
	draw_gauges(screen);
	// render_guided_view has already drawn the messages below its title; drawing them here as well
	// would show them twice.
	if (!Guided_view_this_frame)
	{
		draw_view_texts(view);
		hud_draw_messages(view);
	}
	draw_cockpit_windows(screen);
	if ((game_mode_flags & GM_NETWORK) && netgame_info_shown)
		draw_network_overlay(screen);
}

ZV_SEAM_POINT void gamerend_frame()
{
	set_screen_mode(SCREEN_GAME);
	// This has to come before the composition: the cached pictures are compared by address and
	// size only, and would otherwise be drawn again after a palette change.
	if (gauges_palette_check())
		cockpit_caches_forget();
	if (object *ship = local_ship())
	{
		gauges_frame_timers(*ship);
		gauges_shield_warning(*ship);
	}
	gamerend_render_game_view();
}

ZV_SEAM_POINT void gamerend_cycle_cockpit()
{
	if (rear_view_active || Player_death_state)
		return;
	// The cycle runs full cockpit, status bar, full screen and back to full cockpit; any other
	// mode goes to full screen.
	const int next = cockpit_mode == CM_FULL_COCKPIT ? CM_STATUS_BAR : cockpit_mode == CM_FULL_SCREEN ? CM_FULL_COCKPIT
	                                                                                                   : CM_FULL_SCREEN;
	game_select_cockpit_mode(next);
	hud_clear_messages();
	// The choice is stored in the saved mode and in the profile as well as applied, and the
	// profile is written on every press.
	saved_cockpit_mode = next;
	PlayerCfg.cockpit_mode_current = next;
	save_player_profile();
}

ZV_SEAM_POINT void gamerend_draw_message_box(const char *text, bool no_flip)
{
	if (!zvc::gr_current_screen || !text)
		return;
	zvc::gr_canvas &screen = zvc::gr_select_screen_canvas();
	const zvc::grs_font *font = game_fonts[GFONT_MEDIUM_1].get();
	if (!font)
		return;
	gr_canvas_set_font(screen, font);
	gr_canvas_set_font_colours(screen, zvc::gr_find_closest_colour(62, 62, 62), -1);
	int w = 0, h = 0;
	gr_get_string_size(*font, text, &w, &h, nullptr);
	const int sw = screen.bitmap.width, sh = screen.bitmap.height;
	const int x = (sw - w) / 2, y = (sh - h) / 2;
	// The margins scale with the screen: at 640 by 480 they are 30 and 36. A text of 200 by 20
	// then starts at 220, 230, and the box runs from 190, 194 to 449, 285, both corners inclusive.
	const int mx = MESSAGE_BOX_MARGIN * sw / 320, my = MESSAGE_BOX_MARGIN * sh / 200;
	menu_draw_frame_background(screen, x - mx, y - my, x + w + mx - 1, y + h + my - 1);
	gr_draw_string(screen, GR_CENTRE_X, y, text);
	// With no_flip the box stays on the canvas undisplayed until the caller flips.
	if (!no_flip)
		gr_flip();
}

}
