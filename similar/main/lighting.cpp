/*
 * Gathers light from muzzle flashes and objects into a per-vertex table, and works out from it how
 * brightly an object is lit. On frames where enough time has built up, apply_dynamic_lighting
 * takes the vertices of the drawn segments, clears their light, turns each source into an
 * intensity and colour, and spreads it with light_vertices_near_point. The same pass notes the
 * ships whose headlight is on. object_received_light then combines segment light, vertex light and
 * those headlights, so it has to run after the pass and after lighting_set_render_object for the
 * current viewer. All of this works on shared globals, which lighting_reset clears.
 */
#include "similar/main/lighting.h"

#include "common/arch/sdl/timer.h"
#include "common/include/valptridx.h"
#include "common/raster/colour.h"
#include "similar/main/bm.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/multi.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/playsave.h"
#include "similar/main/polyobj.h"
#include "similar/main/vclip.h"
#include "similar/projection/interp.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace ZV_NS {

// Only vertices taken by a pass are cleared and lit again; the others keep the light of the last
// pass that took them.
std::array<light_rgb, zvc::MAX_VERTICES> Dynamic_vertex_light{};
headlight_list Headlights{};
fixed32 lighting_accumulator = 0;
// A create_time of 0 marks a free slot.
std::array<muzzle_info, MUZZLE_QUEUE_MAX> muzzle_flash_queue{};
bool lighting_viewer_changed = false;

