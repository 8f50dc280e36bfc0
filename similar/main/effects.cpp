// Animated wall effects: the clips that animate texture and object-bitmap slots.
#include "similar/main/effects.h"

#include "common/include/unbuilt.h"

#include "common/include/valptridx.h"
#include "similar/main/bm.h"
#include "similar/main/cntrlcen.h"
#include "similar/main/game.h"
#include "similar/main/segment.h"

#include <span>

namespace ZV_NS {

namespace {

// Steps animated clips by the frame time and writes the bitmap of the current frame into the
// texture and object-bitmap slots an effect names, so whatever uses a slot changes picture without
// being visited. effects_frame does the stepping; the other entry points reset timers, flags or
// frames in the same Effects table. Bitmaps reach the slots through write_slots, after clip_frame
// has refused frames the clip lacks.
std::span<effect_clip> effects_in_use()
{
	return ZV_PARTIAL_RANGE(Effects, 0, Num_effects);
}

// The clip's bitmap of a frame; false when the clip has no such frame.
bool clip_frame(const vclip &vc, std::int32_t frame, bitmap_index &out)
{
	// The negative test comes before the cast, which would turn -1 into a huge index; num_frames
	// is data and may exceed the array, hence the second bound.
	if (frame < 0 || frame >= vc.num_frames || static_cast<std::size_t>(frame) >= VCLIP_MAX_FRAMES)
		return false;
	out = vc.frames[static_cast<std::size_t>(frame)];
	return true;
}

void write_slots(const effect_clip &ec, bitmap_index bm)
{
	// A negative slot number means the effect has no slot of that kind; one effect may drive both.
	if (ec.changing_wall_texture >= 0 && static_cast<std::size_t>(ec.changing_wall_texture) < MAX_TEXTURES)
		Textures[static_cast<std::size_t>(ec.changing_wall_texture)] = bm;
	if (ec.changing_object_texture >= 0 && static_cast<std::size_t>(ec.changing_object_texture) < MAX_OBJ_BITMAPS)
		ObjBitmaps[static_cast<std::size_t>(ec.changing_object_texture)] = bm;
}

void write_frame(const effect_clip &ec, std::int32_t frame)
{
	bitmap_index bm;
	if (clip_frame(ec.vc, frame, bm))
		write_slots(ec, bm);
}

// The one-shot run is over: the side shows the destroyed texture, keeping its overlay's rotation.
void end_one_shot(effect_clip &ec)
{
	ec.flags &= ~EF_ONE_SHOT;
	if (ec.segnum < Segments.count && ec.sidenum < zvc::MAX_SIDES_PER_SEGMENT && ec.dest_bm_num >= 0)
	{
		side &sd = Segments[ec.segnum].sides[ec.sidenum];
		// Only the texture bits are replaced.
		sd.tmap_num2 = static_cast<std::uint16_t>((ec.dest_bm_num & zvc::OVERLAY_TEXTURE_MASK) |
			(sd.tmap_num2 & zvc::OVERLAY_ROTATION_MASK));
	}
	ec.segnum = 0xffff;
}

}

ZV_SEAM_POINT void effects_frame()
{
	const std::span<effect_clip> effects = effects_in_use();
	for (effect_clip &ec : effects)
	{
		if ((ec.changing_wall_texture < 0 && ec.changing_object_texture < 0) || (ec.flags & EF_STOPPED))
			continue;
		// A clip without a positive frame time keeps its frame rather than stepping for ever.
		if (ec.vc.frame_time > 0)
		{
			ec.time_left -= frame_delta;
			// A long frame can pass several clip frames: time left 2, frame delta 7 and frame time
			// 3 go -5, -2, 1, two frames on.
			while (ec.time_left < 0)
			{
				ec.time_left += ec.vc.frame_time;
				if (++ec.frame_count >= ec.vc.num_frames)
				{
					ec.frame_count = 0;
					if (ec.flags & EF_ONE_SHOT)
						end_one_shot(ec);
				}
			}
		}
		if (ec.flags & EF_NO_SLOT_UPDATE)
			continue;
		// The effect's own count still advances above; only the bitmap comes from the critical
		// clip.
		if (Reactor_destroyed && ec.crit_clip >= 0 && static_cast<std::size_t>(ec.crit_clip) < effects.size())
		{
			const effect_clip &crit = effects[static_cast<std::size_t>(ec.crit_clip)];
			bitmap_index bm;
			if (clip_frame(crit.vc, crit.frame_count, bm))
				write_slots(ec, bm);
		}
		else
			write_frame(ec, ec.frame_count);
	}
}

ZV_SEAM_POINT void effects_reset_timers()
{
	for (effect_clip &ec : effects_in_use())
		ec.time_left = ec.vc.frame_time;
}

void effects_restore_first_frames()
{
	// frame_count stays as it is, so the next effects_frame carries on from there.
	for (effect_clip &ec : effects_in_use())
		if (!(ec.flags & EF_NO_SLOT_UPDATE))
			write_frame(ec, 0);
}

void effects_init_for_level()
{
	for (effect_clip &ec : effects_in_use())
	{
		ec.flags &= ~(EF_ONE_SHOT | EF_STOPPED);
		ec.segnum = 0xffff;
		write_frame(ec, ec.frame_count);
	}
}

void effects_stop_clip(unsigned n)
{
	if (n >= Num_effects || n >= MAX_EFFECTS)
		return;
	effect_clip &ec = Effects[n];
	ec.time_left = 0;
	ec.flags |= EF_STOPPED;
	ec.frame_count = 0;
	write_frame(ec, 0);
}

void effects_restart_clip(unsigned n)
{
	if (n < Num_effects && n < MAX_EFFECTS)
		Effects[n].flags &= ~EF_STOPPED;
}

}
