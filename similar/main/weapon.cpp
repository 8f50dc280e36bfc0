// Weapon selection: selected and pending slots, cycling, keys, auto-selection, pickups and drops of weapons,
// the homing cheat, the smart mines' proximity check and the mine quake.
#include "similar/main/weapon.h"

#include "common/main/console.h"
#include "common/misc/rand.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/fvi.h"
#include "similar/main/game.h"
#include "similar/main/hud.h"
#include "similar/main/kconfig.h"
#include "similar/main/laser.h"
#include "similar/main/menu.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/playsave.h"
#include "similar/main/text.h"

#include <algorithm>
#include <cstdio>

namespace ZV_NS {

using zvc::F1_0;
using zvc::fixed32;
using zvc::fixed64;
using zvc::fixed_mul;
using zvc::game_rand;
using zvc::game_srand;

zvc::fixed32 Mine_quake_magnitude = 0;
zvc::fixed64 Mine_quake_end_time = 0;
zvc::fixed32 Level_shake_frequency = 0;
zvc::fixed32 Level_shake_duration = 0;
int Primary_firing_count = 0;

namespace {

constexpr unsigned SLOTS = unsigned(WEAPON_SLOTS);
constexpr unsigned ORDER_LEN = unsigned(WEAPON_ORDER_BYTES);
constexpr unsigned SUPER_SLOT_OFFSET = 5;           // slots n and n + 5 share weapon key n
constexpr int NOFIRE_DELAY = 2;                     // auto-select while firing: wait for the release
constexpr std::uint32_t PLAYER_FLAGS_AMMO_RACK_BIT = PLAYER_FLAGS_AMMO_RACK;
constexpr unsigned NET_MESSAGE_OBJECT_LIMIT = 40;
constexpr std::uint8_t POW_LASER = 3, POW_KEY_BLUE = 4, POW_KEY_GOLD = 6, POW_QUAD_FIRE = 12;
constexpr std::uint8_t POW_ENERGY = 1, POW_SHIELD_BOOST = 2, POW_MISSILE_1 = 10, POW_MISSILE_4 = 11;
constexpr std::uint8_t PF_BOUNCE = 0x04;
constexpr fixed32 EJECT_DISTANCE = 20 * F1_0;
constexpr fixed32 EJECT_SCATTER = 10 * F1_0;
constexpr unsigned QUAKE_STARTS = 4;
constexpr fixed32 QUAKE_START_LIFE = 2 * F1_0;
constexpr fixed32 QUAKE_LEVEL_FULL = 0x11000;       // from the level quake's middle: full shake beyond this
constexpr std::uint8_t SMART_MINE_TYPE = SUPERPROX_ID;
// The powerup that stands for each primary slot in the mine.
constexpr std::array<std::uint8_t, MAX_PRIMARY_WEAPONS> Primary_weapon_to_powerup{0, 13, 14, 15, 16, 32, 28, 29, 30, 31};
constexpr fixed32 SMART_MINE_ARM_AGE = 2 * F1_0;
constexpr fixed32 SMART_MINE_RANGE = 20 * F1_0;

std::array<fixed64, QUAKE_STARTS> Quake_starts{};
bool Quake_active = false;
fixed64 Level_quake_end = 0;
fixed64 Level_quake_start = 0;
bool Smart_mine_seen = false;

bool network_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

bool recording_demo()
{
	return demo_state == ND_STATE_RECORDING;
}

player_ship_state *ship_state(object &ship)
{
	return obj_player_state(ship);
}

const char *primary_name(unsigned slot)
{
	return text_string(TXT_PRIMARY_NAMES + slot);
}

const char *secondary_name(unsigned slot)
{
	return text_string(TXT_SECONDARY_NAMES + slot);
}

unsigned secondary_cap(const player_ship_state &ps, unsigned slot)
{
	unsigned cap = Secondary_ammo_max[slot];
	if (ps.powerup_flags & PLAYER_FLAGS_AMMO_RACK_BIT)
		cap *= 2;
	return cap;
}

unsigned vulcan_ammo_cap(const player_ship_state &ps)
{
	return (ps.powerup_flags & PLAYER_FLAGS_AMMO_RACK_BIT) ? 2 * VULCAN_AMMO_MAX : VULCAN_AMMO_MAX;
}

// An order missing a slot or the cut-off is put right (cut-off first, then every slot) and logged, so the
// walk below always finds what it looks for.
std::array<std::uint8_t, WEAPON_ORDER_BYTES> &checked_order(bool secondary)
{
	auto &order = secondary ? PlayerCfg.secondary_order : PlayerCfg.primary_order;
	if (!validate_weapon_order(order))
		zvc::console_printf(zvc::CON_NORMAL, "%s weapon list corrupt: reset", secondary ? "secondary" : "primary");
	return order;
}

// The laser slot stands in the primary order as slot 5 at the super-laser levels and as slot 0 below.
unsigned primary_order_slot(const player_ship_state &ps, unsigned slot)
{
	if constexpr (ZV_GAME >= 2)
		if (slot == PRIMARY_LASER && ps.laser_level > MAX_LASER_LEVEL)
			return PRIMARY_SUPER_LASER;
	return slot;
}

// The slot an order entry selects, or -1 when the entry does not stand for a weapon now.
int primary_entry_slot(const player_ship_state &ps, unsigned entry)
{
	if constexpr (ZV_GAME >= 2)
	{
		if (entry == PRIMARY_SUPER_LASER)
			return ps.laser_level > MAX_LASER_LEVEL ? int(PRIMARY_LASER) : -1;
		if (entry == PRIMARY_LASER && ps.laser_level > MAX_LASER_LEVEL)
			return -1;
	}
	return entry < SLOTS ? int(entry) : -1;
}

unsigned order_position(const std::array<std::uint8_t, WEAPON_ORDER_BYTES> &order, unsigned entry)
{
	for (unsigned i = 0; i < ORDER_LEN; ++i)
		if (order[i] == entry)
			return i;
	return ORDER_LEN;
}

bool primary_usable(const player_ship_state &ps, unsigned slot)
{
	return player_weapon_status(ps, slot) == WEAPON_STATUS_USABLE;
}

bool secondary_usable(const player_ship_state &ps, unsigned slot)
{
	return secondary_weapon_status(ps, slot) == WEAPON_STATUS_USABLE;
}

bool fire_held()
{
	return Controls.state[CONTROL_FIRE_PRIMARY] != 0 || Primary_firing_count > 0;
}

void demo_weapon(int kind, unsigned slot)
{
	if (recording_demo())
		newdemo_write_player_weapon(kind, int(slot));
}

// Walks the order from the entry after `from`; the first entry that passes is selected.
void cycle(object &ship, bool secondary)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps)
		return;
	const auto &order = checked_order(secondary);
	const unsigned current = secondary ? ps->secondary_weapon : primary_order_slot(*ps, ps->primary_weapon);
	unsigned pos = order_position(order, current);
	if (pos == ORDER_LEN)
		return;
	for (unsigned steps = 0; steps < ORDER_LEN; ++steps)
	{
		pos = (pos + 1) % ORDER_LEN;
		if (order[pos] == WEAPON_ORDER_CUT)
		{
			if (!PlayerCfg.cycleautoselectonly)
				continue;
			pos = ORDER_LEN - 1;   // the next step restarts at the top
			continue;
		}
		if (secondary)
		{
			if (order[pos] < SLOTS && secondary_usable(*ps, order[pos]))
			{
				secondary_weapon_select(ship, secondary_name(order[pos]), order[pos], true);
				return;
			}
			continue;
		}
		const int slot = primary_entry_slot(*ps, order[pos]);
		if (slot >= 0 && primary_usable(*ps, unsigned(slot)))
		{
			primary_weapon_select(ship, primary_name(order[pos]), unsigned(slot), true);
			return;
		}
	}
}

}

