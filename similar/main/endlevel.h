// The end-of-level exit sequence: the exit data of the current level (the terrain and satellite
// bitmaps, the exit frame, the station and satellite positions, the terrain grid position), the star
// table filled at start-up, and the flythrough that plays when the ship leaves the mine: out through
// the exit tunnel while the mine explodes behind it, then over the terrain toward the satellite.
// load_endlevel_data replaces the exit data at each level start; endlevel_free_data frees it at
// shutdown. The flythrough's state lives from endlevel_begin_exit to endlevel_stop.
#pragma once

#include "common/main/window.h"
#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "common/raster/gr.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Non-zero while the exit flythrough runs: the phase + 1. Set by endlevel_begin_exit, cleared by the
// game window's creation and by endlevel_stop.
extern int exit_sequence_state;
constexpr int EXIT_PHASE_TUNNEL = 1;      // out through the tunnel, explosions behind
constexpr int EXIT_PHASE_LEAVING = 2;     // out of the mouth: a camera takes over the view
constexpr int EXIT_PHASE_TURN = 3;        // the ship turns toward the satellite, the camera chasing
constexpr int EXIT_PHASE_CLIMB = 4;       // the ship climbs away over the terrain
constexpr int EXIT_PHASE_FADE = 5;        // the last moments before the level ends

// Explosion clips, sizes and sound of the flythrough.
constexpr int EXIT_EXPLOSION_CLIP = 58;
constexpr int COMPANION_EXPLOSION_CLIP = 62;
constexpr int EXIT_EXPLOSION_SOUND = 31;
constexpr zvc::fixed32 EXIT_BIG_EXPLOSION_SIZE = 50 * zvc::F1_0;
constexpr zvc::fixed32 EXIT_SMALL_EXPLOSION_SIZE = 20 * zvc::F1_0;
constexpr zvc::fixed32 COMPANION_EXPLOSION_SIZE = 7 * zvc::F1_0 / 2;

constexpr std::size_t MAX_EXIT_STARS = 500;
constexpr std::size_t EXIT_DATA_LINE_CHARS = 80;   // characters of one line of an exit data file

// The exit data of the current level; meaningful while loaded is set.
struct endlevel_exit_data
{
	bool loaded = false;
	int exit_segnum = -1;
	unsigned exit_sidenum = 0;           // the side to the outside
	zvc::vec3 exit_point{};              // centre of the exit segment
	zvc::mat3 exit_orientation{};        // orientation of the exit segment
	zvc::vec3 exit_side_centre{};
	zvc::vec3 ground_point{};            // 20.0 units behind the exit point
	zvc::angles3 exit_angles{};          // the exit heading of the data file
	zvc::mat3 surface_orientation{};     // exit orientation x the matrix of the exit angles
	zvc::vec3 station_position{};
	zvc::vec3 satellite_position{};
	zvc::vec3 satellite_upvec{};         // satellite's up vector scaled by size x 9 / 4
	zvc::fixed32 satellite_size = 0;
	int grid_x = 0, grid_y = 0;          // the exit's place in the terrain grid
};
extern endlevel_exit_data Exit_data;
// The terrain's texture and the satellite's picture, remapped to the game palette; no pixels when not
// loaded. Created empty at start-up, freed by endlevel_free_data.
extern zvc::gr_bitmap Exit_terrain_bitmap;
extern zvc::gr_bitmap Exit_satellite_bitmap;
// Directions of the stars (start-up, endlevel_init_starfield).
extern std::array<zvc::vec3, MAX_EXIT_STARS> Exit_stars;

// The flythrough's state, for the view and for tests.
struct endlevel_flythrough
{
	static constexpr std::size_t MAX_PATH = 64;
	std::array<zvc::vec3, MAX_PATH> path{};   // points the ship flies through, the last beyond the mouth
	std::array<std::int16_t, MAX_PATH> path_segments{};  // the tunnel segment each point lies in, -1 outside
	unsigned path_count = 0;
	unsigned next_point = 0;             // the point the ship heads for
	unsigned tunnel_length = 0;          // segments from the ship's segment to the outside
	int tunnel_entry_segnum = -1;        // the ship's segment at the start
	unsigned tunnel_entry_side = 0;      // the side through which it came in
	zvc::fixed32 phase_time = 0;         // seconds in the current phase
	zvc::fixed32 big_explosion_timer = 0;
	zvc::fixed32 small_explosion_timer = 0;
	zvc::fixed32 speed = 0;              // units a second
	int camera_objnum = -1;              // the camera object, -1 none
	std::int16_t camera_signature = 0;
	bool mine_destroyed = false;         // the exterior shows its destroyed model
};
extern endlevel_flythrough Exit_flythrough;

// Fills the star table with random directions (start-up).
void endlevel_init_starfield();
// Frees the terrain and satellite bitmaps and the exit data (shutdown).
void endlevel_free_data();
// Reads the exit data of a level: level > 0 a normal level, < 0 the secret level -level. The plain
// ".END" file, else the scrambled "txb" one, else level 1's data; without any the level has none.
void load_endlevel_data(int level);
// The same from the named level file (the name whose extension is replaced); false when no exit data.
bool load_endlevel_data_for(const char *level_file_name);
// Starts the exit sequence when the player reaches the exit: the flythrough, the level's exit movie,
// or (network games, no exit data) the level end at once.
void endlevel_begin_exit();
// One frame of the flythrough (the game frame runs it while exit_sequence_state is set).
zvc::window_event_result endlevel_frame();
// Ends the sequence: the saved cockpit mode back, the state cleared, the viewer back on the ship, and
// the game sequence's level end, whose result it returns. ESC during the sequence calls it.
zvc::window_event_result endlevel_stop();
// Draws the exit sequence's view (terrain, satellite, stars, mine exterior) in place of the mine view;
// eye_offset moves the eye sideways along the viewer's right vector, as for the mine view.
void endlevel_render_view(zvc::gr_canvas &canvas, zvc::fixed32 eye_offset);
// The mine's exterior model 15.0 units along the exit's forward vector (its destroyed form once the
// mine has blown).
void endlevel_draw_mine_exterior(zvc::gr_canvas &canvas);
// Plays the level's exit movie ("es" + a letter + ".mve"); whether one played.
bool endlevel_play_exit_movie();
// The letter of the exit movie of a level (1 to 24); 0 for a level that has none.
char endlevel_exit_movie_letter(int level);

}