namespace {

using zvc::F1_0;
using zvc::fixed64;
using zvc::fixed_div;
using zvc::fixed_mul;
using zvc::i2f;

constexpr fixed32 F4_0 = i2f(4);
constexpr fixed32 MIN_LIGHT_DIST = F4_0;
constexpr fixed32 MUZZLE_FLASH_LIFE = 21845;      // 1/3 s (16.16)
// Reach is 64 times the average channel, so 8.0 corresponds to an average intensity of 0.125.
constexpr fixed32 OWN_SEGMENT_REACH = i2f(8);     // weaker lights touch only their own segment
constexpr unsigned WEAPON_FLARE = 9;
constexpr std::array<std::uint16_t, 16> Flicker_table{4660, 13089, 9320, 5941, 291, 6575, 16131, 9002, 8483,
	14767, 3843, 4906, 12579, 10671, 7939, 810};

// The vertices taken by the current call: stamped with the call's generation.
std::array<std::uint32_t, zvc::MAX_VERTICES> Vertex_stamp{};
// Raising this number untakes every vertex at once, without clearing the stamp array on each pass.
// A pass never runs with generation 0, because 0 is what unused stamps hold.
std::uint32_t Vertex_generation = 0;
std::array<std::uint32_t, MAX_RENDER_SEGS * zvc::MAX_VERTICES_PER_SEGMENT> Work_list{};

// The smoothed segment light last used for the object in a slot. The signature tells whether the
// slot still holds the same object; a new one starts from its segment's light instead of fading
// from its predecessor's.
struct object_light_memory
{
	std::int16_t signature = -1;
	light_rgb light{};
};
std::array<object_light_memory, MAX_OBJECTS> Object_light{};
// Only compared with the next viewer, never dereferenced.
const object *Lighting_viewer = nullptr;

// Sums and products are formed in 64 bits and clamped here, so very bright light stays at the
// limit instead of wrapping to negative.
fixed32 saturate(fixed64 v)
{
	return static_cast<fixed32>(std::clamp<fixed64>(v, zvc::FIXED32_MIN, zvc::FIXED32_MAX));
}

void add_to(fixed32 &channel, fixed64 amount)
{
	channel = saturate(static_cast<fixed64>(channel) + amount);
}

bool vertex_taken(std::uint32_t v)
{
	return Vertex_stamp[v] == Vertex_generation;
}

// The headlight's reach of another ship: a ray 200.0 forward stops it at the first wall.
fixed32 headlight_reach(const object &obj, int objnum)
{
	if (&obj == Local_player_object)
		return HEADLIGHT_REACH;
	const vec3 end = zvc::vec3_scale_add(obj.pos, obj.orient.forward, HEADLIGHT_REACH);
	fvi_request fq;
	fq.p0 = &obj.pos;
	fq.p1 = &end;
	fq.startseg = obj.segnum;
	fq.thisobjnum = static_cast<std::uint16_t>(objnum);
	fq.rad = 0;
	fq.flags = FQ_TRANSWALL;
	fvi_hit hit;
	// The reach runs 4.0 past the hit point, so vertices close around the wall that stopped the
	// ray are still lit.
	if (fvi_trace_path(fq, hit) != HIT_NONE)
		return saturate(static_cast<fixed64>(zvc::vec3_dist(obj.pos, hit.hit_pnt)) + F4_0);
	return HEADLIGHT_REACH;
}

// Accepts null, which is what muzzle flashes pass as their object.
bool headlight_on(const object *obj)
{
	if constexpr (ZV_GAME == 1)
		return false;
	return obj && obj->type == OBJ_PLAYER &&
		(obj->ctype.player_info.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON);
}

// Intensity of one object's light, by its kind; 0 for kinds that give none.
fixed32 object_light_intensity(object &obj, unsigned objnum)
{
	switch (obj.type)
	{
	case OBJ_FIREBALL:
	{
		const int clip = obj.id;   // an explosion's id is its clip (255 for a hidden one)
		constexpr int max_clip = ZV_GAME == 1 ? 69 : 109;
		if (clip < 0 || clip > max_clip)
			return 0;
		const vclip &vc = Vclip[static_cast<std::size_t>(clip)];
		fixed32 light = vc.light_value;
		// In its last 4.0 seconds an explosion is scaled by lifeleft / play_time: with 0.5 s left
		// of a 2.0 s clip, a light of 3.0 gives 0.75. The play_time test keeps the division from
		// zero.
		if (obj.lifeleft <= F4_0 && vc.play_time > 0)
			light = zvc::fixed_mul_div(obj.lifeleft, light, vc.play_time);
		return light;
	}
	case OBJ_ROBOT:
		if (obj.id >= MAX_ROBOT_TYPES)
			return 0;
		// The byte is read as signed, so a negative lightcast gives a negative intensity, which
		// object_light_colour later rejects as no light.
		return i2f(static_cast<std::int8_t>(Robot_info[obj.id].lightcast));
	case OBJ_PLAYER:
	{
		const player_ship_state &ps = obj.ctype.player_info;
		if constexpr (ZV_GAME >= 2)
		{
			if (ps.powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON)
			{
				// When the list is full the ship still shines at 10.0 on vertices, but adds
				// nothing to the headlight part of object_received_light.
				if (Headlights.count < MAX_HEADLIGHTS)
					Headlights.objs[Headlights.count++] = &obj;
				return zvc::F10_0;
			}
			if ((game_mode_flags & GM_HOARD) && ps.orb_count > 0)
			{
				const fixed32 s = zvc::fixed_sin(static_cast<zvc::angle16>(game_time / 2));
				// The sine is shifted to 0..1 and scaled by half a unit per orb, so four orbs
				// pulse between about 0 and 2.0.
				return fixed_mul((s + F1_0) / 2, static_cast<fixed32>(ps.orb_count) * 0x8000 + 1);
			}
		}
		fixed32 k = 0;
		vec3 thrust{};
		if (obj.movement_type == MT_PHYSICS)
		{
			const physics_state &pi = obj.mtype.phys_info;
			// A drag of 1.0 or more would divide by zero or turn the factor round: no thrust glow then.
			if (pi.drag < F1_0)
				k = zvc::fixed_mul_div(pi.mass, pi.drag, F1_0 - pi.drag);
			thrust = pi.thrust;
		}
		const fixed32 t = zvc::vec3_mag_quick(zvc::vec3_copy_scale(thrust, k)) / 4;
		// The thrust glow has a floor of 2.0 and 0.5 is added, so an idle ship gives 2.5.
		return saturate(static_cast<fixed64>(std::max(t, zvc::F2_0)) + zvc::F0_5);
	}
	case OBJ_WEAPON:
	{
		if (obj.id >= MAX_WEAPON_TYPES)
			return 0;
		const fixed32 light = Weapon_info[obj.id].light;
		if (obj.id != WEAPON_FLARE)
			return light;
		// The flicker is below 0.25, and the table entry chosen by the object number puts
		// neighbouring flares out of step. A flare with light 1.0 and more than a second to live
		// gives 2.0 to just under 2.5; in its last second lifeleft dims it.
		const fixed32 flicker = static_cast<fixed32>((static_cast<std::uint32_t>(game_time) ^ Flicker_table[objnum & 15]) & 0x3FFF);
		return saturate(2 * (static_cast<fixed64>(std::min(light, obj.lifeleft)) + flicker));
	}
	case OBJ_POWERUP:
		return obj.id < MAX_POWERUP_TYPES ? Powerup_info[obj.id].light : 0;
	case OBJ_DEBRIS:
		return F1_0 / 4;
	case OBJ_LIGHT:
		return obj.ctype.light_info.intensity;
	case OBJ_MARKER:
		if constexpr (ZV_GAME >= 2)
		{
			// The fraction of lifeleft drives a triangle wave: 4.0 at a whole second, 0 at the
			// half. Topping up by exactly 1.0 leaves the fraction alone, so the pulse runs on
			// without a jump.
			const fixed32 frac = obj.lifeleft & 0xFFFF;
			const fixed32 i = 8 * std::abs(zvc::F0_5 - frac);
			if (obj.lifeleft < i2f(1000))
				obj.lifeleft += F1_0;
			return i;
		}
		return 0;
	default:
		return 0;
	}
}

bool powerup_is_coloured(unsigned id)
{
	switch (id)
	{
	case 0: case 1: case 2: case 4: case 5: case 6: case 7: case 23: case 25:
		return true;
	default:
		return false;
	}
}

// Adds up the first three data words of bitmaps as red, green and blue. Only the ratio between the
// sums matters, since object_light_colour scales them to the intensity.
struct colour_sum
{
	fixed64 r = 0, g = 0, b = 0;
	void add(bitmap_index bi)
	{
		if (bi.index >= MAX_BITMAP_FILES)
			return;
		// Paging in has to come before the data words are read.
		PIGGY_PAGE_IN(bi);
		const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
		r += static_cast<std::int32_t>(bm.data_words[0]);
		g += static_cast<std::int32_t>(bm.data_words[1]);
		b += static_cast<std::int32_t>(bm.data_words[2]);
	}
	void add_clip_range(int clip)
	{
		if (clip < 0 || static_cast<std::size_t>(clip) >= VCLIP_MAX_NUM)
			return;
		const vclip &vc = Vclip[static_cast<std::size_t>(clip)];
		if (vc.num_frames <= 0)
			return;
		const int last = std::min<int>(vc.num_frames, static_cast<int>(VCLIP_MAX_FRAMES)) - 1;
		// Walks the bitmap numbers from the first frame's to the last frame's, not the frame
		// table: frames starting at 10 and ending at 14 add 10, 11, 12, 13 and 14. If the last
		// number is lower than the first, nothing is added and the light stays white.
		for (unsigned i = vc.frames[0].index; i <= vc.frames[static_cast<std::size_t>(last)].index && i < MAX_BITMAP_FILES; ++i)
			add(bitmap_index{static_cast<std::uint16_t>(i)});
	}
};

// The colour sums of what the object is drawn with; all zero stands for white.
colour_sum object_colour_sum(const object &obj)
{
	colour_sum sum;
	switch (obj.render_type)
	{
	case RT_NONE:
		break;
	case RT_POLYOBJ:
	{
		const int model = obj.rtype.pobj_info.model_num;
		if (model < 0 || static_cast<std::size_t>(model) >= MAX_POLYGON_MODELS)
			break;
		const polygon_model &pm = Polygon_models[static_cast<std::size_t>(model)];
		for (unsigned t = 0; t < pm.n_textures; ++t)
		{
			const std::size_t ptr = static_cast<std::size_t>(pm.first_texture) + t;
			if (ptr >= MAX_OBJ_BITMAPS || ObjBitmapPtrs[ptr] >= MAX_OBJ_BITMAPS)
				break;
			sum.add(ObjBitmaps[ObjBitmapPtrs[ptr]]);
		}
		// A model without textures takes the screen colour of the flat polygon it shows the viewer
		// (colour 0, black, when none faces it, which lights white like any colourless sum).
		if (pm.n_textures == 0 && pm.model_data && pm.model_data_size > 0)
		{
			const std::uint8_t c = model_interp_visible_colour(
				std::span<const std::uint8_t>(pm.model_data.get(), static_cast<std::size_t>(pm.model_data_size)));
			const zvc::palette_entry &e = zvc::gr_screen_palette[c];
			sum.r += e.r;
			sum.g += e.g;
			sum.b += e.b;
		}
		break;
	}
	case RT_LASER:
		if (obj.id < MAX_WEAPON_TYPES)
			sum.add(Weapon_info[obj.id].bitmap);
		break;
	case RT_POWERUP:
		sum.add_clip_range(obj.rtype.vclip_info.vclip_num);
		break;
	case RT_WEAPON_VCLIP:
		if (obj.id < MAX_WEAPON_TYPES)
			sum.add_clip_range(Weapon_info[obj.id].weapon_vclip);
		break;
	default:
		sum.add_clip_range(obj.id);
		break;
	}
	return sum;
}

// The light of an object with intensity i: coloured by what it is drawn with when the pilot asks for
// coloured light, else i on every channel. Null when it gives no light.
bool object_light_colour(const object &obj, fixed32 i, light_rgb &out)
{
	const bool coloured = PlayerCfg.dynlightcolor &&
		(obj.type == OBJ_FIREBALL || obj.type == OBJ_WEAPON || obj.type == OBJ_MARKER ||
		 (obj.type == OBJ_POWERUP && powerup_is_coloured(obj.id)));
	if (coloured)
	{
		// The budget is the sum of the three channels, three times the intensity but at least 3.0.
		// With intensity 2.0 and colour sums 200, 100, 100, the 6.0 is split into 3.0, 1.5 and
		// 1.5. Negative sums count as 0.
		const fixed64 budget = i > F1_0 ? 3 * static_cast<fixed64>(i) : zvc::F3_0;
		const colour_sum s = object_colour_sum(obj);
		const fixed64 total = std::max<fixed64>(s.r, 0) + std::max<fixed64>(s.g, 0) + std::max<fixed64>(s.b, 0);
		if (total > 0 && (s.r > 0 || s.g > 0 || s.b > 0))
		{
			out.r = saturate(std::max<fixed64>(s.r, 0) * budget / total);
			out.g = saturate(std::max<fixed64>(s.g, 0) * budget / total);
			out.b = saturate(std::max<fixed64>(s.b, 0) * budget / total);
			// A total of 2 raw units or less counts as dark, the same limit
			// light_vertices_near_point uses.
			return static_cast<fixed64>(out.r) + out.g + out.b > 2;
		}
	}
	out = {i, i, i};
	return 3 * static_cast<fixed64>(i) > 2;
}

} // namespace

