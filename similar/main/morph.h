// Robot morph-in: a robot made by a robot maker enters the mine by morphing its model's points from a
// box around its centre to their places, sub-model by sub-model from the root outward. Owns the five
// morph records (free when their object is none, freed or has another signature); morph_reset_all
// frees them.
#pragma once

#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

constexpr std::size_t MAX_MORPH_OBJECTS = 5;
constexpr std::size_t MORPH_MAX_POINTS = 5000;
constexpr fixed32 MORPH_RATE = 3 * zvc::F1_0;      // units a second a point moves
constexpr std::uint8_t MORPH_WAITING = 0, MORPH_ACTIVE = 1, MORPH_DONE = 2;

struct morph_record
{
	object *obj = nullptr;
	std::int16_t signature = -1;
	std::uint8_t saved_control_type = 0, saved_movement_type = 0;
	movement_block saved_movement{};
	std::array<vec3, MORPH_MAX_POINTS> points{};       // where each point is now
	std::array<vec3, MORPH_MAX_POINTS> speeds{};
	std::array<fixed32, MORPH_MAX_POINTS> times{};     // time left of each point (0: in place)
	std::array<std::uint16_t, OBJECT_SUBMODEL_COUNT> first_point{};   // each sub-model's points
	std::array<std::uint16_t, OBJECT_SUBMODEL_COUNT> point_count{};
	std::array<std::uint8_t, OBJECT_SUBMODEL_COUNT> submodel_state{}; // MORPH_*
	std::array<std::uint16_t, OBJECT_SUBMODEL_COUNT> moving_points{};
	unsigned active_submodels = 0;
};

extern std::array<morph_record, MAX_MORPH_OBJECTS> Morph_records;

// Starts the object's morph-in; when all five records are busy the object keeps its own control.
void morph_begin(objptridx obj);
// One frame of the object's morph (none found: the object is flagged to die).
void morph_frame(objptridx obj);
// The object's record, null when it has none.
morph_record *morph_record_for_object(const object &obj);
void morph_reset_all();
// Draws a morphing object: the sub-models that have begun to morph.
void draw_morphing_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum);

// Level start: every morph record freed.
void morph_reset_all();

}
