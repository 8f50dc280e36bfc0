// Writer of level files (".rl2" for the second game, ".rzl" for the first) for the sample mission and
// the tests: the header with its version fields, a mine section made by mine_builder, and the game
// data with objects, walls, triggers, the reactor trigger block, robot makers and delta lights. It
// writes every byte itself (little-endian), so the engine's reader is checked against an independent
// writer. The layout record tells where each part landed, for tests that change single bytes.
#pragma once

#include "common/mathlib/vecmat.h"
#include "tools/lib/hog_writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zvtools {

// Object kinds and the kinds of their blocks, as level files number them.
namespace level_obj {
constexpr std::uint8_t ROBOT = 2, HOSTAGE = 3, PLAYER = 4, WEAPON = 5, POWERUP = 7, REACTOR = 9, CLUTTER = 11;
constexpr std::uint8_t CT_NONE = 0, CT_AI = 1, CT_EXPLOSION = 2, CT_FLYING = 4, CT_SLEW = 5, CT_WEAPON = 9,
	CT_POWERUP = 13, CT_LIGHT = 14, CT_REACTOR = 16;
constexpr std::uint8_t MT_NONE = 0, MT_PHYSICS = 1, MT_SPINNING = 3;
constexpr std::uint8_t RT_NONE = 0, RT_POLYOBJ = 1, RT_FIREBALL = 2, RT_HOSTAGE = 4, RT_POWERUP = 5,
	RT_WEAPON_VCLIP = 7;
}

struct level_object
{
	std::uint8_t type = 0, id = 0;
	std::uint8_t control_type = level_obj::CT_NONE;
	std::uint8_t movement_type = level_obj::MT_NONE;
	std::uint8_t render_type = level_obj::RT_NONE;
	std::uint8_t flags = 0;
	std::int16_t segnum = 0;
	zvc::vec3 pos{};
	zvc::mat3 orient = zvc::MAT3_IDENTITY;
	zvc::fixed32 size = 0, shields = 0;
	zvc::vec3 last_pos{};
	std::uint8_t contains_type = 0, contains_id = 0, contains_count = 0;
	// Movement physics.
	zvc::vec3 velocity{}, thrust{};
	zvc::fixed32 mass = 0, drag = 0;
	zvc::vec3 rotvel{}, rotthrust{};
	std::int16_t turnroll = 0;
	std::uint16_t phys_flags = 0;
	// Movement spin.
	zvc::vec3 spin_rate{};
	// Control AI.
	std::uint8_t ai_behavior = 0x80;   // still
	std::array<std::uint8_t, 11> ai_flags{};
	std::int16_t hide_segment = -1, hide_index = -1, path_length = 0, cur_path_index = 0;
	// Control explosion.
	zvc::fixed32 spawn_time = 0, delete_time = 0;
	std::int16_t delete_objnum = -1;
	// Control weapon.
	std::int16_t parent_type = 0, parent_num = -1;
	std::int32_t parent_signature = 0;
	// Control powerup and light.
	std::int32_t powerup_count = 1;
	zvc::fixed32 light_intensity = 0;
	// Render clip.
	std::int32_t vclip_num = 0;
	zvc::fixed32 frametime = 0;
	std::uint8_t framenum = 0;
	// Render polygon model.
	std::int32_t model_num = 0;
	std::array<std::array<std::int16_t, 3>, 10> anim_angles{};
	std::uint32_t subobj_flags = 0;
	std::int32_t tmap_override = -1;
};

struct level_wall
{
	std::int32_t segnum = 0, sidenum = 0;
	zvc::fixed32 hps = 0;
	std::int32_t linked_wall = -1;
	std::uint8_t type = 0, flags = 0, state = 0, trigger = 255;
	std::int8_t clip_num = -1;
	std::uint8_t keys = 0;
	std::int8_t controlling_trigger = -1;
	std::int8_t cloak_value = 0;
};

// A trigger in any layout: the second game's type and flags (versions 31 and above), or the old flag
// word (second game 30 and below, and the first game's records).
struct level_trigger
{
	std::uint8_t type = 0;          // second game: 0 open door ... 13 light on; first game v26: its type
	std::uint8_t flags = 0;
	std::uint16_t old_flags = 0;    // the flag word of the older layouts
	std::int32_t num_links = 0;
	zvc::fixed32 value = 0;
	std::array<std::int16_t, 10> seg{};
	std::array<std::int16_t, 10> side{};
};

struct level_reactor_triggers
{
	std::int16_t num_links = 0;
	std::array<std::int16_t, 10> seg{};
	std::array<std::int16_t, 10> side{};
};

struct level_robot_maker
{
	std::array<std::uint32_t, 2> robot_flags{};
	zvc::fixed32 hit_points = 0, interval = 0;
	std::int16_t segnum = 0, fuelcen_num = 0;
};

struct level_dl_index
{
	std::int16_t segnum = 0;
	std::uint8_t sidenum = 0, count = 0;
	std::int16_t index = 0;
};

struct level_delta_light
{
	std::int16_t segnum = 0;
	std::uint8_t sidenum = 0;
	std::array<std::uint8_t, 4> vert_light{};
};

struct level_flickering_light
{
	std::uint16_t segnum = 0, sidenum = 0;
	std::uint32_t mask = 0;
	zvc::fixed32 timer = 0, delay = 0;
};

struct level_description
{
	int game = 2;                  // 1: ".rzl" layout, 2: ".rl2" layout
	int version = 8;               // level file version
	int game_version = 32;         // game-data version
	// Second game's header.
	std::string palette = "groupa.256";
	std::int32_t reactor_time = 30;
	std::int32_t reactor_strength = -1;
	std::vector<level_flickering_light> flickering_lights;
	std::int32_t secret_return_segment = 0;
	zvc::mat3 secret_return_orient = zvc::MAT3_IDENTITY;
	// The mine section (mine_builder::build with the same compiled form and version).
	bytes mine;
	// Game data.
	std::string name;
	std::vector<std::string> model_names;
	std::vector<level_object> objects;
	std::vector<level_wall> walls;
	std::vector<level_trigger> triggers;
	level_reactor_triggers reactor_triggers;
	std::vector<level_robot_maker> robot_makers;
	std::vector<level_dl_index> dl_indices;
	std::vector<level_delta_light> delta_lights;
};

// Where the parts of a built level begin (byte offsets in the file).
struct level_layout
{
	std::size_t mine = 0;
	std::size_t game_data = 0;
	std::size_t level_name = 0;
	std::size_t model_names = 0;   // the int16 count
	std::size_t objects = 0;
	std::size_t walls = 0;
	std::size_t triggers = 0;
	std::size_t reactor_triggers = 0;
	std::size_t robot_makers = 0;
	std::size_t dl_indices = 0;
	std::size_t delta_lights = 0;
	std::size_t end = 0;
};

// Bytes of one object record for these block kinds at a game-data version.
std::size_t level_object_bytes(const level_object &o, int game_version);
// Bytes of a trigger record of the game and game-data version.
std::size_t level_trigger_bytes(int game, int game_version);

// The whole level file.
bytes level_build(const level_description &d, level_layout *layout = nullptr);

}
