// Pilot files: the local pilot's settings in PlayerCfg and the three files named after the pilot's
// callsign: the binary pilot file ("%.8s.plr"), the options file ("%.8s.qln") and the netgame profile
// ("%.8s.ngp"); the first game keeps the pilot's network kills and deaths in "%.8s.eff" instead.
// PlayerCfg holds the defaults of reset_player_config until a pilot is read; the option menus change it
// and save it with save_player_profile. Every file is written to a temporary file beside it and renamed
// over the old one, so a failed write keeps the old file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ZV_NS {

struct netgame_record;

constexpr std::size_t WEAPON_SLOTS = ZV_GAME == 1 ? 5 : 10;   // primary (and secondary) weapon slots
constexpr std::size_t WEAPON_ORDER_BYTES = WEAPON_SLOTS + 1;  // every slot and the cut-off
constexpr std::uint8_t WEAPON_ORDER_CUT = 255;      // "never autoselect below"
constexpr std::size_t MAX_CONTROLS = 60;            // binding bytes of one device block
constexpr std::size_t BINDING_DEVICES = 3;          // keyboard, joystick, mouse
constexpr std::size_t BINDING_KEYBOARD = 0, BINDING_JOYSTICK = 1, BINDING_MOUSE = 2;
constexpr std::uint8_t BINDING_NONE = 255;
constexpr std::size_t WEAPON_KEYS = 10;             // weapon keys 1..9 and 0
constexpr std::size_t MAX_HIGHEST_LEVELS = 5000;
constexpr std::size_t MISSION_SHORT_NAME_BYTES = 9; // 8 characters and a zero
constexpr std::size_t KEYBOARD_AXES = 5;
constexpr std::size_t JOYSTICK_AXES = 6;
constexpr std::size_t MOUSE_AXES = 6;
constexpr std::size_t MULTI_MACROS = 4;
constexpr std::size_t MULTI_MACRO_BYTES = 35;       // 34 characters and a zero
constexpr std::size_t GUIDEBOT_NAME_BYTES = 10;     // 9 characters and a zero
constexpr std::size_t QLN_LINE_BYTES = 50;          // longest options-file line, terminator included
constexpr int SETTING_SLIDER_MAX = 16;              // sensitivities, dead zones, linearity, speed: 0..16

// The highest level a pilot reached in one mission (by the mission's short name).
struct highest_level_entry
{
	std::array<char, MISSION_SHORT_NAME_BYTES> shortname{};
	std::uint8_t level_num = 0;
	bool operator==(const highest_level_entry &) const = default;
};

// The pilot's settings, in the order of the pilot's files; defaults are those of reset_player_config.
struct pilot_settings
{
	std::uint8_t control_type = 0;      // kind of control device set
	std::uint8_t hud = 0;               // HUD mode
	std::uint8_t respawnkey = 0;        // respawn by any key (0) or by the fire keys
	std::uint8_t mouselook = 0;         // uncapped-turning flags of the controls menu
	std::array<std::uint8_t, WEAPON_ORDER_BYTES> primary_order{};    // auto-select orders, 255 the cut-off
	std::array<std::uint8_t, WEAPON_ORDER_BYTES> secondary_order{};
	std::array<std::array<std::uint8_t, MAX_CONTROLS>, BINDING_DEVICES> key_settings{};   // 255 unbound
	std::array<std::array<std::uint8_t, BINDING_DEVICES>, WEAPON_KEYS> weapon_key_settings{};  // key, button, button
	int default_difficulty = 1;         // 0..4
	int auto_leveling = 1;
	std::uint16_t NHighestLevels = 1;   // entries of HighestLevels in use, 1..5000
	std::array<highest_level_entry, MAX_HIGHEST_LEVELS> HighestLevels{};
	std::array<int, KEYBOARD_AXES> keyboard_sensitivity{16, 16, 16, 16, 16};
	std::array<int, JOYSTICK_AXES> joystick_sensitivity{8, 8, 8, 8, 8, 8};
	std::array<int, JOYSTICK_AXES> joystick_deadzone{};
	std::array<int, JOYSTICK_AXES> joystick_linearity{};
	std::array<int, JOYSTICK_AXES> joystick_speed{16, 16, 16, 16, 16, 16};
	std::uint8_t mouse_flightsim = 0;   // mouse flight-simulator mode
	std::array<int, MOUSE_AXES> mouse_sensitivity{8, 8, 8, 8, 8, 8};
	std::array<int, MOUSE_AXES> mouse_overrun{};
	int mouse_fsdead = 0;               // flight-sim dead zone
	int mouse_fsindi = 1;               // flight-sim indicator shown
	int cockpit_mode = 0;               // cockpit view mode to start with
	int cockpit_mode_current = 0;       // cockpit view mode in use
	std::array<int, 2> cockpit_window_views{};   // left and right cockpit windows, 0..4
	std::array<std::array<char, MULTI_MACRO_BYTES>, MULTI_MACROS> multi_macros{};
	int net_kills_total = 0;            // over all netgames
	int net_deaths_total = 0;
	std::uint8_t rettype = 0;           // reticle type
	std::array<int, 4> retrgba{0, 32, 0, 0};   // reticle red, green, blue, alpha
	int retsize = 0;
	std::uint8_t missile_view = 1;      // 0 off, 1 own missiles, 2 friendly missiles preferring own
	int headlight_on_when_picked_up = 1;
	int guided_in_main_view = 0;
#if ZV_GAME >= 2
	std::array<char, GUIDEBOT_NAME_BYTES> guidebot_name{};        // as typed
	std::array<char, GUIDEBOT_NAME_BYTES> guidebot_name_real{};   // in use
	int escorthotkeys = 1;              // guide-bot hot keys
#else
	int bombgauge = 1;                  // bomb count shown on the HUD
#endif
	int persistentdebris = 0;
	int prshot = 0;
	std::uint8_t noredundancy = 0;
	std::uint8_t multimessages = 0;
	std::uint8_t multipinghud = 0;
	std::uint8_t norankings = 0;
	std::uint8_t automapfreeflight = 0;
	std::uint8_t nofireautoselect = 0;  // 0 immediately, 1 never, 2 when firing stops
	std::uint8_t cycleautoselectonly = 0;
	std::uint8_t cloakinvultimer = 0;
	int alphaeffects = 0;               // graphics toggles
	int dynlightcolor = 0;
	bool operator==(const pilot_settings &) const = default;
};
extern pilot_settings PlayerCfg;