// d must not be 0; the callers here keep it at 4.0 or more.
void add_vector_divided_by(light_rgb &v, const light_rgb &light, fixed32 d)
{
	if (light.r == light.g && light.g == light.b)
	{
		// Uncoloured light, the usual case: one division serves all three channels.
		const fixed32 q = fixed_div(light.r, d);
		add_to(v.r, q);
		add_to(v.g, q);
		add_to(v.b, q);
		return;
	}
	add_to(v.r, fixed_div(light.r, d));
	add_to(v.g, fixed_div(light.g, d));
	add_to(v.b, fixed_div(light.b, d));
}

void add_spot_light(light_rgb &v, const light_rgb &light, fixed32 dot)
{
	const fixed32 d2 = fixed_mul(dot, dot);
	add_to(v.r, fixed_mul(d2, light.r) / 8);
	add_to(v.g, fixed_mul(d2, light.g) / 8);
	add_to(v.b, fixed_mul(d2, light.b) / 8);
}

// Call this before object_received_light: a change of viewer makes objects take their segment's
// light at once instead of fading towards it.
void lighting_set_render_object(const object *viewer)
{
	lighting_viewer_changed = viewer != Lighting_viewer;
	Lighting_viewer = viewer;
}

// The next non-null viewer then counts as a change, even if it is the same object as before.
void lighting_forget_viewer()
{
	Lighting_viewer = nullptr;
}

