// An object drawn as a sprite facing the viewer.
#include "similar/main/objsprite.h"

#include "common/include/unbuilt.h"
#include "common/projection/draw3d.h"
#include "similar/main/render.h"

namespace ZV_NS {

namespace {

constexpr std::uint8_t FIREBALL_PULLED_ID = 5;   // the fireball drawn 1.0 nearer the viewer

}

ZV_SEAM_POINT void draw_object_blob(zvc::gr_canvas &canvas, object &obj, bitmap_index bmi)
{
	if (bmi.index >= MAX_BITMAP_FILES)
		return;
	PIGGY_PAGE_IN(bmi);
	const zvc::gr_bitmap &bm = GameBitmaps[bmi.index];
	fixed32 half_w = obj.size, half_h = obj.size;
	// The longer side of the bitmap gets the object's full size and the shorter is scaled down:
	// with size 4.0, a 64 by 32 bitmap gives half_w 4.0 and half_h 2.0.
	if (bm.width > bm.height && bm.width)
		half_h = zvc::fixed_mul_div(obj.size, bm.height, bm.width);
	else if (bm.height > bm.width && bm.height)
		half_w = zvc::fixed_mul_div(obj.size, bm.width, bm.height);
	vec3 pos = obj.pos;
	if (obj.type == OBJ_FIREBALL && obj.id == FIREBALL_PULLED_ID)
	{
		vec3 toward = zvc::vec3_sub(view_eye, obj.pos);
		// When the viewer sits exactly at the object there is no direction to pull in, so the
		// sprite stays put. Only the copy in pos moves, never the object.
		if (zvc::vec3_normalize_quick(toward) > 0)
			zvc::vec3_scale_add_to(pos, toward, zvc::F1_0);
	}
	zvc::view_draw_bitmap_sprite(canvas, pos, half_w, half_h, bm);
}

}
