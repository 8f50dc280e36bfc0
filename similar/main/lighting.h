// Light that moves: explosions, weapons, glowing powerups, robots, ships, headlights, markers, light
// objects and muzzle flashes light the vertices of the segments being drawn (Dynamic_vertex_light),
// and every drawn object receives light from its segment and from the headlights. Owns the vertex
// light table, the headlight list (emptied by every apply_dynamic_lighting call), the frame-time
// accumulator, the muzzle-flash queue (filled by weapon creation, emptied as flashes age out) and the
// per-slot smoothing of object light (restarted when the viewer changes or a side's light changes).
#pragma once

#include "common/mathlib/vecmat.h"
#include "similar/main/segment.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ZV_NS {

struct object;

// One light value per channel (16.16).
struct light_rgb
{
	fixed32 r = 0, g = 0, b = 0;
	constexpr bool operator==(const light_rgb &) const = default;
};

constexpr std::size_t MAX_HEADLIGHTS = 8;
constexpr std::size_t MUZZLE_QUEUE_MAX = 8;
constexpr std::size_t MAX_RENDER_SEGS = 500;
constexpr std::uint16_t RENDER_LIST_EMPTY = 0xFFFF;
constexpr fixed32 LIGHTING_FRAME_TIME = 1092;      // 16.16 s: vertex light is rebuilt at most ~60 times a second
constexpr fixed32 HEADLIGHT_REACH = zvc::i2f(200);

// Vertex light of the segments drawn, one per vertex of Vertices.
extern std::array<light_rgb, zvc::MAX_VERTICES> Dynamic_vertex_light;

// Ships whose headlight is lit this frame.
struct headlight_list
{
	unsigned count = 0;
	std::array<const object *, MAX_HEADLIGHTS> objs{};
};
extern headlight_list Headlights;

extern fixed32 lighting_accumulator;

struct muzzle_info
{
	zvc::fixed64 create_time = 0;   // clock time (16.16 s) when queued; 0 = empty
	std::uint16_t segnum = 0;
	vec3 pos{};
};
extern std::array<muzzle_info, MUZZLE_QUEUE_MAX> muzzle_flash_queue;

extern bool lighting_viewer_changed;

// Remembers the viewer of the next view; a different viewer restarts the object-light smoothing.
void lighting_set_render_object(const object *viewer);
// Forgets the viewer (a side's light changed), so the next view restarts the smoothing.
void lighting_forget_viewer();

// Rebuilds the vertex light of the listed segments (0xFFFF entries are empty) when enough frame time
// has accumulated. More than 500 entries throw partial_range_error naming "rstate.Render_list".
void apply_dynamic_lighting(std::span<const std::uint16_t> render_list);

// Adds one light at pos (in segment segnum) to the vertices: the segment's own eight for a weak light
// or a marker, else the listed vertices. obj is the object casting it (null for a muzzle flash).
void light_vertices_near_point(const light_rgb &light, const segment &seg, unsigned segnum, const vec3 &pos,
	std::span<const std::uint32_t> vertices, const object *obj, int objnum);

// The light an object is drawn with: its segment's light (smoothed per slot), the vertex light around
// it and, for robots and ships, the headlights.
light_rgb object_received_light(const object &obj, unsigned objnum);

// The headlight key: flips the headlight of a ship that has one (and tells the other players).
void toggle_player_headlight(object &player_obj);

// Vector helpers of the light rules.
void add_vector_divided_by(light_rgb &v, const light_rgb &light, fixed32 d);
void add_spot_light(light_rgb &v, const light_rgb &light, fixed32 dot);

// Resets the state of this module (level start): empty queue, headlights, accumulator, smoothing.
void lighting_reset();

}
