// The first game's sample archive "zorvane.pig": the sample table file's textures, clips, effects, doors, robots,
// weapons, powerups, models, ship, gauges and cockpits in the first game's records, the sample bitmaps drawn
// against the first game's palette, and the sample sounds, padded to the length of the full archive.
#include "tools/sample_data/sample_data.h"

#include "common/mathlib/fixmath.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pig1_writer.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/sample_gamedata.h"
#include "tools/sample_data/sample_media.h"
#include "tools/sample_data/sample_models.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zvsample {

namespace {

namespace cat = catalogue;

// The length of the full first-game archive: the one length read as an archive with a data-start word and
// its tables, without a warning.
constexpr std::size_t FULL_ARCHIVE_LENGTH = 4920305;

// First-game weapon types that the ship's slots name beyond the sample table's: proximity bomb, smart missile
// and mega missile; the types up to 29 are there for the code that names them.
constexpr unsigned WEAPON_PROXIMITY = 16, WEAPON_SMART = 17, WEAPON_MEGA = 18, FIRST_GAME_WEAPONS = 30;
constexpr unsigned WEAPON_CONCUSSION = 8;
constexpr unsigned FIRST_GAME_POWERUPS = 26;   // ids 0..25

// Object types as the level and the game number them.
constexpr std::uint8_t OBJ_ROBOT = 2, OBJ_HOSTAGE = 3, OBJ_PLAYER = 4, OBJ_POWERUP = 7, OBJ_CNTRLCEN = 9;

void textures(const zvtools::ham_file &h, zvtools::pig1_file &p)
{
	p.textures = h.textures;
	for (std::size_t i = 0; i < h.tmap_info.size(); ++i) {
		const zvtools::ham_tmap_info &t = h.tmap_info[i];
		const unsigned slot = h.textures[i];
		std::string name = slot >= 1 && slot <= cat::bitmap_count ? std::string(cat::bitmaps[slot - 1].name) : "";
		name = name.substr(0, name.find('#')).substr(0, 8) + ".bbm";
		p.tmap_info.push_back({name, t.flags, t.lighting, t.damage, t.eclip_num});
	}
}

void weapons(const zvtools::ham_file &h, zvtools::pig1_file &p)
{
	p.weapons = h.weapons;
	p.weapons.resize(FIRST_GAME_WEAPONS, h.weapons[0]);
	for (const unsigned w : {WEAPON_PROXIMITY, WEAPON_SMART, WEAPON_MEGA}) {
		zvtools::ham_weapon m = h.weapons[WEAPON_CONCUSSION];
		m.damage_radius = zvc::fl2f(w == WEAPON_MEGA ? 60.0 : 30.0);
		p.weapons[w] = m;
	}
	p.weapons[WEAPON_PROXIMITY].speed = {};
	p.weapons[WEAPON_PROXIMITY].lifetime = zvc::fl2f(30.0);
}

void models(const zvtools::ham_file &h, zvtools::pig1_file &p)
{
	p.models = h.models;
	p.dying_models = h.dying_models;
	p.dead_models = h.dead_models;
	p.obj_bitmaps = h.obj_bitmaps;
	// The exit tunnel's two models follow, their skins appended to the object bitmaps.
	const auto skin_first = std::uint16_t(p.obj_bitmaps.size());
	for (const unsigned slot : {cat::bitmap_slot("metl04"), cat::bitmap_slot("metl05"), cat::bitmap_slot("tech02")})
		p.obj_bitmaps.push_back(std::uint16_t(slot));
	for (const sample_model m : {sample_model::exit, sample_model::exit_destroyed}) {
		zvtools::ham_model model = sample_ham_model(m);
		model.first_texture = model.n_textures ? skin_first : 0;
		p.models.push_back(model);
		p.dying_models.push_back(-1);
		p.dead_models.push_back(-1);
	}
	p.exit_model = std::int32_t(h.models.size());
	p.destroyed_exit_model = p.exit_model + 1;
	for (std::size_t i = 0; i < p.obj_bitmaps.size(); ++i)
		p.obj_bitmap_ptrs.push_back(std::int16_t(i));
	p.first_multi_bitmap = h.first_multi_bitmap;
}

// The first game's table holds at most 30 robot types: the second game's later ones (the variants a
// boss's spew row needs, the boss) stay out of it.
std::size_t first_game_robots(const zvtools::ham_file &h)
{
	return std::min<std::size_t>(h.robots.size(), 30);
}

void objects(const zvtools::ham_file &h, zvtools::pig1_file &p)
{
	for (std::size_t r = 0; r < first_game_robots(h); ++r)
		p.object_types.push_back({OBJ_ROBOT, std::uint8_t(r), h.robots[r].fixed128[1]});
	p.object_types.push_back({OBJ_HOSTAGE, 0, 0});
	p.object_types.push_back({OBJ_PLAYER, 0, 0});
	for (unsigned id = 0; id < FIRST_GAME_POWERUPS; ++id)
		p.object_types.push_back({OBJ_POWERUP, std::uint8_t(id), 0});
	p.object_types.push_back({OBJ_CNTRLCEN, 0, zvc::i2f(200)});
	const zvtools::ham_reactor &rc = h.reactors.at(0);
	p.reactor_guns = rc.n_guns;
	for (std::size_t g = 0; g < 4; ++g) {
		p.reactor_gun_points[g] = rc.gun_points[g];
		p.reactor_gun_dirs[g] = rc.gun_dirs[g];
	}
}

}

