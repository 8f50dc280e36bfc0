// Robot morph-in: the per-frame growth of a morphing robot's model.
#include "similar/main/morph.h"

#include "common/include/unbuilt.h"
#include "similar/main/game.h"
#include "similar/main/lighting.h"
#include "similar/main/objrender.h"
#include "similar/main/polyobj.h"

#include <algorithm>
#include <cstdlib>

namespace ZV_NS {

// Starts, advances and draws morph-ins out of a fixed pool of records. morph_begin claims a free
// record, saves the object's control and movement, divides the point arrays among the sub-models
// and sets the root moving. morph_frame then moves the points by frame_delta, starts children once
// their parent is done, and hands the saved state back when no sub-model is active.
// draw_morphing_object only reads the record. A record is tied to its object by address and
// signature, so one whose object has gone counts as free without any cleanup call.
std::array<morph_record, MAX_MORPH_OBJECTS> Morph_records;

namespace {

// The signature test catches an object slot that has been reused: the address still matches, but
// the object there is a different one.
bool record_free(const morph_record &m)
{
	return !m.obj || m.obj->type == OBJ_NONE || m.obj->signature != m.signature;
}

// Null for a model number out of range or a model without data, so callers may index by sub-model
// only after checking the result.
const polygon_model *object_model(const object &obj)
{
	const std::int32_t n = obj.rtype.pobj_info.model_num;
	if (n < 0 || static_cast<std::size_t>(n) >= MAX_POLYGON_MODELS)
		return nullptr;
	const polygon_model &pm = Polygon_models[static_cast<std::size_t>(n)];
	return pm.model_data && pm.model_data_size > 0 ? &pm : nullptr;
}

// The final places of a sub-model's points, in the order of its points records; at most max.
unsigned submodel_points(const polygon_model &pm, unsigned sub, vec3 *out, unsigned max)
{
	if (sub >= MAX_SUBMODELS || pm.submodel_ptrs[sub] < 0 || pm.submodel_ptrs[sub] >= pm.model_data_size)
		return 0;
	const std::span<const std::uint8_t> data(pm.model_data.get(), std::size_t(pm.model_data_size));
	unsigned n = 0;
	try
	{
		model_interp_for_each_point(data, std::size_t(pm.submodel_ptrs[sub]), [&](const vec3 &p) {
			if (n < max)
				out[n] = p;
			// Counts past max as well, without writing; the return value is clamped below.
			++n;
		});
	}
	catch (const invalid_polygon_model &)
	{
		// Malformed model data yields no points, even if some were already written to out.
		return 0;
	}
	return std::min(n, max);
}

// Places a sub-model's points at their start: the root's on the box, the others at their origin.
void init_points(morph_record &m, const polygon_model &pm, unsigned sub, const vec3 &box)
{
	const unsigned first = m.first_point[sub], n = m.point_count[sub];
	std::array<vec3, MORPH_MAX_POINTS> *finals = nullptr;
	static std::array<vec3, MORPH_MAX_POINTS> scratch;
	finals = &scratch;
	submodel_points(pm, sub, finals->data(), n);
	unsigned moving = 0;
	for (unsigned i = 0; i < n; ++i)
	{
		const vec3 &dest = (*finals)[i];
		vec3 start{};
		if (sub == 0)
		{
			// The final place scaled onto the box; a zero coordinate does not limit the scale.
			fixed32 k = 0x7FFFFFFF;
			// The smallest ratio wins, so the start lies within the box on every axis. With dest
			// (4, 2, 0) and box (2, 3, 1) the ratios are 0.5 and 1.5, k is 0.5 and the start is
			// (2, 1, 0).
			const fixed32 c[3]{dest.x, dest.y, dest.z}, b[3]{box.x, box.y, box.z};
			for (int a = 0; a < 3; ++a)
				if (c[a] != 0)
					k = std::min(k, zvc::fixed_div(b[a], std::abs(c[a])));
			// A point at the centre has no axis to scale by: it starts in place.
			start = k == 0x7FFFFFFF ? dest : zvc::vec3_copy_scale(dest, k);
		}
		vec3 delta = zvc::vec3_sub(dest, start);
		// Leaves delta as a unit direction and returns the distance, which gives the travel time:
		// 6 units at 3 units a second take 2 seconds.
		const fixed32 dist = zvc::vec3_normalize(delta);
		m.points[first + i] = start;
		m.speeds[first + i] = zvc::vec3_copy_scale(delta, MORPH_RATE);
		m.times[first + i] = zvc::fixed_div(dist, MORPH_RATE);
		// moving_points must equal the number of positive times, because morph_frame lowers it
		// once for each time that runs out.
		if (m.times[first + i] > 0)
			++moving;
		else
			m.points[first + i] = dest;
	}
	m.moving_points[sub] = static_cast<std::uint16_t>(moving);
}

// Only for sub-models other than the root: init_points ignores the box for them, so an empty one
// is passed.
void activate(morph_record &m, const polygon_model &pm, unsigned sub)
{
	m.submodel_state[sub] = MORPH_ACTIVE;
	++m.active_submodels;
	init_points(m, pm, sub, {});
}

}

morph_record *morph_record_for_object(const object &obj)
{
	for (morph_record &m : Morph_records)
		if (m.obj == &obj && !record_free(m))
			return &m;
	return nullptr;
}

void morph_reset_all()
{
	for (morph_record &m : Morph_records)
		m.obj = nullptr;
}

void morph_begin(objptridx h)
{
	object &obj = *h;
	const polygon_model *pm = object_model(obj);
	if (!pm)
		return;
	auto it = std::find_if(Morph_records.begin(), Morph_records.end(), record_free);
	if (it == Morph_records.end())
		return;
	morph_record &m = *it;
	m.obj = &obj;
	m.signature = obj.signature;
	// Saved before the lines below overwrite them; the spin is written into mtype, so the whole
	// block is kept.
	m.saved_control_type = obj.control_type;
	m.saved_movement_type = obj.movement_type;
	m.saved_movement = obj.mtype;
	obj.control_type = CT_MORPH;
	obj.render_type = RT_MORPH;
	obj.movement_type = MT_PHYSICS;
	obj.mtype.phys_info.rotvel = {zvc::F1_0 / 4, zvc::F1_0 / 8, zvc::F1_0 / 16};
	// Each sub-model's share of the point arrays.
	unsigned next = 0;
	static std::array<vec3, MORPH_MAX_POINTS> scratch;
	for (unsigned s = 0; s < OBJECT_SUBMODEL_COUNT; ++s)
	{
		// Shares are consecutive: counts of 100, 40 and 10 start at 0, 100 and 140. Each count is
		// capped by the room left, so the shares never pass the end of the arrays.
		m.first_point[s] = static_cast<std::uint16_t>(next);
		m.point_count[s] = s < unsigned(pm->n_models) ?
			static_cast<std::uint16_t>(submodel_points(*pm, s, scratch.data(), unsigned(MORPH_MAX_POINTS - next))) : 0;
		next += m.point_count[s];
	}
	m.submodel_state.fill(MORPH_WAITING);
	m.moving_points.fill(0);
	m.active_submodels = 0;
	// The box: half the largest absolute coordinate of the root's points on each axis.
	vec3 box{};
	// The loop above reused scratch for the other sub-models, so the root's points are read again.
	const unsigned n = submodel_points(*pm, 0, scratch.data(), m.point_count[0]);
	for (unsigned i = 0; i < n; ++i)
	{
		box.x = std::max(box.x, std::abs(scratch[i].x));
		box.y = std::max(box.y, std::abs(scratch[i].y));
		box.z = std::max(box.z, std::abs(scratch[i].z));
	}
	box = {box.x / 2, box.y / 2, box.z / 2};
	m.submodel_state[0] = MORPH_ACTIVE;
	m.active_submodels = 1;
	init_points(m, *pm, 0, box);
}

void morph_frame(objptridx h)
{
	object &obj = *h;
	morph_record *mp = morph_record_for_object(obj);
	const polygon_model *pm = object_model(obj);
	if (!mp || !pm)
	{
		obj.flags |= OF_SHOULD_BE_DEAD;
		return;
	}
	morph_record &m = *mp;
	for (unsigned s = 0; s < OBJECT_SUBMODEL_COUNT && s < unsigned(pm->n_models); ++s)
	{
		if (m.submodel_state[s] != MORPH_ACTIVE)
			continue;
		const unsigned first = m.first_point[s];
		if (m.moving_points[s])
		{
			static std::array<vec3, MORPH_MAX_POINTS> finals;
			submodel_points(*pm, s, finals.data(), m.point_count[s]);
			for (unsigned i = 0; i < m.point_count[s]; ++i)
			{
				fixed32 &t = m.times[first + i];
				if (t <= 0)
					continue;
				// The last step copies the final place instead of adding speed, so rounding errors
				// don't remain and the point can't overshoot.
				if (t > frame_delta)
				{
					zvc::vec3_scale_add_to(m.points[first + i], m.speeds[first + i], frame_delta);
					t -= frame_delta;
				}
				else
				{
					m.points[first + i] = finals[i];
					t = 0;
					--m.moving_points[s];
				}
			}
		}
		// Also reached at once by a sub-model with no moving points, so an empty one doesn't hold
		// up its children.
		if (m.moving_points[s] == 0)
		{
			m.submodel_state[s] = MORPH_DONE;
			--m.active_submodels;
			// Children are activated before the check for active sub-models below, so the morph
			// can't end between parent and child. A child numbered above its parent already moves
			// in this same frame; a lower one starts moving in the next.
			for (unsigned c = 1; c < OBJECT_SUBMODEL_COUNT && c < unsigned(pm->n_models); ++c)
				if (pm->submodel_parents[c] == s && m.submodel_state[c] == MORPH_WAITING)
					activate(m, *pm, c);
		}
	}
	if (m.active_submodels == 0)
	{
		obj.control_type = m.saved_control_type;
		obj.movement_type = m.saved_movement_type;
		obj.mtype = m.saved_movement;
		obj.render_type = RT_POLYOBJ;
		// Frees the record for the next morph_begin, after the saved values have been read from
		// it.
		m.obj = nullptr;
	}
}

void draw_morphing_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum)
{
	const morph_record *m = morph_record_for_object(obj);
	model_render_info *pi = obj_model_info(obj);
	if (!m || !pi || pi->model_num < 0)
		return;
	// The sub-models still waiting are hidden; those morphing show with their points where the morph has
	// them, those done in their final places.
	morph_model_points points{m->points, m->first_point, m->point_count, 0};
	// One bit per sub-model: with 0 done, 1 active and 2 waiting, shown is 3.
	for (unsigned s = 0; s < OBJECT_SUBMODEL_COUNT; ++s)
		if (m->submodel_state[s] != MORPH_WAITING)
			points.shown |= 1u << s;
	polyobj_draw_morphing(canvas, obj.pos, obj.orient, pi->anim_angles, static_cast<unsigned>(pi->model_num),
		polygon_object_light(obj, objnum), points);
}

}