void weapon_orders_set_default()
{
	// Primary: the best weapon first, one position per slot from the highest down, so that the last
	// position is the cut-off (-1 as a byte).
	for (std::size_t i = 0; i < PlayerCfg.primary_order.size(); ++i)
		PlayerCfg.primary_order[i] = static_cast<std::uint8_t>(int(WEAPON_SLOTS) - 1 - int(i));
#if ZV_GAME == 1
	PlayerCfg.secondary_order = {4, 3, 1, 0, WEAPON_ORDER_CUT, 2};
#else
	PlayerCfg.secondary_order = {9, 8, 4, 3, 1, 5, 0, WEAPON_ORDER_CUT, 7, 6, 2};
#endif
}

unsigned player_weapon_status(const player_ship_state &ps, unsigned slot)
{
	if (slot >= SLOTS)
		return 0;
	unsigned bits = 0;
	if (ps.primary_weapon_flags & (1u << slot))
		bits |= WEAPON_STATUS_HAS;
	const unsigned type = Primary_weapon_to_weapon_info[slot];
	const fixed32 usage = type < MAX_WEAPON_TYPES ? Weapon_info[type].energy_usage : 0;
	if (ZV_GAME >= 2 && slot == PRIMARY_OMEGA)
	{
		if (ps.energy > 0 || ps.omega_charge)
			bits |= WEAPON_STATUS_ENERGY;
	}
	else if (usage == 0 || ps.energy >= usage)
		bits |= WEAPON_STATUS_ENERGY;
	if (slot == PRIMARY_VULCAN || slot == PRIMARY_GAUSS)
	{
		const unsigned ammo = type < MAX_WEAPON_TYPES ? Weapon_info[type].ammo_usage : 0;
		if (ps.vulcan_ammo >= ammo)
			bits |= WEAPON_STATUS_AMMO;
	}
	else
		bits |= WEAPON_STATUS_AMMO;
	return bits;
}

