// Drawing objects: the per-object dispatch by render type that the mine renderer calls for every
// object of a segment it paints, the polygon-model drawer with its light, glow, cloak and texture
// override, and the two shapes that clips are drawn as (a sprite facing the viewer, a textured rod).
// Owns the cloak shimmer's countdown and level and the once-only report of an unknown render type.
#pragma once

#include "similar/main/object.h"
#include "similar/main/objsprite.h"
#include "similar/main/piggy.h"
#include "similar/projection/interp.h"

#include <cstdint>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

constexpr int OBJECT_LIGHT_LIMIT = 20;          // light limit set while one object is drawn
constexpr int ALPHA_FADE_EFFECT = 7;            // fade level of glowing shots and powerups with "alphaeffects"
constexpr int ALPHA_FADE_MARKER = 10;           // fade level of markers with "alphaeffects"
constexpr int CLOAK_FADE_LEVELS = 28;           // darkest fade level of a cloaked model

// The light limit the model drawer reads (20 while an object is drawn).
extern int Object_light_limit;
// The object the renderer is picking for (OBJECT_NONE none): robots in front of the view record it.
extern std::uint16_t Render_pick_object;
// The headlight glow of ships' models (on unless switched off).
extern bool Headlight_glow_enabled;

// Draws one object (nothing for the viewer or a free slot) by its render type.
void render_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum);
// The bitmap as a textured rod along the object's up vector, lit by the object's light when lit, else at
// full light.
void draw_object_tmap_rod(zvc::gr_canvas &canvas, const object &obj, unsigned objnum, bitmap_index bmi, bool lit);
// The light a polygon-model object is drawn with: the mine's light at the object and the robot's glow.
model_light polygon_object_light(const object &obj, unsigned objnum);
// A polygon-model object with its light, engine glow, cloak and texture override.
void draw_polygon_object(zvc::gr_canvas &canvas, object &obj, unsigned objnum);

// The cloak phases of a model (exposed for tests): elapsed e since the cloak started, its length, fade
// unit and phase. Gives either a light factor (16.16, fade_level < 0) or the fade level to draw with
// the cloak renderer. The shimmer steps the module's countdown by the frame time.
struct cloak_draw
{
	fixed32 light_scale = zvc::F1_0;
	int fade_level = -1;
};
cloak_draw cloak_phase(fixed32 elapsed, fixed32 length, fixed32 unit, fixed32 phase, fixed32 frame_time);
void cloak_reset_shimmer();

}
