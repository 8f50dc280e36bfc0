// Writer of the first game's archive ("zorvane.pig"): with its tables, the int32 data start, the 21 stored
// tables, 1800 bitmap translation entries, then at the data start the directory (bitmap and sound counts,
// 17-byte bitmap headers, 20-byte sound headers) and the data area; without them, the directory at offset 0.
// The stored records are those first_game/main/pigfile.h writes down: texture records 26 bytes, robots 440,
// weapons 118 (the table file's records before version 3), and the table file's clips 82, effects 130, wall
// animations 126, joints 8, powerups 16, model headers 734 and player ship 132.
#pragma once

#include "tools/lib/ham_writer.h"
#include "tools/lib/pig_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zvtools {

constexpr std::size_t PIG1_TMAP_INFO_BYTES = 26;
constexpr std::size_t PIG1_ROBOT_BYTES = 440;
constexpr std::size_t PIG1_WEAPON_BYTES = 118;

struct pig1_tmap_info {
	std::string filename;   // at most 12 characters
	std::uint8_t flags = 0;
	std::int32_t lighting = 0, damage = 0, eclip_num = -1;
};

struct pig1_robot {
	std::int32_t model_num = 0;
	std::array<ham_vec, 8> gun_points{};
	std::array<std::uint8_t, 8> gun_submodels{};
	std::int16_t exp1_vclip_num = -1, exp1_sound_num = -1, exp2_vclip_num = -1, exp2_sound_num = -1;
	std::uint8_t weapon_type = 0, n_guns = 0;
	std::uint8_t contains_id = 0, contains_count = 0, contains_prob = 0, contains_type = 0;
	std::int16_t score_value = 0;
	std::int32_t lighting = 0, strength = 0, mass = 0, drag = 0;
	// Field of view, firing wait, turn time, maximum speed, circle distance.
	std::array<std::array<std::int32_t, 5>, 5> per_difficulty{};
	std::array<std::uint8_t, 5> rapidfire_count{}, evade_speed{};
	std::uint8_t cloak_type = 0, attack_type = 0, see_sound = 0, attack_sound = 0, claw_sound = 0, boss_flag = 0;
	std::array<std::array<std::array<std::int16_t, 2>, 5>, 9> anim_states{};
	std::int32_t check = 0xabcd;
};

// The first game's robot record from the second game's, dropping the fields it lacks.
pig1_robot pig1_robot_from(const ham_robot &r);

struct pig1_object_type {
	std::uint8_t type = 0, id = 0;
	std::int32_t strength = 0;
};

struct pig1_sound {
	std::string name;             // at most 8 characters
	bytes data;                   // the stored bytes: samples, or IMA ADPCM for a compressed archive
	std::int32_t length = -1;     // samples once loaded; -1: the data's size
};

struct pig1_file {
	bool tables = true;           // a data-start word and the tables (else the directory at offset 0)
	bool mac = false;             // 85 gauges in place of 80
	std::vector<std::uint16_t> textures;      // at most 800
	std::vector<pig1_tmap_info> tmap_info;    // as many as textures
	std::vector<std::uint8_t> sounds, alt_sounds;   // at most 250 each; the rest 255
	std::vector<ham_vclip> vclips;            // at most 70
	std::vector<ham_eclip> effects;           // at most 60
	std::vector<ham_wclip> wall_anims;        // at most 30
	std::vector<pig1_robot> robots;           // at most 30
	std::vector<ham_joint> joints;            // at most 600
	std::vector<ham_weapon> weapons;          // at most 30
	std::vector<ham_powerup> powerups;        // at most 29
	std::vector<ham_model> models;            // at most 85
	std::vector<std::int32_t> dying_models, dead_models;   // per model; the rest -1
	std::vector<std::uint16_t> gauges;        // at most 80 (85); the rest 0
	std::vector<std::uint16_t> obj_bitmaps;   // at most 210; the rest 0
	std::vector<std::int16_t> obj_bitmap_ptrs;   // at most 210; the rest 0
	ham_player_ship ship;
	std::vector<std::uint16_t> cockpits;      // at most 4
	std::vector<pig1_object_type> object_types;   // at most 100
	std::int32_t first_multi_bitmap = -1;
	std::int32_t reactor_guns = 0;
	std::array<ham_vec, 4> reactor_gun_points{}, reactor_gun_dirs{};
	std::int32_t exit_model = -1, destroyed_exit_model = -1;
	std::vector<std::uint16_t> bitmap_xlat;   // at most 1800; the rest the identity
	std::vector<pig_bitmap> bitmaps;          // at most 511 x 255; wide RLE is stored plain
	std::vector<pig1_sound> sound_files;
	std::size_t pad_to = 0;                   // zeros after the data area up to this length
};

void pig1_put_tmap_info(bytes &out, const pig1_tmap_info &t);
void pig1_put_robot(bytes &out, const pig1_robot &r);
// The tables as they follow the data-start word, the translation entries included.
bytes pig1_tables(const pig1_file &f);
bytes pig1_build(const pig1_file &f);

}