unsigned secondary_weapon_status(const player_ship_state &ps, unsigned slot)
{
	if (slot >= SLOTS)
		return 0;
	const unsigned type = Secondary_weapon_to_weapon_info[slot];
	const unsigned usage = type < MAX_WEAPON_TYPES ? Weapon_info[type].ammo_usage : 0;
	return ps.secondary_ammo[slot] && ps.secondary_ammo[slot] >= usage ? WEAPON_STATUS_USABLE : 0;
}

void primary_weapon_select(object &ship, const char *name, unsigned slot, bool with_sound)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || slot >= SLOTS)
		return;
	demo_weapon(0, slot);
	if (ps->primary_weapon != slot)
	{
		ps->fusion_charge = 0;
		ps->next_primary_fire = with_sound ? game_time + F1_0 : 0;
		if (with_sound)
			digi_play_2d_sound(SOUND_GOOD_SELECTION_PRIMARY, F1_0);
	}
	ps->primary_weapon = static_cast<std::uint8_t>(slot);
	ps->pending_primary = static_cast<std::uint8_t>(slot);
	const unsigned key_bit = 1u << (slot % SUPER_SLOT_OFFSET);
	if (slot < SUPER_SLOT_OFFSET)
		ps->primary_last_was_super = static_cast<std::uint8_t>(ps->primary_last_was_super & ~key_bit);
	else
		ps->primary_last_was_super = static_cast<std::uint8_t>(ps->primary_last_was_super | key_bit);
	if (!name)
		return;
	if (slot == PRIMARY_LASER)
		hud_message_printf(HM_DEFAULT, "%s Level %d %s", name, ps->laser_level + 1, text_string(TXT_SELECTED));
	else
		hud_message_printf(HM_DEFAULT, "%s %s", name, text_string(TXT_SELECTED));
}

void secondary_weapon_select(object &ship, const char *name, unsigned slot, bool with_sound)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || slot >= SLOTS)
		return;
	demo_weapon(1, slot);
	if (ps->secondary_weapon != slot)
	{
		ps->next_secondary_fire = with_sound ? game_time + F1_0 : 0;
		if (with_sound)
			digi_play_2d_sound(SOUND_GOOD_SELECTION_SECONDARY, F1_0);
	}
	else if (with_sound)
		digi_play_2d_sound(SOUND_ALREADY_SELECTED, F1_0);
	ps->secondary_weapon = static_cast<std::uint8_t>(slot);
	ps->pending_secondary = static_cast<std::uint8_t>(slot);
	const unsigned key_bit = 1u << (slot % SUPER_SLOT_OFFSET);
	if (slot < SUPER_SLOT_OFFSET)
		ps->secondary_last_was_super = static_cast<std::uint8_t>(ps->secondary_last_was_super & ~key_bit);
	else
		ps->secondary_last_was_super = static_cast<std::uint8_t>(ps->secondary_last_was_super | key_bit);
	if (name)
		hud_message_printf(HM_DEFAULT, "%s %s", name, text_string(TXT_SELECTED));
}

void primary_weapon_set_quiet(object &ship, unsigned slot)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || slot >= SLOTS)
		return;
	ps->primary_weapon = ps->pending_primary = static_cast<std::uint8_t>(slot);
	ps->fusion_charge = 0;
	ps->next_primary_fire = 0;
}

void secondary_weapon_reset(object &ship, unsigned slot)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || slot >= SLOTS)
		return;
	ps->secondary_weapon = ps->pending_secondary = static_cast<std::uint8_t>(slot);
	ps->next_secondary_fire = 0;
	ps->missile_gun = 0;
}

void primary_weapon_cycle(object &ship)
{
	cycle(ship, false);
}

void secondary_weapon_cycle(object &ship)
{
	cycle(ship, true);
}

namespace {

// The slots a weapon key tries in turn: the other of the pair when one is selected, else the one last
// used on the key and then the other. The first game has one slot per key.
unsigned key_candidates(unsigned key, unsigned current, bool last_was_super, std::array<unsigned, 2> &tries)
{
	const unsigned super = key + SUPER_SLOT_OFFSET;
	if (super >= SLOTS)
	{
		tries[0] = key;
		return 1;
	}
	if (current == key || current == super)
	{
		tries[0] = current == key ? super : key;
		return 1;
	}
	tries[0] = last_was_super ? super : key;
	tries[1] = last_was_super ? key : super;
	return 2;
}

}

