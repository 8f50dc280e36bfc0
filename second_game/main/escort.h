// The guide-bot: the companion robot that leads the player to a goal once it is out of its cage. Owns
// the guide-bot's level state (its goal, the goal the player asked for, the goal object, the marker key,
// the message switch and time, whether it is released and where it started), reset by
// escort_init_level at level start; its HUD messages, the goal keys and the goal menu, its name.
//
// Per frame (escort_frame, from the AI frame for the guide-bot):
// - released: the first time it leaves the segment it was in when the level started ("GAHOOGA!");
// - mode 9 follows its path to the goal; a path is planned again at most every ESCORT_REPLAN_TIME when
//   it ends (paths are cut at 127 points) or the goal moved;
// - more than ESCORT_MAX_LEAD ahead of the player it turns back (mode 8, "Coming back to get you.")
//   and goes on toward the goal once within ESCORT_REJOIN_DISTANCE of the player;
// - staying away (goal 13) keeps ESCORT_SCRAM_DISTANCE from the player along random paths;
// - comments: "Hey, your headlight's on!" when the headlight comes on, "CLICK!" when the player takes
//   the key it led to, "WHAMMO!" when the robot it led to is destroyed, "Oops, sorry 'bout that..."
//   when it killed the player. The flares at doors on its path are the AI frame's, after this step.
#pragma once

#include "common/mathlib/fixmath.h"
#include "similar/main/object.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZV_NS {

// Goal numbers.
constexpr int ESCORT_GOAL_UNSPECIFIED = -1;   // the next goal (escort_next_goal)
constexpr int ESCORT_GOAL_BLUE_KEY = 1;
constexpr int ESCORT_GOAL_GOLD_KEY = 2;       // the yellow key
constexpr int ESCORT_GOAL_RED_KEY = 3;
constexpr int ESCORT_GOAL_CONTROLCEN = 4;     // the reactor
constexpr int ESCORT_GOAL_EXIT = 5;
constexpr int ESCORT_GOAL_ENERGY = 6;
constexpr int ESCORT_GOAL_ENERGYCEN = 7;
constexpr int ESCORT_GOAL_SHIELD = 8;
constexpr int ESCORT_GOAL_POWERUP = 9;
constexpr int ESCORT_GOAL_ROBOT = 10;
constexpr int ESCORT_GOAL_HOSTAGE = 11;
constexpr int ESCORT_GOAL_PLAYER_SPEW = 12;   // the powerups the thief stole
constexpr int ESCORT_GOAL_SCRAM = 13;         // stay away from the player
constexpr int ESCORT_GOAL_BOSS = 15;
constexpr int ESCORT_GOAL_MARKER1 = 16;       // markers 1-9: 16-24
constexpr int ESCORT_GOAL_MARKER9 = 24;

constexpr std::uint8_t AIM_GOTO_OBJECT = 9;   // the guide-bot's mode toward its goal
constexpr std::size_t ESCORT_BFS_LIST_MAX = 70;          // segments of the goal search
constexpr int ESCORT_MAX_PATH_SEGMENTS = 200;            // depth of a path to a goal
constexpr zvc::fixed32 ESCORT_REPLAN_TIME = zvc::F1_0 / 2;          // seconds between two plans
constexpr zvc::fixed32 ESCORT_MAX_LEAD = 100 * zvc::F1_0;          // farther ahead: back to the player
constexpr zvc::fixed32 ESCORT_REJOIN_DISTANCE = 40 * zvc::F1_0;    // the player this near: on again
constexpr zvc::fixed32 ESCORT_SCRAM_DISTANCE = 80 * zvc::F1_0;
constexpr zvc::fixed32 ESCORT_WAIT_MESSAGE_TIME = 4 * zvc::F1_0;   // between two "Coming back" messages
constexpr zvc::fixed32 ESCORT_MESSAGE_HOLD = 2 * zvc::F1_0;        // a chosen goal's message time offset

// The guide-bot's level state (escort_init_level).
extern int Escort_goal;                        // the current goal, -1 none
extern int Escort_special_goal;                // the goal the player asked for, -1 none
extern int Escort_goal_objnum;                 // the goal object, -1 none
extern std::int16_t Escort_goal_signature;     // its signature when chosen
extern int Escort_goal_segnum;                 // the segment the goal's path leads to, -1 none
extern int Escort_last_key;                    // the last goal key (a marker on its second press), -1 none
extern bool Escort_messages_suppressed;
extern zvc::fixed64 Escort_last_message_time;
extern zvc::fixed64 Escort_last_path_created;  // game time of the last plan
extern bool Escort_released;
extern int Escort_start_segnum;                // the guide-bot's segment at level start, -1 unknown

// The guide-bot (a robot of a companion type), or null; its number through objnum.
object *escort_find_bot(unsigned *objnum = nullptr);

// A guide-bot message on the HUD, "name: text" in two colours, only while a released guide-bot exists
// and messages are not suppressed; the message time is remembered.
void escort_message_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void escort_message_text(const char *text);
// A goal key (KEY_1..KEY_9, KEY_0; modifier bits ignored): 1-9 energy, energy centre, shield, any
// powerup, robot, hostage, stay away, the stolen powerups, the exit; 0 the next goal; the same digit
// twice a marker of that number.
void escort_goal_key(int key);
// The goal menu (a window over the game, paused while it is open), or the refusal on the HUD.
void escort_show_goal_menu();
// Asks for the guide-bot's name and saves the pilot file.
void escort_enter_name();
// The player reached an energy centre: the guide-bot leading there goes on to its next goal.
void escort_on_energy_center_reached();
// The object was taken or destroyed: the guide-bot leading to it goes on to its next goal.
void escort_check_goal_object_taken(const object &obj);
// Forgets the goal the player asked for.
void escort_clear_key_goal();
// The goal the guide-bot would choose on its own: the keys the player lacks that it can reach, the exit
// once the reactor is destroyed, the boss, else the reactor.
int escort_next_goal();
// The word the goal menu's first line and the refusals name a goal by ("blue key", "marker 3", ...).
void escort_goal_name(int goal, char *out, std::size_t size);
// Sets the goal, shows its message and plans the path (or says why there is none).
void escort_set_goal(int goal);
// Level start: the guide-bot's state forgotten, its start segment noted.
void escort_init_level();
// One frame of the guide-bot.
void escort_frame(object &robot, unsigned objnum, ai_local_state &ai, zvc::fixed32 dist_to_player,
	int player_visibility);

}
