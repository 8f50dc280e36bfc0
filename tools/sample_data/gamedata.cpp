// The sample table file "zorvane2.ham": textures and their records, clips, effects, doors, three robot kinds,
// the weapons of the ship and the robots, the powerups of a level, the ship, gauges, cockpits and a reactor.
// Bitmap and sound numbers come from the catalogue shared with the archive and sound files.
#include "tools/sample_data/sample_gamedata.h"

#include "tools/sample_data/sample_data.h"

#include "common/mathlib/fixmath.h"
#include "tools/lib/ham_writer.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/sample_models.h"

#include <array>
#include <string>
#include <string_view>

namespace zvsample {

namespace {

namespace cat = catalogue;
using zvc::fl2f;

constexpr std::int32_t F1 = 0x10000;

// Game sound numbers and the loaded sound each one plays. The low numbers are those the game code uses
// itself; 60 and up are the ones this table's records name.
enum game_sound : std::uint8_t {
	SND_LAVA_HIT = 11, SND_CLAW = 17, SND_ROBOT_HIT = 20, SND_EXPLODE = 31, SND_SMALL_EXPLODE = 32,
	SND_WEAPON_HIT_DOOR = 40, SND_FORCEFIELD_HUM = 42, SND_FORCEFIELD_OFF = 43, SND_SHIP_WALL = 70,
	SND_SHIP_HIT = 71, SND_COUNTDOWN_SIREN = 91, SND_COUNTDOWN_0 = 100, SND_SELECT_FAIL = 150,
	SND_SELECT_PRIMARY = 153, SND_SELECT_SECONDARY = 154, SND_HOMING_WARN = 155, SND_HOMING_LOCK = 156,
	SND_MISSILE_HIT = 157, SND_SELECT_ALREADY = 158, SND_CLOAK = 160, SND_FLASH = 161, SND_INVULN = 163,
	SND_LAVA_AMBIENT = 222, SND_WATER_AMBIENT = 223, SND_REFUEL = 241, SND_ILLUSION_OFF = 246,
	SND_LASER = 60, SND_LASER_HIT, SND_VULCAN, SND_MISSILE, SND_ROBOT_EXPLODE, SND_ROBOT_FIRE, SND_DOOR_OPEN,
	SND_DOOR_CLOSE, SND_PICKUP, SND_SHIELD, SND_KEY = 72, SND_WEAPON_PICKUP, SND_HOSTAGE, SND_SIREN,
	SND_REACTOR_EXPLODE, SND_SHIELD_WARN, SND_FLARE, SND_MONITOR, SND_EXTRA_LIFE,
};

struct sound_link {
	std::uint8_t game;
	std::string_view name;
};
constexpr sound_link sound_links[] = {
	{SND_LAVA_HIT, "lavahiss"}, {SND_CLAW, "plyhit"}, {SND_ROBOT_HIT, "explsm"}, {SND_EXPLODE, "expllg"},
	{SND_SMALL_EXPLODE, "explsm"}, {SND_WEAPON_HIT_DOOR, "explsm"}, {SND_FORCEFIELD_HUM, "ffield"},
	{SND_FORCEFIELD_OFF, "ffield"}, {SND_SHIP_WALL, "wallhit"}, {SND_SHIP_HIT, "plyhit"},
	{SND_COUNTDOWN_SIREN, "siren"}, {SND_SELECT_FAIL, "select"}, {SND_SELECT_PRIMARY, "select"},
	{SND_SELECT_SECONDARY, "select"}, {SND_HOMING_WARN, "homing"}, {SND_HOMING_LOCK, "homing"},
	{SND_MISSILE_HIT, "explsm"}, {SND_SELECT_ALREADY, "select"}, {SND_CLOAK, "ffield"}, {SND_FLASH, "pickup"},
	{SND_INVULN, "shield"}, {SND_LAVA_AMBIENT, "lavahiss"}, {SND_WATER_AMBIENT, "lavahiss"},
	{SND_REFUEL, "refuel"}, {SND_ILLUSION_OFF, "doorcls"}, {SND_LASER, "laser"}, {SND_LASER_HIT, "lasrhit"},
	{SND_VULCAN, "vulcan"}, {SND_MISSILE, "missile"}, {SND_ROBOT_EXPLODE, "robexp"}, {SND_ROBOT_FIRE, "robfire"},
	{SND_DOOR_OPEN, "dooropen"}, {SND_DOOR_CLOSE, "doorcls"}, {SND_PICKUP, "pickup"}, {SND_SHIELD, "shield"},
	{SND_KEY, "keypick"}, {SND_WEAPON_PICKUP, "weapon"}, {SND_HOSTAGE, "hostage"}, {SND_SIREN, "siren"},
	{SND_REACTOR_EXPLODE, "reactexp"}, {SND_SHIELD_WARN, "shldwarn"}, {SND_FLARE, "flare"},
	{SND_MONITOR, "monitor"}, {SND_EXTRA_LIFE, "xlife"},
};

// Textures beyond the catalogue's list: the door frames that the wall animations step through.
constexpr std::string_view door_frame_textures[] = {
	"door01#1", "door01#2", "door01#3", "door01#4", "door02#1", "door02#2", "door02#3", "door02#4",
};
constexpr unsigned DOOR01_FRAMES = unsigned(cat::texture_count);       // texture numbers of door01#1..#4
constexpr unsigned DOOR02_FRAMES = unsigned(cat::texture_count) + 4;

// Clip numbers. 1, 2, 3, 10, 58, 61 and 62 have fixed roles in the game code.
enum clip_number : std::int32_t {
	CLIP_BIG_EXPLOSION = 0, CLIP_HIT = 1, CLIP_SMALL_EXPLOSION = 2, CLIP_LARGE_EXPLOSION = 3, CLIP_SPARK = 4,
	CLIP_VOLATILE_HIT = 5, CLIP_MAKER = 10, CLIP_ENERGY = 11, CLIP_SHIELD, CLIP_KEY_BLUE, CLIP_KEY_RED,
	CLIP_KEY_GOLD, CLIP_LASER, CLIP_CONCUSSION, CLIP_HOMING, CLIP_VULCAN_AMMO, CLIP_VULCAN, CLIP_HOSTAGE,
	CLIP_STATIC, CLIP_EXIT_EXPLOSION = 58, CLIP_APPEARANCE = 61, CLIP_POWERUP_GONE = 62, CLIP_COUNT = 63,
};

// Model slots: the three robots, the ship, the reactor, the marker, two missiles (the order of the sample
// models), then the robots' simpler models for distance.
enum model_number : std::int32_t {
	MODEL_ROBOT0 = 0, MODEL_ROBOT1, MODEL_ROBOT2, MODEL_SHIP, MODEL_REACTOR, MODEL_MARKER, MODEL_CONCUSSION,
	MODEL_HOMING, MODEL_ROBOT0_FAR, MODEL_ROBOT1_FAR, MODEL_ROBOT2_FAR, MODEL_COUNT,
};

// Weapon types (the ship's slots map onto 0-3, 8, 9, 11 and 15).
enum weapon_number : unsigned {
	WEAPON_LASER1 = 0, WEAPON_ROBOT_BLOB = 5, WEAPON_REACTOR = 6, WEAPON_CONCUSSION = 8, WEAPON_FLARE = 9,
	WEAPON_ROBOT_MISSILE = 10, WEAPON_VULCAN = 11, WEAPON_HOMING = 15, WEAPON_COUNT = 16,
};

std::uint16_t slot(std::string_view name)
{
	for (std::size_t i = 0; i < cat::bitmap_count; ++i)
		if (cat::bitmaps[i].name == name)
			return std::uint16_t(i + 1);
	return 0;
}

// A clip of the frames "base#0".."base#(n-1)".
zvtools::ham_vclip clip(std::string_view base, int frames, double seconds, double light = 0, std::int16_t sound = -1)
{
	zvtools::ham_vclip v;
	v.num_frames = frames;
	v.play_time = fl2f(seconds);
	v.frame_time = v.play_time / frames;
	v.sound_num = sound;
	v.light_value = fl2f(light);
	for (int i = 0; i < frames; ++i)
		v.frames[std::size_t(i)] = frames == 1 ? slot(base) : slot(std::string(base) + "#" + std::to_string(i));
	return v;
}

std::int16_t texture(std::string_view name)
{
	for (std::size_t i = 0; i < cat::texture_count; ++i)
		if (cat::textures[i] == name)
			return std::int16_t(i);
	return -1;
}

zvtools::ham_eclip effect(std::string_view base, int frames, double seconds, std::string_view texture_name)
{
	zvtools::ham_eclip e;
	e.vc = clip(base, frames, seconds);
	e.time_left = e.vc.frame_time;
	e.changing_wall_texture = texture(texture_name);
	return e;
}

void textures(zvtools::ham_file &h)
{
	for (const auto name : cat::textures)
		h.textures.push_back(slot(name));
	for (const auto name : door_frame_textures)
		h.textures.push_back(slot(name));
	h.tmap_info.resize(h.textures.size());
	auto info = [&h](std::string_view name) -> zvtools::ham_tmap_info & { return h.tmap_info[std::size_t(texture(name))]; };
	info("light01").lighting = fl2f(0.5);
	info("light02").lighting = fl2f(0.4);
	info("light03").lighting = fl2f(0.35);
	info("ffield#0") = {.flags = 4, .lighting = fl2f(0.3), .eclip_num = 0};
	info("lava#0") = {.flags = 1, .lighting = fl2f(0.45), .damage = fl2f(12.0), .eclip_num = 1, .slide_u = 0x40};
	info("water#0") = {.flags = 2, .lighting = fl2f(0.1), .eclip_num = 2, .slide_v = 0x30};
	info("monitr#0") = {.lighting = fl2f(0.2), .eclip_num = 3, .destroyed = texture("monitx")};
}

void sounds(zvtools::ham_file &h)
{
	h.sounds.assign(254, 0xff);
	h.alt_sounds.assign(254, 0xff);
	for (const auto &l : sound_links)
		for (std::size_t i = 0; i < cat::sound_count; ++i)
			if (cat::sounds[i] == l.name)
				h.sounds[l.game] = std::uint8_t(i);
	for (unsigned s = 1; s < 30; ++s)   // the countdown's seconds
		h.sounds[SND_COUNTDOWN_0 + s] = h.sounds[SND_COUNTDOWN_0] = std::uint8_t(cat::sound_slot("countdn"));
}

void clips(zvtools::ham_file &h)
{
	h.vclips.resize(CLIP_COUNT, clip("expsm", 6, 0.5, 0.5, SND_SMALL_EXPLODE));
	h.vclips[CLIP_BIG_EXPLOSION] = clip("explg", 8, 1.0, 1.0, SND_EXPLODE);
	h.vclips[CLIP_HIT] = clip("expsm", 6, 0.4, 0.4, SND_ROBOT_HIT);
	h.vclips[CLIP_LARGE_EXPLOSION] = clip("explg", 8, 1.2, 1.0, SND_EXPLODE);
	h.vclips[CLIP_SPARK] = clip("spark", 4, 0.25, 0.3);
	h.vclips[CLIP_VOLATILE_HIT] = clip("spark", 4, 0.3, 0.5, SND_LAVA_HIT);
	h.vclips[CLIP_MAKER] = clip("explg", 8, 1.0, 1.0);
	h.vclips[CLIP_ENERGY] = clip("pwren", 4, 0.8, 0.3);
	h.vclips[CLIP_SHIELD] = clip("pwrsh", 4, 0.8, 0.3);
	h.vclips[CLIP_KEY_BLUE] = clip("keyb", 4, 0.8, 0.3);
	h.vclips[CLIP_KEY_RED] = clip("keyr", 4, 0.8, 0.3);
	h.vclips[CLIP_KEY_GOLD] = clip("keyg", 4, 0.8, 0.3);
	h.vclips[CLIP_LASER] = clip("pwrlas", 4, 0.8, 0.3);
	h.vclips[CLIP_CONCUSSION] = clip("pwrcon", 4, 0.8, 0.3);
	h.vclips[CLIP_HOMING] = clip("pwrhom", 4, 0.8, 0.3);
	h.vclips[CLIP_VULCAN_AMMO] = clip("pwrvam", 4, 0.8, 0.3);
	h.vclips[CLIP_VULCAN] = clip("pwrvul", 4, 0.8, 0.3);
	h.vclips[CLIP_HOSTAGE] = clip("hostag", 4, 1.0, 0.2);
	h.vclips[CLIP_STATIC] = clip("static", 4, 0.4);
	h.vclips[CLIP_EXIT_EXPLOSION] = clip("explg", 8, 1.5, 1.0, SND_EXPLODE);
	h.vclips[CLIP_APPEARANCE] = clip("explg", 8, 1.0, 1.0);
	h.vclips[CLIP_POWERUP_GONE] = clip("expsm", 6, 0.5, 0.3);
}

void effects(zvtools::ham_file &h)
{
	h.effects.push_back(effect("ffield", 4, 0.4, "ffield#0"));
	h.effects.push_back(effect("lava", 4, 1.6, "lava#0"));
	h.effects.push_back(effect("water", 4, 2.0, "water#0"));
	// The monitor: shot, it explodes and shows its destroyed texture.
	zvtools::ham_eclip monitor = effect("monitr", 4, 1.2, "monitr#0");
	monitor.dest_bm_num = texture("monitx");
	monitor.dest_vclip = CLIP_LARGE_EXPLOSION;
	monitor.dest_size = fl2f(20.0);
	monitor.sound_num = -1;
	h.effects.push_back(monitor);
}

// Once the reactor is destroyed the force fields glow with the lava's molten frames (the force field's
// critical clip is the lava effect), so the countdown visibly changes the mine.
void critical_clips(zvtools::ham_file &h)
{
	constexpr std::int32_t force_field = 0, lava = 1;
	if (h.effects.size() > std::size_t(lava))
		h.effects[std::size_t(force_field)].crit_clip = lava;
}

void doors(zvtools::ham_file &h)
{
	const auto door = [](std::string_view name, int first_frame, unsigned frames_from) {
		zvtools::ham_wclip w;
		w.play_time = fl2f(1.0);
		w.num_frames = 5;
		w.frames[0] = std::int16_t(first_frame);
		for (int i = 1; i < 5; ++i)
			w.frames[std::size_t(i)] = std::int16_t(frames_from + unsigned(i) - 1);
		w.open_sound = SND_DOOR_OPEN;
		w.close_sound = SND_DOOR_CLOSE;
		for (std::size_t i = 0; i < name.size() && i < 12; ++i)
			w.filename[i] = name[i];
		return w;
	};
	h.wall_anims.push_back(door("door01.bbm", texture("door01#0"), DOOR01_FRAMES));
	h.wall_anims.push_back(door("door02.bbm", texture("door02#0"), DOOR02_FRAMES));
}

// Per difficulty level, from trainee to insane.
std::array<std::int32_t, 5> ramp(double first, double last)
{
	std::array<std::int32_t, 5> a{};
	for (int i = 0; i < 5; ++i)
		a[std::size_t(i)] = fl2f(first + (last - first) * i / 4);
	return a;
}

struct robot_kind {
	std::int32_t model;
	std::uint8_t weapon, attack_type, contains_id, contains_prob;
	std::int16_t score;
	double strength, mass, drag, speed_lo, speed_hi, wait_lo, wait_hi, turn;
	std::uint8_t behaviour, see_sound, attack_sound;
};

void robots(zvtools::ham_file &h)
{
	// A scout that fires blobs, a heavier one with homing missiles, and a clawing brute.
	constexpr robot_kind kinds[] = {
		{MODEL_ROBOT0, WEAPON_ROBOT_BLOB, 0, 1, 4, 250, 20, 4, 0.5, 20, 40, 2.0, 0.9, 0.8, 129, SND_ROBOT_FIRE,
			SND_ROBOT_FIRE},
		{MODEL_ROBOT1, WEAPON_ROBOT_MISSILE, 0, 10, 6, 600, 60, 6, 0.4, 15, 30, 4.0, 2.2, 1.2, 129,
			SND_ROBOT_FIRE, SND_MISSILE},
		{MODEL_ROBOT2, WEAPON_ROBOT_BLOB, 1, 2, 5, 400, 45, 5, 0.6, 25, 45, 1.5, 0.8, 0.6, 129, SND_ROBOT_FIRE,
			SND_CLAW},
	};
	for (const auto &k : kinds) {
		const sample_model m = sample_model(unsigned(k.model));
		const sample_robot_guns guns = sample_model_guns(m);
		const zvtools::ham_model model = sample_ham_model(m);
		zvtools::ham_robot r;
		r.model_num = k.model;
		for (unsigned g = 0; g < guns.n_guns; ++g) {
			r.gun_points[g] = {guns.gun_points[g].x, guns.gun_points[g].y, guns.gun_points[g].z};
			r.gun_submodels[g] = guns.gun_submodels[g];
		}
		r.exp1_vclip_num = CLIP_HIT;
		r.exp1_sound_num = SND_ROBOT_HIT;
		r.exp2_vclip_num = CLIP_BIG_EXPLOSION;
		r.exp2_sound_num = SND_ROBOT_EXPLODE;
		r.bytes116 = {k.weapon, 0xff, std::uint8_t(guns.n_guns), k.contains_id, 1, k.contains_prob, 7, 0};
		r.score_value = k.score;
		r.bytes126 = {0, 0};
		r.fixed128 = {0, fl2f(k.strength), fl2f(k.mass), fl2f(k.drag)};
		r.per_difficulty[0] = ramp(0.4, 0.0);                          // field of view (cosine)
		r.per_difficulty[1] = ramp(k.wait_lo, k.wait_hi);              // firing wait
		r.per_difficulty[2] = ramp(k.wait_lo, k.wait_hi);              // second firing wait
		r.per_difficulty[3] = ramp(k.turn * 1.5, k.turn * 0.6);        // turn time
		r.per_difficulty[4] = ramp(k.speed_lo, k.speed_hi);            // maximum speed
		r.per_difficulty[5] = ramp(15, 30);                            // circle distance
		r.per_difficulty_bytes[0] = {1, 1, 2, 2, 3};                   // rapid-fire count
		r.per_difficulty_bytes[1] = {0, 1, 1, 2, 3};                   // evade speed
		// cloak, attack type, see, attack and claw sounds, boss, ...
		r.bytes274 = {0, k.attack_type, k.see_sound, k.attack_sound, SND_CLAW, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
		r.bytes292 = {0, k.behaviour, 200, 0};
		// The joint lists, as the game builds them from a model's animation: each submodel belongs to the gun
		// whose chain to the root passes through it, else to the body (the entry after the guns); per gun and
		// animation state its submodels' angles are appended.
		std::array<int, 10> owner{};
		for (int sm = 0; sm < model.n_models && sm < 10; ++sm)
			owner[std::size_t(sm)] = int(guns.n_guns);
		owner[0] = -1;
		for (unsigned g = 0; g < guns.n_guns; ++g)
			for (unsigned sm = guns.gun_submodels[g], steps = 0; sm != 0 && sm < 10 && steps < 10; ++steps) {
				owner[sm] = int(g);
				const unsigned parent = model.submodel_parents[sm];
				sm = parent == 0xff ? 0 : parent;
			}
		for (unsigned g = 0; g <= guns.n_guns; ++g)
			for (unsigned state = 0; state < 5; ++state) {
				auto &entry = r.anim_states[g][state];
				entry = {0, std::int16_t(h.joints.size())};
				for (int sm = 0; sm < model.n_models && sm < 10; ++sm)
					if (owner[std::size_t(sm)] == int(g)) {
						const zvc::angles3 &a = guns.anim[state][std::size_t(sm)];
						h.joints.push_back({std::int16_t(sm), a.pitch, a.bank, a.heading});
						++entry[0];
					}
			}
		h.robots.push_back(r);
	}
}

zvtools::ham_weapon blob_weapon(std::string_view bitmap, double blob, double strength, double speed, double life)
{
	zvtools::ham_weapon w;
	w.render_type = 1;
	w.bitmap = slot(bitmap);
	w.blob_size = fl2f(blob);
	w.flash_vclip = CLIP_SPARK;
	w.robot_hit_vclip = CLIP_HIT;
	w.wall_hit_vclip = CLIP_SPARK;
	w.flash_sound = SND_LASER;
	w.robot_hit_sound = SND_LASER_HIT;
	w.wall_hit_sound = SND_LASER_HIT;
	w.flash_size = fl2f(0.6);
	w.impact_size = fl2f(1.5);
	w.strength = ramp(strength, strength);
	w.speed = ramp(speed * 0.8, speed);
	w.mass = fl2f(1.0);
	w.drag = 0;
	w.light = fl2f(0.5);
	w.lifetime = fl2f(life);
	w.bytes18 = {0, 0, 0, 0, 0, 0, 0, 0};
	return w;
}

void weapons(zvtools::ham_file &h)
{
	h.weapons.resize(WEAPON_COUNT);
	// Laser levels 1 to 4: stronger and faster bolts.
	for (unsigned level = 0; level < 4; ++level) {
		zvtools::ham_weapon w = blob_weapon("lasblt", 0.5 + 0.1 * level, 10 + 2.5 * level, 120 + 10 * level, 3.0);
		w.energy_usage = fl2f(0.5);
		w.fire_wait = fl2f(0.25);
		w.picture = slot("wlaser");
		w.hires_picture = slot("wlaserh");
		h.weapons[WEAPON_LASER1 + level] = w;
	}
	// Slots the sample robots and ship don't fire keep a plain bolt.
	for (const unsigned spare : {4u, 7u, 12u, 13u, 14u})
		h.weapons[spare] = h.weapons[WEAPON_LASER1];
	zvtools::ham_weapon blob = blob_weapon("rbtblt", 0.8, 8, 80, 4.0);
	blob.flash_sound = SND_ROBOT_FIRE;
	blob.fire_wait = fl2f(1.0);
	h.weapons[WEAPON_ROBOT_BLOB] = blob;
	zvtools::ham_weapon reactor = blob_weapon("rbtblt", 1.2, 14, 90, 5.0);
	reactor.flash_sound = SND_ROBOT_FIRE;
	reactor.fire_wait = fl2f(0.6);
	h.weapons[WEAPON_REACTOR] = reactor;
	// Missiles are models, with a blast around the hit.
	const auto missile = [](std::int32_t model, double strength, double speed, bool homing) {
		zvtools::ham_weapon w = blob_weapon("lasblt", 1.0, strength, speed, 10.0);
		w.render_type = 2;
		w.model_num = std::int16_t(model);
		w.model_num_inner = -1;
		w.flash_vclip = CLIP_SPARK;
		w.robot_hit_vclip = CLIP_LARGE_EXPLOSION;
		w.wall_hit_vclip = CLIP_LARGE_EXPLOSION;
		w.flash_sound = SND_MISSILE;
		w.robot_hit_sound = SND_MISSILE_HIT;
		w.wall_hit_sound = SND_MISSILE_HIT;
		w.impact_size = fl2f(6.0);
		w.damage_radius = fl2f(30.0);
		w.fire_wait = fl2f(0.5);
		w.ammo_usage = 1;
		w.mass = fl2f(2.0);
		w.po_len_to_width_ratio = fl2f(10.0);
		w.bytes18[3] = homing ? 1 : 0;
		return w;
	};
	zvtools::ham_weapon conc = missile(MODEL_CONCUSSION, 90, 90, false);
	conc.picture = slot("wconc");
	conc.hires_picture = slot("wconch");
	h.weapons[WEAPON_CONCUSSION] = conc;
	zvtools::ham_weapon homing = missile(MODEL_HOMING, 90, 75, true);
	homing.picture = slot("whome");
	homing.hires_picture = slot("whomeh");
	h.weapons[WEAPON_HOMING] = homing;
	zvtools::ham_weapon robot_missile = missile(MODEL_HOMING, 40, 60, true);
	robot_missile.fire_wait = fl2f(3.0);
	h.weapons[WEAPON_ROBOT_MISSILE] = robot_missile;
	// The flare sticks to walls and lights the room.
	zvtools::ham_weapon flare = blob_weapon("flare", 1.0, 1, 60, 30.0);
	flare.energy_usage = fl2f(1.0);
	flare.fire_wait = fl2f(0.5);
	flare.flash_sound = SND_FLARE;
	flare.light = fl2f(2.0);
	flare.picture = slot("wflare");
	flare.hires_picture = slot("wflareh");
	h.weapons[WEAPON_FLARE] = flare;
	// The vulcan cannon's rounds: fast sparks, one ammo unit each.
	zvtools::ham_weapon vulcan = blob_weapon("spark#0", 0.2, 7, 300, 2.0);
	vulcan.flash_sound = SND_VULCAN;
	vulcan.fire_wait = fl2f(0.07);
	vulcan.ammo_usage = 1;
	vulcan.bytes18[4] = 10;   // speed variance
	vulcan.picture = slot("wvulc");
	vulcan.hires_picture = slot("wvulch");
	h.weapons[WEAPON_VULCAN] = vulcan;
}

void powerups(zvtools::ham_file &h)
{
	// Powerup ids 0..24: extra life, energy, shield, laser, the three keys, (unused), missiles, quad lasers,
	// vulcan cannon, other cannons, bombs and missiles, vulcan ammunition, the cloak and invulnerability
	// (a thief's loot may hold a stolen cloak).
	const auto p = [](std::int32_t clip, std::int32_t sound, double size = 3.0) {
		return zvtools::ham_powerup{clip, sound, fl2f(size), fl2f(1.0 / 3)};
	};
	h.powerups.assign(25, p(CLIP_ENERGY, SND_PICKUP));
	h.powerups[0] = p(CLIP_SHIELD, SND_EXTRA_LIFE);
	h.powerups[2] = p(CLIP_SHIELD, SND_SHIELD);
	h.powerups[3] = p(CLIP_LASER, SND_WEAPON_PICKUP);
	h.powerups[4] = p(CLIP_KEY_BLUE, SND_KEY, 2.5);
	h.powerups[5] = p(CLIP_KEY_RED, SND_KEY, 2.5);
	h.powerups[6] = p(CLIP_KEY_GOLD, SND_KEY, 2.5);
	h.powerups[10] = h.powerups[11] = p(CLIP_CONCUSSION, SND_WEAPON_PICKUP);
	h.powerups[12] = p(CLIP_LASER, SND_WEAPON_PICKUP);
	h.powerups[13] = p(CLIP_VULCAN, SND_WEAPON_PICKUP);
	for (const unsigned id : {14u, 15u, 16u})
		h.powerups[id] = p(CLIP_LASER, SND_WEAPON_PICKUP);
	for (const unsigned id : {17u, 20u, 21u})
		h.powerups[id] = p(CLIP_CONCUSSION, SND_WEAPON_PICKUP);
	h.powerups[18] = h.powerups[19] = p(CLIP_HOMING, SND_WEAPON_PICKUP);
	h.powerups[22] = p(CLIP_VULCAN_AMMO, SND_WEAPON_PICKUP);
}

void models(zvtools::ham_file &h)
{
	// The object bitmaps give each model its skin: robots two textures (hull, eye), the ship and reactor one;
	// the robots' distant forms share their robots' skins.
	struct skin {
		sample_model model;
		std::uint16_t first;
	};
	constexpr skin skins[MODEL_COUNT] = {{sample_model::robot0, 0}, {sample_model::robot1, 2},
		{sample_model::robot2, 4}, {sample_model::ship, 6}, {sample_model::reactor, 7}, {sample_model::marker, 0},
		{sample_model::concussion, 0}, {sample_model::homing, 0}, {sample_model::robot0_far, 0},
		{sample_model::robot1_far, 2}, {sample_model::robot2_far, 4}};
	for (const auto &s : skins) {
		zvtools::ham_model m = sample_ham_model(s.model);
		m.first_texture = m.n_textures ? s.first : 0;
		h.models.push_back(m);
	}
	for (int r = 0; r < 3; ++r)
		h.models[std::size_t(MODEL_ROBOT0 + r)].simpler_model = std::uint8_t(MODEL_ROBOT0_FAR + r + 1);
	h.dying_models.assign(MODEL_COUNT, -1);
	h.dead_models.assign(MODEL_COUNT, -1);
	for (const auto name : {"rbtsk1", "rbteye", "rbtsk2", "rbteye", "rbtsk3", "rbteye", "shipsk", "reactsk"})
		h.obj_bitmaps.push_back(slot(name));
	// The multiplayer ships' skins follow (one per player).
	h.first_multi_bitmap = std::int32_t(h.obj_bitmaps.size());
	for (int i = 0; i < 8; ++i)
		h.obj_bitmaps.push_back(slot("shipsk"));
	for (std::size_t i = 0; i < h.obj_bitmaps.size(); ++i)
		h.obj_bitmap_ptrs.push_back(std::int16_t(i));
	h.marker_model = MODEL_MARKER;
}

void ship_and_reactor(zvtools::ham_file &h)
{
	h.ship.values = {MODEL_SHIP, CLIP_BIG_EXPLOSION, fl2f(4.0), fl2f(0.033), fl2f(7.8), 0, 0, fl2f(0.5),
		fl2f(0.14)};
	// Guns 0-3 lasers (left, right, quad pair), 4-5 missiles, 6 centre (vulcan, flare), 7 rear.
	constexpr double guns[8][3] = {{-2.0, -0.4, 2.8}, {2.0, -0.4, 2.8}, {-2.6, -0.2, 2.2}, {2.6, -0.2, 2.2},
		{-1.2, -0.8, 2.0}, {1.2, -0.8, 2.0}, {0, -0.6, 3.2}, {0, 0.2, -3.0}};
	for (std::size_t i = 0; i < 8; ++i)
		h.ship.gun_points[i] = {fl2f(guns[i][0]), fl2f(guns[i][1]), fl2f(guns[i][2])};
	zvtools::ham_reactor r;
	r.model_num = MODEL_REACTOR;
	r.n_guns = 4;
	// The model's four guns, one on each side, firing outwards.
	constexpr double dirs[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
	const sample_robot_guns reactor_guns = sample_model_guns(sample_model::reactor);
	for (std::size_t i = 0; i < 4; ++i) {
		r.gun_dirs[i] = {fl2f(dirs[i][0]), fl2f(dirs[i][1]), fl2f(dirs[i][2])};
		const zvc::vec3 &p = reactor_guns.gun_points[i];
		r.gun_points[i] = i < reactor_guns.n_guns ? zvtools::ham_vec{p.x, p.y, p.z} :
			zvtools::ham_vec{fl2f(dirs[i][0] * 6.2), fl2f(1.0), fl2f(dirs[i][2] * 6.2)};
	}
	h.reactors.push_back(r);
}

void gauges_and_cockpits(zvtools::ham_file &h)
{
	for (std::size_t g = 0; g < std::size(cat::gauges); ++g) {
		h.gauges.push_back(cat::gauges[g].empty() ? 0 : slot(cat::gauges[g]));
		h.gauges_hires.push_back(cat::gauges_hires[g].empty() ? 0 : slot(cat::gauges_hires[g]));
	}
	for (const auto name : cat::cockpits)
		h.cockpits.push_back(slot(name));
}

}

// The robot AI's figures of the sample robots: the heavy robot's second weapon (gun 0's blobs) with
// bursts of three, the scout's pursuit, the claw robot's energy drain, and weapon 16, the mine that a
// fleeing robot drops behind itself.
void robot_ai_figures(zvtools::ham_file &h)
{
	if (h.robots.size() < 3)
		return;
	zvtools::ham_robot &scout = h.robots[0];
	scout.bytes274[10] = 2;                           // pursuit
	scout.bytes292[2] = 220;                          // aim
	zvtools::ham_robot &heavy = h.robots[1];
	heavy.bytes116[1] = WEAPON_ROBOT_BLOB;            // second weapon, fired by gun 0
	heavy.per_difficulty[2] = ramp(2.5, 1.2);         // its firing wait
	heavy.per_difficulty_bytes[0] = {3, 3, 3, 3, 3};  // bursts of three
	heavy.bytes274[10] = 1;
	h.robots[2].bytes126[1] = 2;                      // the claw robot drains 2.0 energy a hit
	constexpr std::size_t proximity_mine = 16;
	if (h.weapons.size() <= proximity_mine)
		h.weapons.resize(proximity_mine + 1, h.weapons.empty() ? zvtools::ham_weapon{} : h.weapons[WEAPON_LASER1]);
	zvtools::ham_weapon mine = blob_weapon("rbtblt", 1.5, 20, 0, 30.0);
	mine.bytes18[0] = 1;                              // destroyable
	mine.bytes18[1] = 1;                              // matter
	mine.fire_wait = fl2f(1.0);
	mine.damage_radius = fl2f(15.0);
	mine.flash_sound = SND_ROBOT_FIRE;
	h.weapons[proximity_mine] = mine;
}

zvtools::ham_file sample_ham_file()
{
	zvtools::ham_file h;
	h.version = 3;
	textures(h);
	sounds(h);
	clips(h);
	effects(h);
	critical_clips(h);
	doors(h);
	robots(h);
	weapons(h);
	robot_ai_figures(h);
	powerups(h);
	models(h);
	ship_and_reactor(h);
	gauges_and_cockpits(h);
	sample_boss_robots(h);
	return h;
}

void sample_gamedata(sample_set &set)
{
	set.put_file("zorvane2.ham", zvtools::ham_build(sample_second_game_ham_file()));
}

}