void primary_weapon_key_select(object &ship, unsigned key)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || key >= SUPER_SLOT_OFFSET || key >= SLOTS)
		return;
	std::array<unsigned, 2> tries{};
	const unsigned n = key_candidates(key, primary_order_slot(*ps, ps->primary_weapon),
		(ps->primary_last_was_super >> key) & 1, tries);
	for (unsigned i = 0; i < n; ++i)
	{
		const int slot = primary_entry_slot(*ps, tries[i]);
		if (slot >= 0 && primary_usable(*ps, unsigned(slot)))
		{
			primary_weapon_select(ship, primary_name(tries[i]), unsigned(slot), true);
			return;
		}
	}
	hud_message_printf(HM_DEFAULT, "%s %s!", text_string(TXT_DONT_HAVE), primary_name(tries[n - 1]));
	digi_play_2d_sound(SOUND_BAD_SELECTION, F1_0);
}

void secondary_weapon_key_select(object &ship, unsigned key)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || key >= SUPER_SLOT_OFFSET || key >= SLOTS)
		return;
	std::array<unsigned, 2> tries{};
	const unsigned n = key_candidates(key, ps->secondary_weapon, (ps->secondary_last_was_super >> key) & 1, tries);
	for (unsigned i = 0; i < n; ++i)
		if (secondary_usable(*ps, tries[i]))
		{
			secondary_weapon_select(ship, secondary_name(tries[i]), tries[i], true);
			return;
		}
	hud_message_printf(HM_DEFAULT, "%s %s%s", text_string(TXT_DONT_HAVE), secondary_name(tries[n - 1]), "s");
	digi_play_2d_sound(SOUND_BAD_SELECTION, F1_0);
}

void primary_weapon_autoselect(object &ship)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || primary_usable(*ps, ps->primary_weapon))
		return;
	const auto &order = checked_order(false);
	for (unsigned i = 0; i < ORDER_LEN; ++i)
	{
		if (order[i] == WEAPON_ORDER_CUT)
			break;
		const int slot = primary_entry_slot(*ps, order[i]);
		if (slot >= 0 && primary_usable(*ps, unsigned(slot)))
		{
			primary_weapon_select(ship, primary_name(order[i]), unsigned(slot), false);
			return;
		}
	}
	hud_message_printf(HM_DEFAULT, "%s", text_string(TXT_NO_PRIMARY));
	primary_weapon_select(ship, nullptr, PRIMARY_LASER, false);
}

void secondary_weapon_autoselect()
{
	object *ship = Local_player_object;
	player_ship_state *ps = ship ? ship_state(*ship) : nullptr;
	if (!ps || secondary_usable(*ps, ps->secondary_weapon))
		return;
	const auto &order = checked_order(true);
	for (unsigned i = 0; i < ORDER_LEN; ++i)
	{
		if (order[i] == WEAPON_ORDER_CUT)
			break;
		if (order[i] < SLOTS && secondary_usable(*ps, order[i]))
		{
			secondary_weapon_select(*ship, secondary_name(order[i]), order[i], false);
			return;
		}
	}
	hud_message_printf(HM_DEFAULT, "%s", "No secondary weapons available!");
}

namespace {

// Whether an entry stands before the cut-off and before the current weapon in the order.
bool order_prefers(bool secondary, unsigned entry, unsigned current)
{
	const auto &order = checked_order(secondary);
	const unsigned cut = order_position(order, WEAPON_ORDER_CUT);
	const unsigned pos = order_position(order, entry);
	return pos < cut && pos < order_position(order, current);
}

enum class pickup_select { now, pending, never };

// While the fire control is held, the pilot's setting decides: select at once (0), wait for the
// release (2) or leave the choice (others); with the control up a pickup is selected at once.
pickup_select pickup_select_mode()
{
	if (!fire_held() || PlayerCfg.nofireautoselect == 0)
		return pickup_select::now;
	return PlayerCfg.nofireautoselect == NOFIRE_DELAY ? pickup_select::pending : pickup_select::never;
}

}

void primary_weapon_pickup_select(object &ship, unsigned slot)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || slot >= SLOTS)
		return;
	const unsigned entry = primary_order_slot(*ps, slot);
	if (!order_prefers(false, entry, primary_order_slot(*ps, ps->primary_weapon)))
		return;
	switch (pickup_select_mode())
	{
		case pickup_select::now:
			primary_weapon_select(ship, primary_name(entry), slot, true);
			break;
		case pickup_select::pending:
			ps->pending_primary = static_cast<std::uint8_t>(slot);
			break;
		case pickup_select::never:
			break;
	}
}