zvtools::bytes sample_first_game_pig()
{
	const zvtools::ham_file h = sample_ham_file();
	zvtools::pig1_file p;
	textures(h, p);
	p.sounds.assign(h.sounds.begin(), h.sounds.begin() + 250);
	p.alt_sounds.assign(h.alt_sounds.begin(), h.alt_sounds.begin() + 250);
	p.vclips = h.vclips;
	p.effects = h.effects;
	p.wall_anims = h.wall_anims;
	for (std::size_t r = 0; r < first_game_robots(h); ++r)
		p.robots.push_back(zvtools::pig1_robot_from(h.robots[r]));
	p.joints = h.joints;
	weapons(h, p);
	p.powerups = h.powerups;
	p.powerups.resize(FIRST_GAME_POWERUPS, h.powerups.at(1));
	models(h, p);
	p.gauges = h.gauges;
	p.ship = h.ship;
	for (const unsigned slot : {cat::bitmap_slot("cockpit"), cat::bitmap_slot("rearview"), cat::bitmap_slot("statbar")})
		p.cockpits.push_back(std::uint16_t(slot));
	objects(h, p);
	// The bitmaps in catalogue order, so slot numbers are the table file's; the high-resolution cockpit
	// pictures, too large for the first game's headers, come last and are left out.
	bool left_out = false;
	for (zvtools::pig_bitmap &b : sample_bitmap_set(zvtools::sample_palette(0))) {
		if (b.width > 511 || b.height > 255) {
			left_out = true;
			continue;
		}
		if (left_out) {
			std::fprintf(stderr, "make-sample-data: bitmap %s of zorvane.pig would change slot\n", b.name.c_str());
			std::exit(1);
		}
		p.bitmaps.push_back(std::move(b));
	}
	for (zvtools::sound_entry &s : sample_sound_set(11025))
		p.sound_files.push_back({s.name, std::move(s.samples)});
	p.pad_to = FULL_ARCHIVE_LENGTH;
	zvtools::bytes out = zvtools::pig1_build(p);
	if (out.size() != FULL_ARCHIVE_LENGTH) {
		std::fprintf(stderr, "make-sample-data: zorvane.pig is %zu bytes, more than %zu\n", out.size(),
			FULL_ARCHIVE_LENGTH);
		std::exit(1);
	}
	return out;
}

}
