#include "similar/main/vclip.h"

#include "common/mathlib/vecmat.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/gr.h"
#include "similar/main/bm.h"
#include "similar/main/object.h"

#include <functional>

namespace ZV_NS {

std::array<vclip, VCLIP_MAX_NUM> Vclip{};
unsigned Num_vclips = 0;

bool vclip_read(zvc::byte_reader &r, vclip &vc)
{
	if (!r.has(VCLIP_RECORD_BYTES))
		return r.skip(VCLIP_RECORD_BYTES);
	vc.play_time = r.s32();
	vc.num_frames = r.s32();
	vc.frame_time = r.s32();
	vc.flags = r.s32();
	vc.sound_num = r.s16();
	for (auto &f : vc.frames) {
		const std::uint16_t n = r.u16();
		f.index = n < MAX_BITMAP_FILES ? n : 0;
	}
	vc.light_value = r.s32();
	return true;
}

int vclip_frame_for_time(const vclip &vc, zvc::fixed32 time_left)
{
	const std::int64_t nf = vc.num_frames < 0 ? 0 : vc.num_frames > std::int32_t(VCLIP_MAX_FRAMES) ?
		std::int64_t(VCLIP_MAX_FRAMES) : vc.num_frames;
	if (nf == 0)
		return -1;
	if (vc.play_time <= 0)
		return 0;
	// (time left x (frames - 1)) / play time in 16.16, whole frames taken.
	const std::int64_t q = (std::int64_t(time_left) * (nf - 1) * 65536) / vc.play_time;
	std::int64_t frame = nf - 1 - (q >> 16);
	if (frame > nf - 1)
		frame = nf - 1;
	return frame < 0 ? -1 : int(frame);
}

zvc::fixed32 vclip_weapon_time(const vclip &vc, unsigned weapon_type, unsigned objnum, zvc::fixed32 lifeleft)
{
	const zvc::fixed32 play_time = vc.play_time;
	if (play_time <= 0)
		return 0;
	zvc::fixed32 t = lifeleft % play_time;
	if (weapon_type == 16 || weapon_type == 38 || weapon_type == 51) {
		// Tumbling weapons: each object runs through its clip at its own rate (advanced by a sixteenth of
		// its life per step of the object number's low bits), half of them backwards. The product is formed
		// in 64 bits (an immortal weapon's life times 7 leaves 32), and a time past the clip is brought back
		// into it: a long life advances it by several play times.
		std::int64_t a = std::int64_t(t) + std::int64_t(lifeleft) * (objnum & 7) / 16;
		if (a >= play_time)
			a %= play_time;
		t = zvc::fixed32(a);
		if ((objnum ^ (objnum >> 1)) & 1)
			t = play_time - t;
	}
	return t;
}

void vclip_draw_frame(const object &obj, zvc::fixed32 time_left, zvc::fixed32 light, int vclip_num)
{
	if (vclip_num < 0 || std::size_t(vclip_num) >= VCLIP_MAX_NUM || !zvc::gr_current_canvas)
		return;
	const vclip &vc = Vclip[std::size_t(vclip_num)];
	const int frame = vclip_frame_for_time(vc, time_left);
	if (frame < 0)
		return;
	const bitmap_index bi = vc.frames[std::size_t(frame)];
	if (bi.index >= MAX_BITMAP_FILES)
		return;
	PIGGY_PAGE_IN(bi);
	const zvc::gr_bitmap &bm = GameBitmaps[bi.index];
	zvc::gr_canvas &canvas = *zvc::gr_current_canvas;
	if (vc.flags & VF_ROD) {
		zvc::view_point bottom, top;
		zvc::view_rotate_point(bottom, zvc::vec3_scale_add(obj.pos, obj.orient.up, -obj.size));
		zvc::view_rotate_point(top, zvc::vec3_scale_add(obj.pos, obj.orient.up, obj.size));
		zvc::view_draw_rod_bitmap(canvas, bm, bottom, obj.size, top, obj.size, light, light, light);
	} else {
		// Upright and as wide as the object; the height keeps the bitmap's proportions.
		const zvc::fixed32 half_height = bm.width ? zvc::fixed_mul_div(obj.size, bm.height, bm.width) : obj.size;
		zvc::view_draw_bitmap_sprite(canvas, obj.pos, obj.size, half_height, bm);
	}
}

void vclip_draw_weapon(const object &obj)
{
	if (obj.type != OBJ_WEAPON || obj.id >= MAX_WEAPON_TYPES)
		return;
	const int clip = Weapon_info[obj.id].weapon_vclip;
	if (std::size_t(clip) >= VCLIP_MAX_NUM)
		return;
	const object *const first = Objects.items.data();
	const bool in_table = !std::less<const object *>()(&obj, first) &&
		std::less<const object *>()(&obj, first + Objects.items.size());
	const unsigned objnum = in_table ? unsigned(&obj - first) : 0;
	vclip_draw_frame(obj, vclip_weapon_time(Vclip[std::size_t(clip)], obj.id, objnum, obj.lifeleft), 0, clip);
}

}
