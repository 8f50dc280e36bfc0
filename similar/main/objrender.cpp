// Drawing objects: the dispatch by render type, the polygon-model drawer and the sprite and rod shapes.
#include "similar/main/objrender.h"

#include "common/main/console.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "common/texmap/tmapflat.h"
#include "similar/main/ai.h"
#include "similar/main/bm.h"
#include "similar/main/fireball.h"
#include "similar/main/game.h"
#include "similar/main/hostage.h"
#include "similar/main/laser.h"
#include "similar/main/lighting.h"
#include "similar/main/morph.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/playsave.h"
#include "similar/main/polyobj.h"
#include "similar/main/powerup.h"
#include "similar/main/render.h"
#include "similar/main/vclip.h"

#include <algorithm>
#include <array>

namespace ZV_NS {

// Draws one object at a time by its render type and works out the light, glow and cloak fade of
// polygon models. render_object sets up the light limit and the current canvas, hands the object
// to a drawer, then puts both back. For models, draw_polygon_object gathers light and glow, asks
// object_cloak and cloak_phase how visible the object is, and draws through draw_model. The cloak
// shimmer, the light limit and the pick object are file-wide state, and the canvas fade level and
// polygon renderer must be restored after use because later drawing shares them.
int Object_light_limit = 0;
std::uint16_t Render_pick_object = OBJECT_NONE;
bool Headlight_glow_enabled = true;

namespace {

using zvc::F1_0;
using zvc::fixed_mul;

constexpr std::uint8_t WEAPON_FLARE = 9;
constexpr fixed32 INNER_MODEL_REACH = 100 * F1_0;       // a weapon's inner model drawn within this
constexpr std::uint8_t BEHAVIOR_GLOWING = 132;          // robots that glow while they see the player
constexpr fixed32 PICK_REACH = 4 * F1_0;                // off-axis reach of the pick record

// The cloak shimmer: a countdown in fade steps and a level 0..4 that moves one step at a time.
fixed32 Cloak_shimmer_timer = 0;
// One shimmer serves all cloaked objects. Each cloak_phase call in the middle stretch moves it on,
// so with two cloaked objects in view it advances twice per frame.
int Cloak_shimmer_level = 0;
int Cloak_shimmer_step = 1;
bool Unknown_render_type_reported = false;

// Fills flat black through the canvas's fade level: a cloaked model darkens what lies behind it. The
// points come clipped and projected from the textured draw, which owns and returns their temporary
// points, so they are filled as they are (clipping them again would return those points twice).
void cloak_polygon(zvc::gr_canvas &canvas, const zvc::gr_bitmap &, int count, zvc::view_point *const *points)
{
	static int black = -1;
	if (black < 0)
		black = zvc::gr_find_closest_colour(0, 0, 0);
	zvc::tmapflat_fill(canvas, count, points, static_cast<std::uint8_t>(black));
}

bool alpha_effects() { return PlayerCfg.alphaeffects != 0; }

bool object_in_table(const object &obj, unsigned objnum)
{
	// Compares addresses because the received light is looked up by slot number. An object that
	// isn't the one in that slot keeps the plain full light of 1.0 per channel.
	return objnum < MAX_OBJECTS && &Objects.items[objnum] == &obj;
}

}

model_light polygon_object_light(const object &obj, unsigned objnum)
{
	// TODO(unbuilt): ships of a network game with the BrightPlayers option get 2.0 on every channel
	light_rgb l{F1_0, F1_0, F1_0};
	if (object_in_table(obj, objnum) && obj.segnum < Segments.count)
		l = object_received_light(obj, objnum);
	fixed32 extra = 0;
	// The robot's glow counts in sixteenths: a value of 8 adds 0.5 to each channel. The sum isn't
	// limited here and can go above 1.0.
	if (obj.type == OBJ_ROBOT && obj.id < MAX_ROBOT_TYPES)
		extra += Robot_info[obj.id].glow * (F1_0 / 16);
	if ((obj.type == OBJ_WEAPON && obj.id == WEAPON_FLARE) || obj.type == OBJ_MARKER)
		extra += 2 * F1_0;
	return {l.r + extra, l.g + extra, l.b + extra};
}

namespace {

// The engine glow: 0.2 plus the share of thrust (the local ship) or speed (other moving objects).
fixed32 engine_glow(object &obj)
{
	fixed32 glow = F1_0 / 5;
	const physics_state *ph = obj.movement_type == MT_PHYSICS ? &obj.mtype.phys_info : nullptr;
	if (!ph)
		return glow;
	// Full thrust brings the local ship to 0.2 + 0.8 = 1.0. Other objects reach 0.2 + 0.6 = 0.8 at
	// a speed of 50.0 and go on rising beyond it. The test on max_thrust also prevents a division
	// by zero.
	if (&obj == Local_player_object && (ph->flags & 0x40) && Player_ship_record.max_thrust > 0)
		glow += zvc::fixed_mul_div(zvc::vec3_mag(ph->thrust), 4 * F1_0 / 5, Player_ship_record.max_thrust);
	else if (&obj != Local_player_object)
		glow += zvc::fixed_mul_div(zvc::vec3_mag(ph->velocity), 3 * F1_0 / 5, 50 * F1_0);
	return glow;
}

// The headlight glow value of a ship: -1 headlight off, -2 on, -3 none.
fixed32 headlight_glow(object &obj)
{
	const player_ship_state *ps = obj_player_state(obj);
	if (!ps || !Headlight_glow_enabled)
		return -3;
	if (!(ps->powerup_flags & PLAYER_FLAGS_HEADLIGHT))
		return -3;
	return (ps->powerup_flags & PLAYER_FLAGS_HEADLIGHT_ON) ? -2 : -1;
}

// The cloak of the object: start, length, fade unit and phase; false when it isn't cloaked.
bool object_cloak(object &obj, fixed64 &start, fixed32 &length, fixed32 &unit, fixed32 &phase)
{
	if (obj.type == OBJ_PLAYER)
	{
		const player_ship_state *ps = obj_player_state(obj);
		if (!ps || !(ps->powerup_flags & PLAYER_FLAGS_CLOAKED))
			return false;
		start = ps->cloak_time, length = 30 * F1_0, unit = F1_0, phase = 2 * F1_0;
		return true;
	}
	if (obj.type != OBJ_ROBOT)
		return false;
	const ai_local_state *ai = obj_ai_state(obj);
	if (!ai || !ai->cloaked)
		return false;
	// A boss has a real start time and fades in and out over 7 seconds. For other robots the start
	// moves along with the clock, so they are always 10 seconds into a cloak of 20 and stay in the
	// middle stretch, shimmering without ever fading in or out.
	if (obj.id < MAX_ROBOT_TYPES && Robot_info[obj.id].boss_flag)
		start = Boss_cloak_start_time, length = 7 * F1_0;
	else
		start = game_time - 10 * F1_0, length = 20 * F1_0;
	unit = F1_0 / 2, phase = F1_0;
	return true;
}

// A robot in front of the view and near its axis records the pick object.
void record_pick(object &robot)
{
	if (Render_pick_object == OBJECT_NONE || Render_pick_object >= MAX_OBJECTS)
		return;
	ai_local_state *ai = obj_ai_state(robot);
	if (!ai)
		return;
	zvc::view_point p;
	zvc::view_rotate_point(p, robot.pos);
	// The limits are distances in view space, not angles, so a far robot has to appear much closer
	// to the centre of the view than a near one.
	if (p.z > 0 && std::abs(p.x) <= PICK_REACH && std::abs(p.y) <= PICK_REACH)
	{
		ai->pick_objnum = static_cast<std::int16_t>(Render_pick_object);
		// The signature goes along with the slot number so that a later reader can tell whether
		// the slot still holds the same object.
		ai->pick_signature = Objects.items[Render_pick_object].signature;
	}
}

void draw_model(zvc::gr_canvas &canvas, object &obj, const model_render_info &pi, const model_light &light,
	std::span<const fixed32> glow)
{
	if (pi.model_num < 0 || static_cast<std::size_t>(pi.model_num) >= MAX_POLYGON_MODELS)
		return;
	const polygon_model &pm = Polygon_models[static_cast<std::size_t>(pi.model_num)];
	std::array<bitmap_index, 256> override{};
	const bitmap_index *alt = nullptr;
	if (pi.tmap_override >= 0 && static_cast<std::size_t>(pi.tmap_override) < MAX_TEXTURES)
	{
		// One texture replaces all of the model's textures. Without an override the pointer stays
		// null and the model is drawn with its own.
		std::fill_n(override.begin(), pm.n_textures, Textures[static_cast<std::size_t>(pi.tmap_override)]);
		alt = override.data();
	}
	// Ship colours of a network game (alt_textures 1..8) come with the multiplayer colour tables.
	polyobj_draw_model(canvas, obj.pos, obj.orient, pi.anim_angles, static_cast<unsigned>(pi.model_num),
		pi.subobj_flags, light, glow, alt);
}

model_light scaled(const model_light &l, fixed32 s)
{
	return {fixed_mul(l.r, s), fixed_mul(l.g, s), fixed_mul(l.b, s)};
}

}

// First the light fades to black, then the model turns into a dark shape that thins out, shimmers,
// and finally reverses both steps. For a player (length 30.0, unit 1.0, phase 2.0), 0.5 seconds
// gives half light, 1.5 seconds half of CLOAK_FADE_LEVELS, and 29.5 seconds half light again. The
// formulas join up because phase is twice unit for every cloak. Branches that set only light_scale
// leave fade_level at its default, and the caller draws a lit model when it is negative.
cloak_draw cloak_phase(fixed32 e, fixed32 length, fixed32 unit, fixed32 phase, fixed32 frame_time)
{
	cloak_draw d;
	auto fade = [](fixed32 num, fixed32 den) {
		return std::clamp(static_cast<int>(zvc::fixed_mul_div(num, CLOAK_FADE_LEVELS, den)), 0, CLOAK_FADE_LEVELS);
	};
	if (e < unit)
		d.light_scale = zvc::fixed_div(unit - e, unit);
	else if (e < phase)
		d.fade_level = fade(e - phase / 2, unit);
	else if (e < length - phase)
	{
		Cloak_shimmer_timer -= frame_time;
		// A frame longer than one step of phase / 6 takes several steps at once. The direction
		// turns before a step would leave the range, so from 4 the level goes to 3 and never
		// reaches 5.
		while (Cloak_shimmer_timer < 0)
		{
			Cloak_shimmer_timer += phase / 6;
			if (Cloak_shimmer_level + Cloak_shimmer_step < 0 || Cloak_shimmer_level + Cloak_shimmer_step > 4)
				Cloak_shimmer_step = -Cloak_shimmer_step;
			Cloak_shimmer_level += Cloak_shimmer_step;
		}
		d.fade_level = CLOAK_FADE_LEVELS - Cloak_shimmer_level;
	}
	else if (e < length - unit)
		d.fade_level = fade(length - phase / 2 - e, unit);
	else
		d.light_scale = std::clamp<fixed32>(zvc::fixed_div(unit + e - length, unit), 0, F1_0);
	return d;
}

void cloak_reset_shimmer()
{
	Cloak_shimmer_timer = 0;
	Cloak_shimmer_level = 0;
	Cloak_shimmer_step = 1;
}

void draw_polygon_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum)
{
	model_render_info *pi = obj_model_info(obj);
	if (!pi)
		return;
	model_light light = polygon_object_light(obj, objnum);
	if (obj.type == OBJ_ROBOT)
		if (const ai_local_state *ai = obj_ai_state(obj))
			if (ai->behavior == BEHAVIOR_GLOWING && ai->next_action_time <= 8191)
				light = {light.r * 2 + F1_0, light.g * 2 + F1_0, light.b * 2 + F1_0};
	std::array<fixed32, 2> glow{engine_glow(obj), obj.type == OBJ_PLAYER ? headlight_glow(obj) : -3};
	const int saved_fade = canvas.fade_level;
	if (obj.type == OBJ_MARKER && alpha_effects())
		canvas.fade_level = ALPHA_FADE_MARKER;
	fixed64 start = 0;
	fixed32 length = 0, unit = F1_0, phase = F1_0;
	if (object_cloak(obj, start, length, unit, phase))
	{
		// The subtraction comes before the narrowing to 32 bits, so it is the short elapsed time
		// that must fit and not the running game clock.
		const cloak_draw d = cloak_phase(static_cast<fixed32>(game_time - start), length, unit, phase, frame_delta);
		if (d.fade_level < 0)
			draw_model(canvas, obj, *pi, scaled(light, d.light_scale), glow);
		else
		{
			// The renderer is global to the view code. Left in place, cloak_polygon would paint
			// every later model as a flat black shape.
			const auto saved_renderer = zvc::view_get_polygon_renderer();
			canvas.fade_level = d.fade_level;
			zvc::view_set_polygon_renderer(cloak_polygon);
			draw_model(canvas, obj, *pi, light, glow);
			zvc::view_set_polygon_renderer(saved_renderer);
		}
	}
	else
		draw_model(canvas, obj, *pi, light, glow);
	canvas.fade_level = saved_fade;
	if (obj.type == OBJ_WEAPON && obj.id < MAX_WEAPON_TYPES)
	{
		const int inner = Weapon_info[obj.id].model_num_inner;
		// Zero means no inner model, so model 0 can't serve as one. It is drawn after the fade
		// level is restored, and only near the eye.
		if (inner > 0 && static_cast<std::size_t>(inner) < MAX_POLYGON_MODELS &&
			zvc::vec3_dist(view_eye, obj.pos) < INNER_MODEL_REACH)
			polyobj_draw_model(canvas, obj.pos, obj.orient, pi->anim_angles, static_cast<unsigned>(inner), 0, light,
				glow, nullptr);
	}
	if (obj.type == OBJ_ROBOT)
		record_pick(obj);
}