// Sets PlayerCfg to its defaults (the weapon orders through weapon_orders_set_default) and applies the
// bindings.
void reset_player_config();

// Reads the pilot file of the local player's callsign, then its options file (and in the first game its
// efficiency file). 2 when there is no pilot file (nothing changed), 0 on success, -1 after a message.
int read_player_file();
// Writes "zorvane.cfg", the options file and the pilot file; nothing while a demo plays back.
void save_player_profile();

// The netgame profile of the pilot: the profile fields of a netgame record. A file that can't be opened
// is left alone.
void save_netgame_settings(const netgame_record &netgame);
void load_netgame_settings(netgame_record &netgame);

// The entry of the current mission in HighestLevels, appended (level 0) when none matches; with all
// 5000 in use the last is overwritten.
highest_level_entry &find_highest_level_entry();
// Raises the current mission's highest level and saves the pilot.
void set_highest_level(std::uint8_t level);
// The current mission's highest level.
int get_highest_level();

// An order that doesn't hold each slot number and 255 exactly once becomes 255, 0, 1, ...; true when it
// was valid.
bool validate_weapon_order(std::array<std::uint8_t, WEAPON_ORDER_BYTES> &order);

// The file names of a pilot: "%.8s" of the callsign with the extension, under "Players/" with
// "-use_players_dir".
std::string pilot_file_path(const char *callsign, const char *extension);

// The pieces of the pilot files, for the readers above and for tests. plr_file_read parses a whole ".plr"
// into cfg (which holds the defaults); the outcome says what read_player_file then does.
struct plr_read_outcome
{
	int result = 0;                 // 0 read, -1 refused
	std::string title;              // the message box, when refused
	std::string message;
	bool fatal = false;             // a short read of a single number: the program ends ("reading at %lu")
	unsigned fatal_line = 0;        // where in this module the number was read
	std::size_t fatal_position = 0;
	bool guard_failed = false;      // the totals were reset; the file is written again
};
plr_read_outcome plr_file_read(std::span<const std::uint8_t> bytes, pilot_settings &cfg);
std::vector<std::uint8_t> plr_file_build(const pilot_settings &cfg);
void qln_file_read(const char *text, pilot_settings &cfg);
std::string qln_file_build(const pilot_settings &cfg);
// The guard value stored beside the net totals.
std::uint32_t net_totals_guard(std::uint32_t kills, std::uint32_t deaths);

#if ZV_GAME == 1
// The efficiency file's key line and its reader: both numbers come back only when the key line agrees.
std::string efficiency_file_build(int kills, int deaths);
bool efficiency_file_read(const char *text, int &kills, int &deaths);
// One guarded field of the key line ("%c%s" of a letter and digits): the value, or -1 when it doesn't
// decode.
long long efficiency_decode_value(char letter, const char *digits, unsigned salt);
// Writes the efficiency file of the local pilot from PlayerCfg's totals.
void save_efficiency_stats();
#endif

}
