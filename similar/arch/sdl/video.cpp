/*
 * Draws into an 8-bit canvas surface and copies it to SDL's screen surface on each flip. gr_init
 * works out the video flags and creates the screen record, so it comes first; gr_set_mode then
 * makes both surfaces and points the screen canvas at the canvas surface's pixels. Palette calls
 * change the canvas surface's own colours, so a flash shows at the next gr_flip without anything
 * being redrawn. gr_apply_palette stores the base palette, and gr_palette_add_tint adds its step
 * to that base, not to the colours shown.
 */
#include "similar/arch/sdl/video.h"

#include "common/main/console.h"
#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "common/misc/args.h"
#include "common/misc/error.h"
#include "common/raster/gr.h"
#include "similar/2d/font.h"
#include "similar/2d/palette.h"
#include "similar/arch/sdl/physfsrwops.h"
#include "similar/main/config.h"
#include "similar/main/gamefont.h"
#include "similar/main/ravidov.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <memory>

namespace ZV_NS {

namespace {

constexpr unsigned FALLBACK_WIDTH = 640, FALLBACK_HEIGHT = 480;

struct surface_freer {
	void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};

SDL_Surface *Screen_surface = nullptr;           // owned by SDL
std::unique_ptr<SDL_Surface, surface_freer> Canvas_surface;
std::unique_ptr<zvc::gr_screen> Screen;
std::uint32_t Video_flags = 0;
bool Initialised = false;
// The step last given to gr_palette_add_tint; an equal step returns at once instead of sending 256
// colours again.
int Last_step[3] = {0, 0, 0};
std::array<std::uint8_t, 256> Darkened{};

// Null until a mode has been set, which the palette functions take as nothing to send.
SDL_Palette *canvas_palette()
{
	return Canvas_surface && Canvas_surface->format ? Canvas_surface->format->palette : nullptr;
}

const char *icon_file()
{
	if constexpr (ZV_GAME == 1)
		return "zv1-tessary.bmp";
	else
		return "zv2-tessary.bmp";
}

void set_caption_and_icon()
{
	SDL_WM_SetCaption(GAME_VERSION_TEXT, GAME_TITLE);
	if (auto rw = physfs_rwops_open_read(icon_file())) {
		// The 0 tells SDL not to close the stream, since the holder rw does that at the end of the
		// block.
		if (SDL_Surface *icon = SDL_LoadBMP_RW(rw.get(), 0)) {
			SDL_WM_SetIcon(icon, nullptr);
			SDL_FreeSurface(icon);
		}
	}
}

}

int gr_init()
{
	if (Initialised)
		return -1;
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
		zvc::error_fatal_printf(__FILE__, __LINE__, "gr_init", "SDL library video initialisation failed: %s.",
			SDL_GetError());
	// The record and its canvas exist from here, but the canvas has no pixels until gr_set_mode.
	Screen = std::make_unique<zvc::gr_screen>();
	zvc::gr_current_screen = Screen.get();
	Video_flags = 0;
	if (!Game_config.WindowMode && !zvc::Game_args.sys_window)
		Video_flags |= VIDEO_FULLSCREEN;
	if (zvc::Game_args.sys_no_borders)
		Video_flags |= VIDEO_NOFRAME;
	if (zvc::Game_args.dbg_hw_surface)
		Video_flags |= VIDEO_HWSURFACE;
	if (zvc::Game_args.dbg_async_blit)
		Video_flags |= VIDEO_ASYNCBLIT;
	auto &canvas = Screen->canvas;
	canvas.fade_level = zvc::GR_FADE_LEVEL_PLAIN;
	canvas.fg_colour = canvas.bg_colour = 0;
	canvas.font = nullptr;
	zvc::gr_current_canvas = &canvas;
	Initialised = true;
	return 0;
}

void gr_close()
{
	if (!Initialised)
		return;
	Initialised = false;
	// The global pointers are cleared before the record they point at is freed, and only if they
	// still point at this one.
	if (zvc::gr_current_screen == Screen.get()) {
		zvc::gr_current_screen = nullptr;
		zvc::gr_current_canvas = nullptr;
	}
	Screen.reset();
	SDL_ShowCursor(SDL_ENABLE);
	Canvas_surface.reset();
	Screen_surface = nullptr;
}

int gr_set_mode(std::uint32_t mode)
{
	unsigned w = screen_mode_width(mode), h = screen_mode_height(mode);
	// SDL 1.2 wants the icon set before the first SDL_SetVideoMode, so this comes ahead of the
	// mode change.
	set_caption_and_icon();
	const int bpp = zvc::Game_args.dbg_bpp;
	if (!SDL_VideoModeOK(w, h, bpp, Video_flags)) {
		zvc::console_printf(zvc::CON_WARNING, "Cannot set %hux%hu. Fallback to 640x480",
			static_cast<unsigned short>(w), static_cast<unsigned short>(h));
		w = FALLBACK_WIDTH;
		h = FALLBACK_HEIGHT;
		// The fallback size is stored in the configuration too, so that the setting matches the
		// mode in use.
		Game_config.GameResolution = {std::uint16_t(w), std::uint16_t(h)};
	}
	Screen_surface = SDL_SetVideoMode(w, h, bpp, Video_flags);
	if (!Screen_surface)
		zvc::error_fatal_printf(__FILE__, __LINE__, "gr_set_mode", "Could not set %dx%dx%d video mode\n", w, h,
			bpp);
	Canvas_surface.reset(SDL_CreateRGBSurface(Video_flags, w, h, 8, 0, 0, 0, 0));
	if (!Canvas_surface)
		zvc::error_fatal_printf(__FILE__, __LINE__, "gr_set_mode", "Could not create canvas surface\n");

	if (!Screen) {
		Screen = std::make_unique<zvc::gr_screen>();
		zvc::gr_current_screen = Screen.get();
	}
	*Screen = zvc::gr_screen{};
	Screen->width = std::uint16_t(w);
	Screen->height = std::uint16_t(h);
	// Width times the horizontal term over height times the vertical one: 640x480 with 3:4 gives 1.0.
	Screen->aspect = zvc::fixed_div(zvc::fixed32(w) * Game_config.AspectX, zvc::fixed32(h) * Game_config.AspectY);
	auto &canvas = Screen->canvas;
	zvc::gr_canvas_init(canvas, static_cast<std::uint8_t *>(Canvas_surface->pixels), zvc::bm_mode::linear, w, h);
	// SDL may pad each row, so the row step is the surface's pitch and not the width; with the
	// width, padded rows would come out slanted.
	canvas.bitmap.row_size = std::int16_t(Canvas_surface->pitch);
	zvc::gr_select_canvas(&canvas);
	zvc::gr_clear_canvas(canvas, 0);

	SDL_ShowCursor(SDL_DISABLE);
	gamefont_choose_game_font(w, h);
	// The new surface starts without the game's colours, so the last palette is sent again. It
	// equals the stored one, so this call does not blank the canvas.
	gr_apply_palette(zvc::gr_screen_palette);
	// Windows' sub-canvases point into the old surface: rebuild them over the new one.
	zvc::window_update_canvases();
	return 0;
}

void gr_flip()
{
	if (!Canvas_surface || !Screen_surface)
		return;
	SDL_BlitSurface(Canvas_surface.get(), nullptr, Screen_surface, nullptr);
	SDL_Flip(Screen_surface);
}

unsigned gr_list_modes(std::array<video_mode_size, VIDEO_MAX_MODES> &modes)
{
	SDL_Rect **list = SDL_ListModes(nullptr, Video_flags | VIDEO_FULLSCREEN);
	// SDL answers -1 when any size will do and null when there is no mode; neither is a list that
	// can be walked.
	if (!list || list == reinterpret_cast<SDL_Rect **>(-1))
		return 0;
	unsigned n = 0;
	for (; *list && n < VIDEO_MAX_MODES; ++list) {
		const SDL_Rect &r = **list;
		if (r.w < 320 || r.w > 65520 || r.h < 200 || r.h > 65520)
			continue;
		modes[n++] = {r.w, r.h};
	}
	return n;
}

bool gr_is_fullscreen()
{
	return Video_flags & VIDEO_FULLSCREEN;
}

std::uint32_t gr_video_flags()
{
	return Video_flags;
}

void gr_toggle_fullscreen()
{
	// The flag is flipped even when no mode is set yet, and the next gr_set_mode then uses it.
	Video_flags ^= VIDEO_FULLSCREEN;
	Game_config.WindowMode = !(Video_flags & VIDEO_FULLSCREEN);
	gr_fonts_reload_colour();
	if (!Screen_surface || !Screen)
		return;
	// Drivers that cannot switch in place get the same mode set again with the new flags.
	if (!SDL_WM_ToggleFullScreen(Screen_surface))
		gr_set_mode(Screen->mode());
}

void gr_palette_add_tint(int r, int g, int b)
{
	if (r == Last_step[0] && g == Last_step[1] && b == Last_step[2])
		return;
	Last_step[0] = r;
	Last_step[1] = g;
	Last_step[2] = b;
	if (!canvas_palette())
		return;
	const int gamma = gr_palette_get_gamma();
	SDL_Color colours[256];
	for (unsigned i = 0; i < 256; ++i) {
		const auto &e = zvc::gr_screen_palette[i];
		// Components have 6 bits and SDL wants 8, hence the clamp to 63 and the factor 4. A red of
		// 40 with step 30 and gamma 0 gives 70, clamped to 63 and sent as 252; with step -50 it
		// gives 0.
		colours[i].r = Uint8(std::clamp(e.r + r + gamma, 0, 63) * 4);
		colours[i].g = Uint8(std::clamp(e.g + g + gamma, 0, 63) * 4);
		colours[i].b = Uint8(std::clamp(e.b + b + gamma, 0, 63) * 4);
		colours[i].unused = 0;
	}
	SDL_SetColors(Canvas_surface.get(), colours, 0, 256);
}

void gr_apply_palette(const zvc::gr_palette &palette)
{
	// Compared before the stored palette is replaced below. Old pixels would show in wrong colours
	// under a new palette, so the canvas is cleared to index 0.
	if (Canvas_surface && palette != zvc::gr_screen_palette)
		SDL_FillRect(Canvas_surface.get(), nullptr, 0);
	zvc::gr_screen_palette = palette;
	if (!canvas_palette())
		return;
	// Each colour at 7/16 of its brightness, rounded.
	std::array<int, 64> dim;
	// 32 becomes 14 (14.5 cut off) and 63 becomes 28.
	for (int i = 0; i < 64; ++i)
		dim[i] = int(i * 0.4375 + 0.5);
	const int gamma = gr_palette_get_gamma();
	SDL_Color colours[256];
	for (unsigned i = 0; i < 256; ++i) {
		const auto &e = zvc::gr_screen_palette[i];
		// Looked up in the game palette through the closest-colour cache, which the send then resets.
		Darkened[i] = zvc::gr_find_closest_colour(dim[std::min<int>(e.r, 63)], dim[std::min<int>(e.g, 63)],
			dim[std::min<int>(e.b, 63)]);
		colours[i].r = Uint8(std::min(e.r + gamma, 63) * 4);
		colours[i].g = Uint8(std::min(e.g + gamma, 63) * 4);
		colours[i].b = Uint8(std::min(e.b + gamma, 63) * 4);
		colours[i].unused = 0;
	}
	SDL_SetColors(Canvas_surface.get(), colours, 0, 256);
	zvc::gr_closest_colour_cache_invalidate();
	gr_fonts_reload_colour();
}

void gr_read_palette(zvc::gr_palette &palette)
{
	SDL_Palette *p = canvas_palette();
	if (!p)
		return;
	// Shifting by 2 undoes the factor 4: 252 gives 63. What is read are the colours as sent, with
	// gamma and any step in them.
	for (int i = 0; i < 256 && i < p->ncolors; ++i) {
		palette[i].r = p->colors[i].r >> 2;
		palette[i].g = p->colors[i].g >> 2;
		palette[i].b = p->colors[i].b >> 2;
	}
}

const std::array<std::uint8_t, 256> &gr_darkened_colours()
{
	return Darkened;
}

}
