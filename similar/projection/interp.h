// The polygon-model interpreter: walks a model's opcode stream (points, flat and textured polygons, sort
// planes, rods, sub-object calls, glow numbers) and draws it through the 3D pipeline with the current view
// and instance, draws a robot that morphs in, and answers the highest texture number and the colour a model
// shows to the viewer. It keeps no state between calls.
//
// A stream lives inside the model's data block; every walker is given the whole block and the offset of
// the stream to start from, so no record, sub-stream or point list is read outside the block. Sort planes
// and sub-object calls nest at most MODEL_MAX_NESTING deep, a walk interprets at most as many records as
// the block has bytes, and sub-objects are not drawn past the instance stack's depth: a model can neither
// overflow the stack nor recurse for ever.
#pragma once

#include "common/mathlib/vecmat.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace zvc {
struct gr_bitmap;
struct gr_canvas;
}

namespace ZV_NS {

// Opcodes.
constexpr std::uint16_t OP_EOF = 0;
constexpr std::uint16_t OP_DEFPOINTS = 1;
constexpr std::uint16_t OP_FLATPOLY = 2;
constexpr std::uint16_t OP_TMAPPOLY = 3;
constexpr std::uint16_t OP_SORTNORM = 4;
constexpr std::uint16_t OP_RODBM = 5;
constexpr std::uint16_t OP_SUBCALL = 6;
constexpr std::uint16_t OP_DEFP_START = 7;
constexpr std::uint16_t OP_GLOW = 8;

constexpr unsigned MODEL_MAX_POLYGON_POINTS = 64;   // larger polygons are stepped over
constexpr unsigned MODEL_MAX_POINTS = 1000;         // entries of a model's point buffer
constexpr unsigned MODEL_MAX_NESTING = 64;          // sort planes and sub-object calls inside each other

// What every walker throws at an unknown opcode or a record, offset or point number outside the model.
class invalid_polygon_model : public std::runtime_error
{
public:
	invalid_polygon_model() : std::runtime_error("invalid polygon model") {}
};

// The light of a model: red, green and blue (16.16).
using model_light = zvc::view_light_rgb;

// One top-level draw: the model's bitmaps by texture or bitmap number, the point buffer, the animation
// angles by animation index (empty: zero angles), the model light and the glow values (empty: none).
struct model_draw_state {
	std::span<const zvc::gr_bitmap *const> bitmaps;
	std::span<zvc::view_point> points;
	std::span<const zvc::angles3> anim_angles;
	model_light light{};
	std::span<const zvc::fixed32> glow_values;
	bool enter_subobjects = true;   // false: sub-object calls are stepped over (one submodel drawn alone)
};

// Draws the stream at offset start of data with the current view and instance.
void model_interp_draw(zvc::gr_canvas &canvas, const model_draw_state &state, std::span<const std::uint8_t> data,
	std::size_t start = 0);
// Draws a model whose points come from the morph positions (entries 0 .. n - 1 for every points record)
// instead of the stream; sub-objects are drawn the ordinary way, without glow, or stepped over when
// enter_subobjects is false (the morph drawer places each sub-model itself).
void model_interp_draw_morphing(zvc::gr_canvas &canvas, std::span<const std::uint8_t> data, std::size_t start,
	std::span<const zvc::gr_bitmap *const> bitmaps, std::span<const zvc::angles3> anim_angles,
	const model_light &light, std::span<const zvc::vec3> morph_points, std::span<zvc::view_point> points,
	bool enter_subobjects = true);

// The highest texture number of the textured polygons, sub-streams included, as unsigned 16 bits (65535
// when there are none); -1 for an empty stream. In the first-game build the walk also rewrites each flat
// polygon's colour field to its closest palette index (run once when a model is set up).
int model_interp_highest_texture(std::span<std::uint8_t> data, std::size_t start = 0);
// The palette colour of the last flat polygon turned to the viewer (sort planes walk the viewer's side only,
// sub-objects are not entered); 0 when none.
std::uint8_t model_interp_visible_colour(std::span<const std::uint8_t> data, std::size_t start = 0);

// Walks the stream as drawing would, without drawing: every record inside the data, known opcodes, point
// numbers below point_count, texture and bitmap numbers below bitmap_count, nesting and size bounded.
// Throws invalid_polygon_model where the model is bad.
void model_interp_check(std::span<const std::uint8_t> data, std::size_t start, unsigned point_count,
	unsigned bitmap_count);

// The points records of a stream (sub-streams of sort planes included, sub-object calls not entered):
// calls f(point) for each point a points record defines. Throws invalid_polygon_model as the walkers do.
template <typename F>
void model_interp_for_each_point(std::span<const std::uint8_t> data, std::size_t start, F &&f);

// The byte cursor the walkers share (exposed for the template above).
std::uint16_t model_interp_u16(std::span<const std::uint8_t> data, std::size_t at);
zvc::vec3 model_interp_vec(std::span<const std::uint8_t> data, std::size_t at);
// The size of the record at offset at, checked to lie inside data; throws for an unknown opcode.
std::size_t model_interp_record_size(std::span<const std::uint8_t> data, std::size_t at);

template <typename F>
void model_interp_for_each_point_at(std::span<const std::uint8_t> data, std::size_t at, unsigned depth,
	std::size_t &budget, F &f)
{
	if (depth > MODEL_MAX_NESTING)
		throw invalid_polygon_model();
	for (;;) {
		if (budget-- == 0)
			throw invalid_polygon_model();
		const std::uint16_t op = model_interp_u16(data, at);
		if (op == OP_EOF)
			return;
		const std::size_t size = model_interp_record_size(data, at);
		if (op == OP_DEFPOINTS || op == OP_DEFP_START) {
			const unsigned n = model_interp_u16(data, at + 2);
			const std::size_t first = op == OP_DEFPOINTS ? at + 4 : at + 8;
			for (unsigned i = 0; i < n; ++i)
				f(model_interp_vec(data, first + 12 * i));
		} else if (op == OP_SORTNORM) {
			const std::uint16_t front = model_interp_u16(data, at + 28), back = model_interp_u16(data, at + 30);
			if (front == 0 || back == 0)
				throw invalid_polygon_model();
			model_interp_for_each_point_at(data, at + front, depth + 1, budget, f);
			model_interp_for_each_point_at(data, at + back, depth + 1, budget, f);
		}
		at += size;
	}
}

template <typename F>
void model_interp_for_each_point(std::span<const std::uint8_t> data, std::size_t start, F &&f)
{
	std::size_t budget = data.size() + 1;
	model_interp_for_each_point_at(data, start, 0, budget, f);
}

}