void weapon_pending_select_frame(object &ship)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || fire_held())
		return;
	if (ps->pending_primary != ps->primary_weapon)
	{
		if (ps->pending_primary < SLOTS && primary_usable(*ps, ps->pending_primary))
			primary_weapon_select(ship, primary_name(primary_order_slot(*ps, ps->pending_primary)), ps->pending_primary,
				true);
		else
			ps->pending_primary = ps->primary_weapon;
	}
	if (ps->pending_secondary != ps->secondary_weapon)
	{
		if (ps->pending_secondary < SLOTS && secondary_usable(*ps, ps->pending_secondary))
			secondary_weapon_select(ship, secondary_name(ps->pending_secondary), ps->pending_secondary, true);
		else
			ps->pending_secondary = ps->secondary_weapon;
	}
}

bool weapon_pick_up_primary(object &ship, unsigned slot)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || slot >= SLOTS)
		return false;
	const std::uint16_t bit = static_cast<std::uint16_t>(1u << slot);
	if (slot == PRIMARY_LASER)
	{
		ps->primary_weapon_flags |= bit;
		primary_weapon_pickup_select(ship, slot);
		return true;
	}
	if (ps->primary_weapon_flags & bit)
	{
		hud_message_printf(HM_DEFAULT | HM_REDUNDANT | HM_MAYDUPL, "%s %s!", text_string(TXT_ALREADY_HAVE),
			primary_name(slot));
		return false;
	}
	ps->primary_weapon_flags |= bit;
	primary_weapon_pickup_select(ship, slot);
	game_palette_flash_add(7, 14, 21);
	hud_message_printf(HM_DEFAULT, "%s!", primary_name(slot));
	return true;
}

unsigned weapon_pick_up_secondary(object &ship, unsigned slot, unsigned count)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || slot >= SLOTS || !count)
		return 0;
	const unsigned cap = secondary_cap(*ps, slot);
	const unsigned have = ps->secondary_ammo[slot];
	if (have >= cap)
	{
		hud_message_printf(HM_DEFAULT | HM_REDUNDANT | HM_MAYDUPL, "%s %u %ss!", text_string(TXT_ALREADY_HAVE), have,
			secondary_name(slot));
		return 0;
	}
	const unsigned taken = std::min(count, cap - have);
	ps->secondary_ammo[slot] = static_cast<std::uint8_t>(have + taken);
	if (have == 0 && order_prefers(true, slot, ps->secondary_weapon))
	{
		switch (pickup_select_mode())
		{
			case pickup_select::now:
				secondary_weapon_select(ship, secondary_name(slot), slot, true);
				break;
			case pickup_select::pending:
				ps->pending_secondary = static_cast<std::uint8_t>(slot);
				break;
			case pickup_select::never:
				break;
		}
	}
	if constexpr (ZV_GAME >= 2)
	{
		// A bomb taken becomes the drop-bomb key's kind unless the other bomb is the selected secondary.
		constexpr unsigned bomb_bit = 1u << SECONDARY_PROXIMITY;
		if (slot == SECONDARY_PROXIMITY && ps->secondary_weapon != SECONDARY_SMART_MINE)
			ps->secondary_last_was_super = static_cast<std::uint8_t>(ps->secondary_last_was_super & ~bomb_bit);
		else if (slot == SECONDARY_SMART_MINE && ps->secondary_weapon != SECONDARY_PROXIMITY)
			ps->secondary_last_was_super = static_cast<std::uint8_t>(ps->secondary_last_was_super | bomb_bit);
	}
	if (taken > 1)
	{
		game_palette_flash_add(15, 15, 15);
		hud_message_printf(HM_DEFAULT, "%u %s%s", taken, secondary_name(slot), "s");
	}
	else
	{
		game_palette_flash_add(10, 10, 10);
		hud_message_printf(HM_DEFAULT, "%s!", secondary_name(slot));
	}
	return taken;
}

unsigned weapon_pick_up_gun_rounds(object &ship, unsigned rounds, bool select)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps)
		return 0;
	const unsigned cap = vulcan_ammo_cap(*ps);
	const unsigned have = ps->vulcan_ammo;
	if (have >= cap)
		return 0;
	const unsigned taken = std::min(rounds, cap - have);
	ps->vulcan_ammo = static_cast<std::uint16_t>(have + taken);
	if (select && have == 0 && taken)
	{
		for (const unsigned slot : {unsigned(PRIMARY_VULCAN), unsigned(PRIMARY_GAUSS)})
			if (slot < SLOTS && (ps->primary_weapon_flags & (1u << slot)))
				if (order_prefers(false, slot, primary_order_slot(*ps, ps->primary_weapon)))
				{
					primary_weapon_pickup_select(ship, slot);
					break;
				}
	}
	return taken;
}

void weapon_pick_up_super_laser_check(object &ship)
{
	if constexpr (ZV_GAME >= 2)
	{
		player_ship_state *ps = ship_state(ship);
		if (!ps)
			return;
		if (order_prefers(false, PRIMARY_SUPER_LASER, primary_order_slot(*ps, ps->primary_weapon)))
			primary_weapon_select(ship, primary_name(PRIMARY_SUPER_LASER), PRIMARY_LASER, true);
		game_palette_flash_add(7, 14, 21);
	}
	else
		(void)ship;
}