void lighting_reset()
{
	Dynamic_vertex_light.fill({});
	Headlights = {};
	lighting_accumulator = 0;
	muzzle_flash_queue.fill({});
	Object_light.fill({});
	Lighting_viewer = nullptr;
	lighting_viewer_changed = false;
}

// The vertices must be those taken by the current pass, since light is added on top of what the
// table holds. objnum is used only to keep the headlight's ray from its own ship.
void light_vertices_near_point(const light_rgb &light, const segment &seg, unsigned segnum, const vec3 &pos,
	std::span<const std::uint32_t> vertices, const object *obj, int objnum)
{
	(void)segnum;
	const fixed64 s = static_cast<fixed64>(light.r) + light.g + light.b;
	if (s <= 2)
		return;
	// An average intensity of 1.0 reaches 64.0.
	const fixed64 reach = (s / 3) * 64;
	const bool marker = ZV_GAME >= 2 && obj && obj->type == OBJ_MARKER;
	if (reach <= OWN_SEGMENT_REACH || marker)
	{
		// Only the vertices of the light's own segment (those drawn this frame).
		for (const std::uint32_t v : seg.verts)
		{
			// A vertex not taken was not cleared in this pass, so adding to it would pile up light
			// from pass to pass.
			if (v >= zvc::MAX_VERTICES || !vertex_taken(v))
				continue;
			// Weak lights fall off with the square of a quarter of the distance: at 8.0 away q is
			// 4.0, at 16.0 it is 16.0. The divisor is held at 4.0 or more, so a vertex next to the
			// light does not blow up.
			const fixed32 d = zvc::vec3_dist_quick(pos, Vertices[v]) / 4;
			const fixed32 q = fixed_mul(d, d);
			if (reach > q)
				add_vector_divided_by(Dynamic_vertex_light[v], light, std::max(q, MIN_LIGHT_DIST));
		}
		return;
	}
	const bool headlight = headlight_on(obj);
	const bool network = (game_mode_flags & GM_NETWORK) != 0;
	const fixed32 reach_of_headlight = headlight && network ? headlight_reach(*obj, objnum) : HEADLIGHT_REACH;
	for (const std::uint32_t v : vertices)
	{
		const vec3 &vp = Vertices[v];
		fixed32 d = zvc::vec3_dist_quick(pos, vp);
		// A headlight carries eight times as far as another light of the same strength.
		if (!(reach > (headlight ? d / 8 : d)))
			continue;
		d = std::max(d, MIN_LIGHT_DIST);
		light_rgb &out = Dynamic_vertex_light[v];
		if (!headlight)
		{
			add_vector_divided_by(out, light, d);
			continue;
		}
		vec3 dir;
		zvc::vec3_normalize_copy(dir, zvc::vec3_sub(vp, pos));
		const fixed32 dot = zvc::vec3_dot(dir, obj->orient.forward);
		// Beyond 60 degrees from the forward axis a headlight gives a tenth of ordinary light.
		// Inside the cone it gives the spot light, which in network games ends at the reach found
		// above.
		if (dot < zvc::F0_5)
			add_vector_divided_by(out, light, fixed_mul(zvc::F10_0, d));
		else if (!(network && d >= reach_of_headlight))
			add_spot_light(out, light, dot);
	}
}