void draw_object_tmap_rod(zvc::gr_canvas &canvas, const object &obj, unsigned objnum, bitmap_index bmi, bool lit)
{
	if (bmi.index >= MAX_BITMAP_FILES)
		return;
	// The bitmap has to be paged in before its entry is used for drawing.
	PIGGY_PAGE_IN(bmi);
	const zvc::gr_bitmap &bm = GameBitmaps[bmi.index];
	light_rgb l{F1_0, F1_0, F1_0};
	if (lit && object_in_table(obj, objnum) && obj.segnum < Segments.count)
		l = object_received_light(obj, objnum);
	zvc::view_point bottom, top;
	// The rod runs along the object's up axis, one size below its centre to one size above, so an
	// object of size 3.0 gives a rod 6.0 long.
	zvc::view_rotate_point(bottom, zvc::vec3_scale_add(obj.pos, obj.orient.up, -obj.size));
	zvc::view_rotate_point(top, zvc::vec3_scale_add(obj.pos, obj.orient.up, obj.size));
	zvc::view_draw_rod_bitmap(canvas, bm, bottom, obj.size, top, obj.size, l.r, l.g, l.b);
}

void render_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum)
{
	if (obj.type == OBJ_NONE || &obj == Viewer_object)
		return;
	const int saved_limit = Object_light_limit;
	Object_light_limit = OBJECT_LIGHT_LIMIT;
	zvc::gr_canvas *const saved_canvas = zvc::gr_current_canvas;
	// Some drawers, such as vclip_draw_weapon, aren't passed a canvas, so the current one is
	// switched for the length of the call.
	zvc::gr_current_canvas = &canvas;
	bool faded = false;
	auto fade_to = [&](int level) {
		if (alpha_effects())
			canvas.fade_level = level, faded = true;
	};
	switch (obj.render_type)
	{
		case RT_NONE:
			break;
		case RT_POLYOBJ:
			draw_polygon_object(canvas, obj, objnum);
			break;
		case RT_FIREBALL:
			fade_to(zvc::GR_FADE_LEVEL_PLAIN);
			draw_fireball_object(canvas, obj, objnum);
			break;
		case RT_LASER:
			fade_to(ALPHA_FADE_EFFECT);
			Laser_render(canvas, obj);
			break;
		case RT_HOSTAGE:
			hostage_draw(canvas, obj, objnum);
			break;
		case RT_POWERUP:
			// Powerups with other ids are drawn at the fade level the canvas already has.
			if (obj.id == 0 || obj.id == 1 || obj.id == 2 || obj.id == 7 || obj.id == 23 || obj.id == 25)
				fade_to(ALPHA_FADE_EFFECT);
			draw_powerup_object(canvas, obj);
			break;
		case RT_MORPH:
			draw_morphing_object(canvas, obj, objnum);
			break;
		case RT_WEAPON_VCLIP:
			if (obj.id != 38 && obj.id != 16)
				fade_to(ALPHA_FADE_EFFECT);
			vclip_draw_weapon(obj);
			break;
		default:
			// The level loader reports bad render types; one met in mid-frame is skipped, not fatal.
			if (!Unknown_render_type_reported)
			{
				Unknown_render_type_reported = true;
				zvc::console_printf(zvc::CON_NORMAL, "Unknown render_type <%d> of object %u; not drawn",
					obj.render_type, objnum);
			}
			break;
	}
	// The level goes back to plain, not to the value before the call, and only if fade_to changed
	// it. With alpha effects off the canvas is left alone.
	if (faded)
		canvas.fade_level = zvc::GR_FADE_LEVEL_PLAIN;
	zvc::gr_current_canvas = saved_canvas;
	Object_light_limit = saved_limit;
	// Reached for every render type, including RT_NONE and unknown ones. Only empty slots and the
	// viewer itself return earlier and are not recorded.
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_render_object(obj);
}

}
