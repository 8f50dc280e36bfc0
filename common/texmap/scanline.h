// The texture mapper's row routines: each fills one horizontal span of the polygon being drawn from a
// 64 x 64 texture (rows of 64 texels, wrapping in both directions), copying texels or shading them
// through the fade tables. The span set-up of the texture mapper fills a tmap_span and calls one of them;
// the record is plain so that tests and benchmarks can drive the routines directly.
#pragma once

#include "common/mathlib/fixmath.h"

#include <cstdint>

namespace zvc {

constexpr int TMAP_TEXTURE_SIZE = 64;                       // texels per row and per column
constexpr int TMAP_TEXTURE_TEXELS = TMAP_TEXTURE_SIZE * TMAP_TEXTURE_SIZE;
constexpr int TMAP_MAX_SHADE = 33;                          // highest fade table (34 tables)

// One span: where it goes, what it reads, and the start values and per-pixel steps of what it steps.
// Light is in fade levels, 16.16. The perspective quantities are 16.16 held in 64 bits so that points
// very close to the eye (z' large) do not overflow.
struct tmap_span {
	std::uint8_t *dest = nullptr;          // the span's first (leftmost) pixel
	int count = 0;                         // pixels to write, left to right; nothing when below 1
	const std::uint8_t *texels = nullptr;  // 64 x 64 texels
	const std::uint8_t *fade = nullptr;    // the 34 fade tables of 256 bytes
	bool transparent = false;              // texels of colour 255 leave the pixel unchanged
	bool lit = false;                      // shade through the fade tables; otherwise texels are copied
	// Linear mapping: texel coordinates u', v' (16.16 texels) and their steps.
	fixed32 u = 0, v = 0, du = 0, dv = 0;
	// Perspective mapping: u'z', v'z' and z' and their steps.
	fixed64 uz = 0, vz = 0, z = 0, duz = 0, dvz = 0, dz = 0;
	// Light (16.16 fade levels) and its step.
	fixed32 light = 0, dlight = 0;
};

using tmap_row_routine = void (*)(const tmap_span &span);

// Texel index of a 16.16 texel position: row (v >> 16) & 63, column (u >> 16) & 63.
constexpr unsigned tmap_texel_index(std::uint32_t u, std::uint32_t v)
{
	return ((v >> 10) & 0xFC0u) | ((u >> 16) & 63u);
}

// Chooses once, at start-up, the optional instructions the row routines use where the CPU has them fast
// (BMI2's bit extract, AVX2's four-lane division); false, or a CPU without them, keeps the plain paths,
// which draw the same bytes. Until it is called the plain paths run. True when any optional path is on.
bool tmap_select_row_code(bool optional_instructions);

// Linear mapping: u', v' stepped per pixel; unshaded (the lit flag is ignored) and shaded.
void tmap_row_linear_unlit(const tmap_span &span);
void tmap_row_linear_lit(const tmap_span &span);
// Perspective mapping with an exact integer divide at every pixel ("c", the default).
void tmap_row_perspective_divide(const tmap_span &span);
// Perspective mapping with the quotients formed in floating point ("fp").
void tmap_row_perspective_float(const tmap_span &span);
// Perspective mapping exact at the start, middle and end of the span, quadratic in between ("quad").
void tmap_row_perspective_quadratic(const tmap_span &span);

}
