/*
 * Carries out what a wall's trigger does to the level. A crossing enters at trigger_side_crossed,
 * which filters the object, records the crossing for a demo, looks up the wall's trigger number
 * and passes it to trigger_perform_actions for the local player. That function checks the player
 * before it touches the trigger, spends a one-shot trigger, then acts on the linked sides. The
 * second game runs the single action of the trigger's type; the first game tests flag bits in
 * turn, so one trigger can do several things. A true result means the level is being left, and it
 * keeps the crossing from being sent to the other players.
 */
#include "similar/main/switch.h"

#include "common/include/valptridx.h"
#include "common/main/console.h"
#include "similar/main/bm.h"
#include "similar/main/digiobj.h"
#include "similar/main/endlevel.h"
#include "similar/main/fuelcen.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/hud.h"
#include "similar/main/mission.h"
#include "similar/main/multi.h"
#include "similar/main/newdemo.h"
#include "similar/main/player.h"
#include "similar/main/wall.h"
#if ZV_GAME == 1
#include "first_game/main/oldrecords.h"
#endif

#include <algorithm>

namespace ZV_NS {

namespace {

constexpr int SOUND_FORCEFIELD_HUM = 42;
constexpr int SOUND_FORCEFIELD_OFF = 43;
constexpr int SOUND_BAD_SELECTION = 156;
constexpr int SOUND_WALL_REMOVED = 246;

bool network_game()
{
	return (game_mode_flags & GM_NETWORK) != 0;
}

bool player_playing(unsigned pnum)
{
	return pnum < MAX_PLAYERS && Players[pnum].connected == CONNECT_PLAYING;
}

// Shields of exactly 0 still count as alive. A missing object, or one whose type is no longer
// OBJ_PLAYER, does not.
bool local_player_alive()
{
	return Local_player_object && Local_player_object->type == OBJ_PLAYER && Local_player_object->shields >= 0;
}

bool first_game_mission()
{
	return ActiveMission && ActiveMission->kind == MISSION_KIND_FIRST_GAME;
}

// The links of a trigger, each a segment of the level and a side.
template <typename Fn>
void for_each_link(const trigger &t, Fn fn)
{
	// A stored count outside the table is cut to it: a negative count visits nothing, and one
	// above MAX_WALLS_PER_LINK stops at the last entry.
	const int n = std::clamp<int>(t.num_links, 0, static_cast<int>(zvc::MAX_WALLS_PER_LINK));
	for (int i = 0; i < n; ++i)
	{
		const int segnum = t.seg[static_cast<std::size_t>(i)];
		const int sidenum = t.side[static_cast<std::size_t>(i)];
		// A bad link is passed over and the rest still act; fn gets the link's place in the table,
		// so skipped links leave gaps in the numbers it sees.
		if (!segment_number_valid(segnum) || sidenum < 0 || sidenum >= static_cast<int>(zvc::MAX_SIDES_PER_SEGMENT))
			continue;
		fn(vmsegptridx(segnum), static_cast<unsigned>(sidenum), static_cast<unsigned>(i));
	}
}

// The robot makers of the linked segments; more than 10 links is the range error of the link table.
void trigger_robot_makers(const trigger &t)
{
	// A negative count becomes an empty range. The sides are not looked at, because a robot maker
	// is a whole segment; two links to the same segment trigger it twice.
	const auto segs = ZV_PARTIAL_RANGE(t.seg, 0, static_cast<std::size_t>(std::max<int>(t.num_links, 0)));
	for (const std::int16_t segnum : segs)
		if (segment_number_valid(segnum))
			robot_center_trigger(Segments[static_cast<std::size_t>(segnum)], static_cast<unsigned>(segnum));
}

void illusion_links(const trigger &t, bool off)
{
	for_each_link(t, [off](segptridx seg, unsigned side, unsigned) {
		if (off)
		{
			wall_illusion_off(seg, side);
			digi_attach_sound_to_side(SOUND_WALL_REMOVED, static_cast<int>(seg.get_index()), side,
				segment_side_center(*seg, side), false, zvc::F1_0);
		}
		else
			wall_illusion_on(seg, side);
	});
}

// The exit: the exit sequence on a normal level, the return from a secret one.
bool trigger_exit()
{
	if (!first_game_mission())
		digi_stop_all_sounds();
	// Positive numbers are normal levels, 0 counts as finished without any sequence, and negative
	// numbers are secret levels. Level 3 starts the exit sequence here, while level -1 goes on to
	// the test for a living player.
	if (Current_level_num > 0)
	{
		endlevel_begin_exit();
		return true;
	}
	if (Current_level_num == 0)
		return true;
	if (!local_player_alive())
		return false;
	// Only a second-game mission goes back to a base level here; the others leave a secret level
	// by the exit sequence too.
	if (first_game_mission() || ZV_GAME == 1)
		endlevel_begin_exit();
	else
		return_from_secret_level();
	return true;
}

#if ZV_GAME >= 2
const char *plural(const trigger &t)
{
	// Counts the links stored in the trigger, not the sides that really changed.
	return t.num_links >= 2 ? "s" : "";
}

bool side_is_force_field(const segment &seg, unsigned sidenum)
{
	// The unsigned cast turns a negative texture number into a large one, so the single upper
	// limit guards the table at both ends.
	const auto tex = static_cast<std::uint16_t>(seg.sides[sidenum].tmap_num);
	return tex < MAX_TEXTURES && (TmapInfo[tex].flags & TMI_FORCE_FIELD);
}

// The secret exit, or the reason it refuses (true when taken).
bool trigger_secret_exit(bool show)
{
	// The first reason that fits wins, so a demo mission in a network game reports the demo.
	const char *refusal = nullptr;
	if (ActiveMission && (ActiveMission->builtin_hogsize == HOGSIZE_DEMO ||
		ActiveMission->builtin_hogsize == HOGSIZE_DEMO_OLD))
		refusal = "Secret Level Teleporter disabled in Zorvane 2 Demo";
	else if (network_game())
		refusal = "Secret Level Teleporter disabled in multiplayer!";
	else if (secret_save_absent())
		refusal = "Secret Level destroyed.  Exit disabled.";
	if (refusal)
	{
		// Only the text depends on show; the sound is played for a silenced trigger as well.
		if (show)
			hud_message_printf(HM_DEFAULT, "%s", refusal);
		digi_play_2d_sound(SOUND_BAD_SELECTION, zvc::F1_0);
		return false;
	}
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_secret_teleport(1);
	digi_stop_all_sounds();
	go_to_secret_level();
	return true;
}

// Switches the lights of the linked sides whose overlay gives light; true when any side's light changed
// (one already so does not count).
bool trigger_lights(const trigger &t, bool on)
{
	bool any = false;
	for_each_link(t, [on, &any](segptridx seg, unsigned side, unsigned) {
		// The mask strips the bits of tmap_num2 that are not part of the texture number, which
		// must be gone before it can index TmapInfo.
		const unsigned overlay = seg->sides[side].tmap_num2 & zvc::OVERLAY_TEXTURE_MASK;
		if (overlay >= MAX_TEXTURES || !TmapInfo[overlay].lighting)
			return;
		const int segnum = static_cast<int>(seg.get_index());
		if (on)
		{
			// The call stands to the right of |=, which does not short-circuit, so later links are
			// still switched once any is true.
			any |= turn_on_side_light(segnum, side) != 0;
			flickering_light_enable(segnum, side);
		}
		else
		{
			any |= turn_off_side_light(segnum, side) != 0;
			flickering_light_disable(segnum, side);
		}
	});
	return any;
}
#endif

}

#if ZV_GAME >= 2
// Works link by link and counts only those that needed a change, so callers can keep silent when
// nothing happened. One force field among the links is enough to set force_field: three links with
// one field give "Force fields deactivated!".
trigger_wall_change trigger_change_walls(const trigger &t, std::uint8_t new_type)
{
	trigger_wall_change r;
	for_each_link(t, [&](segptridx seg, unsigned side, unsigned link) {
		const std::uint16_t wn = seg->sides[side].wall_num;
		if (zvc::wall_number_is_none(wn))
		{
			zvc::console_printf(zvc::CON_WARNING,
				"similar\\main\\switch:182: trigger %p link %u tried to open segment %hu, side %u which is an invalid "
				"wall; ignoring.  Please report this to the level author, not to the Tessary maintainers.",
				static_cast<const void *>(&t), link, static_cast<unsigned short>(seg.get_index()), side);
			return;
		}
		wall &w = Walls[wn];
		wall *cw = nullptr;
		segment *cseg = nullptr;
		unsigned cside = 6;
		// With no neighbour, or no wall on its facing side, cw stays null and only the near wall
		// is changed.
		if (const std::int16_t child = seg->children[side]; segment_number_valid(child))
		{
			cseg = &Segments[static_cast<std::size_t>(child)];
			cside = side_toward_neighbour(static_cast<int>(seg.get_index()), *cseg);
			if (cside < zvc::MAX_SIDES_PER_SEGMENT && cseg->sides[cside].has_wall())
				cw = &Walls[vmwallptridx.index(cseg->sides[cside].wall_num)];
		}
		// Skipped only when both halves already have the type. If the near wall is open but the
		// one behind is still closed, the link is worked on. The skip also keeps a repeated
		// trigger from playing the force field sounds again.
		if (w.type == new_type && (!cw || cw->type == new_type))
			return;
		const bool field = side_is_force_field(*seg, side);
		const int segnum = static_cast<int>(seg.get_index());
		if (field)
			r.force_field = true;
		if (new_type == WALL_OPEN)
		{
			if (field)
			{
				digi_attach_sound_to_side(SOUND_FORCEFIELD_OFF, segnum, side, segment_side_center(*seg, side), false,
					zvc::F1_0);
				// The hum belongs to the segment and side, so it must be stopped with the same
				// pair that the closing branch attaches it to.
				digi_stop_side_sound(segnum, side, SOUND_FORCEFIELD_HUM);
				w.type = new_type;
				if (cw)
					cw->type = new_type;
			}
			else
				wall_begin_cloak(seg, side);
		}
		else if (new_type == WALL_CLOSED)
		{
			if (field)
			{
				digi_attach_sound_to_side(SOUND_FORCEFIELD_HUM, segnum, side, segment_side_center(*seg, side), true,
					zvc::F1_0 / 2);
				// A force field has no fade, so both halves get their type here instead of through
				// wall_begin_decloak.
				w.type = new_type;
				if (cw)
					cw->type = new_type;
			}
			else
				wall_begin_decloak(seg, side);
		}
		else
		{
			// WALL_ILLUSION arrives here and is set directly, without a sound or a fade, even on a
			// force field.
			w.type = new_type;
			if (cw)
				cw->type = new_type;
		}
		wall_unstuck_objects(static_cast<int>(wn));
		// Each half is a wall with its own number; the distance from the start of the table turns
		// the pointer back into that number.
		if (cw)
			wall_unstuck_objects(static_cast<int>(cw - Walls.items.data()));
		++r.changed;
	});
	return r;
}

bool trigger_perform_actions(object &obj, unsigned trigger_num, unsigned pnum, bool show_messages)
{
	(void)obj;
	if (pnum >= MAX_PLAYERS)
		return false;
	if (network_game() && !player_playing(pnum))
		return false;
	// This is a reference into the table, so the flag set below lasts beyond this call.
	trigger &t = vmtrgptridx(trigger_num);
	if (t.flags & TF_DISABLED)
		return false;
	// Set before the action runs, so the trigger is spent even if its action then does nothing,
	// such as a robot maker trigger in a network game without robots.
	if (t.flags & TF_ONE_SHOT)
		t.flags |= TF_DISABLED;
	// In a network game pnum may be another player: doors, walls and lights still change here, but
	// the exits and the messages are for the local player alone.
	const bool local = pnum == Player_num;
	const bool show = show_messages && local && !(t.flags & TF_NO_MESSAGE);
	// "<noun>[s] <what>!": the plural when the trigger has two or more links.
	const auto say = [&](const char *noun, const char *what) {
		if (show)
			hud_message_printf(HM_DEFAULT, "%s%s %s!", noun, plural(t), what);
	};
	switch (t.type)
	{
	case TT_OPEN_DOOR:
		for_each_link(t, [](segptridx seg, unsigned side, unsigned) { wall_trigger_toggle(seg, side); });
		say("Door", "opened");
		break;
	case TT_CLOSE_DOOR:
		for_each_link(t, [](segptridx seg, unsigned side, unsigned) { wall_begin_door_close(seg, side); });
		say("Door", "closed");
		break;
	case TT_MATCEN:
		if (network_game() && !(game_mode_flags & GM_MULTI_ROBOTS))
			break;
		trigger_robot_makers(t);
		break;
	case TT_EXIT:
		if (!local)
			break;
		return trigger_exit();
	case TT_SECRET_EXIT:
		if (!local || !local_player_alive())
			break;
		return trigger_secret_exit(show);
	case TT_ILLUSION_OFF:
		illusion_links(t, true);
		say("Illusion", "off");
		break;
	case TT_ILLUSION_ON:
		illusion_links(t, false);
		say("Illusion", "on");
		break;
	case TT_UNLOCK_DOOR:
		for_each_link(t, [](segptridx seg, unsigned side, unsigned) {
			if (!seg->sides[side].has_wall())
				return;
			wall &w = Walls[vmwallptridx.index(seg->sides[side].wall_num)];
			// Unlocking also removes the key requirement. Only the linked wall is touched, not the
			// one behind it, unlike in trigger_change_walls.
			w.flags &= static_cast<std::uint8_t>(~WALL_DOOR_LOCKED);
			w.keys = KEY_NONE;
		});
		say("Door", "unlocked");
		break;
	case TT_LOCK_DOOR:
		for_each_link(t, [](segptridx seg, unsigned side, unsigned) {
			// Sets only the lock bit. A door unlocked by a trigger and then locked again keeps
			// KEY_NONE.
			if (seg->sides[side].has_wall())
				Walls[vmwallptridx.index(seg->sides[side].wall_num)].flags |= WALL_DOOR_LOCKED;
		});
		say("Door", "locked");
		break;
	case TT_OPEN_WALL:
		if (const auto r = trigger_change_walls(t, WALL_OPEN); r.changed)
			say(r.force_field ? "Force field" : "Wall", r.force_field ? "deactivated" : "opened");
		break;
	case TT_CLOSE_WALL:
		if (const auto r = trigger_change_walls(t, WALL_CLOSED); r.changed)
			say(r.force_field ? "Force field" : "Wall", r.force_field ? "activated" : "closed");
		break;
	case TT_ILLUSORY_WALL:
		trigger_change_walls(t, WALL_ILLUSION);
		break;
	case TT_LIGHT_OFF:
		if (trigger_lights(t, false))
			say("Light", "off");
		break;
	case TT_LIGHT_ON:
		if (trigger_lights(t, true))
			say("Light", "on");
		break;
	default:
		break;
	}
	return false;
}
#else
bool trigger_perform_actions(object &obj, unsigned trigger_num, unsigned pnum, bool show_messages)
{
	(void)obj, (void)show_messages;
	if (pnum >= MAX_PLAYERS)
		return false;
	if (network_game() && !player_playing(pnum))
		return false;
	trigger &t = vmtrgptridx(trigger_num);
	// The actions below test this copy, because a one-shot trigger's own flags are cleared before
	// they run. With all bits gone, the next crossing finds nothing to do.
	const std::uint16_t flags = t.flags;
	// A one-shot trigger is spent once it has acted.
	if (flags & TRIGGER_ONE_SHOT)
		t.flags = 0;
	const bool local = pnum == Player_num;
	if (flags & TRIGGER_CONTROL_DOORS)
		for_each_link(t, [](segptridx seg, unsigned side, unsigned) { wall_trigger_toggle(seg, side); });
	// This can take the shields below zero: 5 less a value of 10 leaves -5, and local_player_alive
	// then refuses a secret exit later in this same call.
	if ((flags & TRIGGER_SHIELD_DAMAGE) && local && Local_player_object)
		Local_player_object->shields -= t.value;
	if ((flags & TRIGGER_EXIT) && (flags & TRIGGER_SECRET_EXIT))
		zvc::console_printf(zvc::CON_WARNING,
			"similar\\main\\switch:311: Trigger %u is both a regular and secret exit! This is not a recommended "
			"combination.  Please report this to the level author, not to the Tessary maintainers.",
			trigger_num);
	// Tested before the secret exit, so the regular exit wins when both bits are set. Returning
	// here also skips the robot maker and illusion bits.
	if ((flags & TRIGGER_EXIT) && local)
		return trigger_exit();
	if ((flags & TRIGGER_SECRET_EXIT) && local && local_player_alive())
	{
		digi_stop_all_sounds();
		go_to_secret_level();
		return true;
	}
	if ((flags & TRIGGER_MATCEN) && !(network_game() && !(game_mode_flags & GM_MULTI_ROBOTS)))
		trigger_robot_makers(t);
	if (flags & TRIGGER_ILLUSION_OFF)
		illusion_links(t, true);
	if (flags & TRIGGER_ILLUSION_ON)
		illusion_links(t, false);
	return false;
}
#endif

bool trigger_side_crossed(segptridx seg, unsigned sidenum, object &obj, [[maybe_unused]] bool weapon_or_robot, int shot)
{
	if (network_game() && !player_playing(Player_num))
		return false;
	if (&obj != Local_player_object)
	{
		// The id is checked against both the loaded count and the table size before it indexes
		// Robot_info.
		const bool allowed = obj.type == OBJ_ROBOT && obj.id < std::min<std::size_t>(N_robot_types, MAX_ROBOT_TYPES) &&
			Robot_info[obj.id].companion;
		if (!allowed)
			return false;
	}
	// Recorded before the wall is looked at, so a crossing of a side without a trigger is in the
	// demo too. The object's number comes from its address, so obj must be an element of Objects.
	if (demo_state == ND_STATE_RECORDING)
		newdemo_write_trigger(static_cast<int>(seg.get_index()), sidenum,
			static_cast<int>(&obj - Objects.items.data()), shot);
	if (sidenum >= zvc::MAX_SIDES_PER_SEGMENT || !seg->sides[sidenum].has_wall())
		return false;
	const wall &w = Walls[vcwallptridx.index(seg->sides[sidenum].wall_num)];
	if (w.trigger == zvc::trigger_none)
		return false;
	// Performed as Player_num even when a companion robot crossed, so its crossing acts as the
	// local player's own.
	if (trigger_perform_actions(obj, w.trigger, Player_num, true))
		return true;
	if (network_game())
		multi_send_trigger(w.trigger);
	return false;
}

}