void apply_dynamic_lighting(std::span<const std::uint16_t> render_list)
{
	// This bound also protects Work_list, which has room for every vertex of MAX_RENDER_SEGS
	// segments.
	if (render_list.size() > MAX_RENDER_SEGS)
		zvc::throw_partial_range_error(__FILE__, __LINE__, "end", render_list.size(), render_list.data(),
			MAX_RENDER_SEGS, "rstate.Render_list");
	Headlights.count = 0;
	lighting_accumulator = saturate(static_cast<fixed64>(lighting_accumulator) + frame_delta);
	if (lighting_accumulator < LIGHTING_FRAME_TIME)
		return;
	// Only one step is spent per call; the remainder carries over, so the pass rate does not drift
	// with the frame rate.
	lighting_accumulator -= LIGHTING_FRAME_TIME;

	// When the counter wraps to 0, old stamps could match new generations, so they are wiped and
	// counting restarts at 1.
	if (++Vertex_generation == 0)
	{
		Vertex_stamp.fill(0);
		Vertex_generation = 1;
	}
	std::size_t n_work = 0;
	const int highest_vertex = highest_vertex_index();
	for (const std::uint16_t segnum : render_list)
	{
		if (segnum == RENDER_LIST_EMPTY || static_cast<int>(segnum) > highest_segment_index())
			continue;
		for (const std::uint32_t v : Segments[segnum].verts)
		{
			// Neighbouring segments share vertices; the stamp lets each into the list once, so no
			// light is added to it twice.
			if (static_cast<std::int64_t>(v) > highest_vertex || vertex_taken(v))
				continue;
			Vertex_stamp[v] = Vertex_generation;
			Work_list[n_work++] = v;
			Dynamic_vertex_light[v] = {};
		}
	}
	const std::span<const std::uint32_t> work(Work_list.data(), n_work);

	// Muzzle flashes fade from 3.0 to nothing over a third of a second. The age is taken on the full
	// clock, so a flash queued long ago (before a pause) is gone rather than new again.
	const zvc::fixed64 now = zvc::timer_query();
	for (muzzle_info &m : muzzle_flash_queue)
	{
		if (m.create_time == 0)
			continue;
		const zvc::fixed64 age = now - m.create_time;
		// The segment test drops flashes whose segment number does not exist in the current level.
		if (age < 0 || age >= MUZZLE_FLASH_LIFE || static_cast<int>(m.segnum) > highest_segment_index())
		{
			m.create_time = 0;
			continue;
		}
		// 9 * 21845 is 196605, just under 3.0; halfway through its life a flash gives about 1.5.
		const fixed32 l = static_cast<fixed32>(9 * (MUZZLE_FLASH_LIFE - age));
		light_vertices_near_point({l, l, l}, Segments[m.segnum], m.segnum, m.pos, work, nullptr, -1);
	}

	for (unsigned objnum = 0; objnum < Objects.count && objnum < MAX_OBJECTS; ++objnum)
	{
		object &obj = Objects[objnum];
		if (obj.type == OBJ_NONE)
			continue;
		const fixed32 i = object_light_intensity(obj, objnum);
		if (i == 0)
			continue;
		light_rgb light;
		if (!object_light_colour(obj, i, light))
			continue;
		const auto seg = vcsegptridx(obj.segnum);
		light_vertices_near_point(light, *seg, obj.segnum, obj.pos, work, &obj, static_cast<int>(objnum));
	}
}

