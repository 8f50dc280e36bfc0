// Writer of polygon models: opcode streams of the model interpreter (points, flat and textured polygons,
// sort planes, rods, sub-object calls, glow numbers), their assembly into a model's data block with one
// stream per submodel, and the model file (".qof": "QVPO", a version 6 to 8, then OHDR, SOBJ, GUNS, ANIM,
// TXTR and IDTA chunks). Used by the sample-data maker and by the tests' fixtures.
#pragma once

#include "common/mathlib/vecmat.h"
#include "tools/lib/hog_writer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zvtools {

// Texture coordinates and light of a textured polygon's corner (16.16).
struct model_uvl {
	zvc::fixed32 u = 0, v = 0, l = zvc::F1_0;
};

// A 15-bit colour from 5-bit components (0..31).
constexpr std::uint16_t model_rgb15(unsigned r, unsigned g, unsigned b)
{
	return std::uint16_t(((r & 31) << 10) | ((g & 31) << 5) | (b & 31));
}

// An opcode stream under construction. Sort planes and sub-object calls hold their sub-streams; when the
// stream is laid out each sub-stream follows the end of the stream that refers to it.
class model_stream {
public:
	model_stream &points(std::span<const zvc::vec3> pts);
	model_stream &points_at(std::uint16_t first, std::span<const zvc::vec3> pts);
	model_stream &flat(const zvc::vec3 &point, const zvc::vec3 &normal, std::uint16_t colour15,
		std::span<const std::uint16_t> corners);
	model_stream &textured(const zvc::vec3 &point, const zvc::vec3 &normal, std::uint16_t texture,
		std::span<const std::uint16_t> corners, std::span<const model_uvl> uvls);
	// Front is drawn last when the plane faces the viewer.
	model_stream &sort(const zvc::vec3 &normal, const zvc::vec3 &point, model_stream front, model_stream back);
	model_stream &rod(std::uint16_t bitmap, const zvc::vec3 &bottom, zvc::fixed32 bottom_width,
		const zvc::vec3 &top, zvc::fixed32 top_width);
	model_stream &call(std::uint16_t anim_index, const zvc::vec3 &offset, model_stream sub);
	// A call of another submodel's stream (resolved when the model is assembled).
	model_stream &call_submodel(std::uint16_t anim_index, const zvc::vec3 &offset, unsigned submodel);
	model_stream &glow(std::uint16_t number);
	// Bytes appended as they stand (damaged models for tests).
	model_stream &raw(const bytes &b);

	// The stream laid out on its own, starting at offset 0 (a call of a submodel here is an error).
	bytes build() const;

	struct item {
		bytes record;
		int kind = 0;              // 0 plain, 4 sort, 6 call of a sub-stream, 7 call of a submodel
		std::size_t first = 0;     // sub-streams: index into subs
		unsigned submodel = 0;
	};
	std::vector<item> items;
	std::vector<model_stream> subs;
};

// Appends the stream at the end of out; calls of submodels are noted (record position, submodel) in calls.
void model_stream_emit(const model_stream &s, bytes &out, std::vector<std::pair<std::size_t, unsigned>> &calls);

// Helpers for building shapes: a polygon's normal (unit, from its first three corners, counter-clockwise seen
// from the front) and its centre.
zvc::vec3 model_face_normal(std::span<const zvc::vec3> pts, std::span<const std::uint16_t> corners);
zvc::vec3 model_face_centre(std::span<const zvc::vec3> pts, std::span<const std::uint16_t> corners);

struct model_submodel {
	int parent = -1;               // -1 for the root (submodel 0)
	zvc::vec3 offset{};            // position relative to the parent
	zvc::vec3 norm{}, pnt{};       // plane between it and its parent (parent's frame), normal towards it
	zvc::fixed32 rad = 0;
	model_stream body;             // its own records, without the calls of its children
};

struct model_gun {
	std::int16_t number = 0, submodel = 0;
	zvc::vec3 point{}, dir{};
};

struct model_desc {
	std::vector<model_submodel> submodels;
	std::vector<model_gun> guns;
	// anim[submodel][frame]: animation angles; empty for no ANIM chunk.
	std::vector<std::vector<zvc::angles3>> anim;
	std::vector<std::string> texture_names;
	zvc::fixed32 rad = 0;
	zvc::vec3 mins{}, maxs{};
	// Each submodel's extremes in its own frame (the sample models fill them from their shapes).
	std::vector<zvc::vec3> submodel_mins, submodel_maxs;
};

// The assembled data block: each submodel's stream is a chain of sort planes, one per child, with the child's
// call on its front side and, innermost, its own body; the streams follow each other from submodel 0.
struct model_data {
	bytes data;
	std::array<std::int32_t, 10> submodel_ptrs{};
};
model_data model_assemble(const model_desc &m);

// A chunk of the model file.
bytes qof_chunk(const char (&id)[5], const bytes &data);
// The model file of a version 6..8 (GUNS carries directions from version 7).
bytes qof_file(const model_desc &m, int version = 8);

// The sample data set's models, built from convex solids (boxes, wedges, diamonds) with textured or flat
// faces wound towards the outside, joined into submodels by sort planes.
enum class sample_model : unsigned {
	robot0,          // scout: body with a turning turret carrying both guns
	robot1,          // missile robot: body with two arms, a gun on each
	robot2,          // brute: body with two claws, one gun on the body
	ship,            // player ship: one texture, the engine face lit by glow number 0, two wings
	reactor,         // reactor: core and cap, four guns
	marker,          // flat-coloured, no textures
	concussion,      // missiles: flat-coloured, no textures
	homing,
	robot0_far,      // the robots' simpler models for distance (same textures as their robots)
	robot1_far,
	robot2_far,
	exit,            // exit tunnel and its destroyed form: three textures each
	exit_destroyed,
	boss,            // the missile robot's shape four times as large (same submodels, guns and animation)
	count,
};

// How many textures the model uses (its highest texture number plus one).
unsigned sample_model_textures(sample_model m);
// The model with submodels, guns, animation angles (robots: one frame per animation state) and texture names.
model_desc sample_model_desc(sample_model m);
// The model as a model file (".qof", version 8).
bytes sample_model_qof(sample_model m);

// What a robot or reactor type gets from its model: gun points, the submodel each gun sits on, and per
// animation state (5) the angles of each submodel (10).
struct sample_model_guns_info {
	unsigned n_guns = 0;
	std::array<zvc::vec3, 8> gun_points{};
	std::array<std::uint8_t, 8> gun_submodels{};
	std::array<std::array<zvc::angles3, 10>, 5> anim{};
};
sample_model_guns_info sample_model_guns(sample_model m);

}