void homing_weapons_cheat_on()
{
	if constexpr (ZV_GAME >= 2)
	{
		for (auto &wi : Weapon_info)
			wi.homing_flag = static_cast<std::uint8_t>(wi.homing_flag | 2);
		for (unsigned i = 0; i <= highest_object_index(); ++i)
			if (weapon_object_state *w = obj_weapon_state(Objects[i]))
				w->track_goal = -1;
	}
}

void homing_weapons_cheat_off()
{
	if constexpr (ZV_GAME >= 2)
		for (auto &wi : Weapon_info)
			wi.homing_flag = static_cast<std::uint8_t>(wi.homing_flag & ~2u);
}

int eject_powerup_from_object(object &ship, std::uint8_t powerup_id, std::uint32_t seed)
{
	if (powerup_id >= MAX_POWERUP_TYPES || ship.segnum >= Segments.count)
		return -1;
	if (network_game() && multi_message_object_count() >= NET_MESSAGE_OBJECT_LIMIT)
		return -1;
	game_srand(seed);
	vec3 pos = vec3_scale_add(ship.pos, ship.orient.forward, EJECT_DISTANCE);
	if (!(network_game() && powerup_id >= POW_KEY_BLUE && powerup_id <= POW_KEY_GOLD))
	{
		const auto scatter = [] { return fixed_mul(game_rand() - 0x4000, 2 * EJECT_SCATTER); };
		pos.x += scatter();
		pos.y += scatter();
		pos.z += scatter();
	}
	const physics_state *sp = obj_physics(ship);
	const auto made = object_create(OBJ_POWERUP, powerup_id, vmsegptridx(ship.segnum), pos, nullptr,
		Powerup_info[powerup_id].size, CT_POWERUP, MT_PHYSICS, RT_POWERUP);
	if (!made)
		return -1;
	object &o = *made.get_pointer();
	physics_state &p = o.mtype.phys_info;
	p = {};
	p.velocity = sp ? sp->velocity : vec3{};
	vec3_scale_add_to(p.velocity, ship.orient.forward, ship.size);
	p.mass = F1_0;
	p.drag = 512;
	p.flags = PF_BOUNCE;
	o.rtype.vclip_info.vclip_num = Powerup_info[powerup_id].vclip_num;
	const int vc = o.rtype.vclip_info.vclip_num;
	o.rtype.vclip_info.frametime = vc >= 0 && std::size_t(vc) < Vclip.size() ? Vclip[unsigned(vc)].frame_time : 0;
	o.rtype.vclip_info.framenum = 0;
	o.ctype.powerup_info.count = 1;
	o.ctype.powerup_info.flags = 0;
	o.ctype.powerup_info.creation_time = game_time;
	if (Local_player_object == &ship)
		o.ctype.powerup_info.flags |= 1;
	if (powerup_id == POW_ENERGY || powerup_id == POW_SHIELD_BOOST || powerup_id == POW_MISSILE_1 ||
		powerup_id == POW_MISSILE_4)
	{
		o.lifeleft = (game_rand() + 3 * F1_0) * 64;
		if (network_game())
			o.lifeleft /= 2;
	}
	return int(made.get_index());
}

