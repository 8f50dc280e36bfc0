// The video layer: SDL's surface video under the 8-bit screen canvas. Owns the screen surface, the
// 8-bit canvas surface (the screen's size, its own 256 colours) whose pixels the screen canvas draws
// into, the video flags, the last palette step, the darkened-colour table, and the gr_screen record
// (created by gr_init, replaced on every mode change, freed by gr_close). The palette last sent is kept
// in gr_screen_palette.
#pragma once

#include "common/raster/colour.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

// The video flags (SDL's video-mode flags).
constexpr std::uint32_t VIDEO_FULLSCREEN = 0x80000000u;
constexpr std::uint32_t VIDEO_NOFRAME = 0x20;
constexpr std::uint32_t VIDEO_HWSURFACE = 0x01;
constexpr std::uint32_t VIDEO_ASYNCBLIT = 0x04;

constexpr unsigned VIDEO_MAX_MODES = 50;

// A screen mode: width in the low 16 bits, height in the high 16 bits.
constexpr std::uint32_t screen_mode(unsigned width, unsigned height)
{
	return (width & 0xffff) | ((height & 0xffff) << 16);
}
constexpr unsigned screen_mode_width(std::uint32_t mode) { return mode & 0xffff; }
constexpr unsigned screen_mode_height(std::uint32_t mode) { return mode >> 16; }

struct video_mode_size {
	std::uint16_t width, height;
};

// Starts SDL's video; -1 when already started, else 0. Failure is fatal.
int gr_init();
void gr_close();
// Sets the screen mode (falling back to 640x480 when SDL refuses it); 0. Failure is fatal.
int gr_set_mode(std::uint32_t mode);
// Shows the canvas surface on the screen.
void gr_flip();
// The full-screen modes SDL offers (width 320.., height 200..); 0 when none or any size goes.
unsigned gr_list_modes(std::array<video_mode_size, VIDEO_MAX_MODES> &modes);
bool gr_is_fullscreen();
void gr_toggle_fullscreen();
std::uint32_t gr_video_flags();

// Palette step (flashes): every colour becomes last palette + step + gamma, clamped to 0..63.
void gr_palette_add_tint(int r, int g, int b);
// Sends a palette (6-bit components) to the canvas surface with the gamma level; a palette that
// differs from the last one blanks the surface first. Rebuilds the darkened-colour table.
void gr_apply_palette(const zvc::gr_palette &palette);
// The canvas surface's colours as 6-bit components (unchanged without a surface palette).
void gr_read_palette(zvc::gr_palette &palette);
// For each colour, the palette index closest to it at 7/16 of its brightness (for dimmed screens).
const std::array<std::uint8_t, 256> &gr_darkened_colours();

}
