// The object frame: once per game frame every live object is stepped (lifetime, controller, movement)
// and the objects flagged to die are deleted; the table's free slots are reclaimed when it runs full.
// Owns the death state of the local player (Player_death_state, the death camera, the saved viewer and
// the ship's saved flags), reset by stop_player_death_view; the afterburner-blob request of the flight
// controls; the robots-frozen switch; and the per-player in-volatile-wall bytes.
#pragma once

#include "similar/main/object.h"
#include "similar/main/player.h"

#include <array>
#include <cstdint>
#include <span>

namespace ZV_NS {

constexpr unsigned OBJ_RECLAIM_COUNT = 331;     // reclaim when the count word exceeds this
constexpr unsigned OBJ_RECLAIM_FREE = 20;       // free slots the reclaim makes sure of
constexpr fixed32 WAKE_DISTANCE = 100 * zvc::F1_0;
constexpr fixed32 AFTERBURNER_BLOB_SIZE = zvc::F1_0 * 5 / 2;
constexpr std::uint8_t VOLATILE_WALL_SOUND_LAVA = 158;
constexpr std::uint8_t VOLATILE_WALL_SOUND_WATER = 150;
constexpr std::uint8_t WEAPON_FLARE_ID = 9;
constexpr std::uint8_t WEAPON_GUIDED_ID = 37;
constexpr unsigned GM_CAPTURE = 0x200;          // game-mode bit of capture-the-flag games

// Player_death_state.
constexpr std::uint8_t DEATH_ALIVE = 0;
constexpr std::uint8_t DEATH_DYING = 1;
constexpr std::uint8_t DEATH_EXPLODED = 2;

extern std::uint8_t Player_death_state;
extern object *Dead_player_camera;          // the death view; null when none exists
extern object *Viewer_save;                 // the viewer before the death
extern fixed32 Death_sequence_time;         // seconds since the death started
extern bool Death_sequence_aborted;         // set by the game loop when the player presses to continue
// The local ship's state before the death, put back by stop_player_death_view.
struct death_saved_ship
{
	std::uint8_t flags = 0;
	std::uint8_t control_type = 0;
	std::uint8_t render_type = 0;
};
extern death_saved_ship Death_saved_ship;
// Set by the flight controls: the object frame drops two afterburner blobs behind the local ship.
extern bool Drop_afterburner_blob_flag;
// Bit 0x01: robots are frozen (neither think nor move).
constexpr unsigned SUSP_ROBOTS = 0x01;
extern unsigned Game_suspended;
// Per player: the ship touches a volatile wall (its looped sound plays).
extern std::array<std::uint8_t, MAX_PLAYERS> Player_in_volatile_wall;

// Deletes the flagged objects and steps every live one; the largest per-object movement result of the
// frame (0 when nothing moved).
std::uint8_t move_all_objects();
// Flags debris, then fireballs, flares and other weapons to die until 20 slots are free or soon free.
void obj_reclaim_slots();
// Robots seen in a view drawn this frame wake up (a quarter of the slots each frame, within 100.0);
// nothing for a list of another frame.
void wake_robots_in_view(const object &viewer, std::span<const std::uint16_t> visible, bool drawn_this_frame);
// The death camera's frame while the player is dying; 1, or the game sequence's result at its end.
std::uint8_t player_death_sequence_frame();
// Ends the death view: the camera goes, the viewer and the ship's saved state come back.
void stop_player_death_view();

}
