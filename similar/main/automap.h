// The automap: the explored part of the mine as a wire frame of segment edges on a window of its own.
// Owns map_seen_segments (the segments the mine renderer has drawn, cleared at level start), the
// second game's 16 marker slots with their messages (cleared at level start too), and the state of
// the open automap: its edge table, view, colours and background, allocated by do_automap and freed
// when its window closes.
#pragma once

#include "common/main/segment.h"
#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "common/projection/view.h"
#include "common/raster/gr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZV_NS {

// One byte per segment: non-zero once the mine renderer has drawn the segment in this level.
extern std::array<std::uint8_t, zvc::MAX_SEGMENTS> map_seen_segments;

// Set while the automap window is open (the game window then draws nothing).
extern bool Automap_active;

constexpr unsigned AUTOMAP_EDGES_PER_VERTEX = 12;    // edge table entries per vertex of the level
constexpr unsigned AUTOMAP_MAX_FACES = 4;            // faces one edge remembers
constexpr zvc::fixed32 AUTOMAP_START_ZOOM = 0x9000;

// Edge flags.
constexpr std::uint8_t AEF_USED = 0x01;              // set on creation
constexpr std::uint8_t AEF_DEFINING = 0x02;          // set on creation
constexpr std::uint8_t AEF_GRATE = 0x04;             // a see-through side
constexpr std::uint8_t AEF_HIDDEN = 0x08;            // drawn only with the full map
constexpr std::uint8_t AEF_GRATE_DIAGONAL = 0x10;
constexpr std::uint8_t AEF_KEEP_COLOUR = 0x20;       // a later side's colour does not replace it

struct automap_edge
{
	std::array<std::uint32_t, 2> verts{};   // lower vertex number first
	std::uint8_t flags = 0;
	std::uint8_t colour = 0;
	std::uint8_t num_faces = 0;             // 0: an empty slot
	std::array<std::uint8_t, AUTOMAP_MAX_FACES> sides{};
	std::array<std::int16_t, AUTOMAP_MAX_FACES> segnums{};
};

// Palette indices of what the automap draws.
struct automap_colours
{
	std::uint8_t wall, door, door_blue, door_gold, door_red, unexplored, fuelcen, matcen, reactor;
	std::uint8_t player, marker, text;
};
// The closest palette entries to the automap's colours.
automap_colours automap_find_colours();

struct automap_state
{
	std::vector<automap_edge> edges;        // the table: vertex count x 12 slots
	unsigned edges_used = 0;
	int highest_edge = -1;                  // highest slot in use
	bool full_map = false;                  // every segment shown, the unexplored ones in their colour
	automap_colours colours{};
	zvc::fixed32 zoom = AUTOMAP_START_ZOOM;
	zvc::fixed32 view_distance = 0;         // from the eye to the point looked at
	zvc::angles3 angles{};                  // the turn of the view
	zvc::mat3 orient{};
	zvc::vec3 view_target{};                // the point looked at (the player at the start)
	zvc::gr_bitmap background;              // no pixels when none was loaded
	std::vector<zvc::view_point> points;    // rotated vertices of the last drawing, by vertex number
	std::vector<std::uint32_t> point_stamp;
	std::uint32_t stamp = 0;
	unsigned edges_drawn = 0;               // lines of the last drawing
	int selected_marker = -1;               // the marker slot picked by its number key, -1 none
	~automap_state();
};

// The table slot holding the edge (low < high), or the first empty one met, probing from
// (high + 5 x low) mod size; -1 for an empty table. A full circle without either is fatal ("Edge list full!").
int automap_find_edge(automap_state &am, std::uint32_t low, std::uint32_t high);
// Adds an edge with its face; nothing once the edges in use reach the table's size.
void automap_add_edge(automap_state &am, std::uint32_t va, std::uint32_t vb, std::uint8_t colour, unsigned sidenum,
	int segnum, std::uint8_t flags);
// The edge table of the level's sides (vertex count x 12 slots), with the view's colours.
void automap_build_edge_list(automap_state &am);
// The view at the start: looking at the player from behind and above, at the starting zoom.
void automap_reset_view(automap_state &am);
// Draws the map into the canvas: the background, the edges faded by distance, the markers and the
// player's arrow, and the labels.
void automap_draw(automap_state &am, zvc::gr_canvas &canvas);
// A key in the open automap (view distance, turning, zoom, markers, closing).
zvc::window_event_result automap_handle_key(automap_state &am, int keycode);

// Opens the automap window over the screen canvas; it runs until it closes.
void do_automap();
// The window's handler: draws, takes keys, frees its state when it closes.
zvc::window_event_result automap_event_handler(zvc::window *wind, const zvc::window_event &event, void *userdata);
// Whether the automap window is open (the game window does not render meanwhile); its state, or null.
bool automap_is_open();
automap_state *automap_current();

// Clears map_seen_segments and (second game) the marker slots: level start.
void automap_clear_visited_and_markers();

#if ZV_GAME >= 2
constexpr unsigned MAX_MARKERS = 16;
constexpr std::size_t MARKER_MESSAGE_LEN = 40;
// Each slot: the marker object's number (-1 none) and signature, and its message.
extern std::array<int, MAX_MARKERS> Marker_objnums;
extern std::array<std::int16_t, MAX_MARKERS> Marker_signatures;
extern std::array<std::array<char, MARKER_MESSAGE_LEN>, MAX_MARKERS> Marker_messages;
// Drops a marker with the message at the local ship; its slot, or -1 with "No free marker slots".
int automap_drop_marker(const char *message);
// The death marker: "RIP: %s" with the local player's callsign.
int automap_drop_death_marker();
// Deletes a marker and frees its slot.
void automap_delete_marker(unsigned slot);
#endif

}