void drop_primary_weapon(object &ship)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || Objects.count >= DROP_OBJECT_LIMIT)
		return;
	const unsigned slot = ps->primary_weapon < SLOTS ? ps->primary_weapon : 0;
	std::uint8_t powerup = 0;
	const char *name = primary_name(primary_order_slot(*ps, slot));
	bool quad = false;
	if (slot == PRIMARY_LASER)
	{
		if ((ps->powerup_flags & PLAYER_FLAGS_QUAD_LASERS) && !netgame_granted_quad_lasers())
		{
			powerup = POW_QUAD_FIRE;
			quad = true;
			name = text_string(TXT_QUAD_LASERS);
		}
		else if (ps->laser_level == 0)
		{
			hud_message_printf(HM_DEFAULT, "You cannot drop your base weapon!");
			return;
		}
		else if (ps->laser_level > MAX_LASER_LEVEL)
		{
			hud_message_printf(HM_DEFAULT, "You cannot drop super lasers!");
			return;
		}
		else if (ps->laser_level <= netgame_granted_laser_level())
		{
			hud_message_printf(HM_DEFAULT, "You cannot drop granted lasers!");
			return;
		}
		else
			powerup = POW_LASER;
	}
	else
	{
		if (netgame_granted_primary_flags() & (1u << slot))
		{
			hud_message_printf(HM_DEFAULT, "You cannot drop granted %s!", name);
			return;
		}
		powerup = Primary_weapon_to_powerup[slot];
	}
	const std::uint32_t seed = std::uint32_t(game_rand());
	const int objnum = eject_powerup_from_object(ship, powerup, seed);
	if (objnum < 0)
	{
		hud_message_printf(HM_DEFAULT, "Failed to drop %s!", name);
		return;
	}
	hud_message_printf(HM_DEFAULT, "%s dropped!", name);
	digi_play_2d_sound(SOUND_WEAPON_DROPPED, F1_0);
	object &drop = Objects[unsigned(objnum)];
	if (slot == PRIMARY_LASER)
	{
		if (quad)
			ps->powerup_flags &= ~PLAYER_FLAGS_QUAD_LASERS;
		else
			--ps->laser_level;
	}
	else
	{
		if (slot == PRIMARY_VULCAN || slot == PRIMARY_GAUSS)
		{
			// The two guns share one supply: a drop while both are owned takes half of it.
			const std::uint16_t both = (1u << PRIMARY_VULCAN) | (ZV_GAME >= 2 ? (1u << PRIMARY_GAUSS) : 0);
			unsigned ammo = ps->vulcan_ammo;
			if (ZV_GAME >= 2 && (ps->primary_weapon_flags & both) == both)
				ammo /= 2;
			ps->vulcan_ammo = static_cast<std::uint16_t>(ps->vulcan_ammo - ammo);
			drop.ctype.powerup_info.count = int(ammo);
		}
		if (ZV_GAME >= 2 && slot == PRIMARY_OMEGA)
		{
			drop.ctype.powerup_info.count = ps->omega_charge;
			ps->omega_charge = 0;
		}
		ps->primary_weapon_flags = static_cast<std::uint16_t>(ps->primary_weapon_flags & ~(1u << slot));
	}
	if (network_game())
		multi_send_drop_weapon(unsigned(objnum), int(seed));
	primary_weapon_autoselect(ship);
}

void drop_secondary_weapon(object &ship)
{
	player_ship_state *ps = ship_state(ship);
	if (!ps || Objects.count >= DROP_OBJECT_LIMIT)
		return;
	const unsigned slot = ps->secondary_weapon < SLOTS ? ps->secondary_weapon : 0;
	const unsigned ammo = ps->secondary_ammo[slot];
	if (!ammo)
	{
		hud_message_printf(HM_DEFAULT, "No secondary weapon to drop!");
		return;
	}
	std::uint8_t powerup = Secondary_weapon_to_powerup[slot];
	unsigned sub = 1;
	const bool mine = slot == SECONDARY_PROXIMITY || slot == SECONDARY_SMART_MINE;
	if (mine)
	{
		if (ammo < 4)
		{
			hud_message_printf(HM_DEFAULT, "You need at least 4 to drop!");
			return;
		}
		sub = 4;
	}
	else if (slot == 0 || slot == 1 || slot == 5 || slot == 6 || slot == 8)
	{
		// Missiles that come in 4-packs go as one when the count allows it.
		if (ammo % 4 == 0)
		{
			sub = 4;
			powerup = static_cast<std::uint8_t>(powerup + 1);
		}
	}
	hud_message_printf(HM_DEFAULT, "%s dropped!", secondary_name(slot));
	digi_play_2d_sound(SOUND_WEAPON_DROPPED, F1_0);
	const std::uint32_t seed = std::uint32_t(game_rand());
	const int objnum = eject_powerup_from_object(ship, powerup, seed);
	if (objnum < 0)
		return;
	if (network_game())
		multi_send_drop_weapon(unsigned(objnum), int(seed));
	ps->secondary_ammo[slot] = static_cast<std::uint8_t>(ammo - sub);
	if (ps->secondary_ammo[slot] == 0)
		secondary_weapon_autoselect();
}

void mine_proximity_check_frame()
{
	if constexpr (ZV_GAME >= 2)
	{
		const unsigned phase = unsigned(frame_counter) & 7;
		const bool all = Smart_mine_seen;
		Smart_mine_seen = false;
		const unsigned top = highest_object_index();
		for (unsigned i = 0; i <= top; ++i)
		{
			if (!all && (i & 7) != phase)
				continue;
			object &m = Objects[i];
			if (m.type != OBJ_WEAPON || m.id != SMART_MINE_TYPE)
				continue;
			weapon_object_state *w = obj_weapon_state(m);
			if (!w)
				continue;
			Smart_mine_seen = true;
			if (m.lifeleft <= 0 || game_time - w->creation_time <= SMART_MINE_ARM_AGE)
				continue;
			for (unsigned j = 0; j <= top; ++j)
			{
				object &t = Objects[j];
				if ((t.type != OBJ_ROBOT && t.type != OBJ_PLAYER) || int(j) == w->parent_num)
					continue;
				// Within 20.0 of the target's surface.
				if (vec3_dist(m.pos, t.pos) - t.size >= SMART_MINE_RANGE)
					continue;
				// The ray cast is the costly part: each pair is looked at on one frame in four.
				if (((unsigned(frame_counter) ^ (i + j)) & 3) != 0)
					continue;
				if (object_to_object_visibility(m, t, FQ_TRANSWALL))
				{
					m.lifeleft = 1;
					break;
				}
			}
		}
	}
}

