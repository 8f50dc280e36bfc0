// Writer of table files (".ham"), of level robot replacement files (".hxm") and of a mission's extra robot
// data. The records mirror the stored forms field by field (little-endian, no padding): texture records 20
// bytes, clips 82, effects 130, wall animations 126, robots 480, joints 8, weapons 125 (118 before version 3),
// powerups 16, model headers 734, player ship 132, reactors 200.
#pragma once

#include "tools/lib/hog_writer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zvtools {

struct ham_vec {
	std::int32_t x = 0, y = 0, z = 0;
};

struct ham_tmap_info {
	std::uint8_t flags = 0;
	std::int32_t lighting = 0, damage = 0;
	std::int16_t eclip_num = -1, destroyed = -1, slide_u = 0, slide_v = 0;
};

struct ham_vclip {
	std::int32_t play_time = 0, num_frames = 0, frame_time = 0, flags = 0;
	std::int16_t sound_num = -1;
	std::array<std::uint16_t, 30> frames{};
	std::int32_t light_value = 0;
};

struct ham_eclip {
	ham_vclip vc;
	std::int32_t time_left = 0, frame_count = 0;
	std::int16_t changing_wall_texture = -1, changing_object_texture = -1;
	std::int32_t flags = 0, crit_clip = -1, dest_bm_num = -1, dest_vclip = -1, dest_eclip = -1, dest_size = 0;
	std::int32_t sound_num = -1;
	std::int16_t segnum = -1;
	std::uint8_t sidenum = 0;
};

struct ham_wclip {
	std::int32_t play_time = 0;
	std::int16_t num_frames = 0;
	std::array<std::int16_t, 50> frames{};
	std::int16_t open_sound = -1, close_sound = -1, flags = 0;
	std::array<char, 13> filename{};
};

struct ham_joint {
	std::int16_t jointnum = 0, pitch = 0, bank = 0, heading = 0;
};

struct ham_robot {
	std::int32_t model_num = 0;
	std::array<ham_vec, 8> gun_points{};
	std::array<std::uint8_t, 8> gun_submodels{};
	std::int16_t exp1_vclip_num = -1, exp1_sound_num = -1, exp2_vclip_num = -1, exp2_sound_num = -1;
	// Offsets 116-123: weapon type, second weapon type, gun count, contents id, count, probability, type, kamikaze.
	std::array<std::uint8_t, 8> bytes116{0, 0xff, 0, 0, 0, 0, 0, 0};
	std::int16_t score_value = 0;
	std::array<std::uint8_t, 2> bytes126{};          // explosion damage, energy drain
	std::array<std::int32_t, 4> fixed128{};          // lighting, strength, mass, drag
	// Per difficulty: field of view, firing wait, second firing wait, turn time, maximum speed, circle distance.
	std::array<std::array<std::int32_t, 5>, 6> per_difficulty{};
	std::array<std::array<std::uint8_t, 5>, 2> per_difficulty_bytes{};   // rapid-fire count, evade speed
	// Offsets 274-288: cloak, attack type, see, attack and claw sounds, boss, companion, smart and energy blobs,
	// thief, pursuit, light cast, death roll, flags, death-roll sound.
	std::array<std::uint8_t, 15> bytes274{};
	std::array<std::uint8_t, 4> bytes292{};          // glow, behaviour, aim, spare
	// Per gun (and the body last) and animation state: joint count and first joint.
	std::array<std::array<std::array<std::int16_t, 2>, 5>, 9> anim_states{};
	std::int32_t check = 0xabcd;
};

struct ham_weapon {
	std::uint8_t render_type = 0, persistent = 0;
	std::int16_t model_num = 0, model_num_inner = 0;
	std::uint8_t flash_vclip = 0, robot_hit_vclip = 0;
	std::int16_t flash_sound = 0;
	std::uint8_t wall_hit_vclip = 0, fire_count = 1;
	std::int16_t robot_hit_sound = 0;
	std::uint8_t ammo_usage = 0, weapon_vclip = 0;
	std::int16_t wall_hit_sound = 0;
	// Offsets 18-25: destroyable, matter, bounce, homing, speed variance, flags, flash, afterburner size.
	std::array<std::uint8_t, 8> bytes18{};
	std::uint8_t children = 0xff;                    // version 3 and above
	std::int32_t energy_usage = 0, fire_wait = 0;
	std::int32_t multi_damage_scale = 0x10000;       // version 3 and above
	std::uint16_t bitmap = 0;
	std::int32_t blob_size = 0, flash_size = 0, impact_size = 0;
	std::array<std::int32_t, 5> strength{}, speed{};
	std::int32_t mass = 0, drag = 0, thrust = 0, po_len_to_width_ratio = 0, light = 0, lifetime = 0;
	std::int32_t damage_radius = 0;
	std::uint16_t picture = 0, hires_picture = 0;    // one picture before version 3
};

struct ham_powerup {
	std::int32_t vclip_num = 0, hit_sound = 0, size = 0, light = 0;
};