// The segment's static light is smoothed over time, then vertex light and headlights are added to
// the result only. The memory never holds them, so a flash shows and vanishes at once.
light_rgb object_received_light(const object &obj, unsigned objnum)
{
	const fixed32 l = vcsegptridx(obj.segnum)->static_light;
	object_light_memory &mem = Object_light[vcobjptridx(objnum).get_index()];
	light_rgb result;
	if (lighting_viewer_changed || mem.signature != obj.signature)
	{
		mem.signature = obj.signature;
		mem.light = {l, l, l};
		result = mem.light;
	}
	else
	{
		// The remembered light moves at most 4.0 per second, so going from 0 to 1.0 takes a
		// quarter of a second. Once the gap is within one step it takes the target exactly and
		// does not swing around it.
		const fixed32 m = fixed_mul(F4_0, frame_delta);
		const fixed64 diff = (static_cast<fixed64>(l) - mem.light.r) + (static_cast<fixed64>(l) - mem.light.g) +
			(static_cast<fixed64>(l) - mem.light.b);
		const fixed64 avg = diff / 3;
		if ((avg < 0 ? -avg : avg) > m)
		{
			const fixed32 step = diff <= -3 ? -m : m;
			add_to(mem.light.r, step);
			add_to(mem.light.g, step);
			add_to(mem.light.b, step);
		}
		else
			mem.light = {l, l, l};
		result = mem.light;
	}

	const segment &seg = *vcsegptridx(obj.segnum);
	fixed64 r = 0, g = 0, b = 0;
	for (const std::uint32_t v : seg.verts)
	{
		if (v >= zvc::MAX_VERTICES)
			continue;
		r += Dynamic_vertex_light[v].r;
		g += Dynamic_vertex_light[v].g;
		b += Dynamic_vertex_light[v].b;
	}
	// The shift divides the sum over the segment's corners by eight, giving their average.
	add_to(result.r, r >> 3);
	add_to(result.g, g >> 3);
	add_to(result.b, b >> 3);

	if constexpr (ZV_GAME >= 2)
	{
		if (obj.type == OBJ_ROBOT || obj.type == OBJ_PLAYER)
		{
			if (Headlights.count > MAX_HEADLIGHTS)
				zvc::throw_partial_range_error(__FILE__, __LINE__, "end", Headlights.count, Headlights.objs.data(),
					MAX_HEADLIGHTS, "Headlights");
			fixed64 add = 0;
			for (unsigned h = 0; h < Headlights.count; ++h)
			{
				const object &hl = *Headlights.objs[h];
				vec3 v = zvc::vec3_sub(obj.pos, hl.pos);
				// Normalizes v in place and returns the old length. A length of 0 skips the ship's
				// own headlight, which sits at the same position.
				const fixed32 dist = zvc::vec3_normalize(v);
				if (dist <= 0)
					continue;
				// The same cone as for vertices, with a fixed light of 10.0: 1.25 straight ahead
				// at any distance, and outside the cone 1.0 / dist, so 0.05 at 20.0.
				const fixed32 dot = zvc::vec3_dot(v, hl.orient.forward);
				if (dot < zvc::F0_5)
					add += fixed_div(zvc::F10_0, fixed_mul(zvc::F10_0, dist));
				else
					add += fixed_mul(fixed_mul(dot, dot), zvc::F10_0) / 8;
			}
			add_to(result.r, add);
			add_to(result.g, add);
			add_to(result.b, add);
		}
	}
	return result;
}

// Does nothing for a ship that does not own a headlight. In network games the flags are sent after
// the flip, so the others receive the new state.
void toggle_player_headlight(object &player_obj)
{
	if constexpr (ZV_GAME == 1)
	{
		(void)player_obj;
		return;
	}
	else
	{
		std::uint32_t &flags = player_obj.ctype.player_info.powerup_flags;
		if (!(flags & PLAYER_FLAGS_HEADLIGHT))
			return;
		flags ^= PLAYER_FLAGS_HEADLIGHT_ON;
		if (game_mode_flags & GM_NETWORK)
			multi_send_player_flags(player_obj.id);
	}
}

}
