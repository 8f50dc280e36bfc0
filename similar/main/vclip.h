// Animation clips: the table of short bitmap animations (explosions, powerups, weapon sprites) that the
// table file fills at start-up, the clip record's reader, and the choice of the frame that an object's
// remaining life selects. Vclip is filled by the table-file reader and kept until shutdown.
#pragma once

#include "common/main/record_bytes.h"
#include "common/mathlib/fixmath.h"
#include "similar/main/piggy.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

constexpr std::size_t VCLIP_MAX_NUM = 110;          // clips in the table
constexpr std::size_t VCLIP_MAX_FRAMES = 30;        // frames of one clip
constexpr std::size_t VCLIP_RECORD_BYTES = 82;      // stored size of a clip record
constexpr std::int32_t VF_ROD = 1;                  // clip flag: drawn as a rod, not an upright sprite

// One clip. Frame time = play time / frame count.
struct vclip {
	zvc::fixed32 play_time = 0;     // seconds (16.16) for the whole clip
	std::int32_t num_frames = 0;
	zvc::fixed32 frame_time = 0;    // seconds (16.16) per frame
	std::int32_t flags = 0;         // VF_ROD
	std::int16_t sound_num = -1;
	std::array<bitmap_index, VCLIP_MAX_FRAMES> frames{};
	zvc::fixed32 light_value = 0;   // 16.16
};

extern std::array<vclip, VCLIP_MAX_NUM> Vclip;
extern unsigned Num_vclips;

// Reads one stored clip record (82 bytes: play time, frame count, frame time, flags, sound, 30 frames,
// light). A frame number beyond the bitmap table reads as the placeholder. False on a short read.
bool vclip_read(zvc::byte_reader &r, vclip &vc);

// The frame that time_left selects: frame count - 1 - ((time_left x (frame count - 1) / play time) >> 16),
// at most frame count - 1; -1 when nothing is to be drawn (the time is past the clip or the clip has no
// frames). A clip whose play time is 0 (or negative) shows frame 0.
int vclip_frame_for_time(const vclip &vc, zvc::fixed32 time_left);

// The time within a weapon's clip from its remaining life (already taken modulo the play time by the caller
// in the plain case): for the weapon types that tumble (16, 38, 51) the clip is advanced by
// life x (object number & 7) / 16 (taken back into the clip when that passes its end) and runs backwards
// for half the objects (bit 0 of number ^ number >> 1).
zvc::fixed32 vclip_weapon_time(const vclip &vc, unsigned weapon_type, unsigned objnum, zvc::fixed32 lifeleft);

struct object;
// Draws the frame of the clip that time_left selects at the object, into the current canvas: as a rod along
// the object's up vector with the light when the clip has VF_ROD, else as an upright sprite of the object's
// size. A clip number outside the table draws nothing.
void vclip_draw_frame(const object &obj, zvc::fixed32 time_left, zvc::fixed32 light, int vclip_num);
// Draws a weapon object's clip (its weapon's clip number) at the time its remaining life gives.
void vclip_draw_weapon(const object &obj);

}
