#include "similar/main/bm.h"

#include "common/include/valptridx.h"

namespace ZV_NS {

std::array<bitmap_index, MAX_TEXTURES> Textures{};
std::array<tmap_info, MAX_TEXTURES> TmapInfo{};
unsigned NumTextures = 0;
std::array<std::uint8_t, MAX_SOUNDS> Sounds{};
std::array<std::uint8_t, MAX_SOUNDS> AltSounds{};
std::array<effect_clip, MAX_EFFECTS> Effects{};
unsigned Num_effects = 0;
std::array<wclip, MAX_WALL_ANIMS> WallAnims{};
unsigned Num_wall_anims = 0;
std::array<robot_info, MAX_ROBOT_TYPES> Robot_info{};
unsigned N_robot_types = 0;
std::array<jointpos, MAX_ROBOT_JOINTS> Robot_joints{};
unsigned N_robot_joints = 0;
std::array<weapon_info, MAX_WEAPON_TYPES> Weapon_info{};
unsigned N_weapon_types = 0;
std::array<powerup_type_info, MAX_POWERUP_TYPES> Powerup_info{};
unsigned N_powerup_types = 0;
std::array<bitmap_index, MAX_GAUGE_BMS> Gauges{};
std::array<bitmap_index, MAX_GAUGE_BMS> Gauges_hires{};
unsigned Num_gauges = 0;
std::array<bitmap_index, MAX_OBJ_BITMAPS> ObjBitmaps{};
std::array<std::uint16_t, MAX_OBJ_BITMAPS> ObjBitmapPtrs{};
unsigned N_ObjBitmaps = 0;
player_ship Player_ship_record{};
std::array<bitmap_index, N_COCKPIT_BITMAPS> cockpit_bitmap{};
unsigned Num_cockpits = 0;
int First_multi_bitmap_num = -1;
std::array<reactor, MAX_REACTORS> Reactors{};
unsigned Num_reactors = 0;
int Marker_model_num = -1;
int Exit_model_num = -1;
int Destroyed_exit_model_num = -1;
bool Robot_replacements_loaded = false;

namespace {

zvc::vec3 read_vec(zvc::byte_reader &r)
{
	zvc::vec3 v;
	v.x = r.s32();
	v.y = r.s32();
	v.z = r.s32();
	return v;
}

// A bitmap number beyond the bitmap table reads as the placeholder.
bitmap_index read_bitmap_index(zvc::byte_reader &r)
{
	const std::uint16_t n = r.u16();
	return bitmap_index{std::uint16_t(n < MAX_BITMAP_FILES ? n : 0)};
}

}

bool tmap_info_read(zvc::byte_reader &r, tmap_info &ti)
{
	if (!r.has(TMAP_INFO_RECORD_BYTES))
		return r.skip(TMAP_INFO_RECORD_BYTES);
	ti.flags = r.u8();
	r.skip(3);
	ti.lighting = r.s32();
	ti.damage = r.s32();
	ti.eclip_num = r.s16();
	ti.destroyed = r.s16();
	ti.slide_u = r.s16();
	ti.slide_v = r.s16();
	return true;
}

bool effect_clip_read(zvc::byte_reader &r, effect_clip &ec)
{
	if (!r.has(ECLIP_RECORD_BYTES))
		return r.skip(ECLIP_RECORD_BYTES);
	vclip_read(r, ec.vc);
	ec.time_left = r.s32();
	ec.frame_count = r.s32();
	ec.changing_wall_texture = r.s16();
	ec.changing_object_texture = r.s16();
	ec.flags = r.s32();
	ec.crit_clip = r.s32();
	ec.dest_bm_num = r.s32();
	ec.dest_vclip = r.s32();
	ec.dest_eclip = r.s32();
	ec.dest_size = r.s32();
	ec.sound_num = r.s32();
	ec.segnum = r.u16();
	r.skip(2);
	ec.sidenum = r.u8();
	r.skip(3);
	return true;
}

bool wclip_read(zvc::byte_reader &r, wclip &wc)
{
	if (!r.has(WCLIP_RECORD_BYTES))
		return r.skip(WCLIP_RECORD_BYTES);
	wc.play_time = r.s32();
	wc.num_frames = r.s16();
	for (auto &f : wc.frames)
		f = r.s16();
	wc.open_sound = r.s16();
	wc.close_sound = r.s16();
	wc.flags = r.s16();
	for (auto &c : wc.filename)
		c = char(r.u8());
	wc.filename.back() = 0;
	r.skip(1);
	return true;
}

bool jointpos_read(zvc::byte_reader &r, jointpos &jp)
{
	if (!r.has(JOINTPOS_RECORD_BYTES))
		return r.skip(JOINTPOS_RECORD_BYTES);
	jp.jointnum = r.s16();
	jp.angles.pitch = r.s16();
	jp.angles.bank = r.s16();
	jp.angles.heading = r.s16();
	return true;
}

bool robot_info_read(zvc::byte_reader &r, robot_info &ri)
{
	if (!r.has(ROBOT_INFO_RECORD_BYTES))
		return r.skip(ROBOT_INFO_RECORD_BYTES);
	ri.model_num = r.s32();
	for (auto &g : ri.gun_points)
		g = read_vec(r);
	for (auto &g : ri.gun_submodels)
		g = r.u8();
	ri.exp1_vclip_num = r.s16();
	ri.exp1_sound_num = r.s16();
	ri.exp2_vclip_num = r.s16();
	ri.exp2_sound_num = r.s16();
	ri.weapon_type = r.u8();
	ri.weapon_type2 = r.u8();
	ri.n_guns = r.u8();
	ri.contains_id = r.u8();
	ri.contains_count = r.u8();
	ri.contains_prob = r.u8();
	ri.contains_type = r.u8();
	ri.kamikaze = r.u8();
	ri.score_value = r.s16();
	ri.badass = r.u8();
	ri.energy_drain = r.u8();
	ri.lighting = r.s32();
	ri.strength = r.s32();
	ri.mass = r.s32();
	ri.drag = r.s32();
	for (auto *a : {&ri.field_of_view, &ri.firing_wait, &ri.firing_wait2, &ri.turn_time, &ri.max_speed,
			&ri.circle_distance})
		for (auto &v : *a)
			v = r.s32();
	for (auto &v : ri.rapidfire_count)
		v = r.u8();
	for (auto &v : ri.evade_speed)
		v = r.u8();
	for (auto *b : {&ri.cloak_type, &ri.attack_type, &ri.see_sound, &ri.attack_sound, &ri.claw_sound,
			&ri.boss_flag, &ri.companion, &ri.smart_blobs, &ri.energy_blobs, &ri.thief, &ri.pursuit,
			&ri.lightcast, &ri.death_roll, &ri.flags, &ri.deathroll_sound})
		*b = r.u8();
	r.skip(3);
	ri.glow = r.u8();
	ri.behavior = r.u8();
	ri.aim = r.u8();
	ri.spare = r.u8();
	for (auto &gun : ri.anim_states)
		for (auto &state : gun) {
			state.n_joints = r.s16();
			state.offset = r.s16();
		}
	ri.always_0xabcd = r.s32();
	return true;
}

bool weapon_info_read(zvc::byte_reader &r, weapon_info &wi, int file_version)
{
	const bool v3 = file_version >= 3;
	const std::size_t bytes = v3 ? WEAPON_INFO_RECORD_BYTES : WEAPON_INFO_V2_RECORD_BYTES;
	if (!r.has(bytes))
		return r.skip(bytes);
	wi.render_type = r.u8();
	wi.persistent = r.u8();
	wi.model_num = r.s16();
	wi.model_num_inner = r.s16();
	wi.flash_vclip = r.u8();
	wi.robot_hit_vclip = r.u8();
	wi.flash_sound = r.s16();
	wi.wall_hit_vclip = r.u8();
	wi.fire_count = r.u8();
	wi.robot_hit_sound = r.s16();
	wi.ammo_usage = r.u8();
	wi.weapon_vclip = r.u8();
	wi.wall_hit_sound = r.s16();
	wi.destroyable = r.u8();
	wi.matter = r.u8();
	wi.bounce = r.u8();
	wi.homing_flag = r.u8();
	wi.speedvar = r.u8();
	wi.flags = r.u8();
	wi.flash = r.u8();
	wi.afterburner_size = r.u8();
	wi.children = v3 ? r.u8() : 0xff;
	wi.energy_usage = r.s32();
	wi.fire_wait = r.s32();
	wi.multi_damage_scale = v3 ? r.s32() : zvc::F1_0;
	wi.bitmap = read_bitmap_index(r);
	wi.blob_size = r.s32();
	wi.flash_size = r.s32();
	wi.impact_size = r.s32();
	for (auto &v : wi.strength)
		v = r.s32();
	for (auto &v : wi.speed)
		v = r.s32();
	wi.mass = r.s32();
	wi.drag = r.s32();
	wi.thrust = r.s32();
	wi.po_len_to_width_ratio = r.s32();
	wi.light = r.s32();
	wi.lifetime = r.s32();
	wi.damage_radius = r.s32();
	wi.picture = read_bitmap_index(r);
	wi.hires_picture = v3 ? read_bitmap_index(r) : wi.picture;
	return true;
}

bool weapon_info_read_n(zvc::byte_reader &r, std::size_t first, std::size_t count, int file_version)
{
	for (auto &wi : zvc::partial_range(__FILE__, __LINE__, "Weapon_info", Weapon_info, first, first + count))
		if (!weapon_info_read(r, wi, file_version))
			return false;
	return true;
}

bool powerup_type_info_read(zvc::byte_reader &r, powerup_type_info &pi)
{
	if (!r.has(POWERUP_INFO_RECORD_BYTES))
		return r.skip(POWERUP_INFO_RECORD_BYTES);
	pi.vclip_num = r.s32();
	pi.hit_sound = r.s32();
	pi.size = r.s32();
	pi.light = r.s32();
	return true;
}

bool player_ship_read(zvc::byte_reader &r, player_ship &ps)
{
	if (!r.has(PLAYER_SHIP_RECORD_BYTES))
		return r.skip(PLAYER_SHIP_RECORD_BYTES);
	ps.model_num = r.s32();
	ps.expl_vclip_num = r.s32();
	ps.mass = r.s32();
	ps.drag = r.s32();
	ps.max_thrust = r.s32();
	ps.reverse_thrust = r.s32();
	ps.brakes = r.s32();
	ps.wiggle = r.s32();
	ps.max_rotthrust = r.s32();
	for (auto &g : ps.gun_points)
		g = read_vec(r);
	return true;
}

bool reactor_read(zvc::byte_reader &r, reactor &rc)
{
	if (!r.has(REACTOR_RECORD_BYTES))
		return r.skip(REACTOR_RECORD_BYTES);
	rc.model_num = r.s32();
	rc.n_guns = r.s32();
	for (auto &g : rc.gun_points)
		g = read_vec(r);
	for (auto &g : rc.gun_dirs)
		g = read_vec(r);
	return true;
}

}