// A model: the header fields and its interpreter data.
struct ham_model {
	std::int32_t n_models = 1;
	std::array<std::int32_t, 10> submodel_ptrs{};
	std::array<ham_vec, 10> submodel_offsets{}, submodel_norms{}, submodel_pnts{};
	std::array<std::int32_t, 10> submodel_rads{};
	std::array<std::uint8_t, 10> submodel_parents{};
	std::array<ham_vec, 10> submodel_mins{}, submodel_maxs{};
	ham_vec mins{}, maxs{};
	std::int32_t rad = 0;
	std::uint8_t n_textures = 0;
	std::uint16_t first_texture = 0;
	std::uint8_t simpler_model = 0;
	bytes data{0, 0};       // the interpreter stream: opcode 0 ends it
	std::int32_t model_data_size() const { return std::int32_t(data.size()); }
};

struct ham_player_ship {
	// Model, explosion clip, mass, drag, maximum thrust, reverse thrust, brakes, wiggle, maximum rotational thrust.
	std::array<std::int32_t, 9> values{};
	std::array<ham_vec, 8> gun_points{};
};

struct ham_reactor {
	std::int32_t model_num = 0, n_guns = 0;
	std::array<ham_vec, 8> gun_points{}, gun_dirs{};
};

struct ham_file {
	std::int32_t version = 3;
	std::vector<std::uint16_t> textures;
	std::vector<ham_tmap_info> tmap_info;      // as many as textures
	std::vector<std::uint8_t> sounds, alt_sounds;
	std::vector<ham_vclip> vclips;
	std::vector<ham_eclip> effects;
	std::vector<ham_wclip> wall_anims;
	std::vector<ham_robot> robots;
	std::vector<ham_joint> joints;
	std::vector<ham_weapon> weapons;
	std::vector<ham_powerup> powerups;
	std::vector<ham_model> models;
	std::vector<std::int32_t> dying_models, dead_models;   // as many as models
	std::vector<std::uint16_t> gauges, gauges_hires;       // the same count
	std::vector<std::uint16_t> obj_bitmaps;
	std::vector<std::int16_t> obj_bitmap_ptrs;
	ham_player_ship ship;
	std::vector<std::uint16_t> cockpits;
	std::int32_t first_multi_bitmap = 0;
	std::vector<ham_reactor> reactors;
	std::int32_t marker_model = -1;
	std::int32_t exit_model = -1, destroyed_exit_model = -1;   // stored before version 3 only
	std::vector<std::uint16_t> bitmap_xlat;                    // translation entries after the tables
	bytes old_sound_block;   // before version 3: the sound count, headers and data placed after the translations
};

// Record encoders (appending the stored form).
void ham_put_tmap_info(bytes &out, const ham_tmap_info &t);
void ham_put_vclip(bytes &out, const ham_vclip &v);
void ham_put_eclip(bytes &out, const ham_eclip &e);
void ham_put_wclip(bytes &out, const ham_wclip &w);
void ham_put_joint(bytes &out, const ham_joint &j);
void ham_put_robot(bytes &out, const ham_robot &r);
void ham_put_weapon(bytes &out, const ham_weapon &w, std::int32_t version);
void ham_put_powerup(bytes &out, const ham_powerup &p);
void ham_put_model_header(bytes &out, const ham_model &m);
void ham_put_player_ship(bytes &out, const ham_player_ship &s);
void ham_put_reactor(bytes &out, const ham_reactor &r);

// The whole table file: "HAM!", the version, (before version 3) the offset of the sound block, the tables,
// the translation entries and (before version 3) the sound block.
bytes ham_build(const ham_file &ham);

// A robot replacement file: "HMX!", the version, then the five lists of (index, record).
struct hxm_file {
	std::int32_t version = 1;
	std::vector<std::pair<std::int32_t, ham_robot>> robots;
	std::vector<std::pair<std::int32_t, ham_joint>> joints;
	struct model_entry {
		std::int32_t index = 0;
		ham_model model;
		std::int32_t dying = -1, dead = -1;
	};
	std::vector<model_entry> models;
	std::vector<std::pair<std::int32_t, std::uint16_t>> obj_bitmaps;
	std::vector<std::pair<std::int32_t, std::int16_t>> obj_bitmap_ptrs;
};
bytes hxm_build(const hxm_file &hxm);

// A mission's extra robot data: ("MAHX" and a version when signed), then the counted extra weapons (version 3
// records), robots, joints, models (headers, data, dying and dead numbers), object bitmaps and pointers.
struct extra_robots_file {
	bool signed_ = true;
	std::vector<ham_weapon> weapons;
	std::vector<ham_robot> robots;
	std::vector<ham_joint> joints;
	std::vector<ham_model> models;
	std::vector<std::int32_t> dying_models, dead_models;
	std::vector<std::uint16_t> obj_bitmaps;
	std::vector<std::int16_t> obj_bitmap_ptrs;
};
bytes extra_robots_build(const extra_robots_file &x);

}
