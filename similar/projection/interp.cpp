/*
 * Reads a model's bytes record by record to draw them, to find a texture number or colour, or to
 * validate them. The top-level calls make one walk and pass it by reference through a recursive
 * walker, so the record budget and the nesting depth cover the whole call and not just one
 * sub-stream. The walkers read the opcode, let walk::next prove that the record fits, act on it
 * and then step on by its size. While drawing, points records fill the caller's point buffer and
 * later polygon records pick corners from it by number, so points must come before the polygons
 * that use them.
 */
#include "similar/projection/interp.h"

#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"

#include <utility>

namespace ZV_NS {

std::uint16_t model_interp_u16(std::span<const std::uint8_t> data, std::size_t at)
{
	// The first test keeps data.size() - at from wrapping round when at lies past the end;
	// comparing at + 2 with the size could itself overflow.
	if (at > data.size() || data.size() - at < 2)
		throw invalid_polygon_model();
	return std::uint16_t(data[at] | (data[at + 1] << 8));
}

namespace {

// Puts four little-endian bytes together the same way on any host; FF FF FF FF gives -1. It makes
// no range check, so a caller must first prove that four bytes are there.
std::int32_t s32_at(std::span<const std::uint8_t> data, std::size_t at)
{
	return std::int32_t(std::uint32_t(data[at]) | (std::uint32_t(data[at + 1]) << 8) |
		(std::uint32_t(data[at + 2]) << 16) | (std::uint32_t(data[at + 3]) << 24));
}

}

zvc::vec3 model_interp_vec(std::span<const std::uint8_t> data, std::size_t at)
{
	if (at > data.size() || data.size() - at < 12)
		throw invalid_polygon_model();
	return {s32_at(data, at), s32_at(data, at + 4), s32_at(data, at + 8)};
}

std::size_t model_interp_record_size(std::span<const std::uint8_t> data, std::size_t at)
{
	const std::uint16_t op = model_interp_u16(data, at);
	std::size_t size = 0;
	switch (op) {
	case OP_EOF:
		size = 2;
		break;
	case OP_DEFPOINTS:
		size = 12 * std::size_t(model_interp_u16(data, at + 2)) + 4;
		break;
	case OP_FLATPOLY:
		// Corner numbers start at byte 30, two bytes each, and the record is padded to a multiple
		// of four: 3 corners end exactly at 36, while 4 corners end at 38 in a record of 40.
		size = 32 + 4 * std::size_t(model_interp_u16(data, at + 2) / 2);
		break;
	case OP_TMAPPOLY: {
		const std::size_t n = model_interp_u16(data, at + 2);
		// After the padded corner numbers come 12 bytes of u, v and light for each corner. With 4
		// corners that is 32 + 4 * (12 + 2) = 88: corner numbers up to 40, then 48 bytes.
		size = 32 + 4 * (3 * n + n / 2);
		break;
	}
	case OP_SORTNORM:
		size = 32;
		break;
	case OP_RODBM:
		size = 36;
		break;
	case OP_SUBCALL:
		size = 20;
		break;
	case OP_DEFP_START:
		size = 12 * std::size_t(model_interp_u16(data, at + 2)) + 8;
		break;
	case OP_GLOW:
		size = 4;
		break;
	default:
		throw invalid_polygon_model();
	}
	// Reading the opcode has already shown that at lies inside the data, so the subtraction cannot
	// wrap.
	if (data.size() - at < size)
		throw invalid_polygon_model();
	return size;
}

namespace {

using zvc::fixed32;
using zvc::F1_0;

constexpr fixed32 F0_25 = F1_0 / 4;
constexpr fixed32 F0_75 = 3 * (F1_0 / 4);

// The shared walk state of one top-level call: the data, how many more records may be interpreted and how
// deep sort planes and calls are nested.
struct walk {
	std::span<const std::uint8_t> data;
	std::size_t budget;
	unsigned depth = 0;
	// A straight run of records cannot use this up, as the smallest takes two bytes. The limit is
	// for sub-streams entered more than once: sort planes whose halves both lead to the same next
	// plane would double the work at each level.
	explicit walk(std::span<const std::uint8_t> d) : data(d), budget(d.size() + 1) {}
	std::uint16_t u16(std::size_t at) const { return model_interp_u16(data, at); }
	zvc::vec3 vec(std::size_t at) const { return model_interp_vec(data, at); }
	fixed32 fix(std::size_t at) const
	{
		if (at > data.size() || data.size() - at < 4)
			throw invalid_polygon_model();
		return s32_at(data, at);
	}
	// The next record's size, charging the budget.
	std::size_t next(std::size_t at)
	{
		if (budget == 0)
			throw invalid_polygon_model();
		--budget;
		return model_interp_record_size(data, at);
	}
	// The start of a sub-stream at a record's offset field.
	std::size_t sub(std::size_t at, std::size_t field) const
	{
		// Offsets are unsigned and count from the record's own start, so a sub-stream begins
		// further on than the record that names it. Zero is refused because the record would enter
		// itself.
		const std::uint16_t off = u16(at + field);
		if (off == 0 || off >= data.size() - at)
			throw invalid_polygon_model();
		return at + off;
	}
};

// Counts one nesting level for as long as it lives, so every way out of a walker, a return or an
// exception, gives the level back. When the constructor itself throws, the count stays raised,
// which does not matter because the exception abandons the whole walk.
struct nest {
	walk &w;
	explicit nest(walk &wk) : w(wk)
	{
		if (++w.depth > MODEL_MAX_NESTING)
			throw invalid_polygon_model();
	}
	~nest() { --w.depth; }
	nest(const nest &) = delete;
	nest &operator=(const nest &) = delete;
};

// Pairs the push of an instance with its pop, so that an exception from a bad record inside a
// sub-object does not leave the caller's view transformed.
struct instance_guard {
	instance_guard(const zvc::vec3 &pos, const zvc::angles3 &a) { zvc::view_push_instance_angles(pos, &a); }
	~instance_guard() { zvc::view_pop_instance(); }
	instance_guard(const instance_guard &) = delete;
	instance_guard &operator=(const instance_guard &) = delete;
};

// The stored colour of a flat polygon as a palette index: converted at each draw, or in the first-game build
// the low byte that the set-up walk wrote.
std::uint8_t flat_colour(std::uint16_t field)
{
	if constexpr (ZV_GAME == 1)
		return std::uint8_t(field);
	else
		return zvc::gr_find_closest_colour_rgb15(field);
}

// Whether the current glow number takes its light (or colour rule) from the glow values.
bool glow_applies(const model_draw_state &st, int glow_num)
{
	// The sign is tested before the cast, because -1 as a size would be a huge number. A number
	// past the end of the values counts as no glow and is not an error.
	if (st.glow_values.empty() || glow_num < 0 || std::size_t(glow_num) >= st.glow_values.size())
		return false;
	if constexpr (ZV_GAME == 1)
		return glow_num == 0;
	else
		return glow_num == 0 || glow_num == 1;
}

// Animation indices come from the model data, so one outside the array gives zero angles instead
// of an error.
zvc::angles3 anim_at(std::span<const zvc::angles3> angles, unsigned index)
{
	return index < angles.size() ? angles[index] : zvc::angles3{};
}

// Corner pointers of a polygon record into the point buffer.
void corner_points(walk &w, std::size_t at, unsigned n, std::span<zvc::view_point> points, zvc::view_point **out)
{
	// Fills out[0] to out[n - 1]. The callers take n from polygon_corners, which keeps it within
	// their arrays of MODEL_MAX_POLYGON_POINTS entries.
	for (unsigned i = 0; i < n; ++i) {
		const unsigned p = w.u16(at + 30 + 2 * i);
		if (p >= points.size())
			throw invalid_polygon_model();
		out[i] = &points[p];
	}
}

void rotate_points(walk &w, std::size_t at, std::uint16_t op, std::span<zvc::view_point> points,
	std::span<const zvc::vec3> morph)
{
	const unsigned n = w.u16(at + 2);
	const unsigned first = op == OP_DEFPOINTS ? 0 : w.u16(at + 4);
	const std::size_t src = op == OP_DEFPOINTS ? at + 4 : at + 8;
	// With first 10 and n 5 the record writes entries 10 to 14, so the buffer needs at least 15.
	// The whole range is checked before the first write.
	if (std::size_t(first) + n > points.size())
		throw invalid_polygon_model();
	// The data pointer, not the length, tells whether morphing is on: a null span reads the points
	// from the stream, while an empty one with a pointer fails here for any record with points.
	if (morph.data() && n > morph.size())
		throw invalid_polygon_model();
	for (unsigned i = 0; i < n; ++i)
		zvc::view_rotate_point(points[first + i], morph.data() ? morph[i] : w.vec(src + 12 * i));
}

zvc::view_light_rgb normal_light(const zvc::vec3 &normal, const model_light &light)
{
	// A normal pointing straight against the view direction has a dot product of -1 and gets 0.25
	// + 0.75 = 1.0 of the light; one at right angles to it gets 0.25.
	const fixed32 f = F0_25 - zvc::fixed_mul(F0_75, zvc::vec3_dot(zvc::view_matrix.forward, normal));
	return {zvc::fixed_mul(f, light.r), zvc::fixed_mul(f, light.g), zvc::fixed_mul(f, light.b)};
}

const zvc::gr_bitmap *bitmap_at(std::span<const zvc::gr_bitmap *const> bitmaps, unsigned n)
{
	// A number outside the array is an error, but a null entry inside it is returned as it is, and
	// the drawing functions then leave that polygon or rod out.
	if (n >= bitmaps.size())
		throw invalid_polygon_model();
	return bitmaps[n];
}

// A polygon record's corner count, or 0 when it is too small or too large to draw.
unsigned polygon_corners(walk &w, std::size_t at)
{
	const unsigned n = w.u16(at + 2);
	return n > MODEL_MAX_POLYGON_POINTS || n < 3 ? 0 : n;
}

// A sort-normal record's two halves in drawing order: the far one first, the one facing the viewer last.
std::pair<std::size_t, std::size_t> sort_halves(walk &w, std::size_t at)
{
	const std::size_t front = w.sub(at, 28), back = w.sub(at, 30);
	// The point is at 16 and the normal at 4 here, the other way round from the polygon records,
	// which keep the point at 4 and the normal at 16.
	if (zvc::view_check_normal_facing(w.vec(at + 16), w.vec(at + 4)))
		return {back, front};
	return {front, back};
}

void draw_textured(walk &w, zvc::gr_canvas &canvas, std::size_t at, unsigned n, std::span<zvc::view_point> points,
	std::span<const zvc::gr_bitmap *const> bitmaps, const zvc::view_light_rgb &rgb, bool stored_light)
{
	zvc::view_point *list[MODEL_MAX_POLYGON_POINTS];
	corner_points(w, at, n, points, list);
	const zvc::gr_bitmap *bm = bitmap_at(bitmaps, w.u16(at + 28));
	zvc::view_uvl uvls[MODEL_MAX_POLYGON_POINTS];
	zvc::view_light_rgb lights[MODEL_MAX_POLYGON_POINTS];
	const std::size_t uv = at + 32 + 4 * std::size_t(n / 2);
	// Summed in 64 bits because three 32-bit channels can overflow 32 bits before the division.
	const fixed32 average = fixed32((std::int64_t(rgb.r) + rgb.g + rgb.b) / 3);
	for (unsigned i = 0; i < n; ++i) {
		uvls[i].u = w.fix(uv + 12 * i);
		uvls[i].v = w.fix(uv + 12 * i + 4);
		// The ordinary walk gives every corner the same average light; the morph walk keeps the
		// light stored for each corner. The coloured light in lights is the same in both cases.
		uvls[i].l = stored_light ? w.fix(uv + 12 * i + 8) : average;
		lights[i] = rgb;
	}
	if (bm)
		zvc::view_draw_textured_polygon(canvas, int(n), list, uvls, lights, *bm);
}

void draw_rod(walk &w, zvc::gr_canvas &canvas, std::size_t at, std::span<const zvc::gr_bitmap *const> bitmaps)
{
	const zvc::gr_bitmap *bm = bitmap_at(bitmaps, w.u16(at + 2));
	zvc::view_point bottom, top;
	zvc::view_rotate_point(bottom, w.vec(at + 4));
	zvc::view_rotate_point(top, w.vec(at + 20));
	if (bm)
		zvc::view_draw_rod_bitmap(canvas, *bm, bottom, w.fix(at + 16), top, w.fix(at + 32), F1_0, F1_0, F1_0);
}

void draw_stream(walk &w, zvc::gr_canvas &canvas, const model_draw_state &st, std::size_t at, int &glow_num);

// A sub-object call; the glow number is shared with the caller's stream (one state per top-level call).
void draw_call(walk &w, zvc::gr_canvas &canvas, const model_draw_state &st, std::size_t at, int &glow_num)
{
	// Resolved before the depth test, so a bad offset throws even when the sub-object would not be
	// drawn.
	const std::size_t target = w.sub(at, 16);
	// A sub-object past the instance stack's depth is not drawn.
	if (zvc::view_instance_depth >= zvc::VIEW_INSTANCE_DEPTH)
		return;
	// The push must come before the stream is walked, since the sub-object's points are rotated
	// with the view in force at that moment. They go into the same point buffer as the caller's,
	// so polygons after the call see whatever entries the sub-object left there.
	const instance_guard g(w.vec(at + 4), anim_at(st.anim_angles, w.u16(at + 2)));
	draw_stream(w, canvas, st, target, glow_num);
}

void draw_stream(walk &w, zvc::gr_canvas &canvas, const model_draw_state &st, std::size_t at, int &glow_num)
{
	const nest depth(w);
	for (;;) {
		const std::uint16_t op = w.u16(at);
		// Must come before any field is used: it charges the budget and proves that the record
		// lies inside the data.
		const std::size_t size = w.next(at);
		switch (op) {
		case OP_EOF:
			return;
		case OP_DEFPOINTS:
		case OP_DEFP_START:
			rotate_points(w, at, op, st.points, {});
			break;
		case OP_FLATPOLY: {
			const unsigned n = polygon_corners(w, at);
			// This break leaves only the switch, so the step by size below still moves on to the
			// next record.
			if (!n)
				break;
			if (!zvc::view_check_normal_facing(w.vec(at + 4), w.vec(at + 16)))
				break;
			std::uint8_t colour;
			// Two glow values are commands for flat polygons and not light levels: -3 leaves the
			// polygon out and -2 draws it in the transparent colour. Any other value falls through
			// to the stored colour. The glow number stays set afterwards.
			if (ZV_GAME != 1 && glow_applies(st, glow_num) &&
				(st.glow_values[std::size_t(glow_num)] == -3 || st.glow_values[std::size_t(glow_num)] == -2)) {
				if (st.glow_values[std::size_t(glow_num)] == -3)
					break;
				colour = zvc::TRANSPARENT_COLOUR;
			} else
				colour = flat_colour(w.u16(at + 28));
			zvc::view_point *list[MODEL_MAX_POLYGON_POINTS];
			corner_points(w, at, n, st.points, list);
			zvc::view_draw_flat_polygon(canvas, int(n), list, colour);
			break;
		}
		case OP_TMAPPOLY: {
			const unsigned n = polygon_corners(w, at);
			if (!n)
				break;
			const zvc::vec3 normal = w.vec(at + 16);
			if (!zvc::view_check_normal_facing(w.vec(at + 4), normal))
				break;
			zvc::view_light_rgb rgb;
			if (glow_applies(st, glow_num)) {
				const fixed32 g = st.glow_values[std::size_t(glow_num)];
				rgb = {g, g, g};
				// A glow number lights one textured polygon only; the next one is lit by its
				// normal again unless another glow record comes first.
				glow_num = -1;
			} else
				rgb = normal_light(normal, st.light);
			draw_textured(w, canvas, at, n, st.points, st.bitmaps, rgb, false);
			break;
		}
		case OP_SORTNORM: {
			const auto [first, last] = sort_halves(w, at);
			draw_stream(w, canvas, st, first, glow_num);
			draw_stream(w, canvas, st, last, glow_num);
			break;
		}
		case OP_RODBM:
			draw_rod(w, canvas, at, st.bitmaps);
			break;
		case OP_SUBCALL:
			if (st.enter_subobjects) {
				// A call takes two nesting levels, this one and the one draw_stream adds.
				const nest inner(w);
				draw_call(w, canvas, st, at, glow_num);
			}
			break;
		case OP_GLOW:
			glow_num = w.u16(at + 2);
			break;
		}
		at += size;
	}
}

struct morph_state {
	std::span<const zvc::gr_bitmap *const> bitmaps;
	std::span<const zvc::angles3> anim_angles;
	model_light light;
	std::span<const zvc::vec3> morph;
	std::span<zvc::view_point> points;
	bool enter_subobjects = true;
};

void draw_morph_stream(walk &w, zvc::gr_canvas &canvas, const morph_state &ms, std::size_t at)
{
	const nest depth(w);
	for (;;) {
		const std::uint16_t op = w.u16(at);
		const std::size_t size = w.next(at);
		switch (op) {
		case OP_EOF:
			return;
		case OP_DEFPOINTS:
		case OP_DEFP_START:
			rotate_points(w, at, op, ms.points, ms.morph);
			break;
		case OP_FLATPOLY: {
			const unsigned n = polygon_corners(w, at);
			if (!n)
				break;
			zvc::view_point *list[MODEL_MAX_POLYGON_POINTS];
			corner_points(w, at, n, ms.points, list);
			const std::uint8_t colour = flat_colour(w.u16(at + 28));
			// Drawn as a fan, 5 corners giving (0,1,2), (0,2,3) and (0,3,4). The morph positions
			// need not lie in one plane or match the stored normal, so each triangle is tested by
			// its own points.
			for (unsigned i = 2; i < n; ++i) {
				zvc::view_point *tri[3] = {list[0], list[i - 1], list[i]};
				if (zvc::view_points_face_viewer(*tri[0], *tri[1], *tri[2]))
					zvc::view_draw_flat_polygon(canvas, 3, tri, colour);
			}
			break;
		}
		case OP_TMAPPOLY: {
			const unsigned n = polygon_corners(w, at);
			if (!n)
				break;
			const zvc::vec3 normal = w.vec(at + 16);
			if (!zvc::view_check_normal_facing(w.vec(at + 4), normal))
				break;
			draw_textured(w, canvas, at, n, ms.points, ms.bitmaps, normal_light(normal, ms.light), true);
			break;
		}
		case OP_SORTNORM: {
			const auto [first, last] = sort_halves(w, at);
			draw_morph_stream(w, canvas, ms, first);
			draw_morph_stream(w, canvas, ms, last);
			break;
		}
		case OP_RODBM:
			draw_rod(w, canvas, at, ms.bitmaps);
			break;
		case OP_SUBCALL: {
			if (!ms.enter_subobjects)
				break;
			const nest inner(w);
			// glow_values stays empty, so glow records inside the sub-object have no effect. Its
			// points come from the stream, not from the morph positions.
			model_draw_state st;
			st.bitmaps = ms.bitmaps;
			st.points = ms.points;
			st.anim_angles = ms.anim_angles;
			st.light = ms.light;
			int glow_num = -1;
			draw_call(w, canvas, st, at, glow_num);
			break;
		}
		case OP_GLOW:
			break;
		}
		at += size;
	}
}

// The highest-texture walk; with rewrite (first-game build) flat colours become palette indices in place.
void highest_texture(walk &w, std::span<std::uint8_t> data, std::size_t at, std::int16_t &highest)
{
	const nest depth(w);
	for (;;) {
		const std::uint16_t op = w.u16(at);
		const std::size_t size = w.next(at);
		switch (op) {
		case OP_EOF:
			return;
		case OP_FLATPOLY:
			if constexpr (ZV_GAME == 1) {
				// Only the low byte holds the palette index from here on, which is what
				// flat_colour reads in this build. Walking the same data again would take that
				// index for a colour.
				const std::uint8_t c = zvc::gr_find_closest_colour_rgb15(w.u16(at + 28));
				data[at + 28] = c;
				data[at + 29] = 0;
			}
			break;
		case OP_TMAPPOLY: {
			const auto t = std::int16_t(w.u16(at + 28));
			if (t > highest)
				highest = t;
			break;
		}
		case OP_SORTNORM:
			highest_texture(w, data, w.sub(at, 28), highest);
			highest_texture(w, data, w.sub(at, 30), highest);
			break;
		case OP_SUBCALL:
			highest_texture(w, data, w.sub(at, 16), highest);
			break;
		default:
			break;
		}
		at += size;
	}
}

std::uint8_t visible_colour(walk &w, std::size_t at)
{
	const nest depth(w);
	std::uint8_t result = 0;
	for (;;) {
		const std::uint16_t op = w.u16(at);
		const std::size_t size = w.next(at);
		switch (op) {
		case OP_EOF:
			return result;
		case OP_FLATPOLY:
			if (w.u16(at + 2) <= MODEL_MAX_POLYGON_POINTS && zvc::view_check_normal_facing(w.vec(at + 4), w.vec(at + 16)))
				result = flat_colour(w.u16(at + 28));
			break;
		case OP_SORTNORM:
			// Only the half drawn last is entered, since it is the one on the viewer's side.
			result = visible_colour(w, sort_halves(w, at).second);
			break;
		default:
			break;
		}
		at += size;
	}
}

// Unlike the drawing walkers it tests no facing and enters both halves of a sort plane and every
// sub-object, so the answer does not depend on the view.
void check_stream(walk &w, std::size_t at, unsigned point_count, unsigned bitmap_count)
{
	const nest depth(w);
	for (;;) {
		const std::uint16_t op = w.u16(at);
		const std::size_t size = w.next(at);
		switch (op) {
		case OP_EOF:
			return;
		case OP_DEFPOINTS:
		case OP_DEFP_START: {
			const std::size_t first = op == OP_DEFPOINTS ? 0 : w.u16(at + 4);
			if (first + w.u16(at + 2) > point_count)
				throw invalid_polygon_model();
			break;
		}
		case OP_FLATPOLY:
		case OP_TMAPPOLY: {
			// Polygons with too many corners to be drawn are checked too, so a model can fail here
			// on a record that drawing would step over.
			const unsigned n = w.u16(at + 2);
			for (unsigned i = 0; i < n; ++i)
				if (w.u16(at + 30 + 2 * i) >= point_count)
					throw invalid_polygon_model();
			if (op == OP_TMAPPOLY && w.u16(at + 28) >= bitmap_count)
				throw invalid_polygon_model();
			break;
		}
		case OP_SORTNORM:
			check_stream(w, w.sub(at, 28), point_count, bitmap_count);
			check_stream(w, w.sub(at, 30), point_count, bitmap_count);
			break;
		case OP_RODBM:
			if (w.u16(at + 2) >= bitmap_count)
				throw invalid_polygon_model();
			break;
		case OP_SUBCALL: {
			// Counts the same two levels for a call as drawing does. The top stream is level 1 and
			// 31 nested calls reach 63, so the 32nd would need level 65 and throws.
			const nest inner(w);
			check_stream(w, w.sub(at, 16), point_count, bitmap_count);
			break;
		}
		default:
			break;
		}
		at += size;
	}
}

}

void model_interp_draw(zvc::gr_canvas &canvas, const model_draw_state &state, std::span<const std::uint8_t> data,
	std::size_t start)
{
	walk w(data);
	int glow_num = -1;
	draw_stream(w, canvas, state, start, glow_num);
}

void model_interp_draw_morphing(zvc::gr_canvas &canvas, std::span<const std::uint8_t> data, std::size_t start,
	std::span<const zvc::gr_bitmap *const> bitmaps, std::span<const zvc::angles3> anim_angles,
	const model_light &light, std::span<const zvc::vec3> morph_points, std::span<zvc::view_point> points,
	bool enter_subobjects)
{
	static const zvc::vec3 none{};
	walk w(data);
	// An empty morph array still means "morph points": no record may define points then.
	const morph_state ms{bitmaps, anim_angles, light,
		morph_points.data() ? morph_points : std::span<const zvc::vec3>(&none, 0), points, enter_subobjects};
	draw_morph_stream(w, canvas, ms, start);
}

int model_interp_highest_texture(std::span<std::uint8_t> data, std::size_t start)
{
	walk w(data);
	// Looked at first so that an empty stream gives -1, apart from the 65535 of a stream that has
	// records but no textured polygon.
	if (w.u16(start) == OP_EOF)
		return -1;
	std::int16_t highest = -1;
	highest_texture(w, data, start, highest);
	return std::uint16_t(highest);
}

std::uint8_t model_interp_visible_colour(std::span<const std::uint8_t> data, std::size_t start)
{
	walk w(data);
	if (w.u16(start) == OP_EOF)
		return 0;
	return visible_colour(w, start);
}

void model_interp_check(std::span<const std::uint8_t> data, std::size_t start, unsigned point_count,
	unsigned bitmap_count)
{
	walk w(data);
	check_stream(w, start, point_count, bitmap_count);
}

}