void mine_quake_start()
{
	Quake_active = true;
	Mine_quake_end_time = game_time + game_rand() / 2;
	digi_play_2d_sound(SOUND_SEISMIC_DISTURBANCE_START, F1_0);
}

void mine_quake_add_start()
{
	fixed64 *oldest = &Quake_starts[0];
	for (auto &s : Quake_starts)
	{
		if (s && game_time - s > QUAKE_START_LIFE)
			s = 0;
		if (s < *oldest)
			oldest = &s;
	}
	*oldest = game_time;
}

namespace {

// Shakes the local ship (and its guided missile four times as hard) on tick frames.
void quake_shake(fixed32 v)
{
	if (!tick_this_frame)
		return;
	const fixed32 scale = (22 - v) << 11;
	if (object *ship = Local_player_object)
		if (physics_state *p = obj_physics(*ship))
		{
			p->rotvel.x += fixed_mul(game_rand() - 0x4000, scale);
			p->rotvel.z += fixed_mul(game_rand() - 0x4000, scale);
		}
	if (object *g = guided_missile_of(Player_num))
		if (physics_state *p = obj_physics(*g))
		{
			p->rotvel.x += fixed_mul(game_rand() - 0x4000, 4 * scale);
			p->rotvel.z += fixed_mul(game_rand() - 0x4000, 4 * scale);
		}
}

}

void mine_quake_blast_frame()
{
	for (auto &s : Quake_starts)
	{
		if (!s)
			continue;
		if (!Quake_active)
			mine_quake_start();
		const fixed64 delta = s - game_time + QUAKE_START_LIFE;
		if (delta < 0)
		{
			s = 0;
			continue;
		}
		const fixed32 v = std::clamp<fixed32>(fixed32(delta >> 13), 1, 16);
		Mine_quake_magnitude += v;
		quake_shake(v);
	}
}

void mine_quake_frame()
{
	if constexpr (ZV_GAME >= 2)
	{
		Mine_quake_magnitude = 0;
		mine_quake_blast_frame();
		if (Quake_active && game_time > Mine_quake_end_time && Level_quake_end <= game_time)
			Quake_active = false;
		if (!Level_shake_frequency || !Level_shake_duration)
			return;
		if (Level_quake_end <= game_time)
		{
			const fixed64 roll = 2 * fixed64(fixed_mul(game_rand(), Level_shake_frequency));
			if (roll < frame_delta)
			{
				Level_quake_start = game_time;
				Level_quake_end = game_time + Level_shake_duration;
				if (!Quake_active)
					mine_quake_start();
				if (network_game())
					multi_send_seismic(Level_shake_duration);
			}
			else
				return;
		}
		const fixed64 middle = Level_quake_start + Level_shake_duration / 2;
		const fixed64 off = std::abs(game_time - middle);
		const fixed32 v = off >= QUAKE_LEVEL_FULL ? 16 : std::max<fixed32>(fixed32(off >> 12), 1);
		Mine_quake_magnitude += v;
		quake_shake(v);
	}
}

void mine_quake_reset()
{
	Mine_quake_end_time = 0;
	Level_quake_end = 0;
	Level_quake_start = 0;
	Quake_active = false;
	Mine_quake_magnitude = 0;
}

void mine_quake_clear_starts()
{
	Quake_starts.fill(0);
}

namespace {

void reorder(bool secondary)
{
	auto &order = checked_order(secondary);
	std::array<menu_item, WEAPON_ORDER_BYTES> items{};
	std::array<std::uint8_t, WEAPON_ORDER_BYTES> shown = order;
	static char cut_text[] = "--- Never autoselect below ---";
	for (unsigned i = 0; i < ORDER_LEN; ++i)
	{
		items[i].type = MENU_BUTTON;
		items[i].value = order[i];
		items[i].text = order[i] == WEAPON_ORDER_CUT ? cut_text
			: const_cast<char *>(secondary ? secondary_name(order[i]) : primary_name(order[i]));
	}
	menu_run_reorder(secondary ? "Reorder Secondary" : "Reorder Primary", "Shift+Up/Down arrow to move item",
		ORDER_LEN, items.data());
	for (unsigned i = 0; i < ORDER_LEN; ++i)
		shown[i] = static_cast<std::uint8_t>(items[i].value);
	order = shown;
	checked_order(secondary);
}

}

void reorder_primary()
{
	reorder(false);
}

void reorder_secondary()
{
	reorder(true);
}

}
