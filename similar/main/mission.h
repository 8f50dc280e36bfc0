// Missions: the mission list and the current mission. Owns ActiveMission, the mission being played
// (its names, level and secret-level tables), which mission_load replaces and mission_unload frees; a
// mission's own archive ("%s.hog" of its path) stays mounted while it is the current mission.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZV_NS {

constexpr std::size_t MISSION_TITLE_BYTES = 26;       // 25 characters and a zero
constexpr std::size_t MISSION_NAME_CHARS = 12;        // longest level, briefing or table name of a mission file (8.3)
constexpr std::size_t MISSION_FILE_NAME_BYTES = 16;   // room for the built-in level names ("zq2leva-1.rl2") and a zero
constexpr std::size_t MAX_MISSION_LEVELS = 127;
constexpr std::size_t MAX_MISSIONS = 5000;            // entries of the list

// Mission kinds: the key of a second-game mission file that names it, and the first game's missions.
constexpr std::uint8_t MISSION_KIND_CRITICAL = 0;     // "!name"
constexpr std::uint8_t MISSION_KIND_ZNAME = 1;        // "zname"
constexpr std::uint8_t MISSION_KIND_XNAME = 2;        // "xname"
constexpr std::uint8_t MISSION_KIND_SECOND_GAME = 3;  // "name" in a ".mn2"
constexpr std::uint8_t MISSION_KIND_FIRST_GAME = 4;   // ".msn"

// Archive sizes that pick the built-in missions.
constexpr std::int32_t HOGSIZE_OEM = 6132957;          // the second game's OEM edition
constexpr std::int32_t HOGSIZE_DEMO = 4292746;         // the second game's demo
constexpr std::int32_t HOGSIZE_DEMO_OLD = 2292566;
constexpr std::int32_t HOGSIZE_FULL = 7110007;         // the second game's full editions
constexpr std::int32_t HOGSIZE_FULL_MAC = 7107354;

using mission_file_name = std::array<char, MISSION_FILE_NAME_BYTES>;

// One mission of the list.
struct mission_list_entry
{
	std::string path;                // the mission file's path without extension; a bare stem when built in
	std::int32_t builtin_hogsize = 0;   // the main archive's size for the built-in second-game mission
	std::array<char, MISSION_TITLE_BYTES> title{};
	std::uint8_t kind = MISSION_KIND_SECOND_GAME;
	std::uint8_t anarchy_only = 0;
	// The part of the path after its last "/".
	const char *filename() const;
};

// The current mission.
struct mission_record
{
	std::string path;                // without extension ("missions/x"), a bare stem when built in
	std::string mission_name;        // the title, at most 25 characters
	std::int32_t builtin_hogsize = 0;   // archive size of the built-in second-game mission, 0 otherwise
	std::uint8_t kind = MISSION_KIND_SECOND_GAME;
	std::uint8_t anarchy_only = 0;
	std::uint8_t last_level = 0;     // the number of levels
	std::int8_t last_secret_level = 0;  // minus the number of secret levels
	std::uint8_t n_secret_levels = 0;
	std::vector<mission_file_name> level_names;
	std::vector<mission_file_name> secret_level_names;
	std::vector<std::uint8_t> secret_level_table;   // per secret level: the level its secret exit leads from
	mission_file_name briefing_text_filename{};
	mission_file_name ending_text_filename{};
	mission_file_name alternate_ham_file{};          // the extra table file, empty when none
	bool has_alternate_ham = false;
	std::string mounted_archive;     // the native path of its archive ("%s.hog" of the path) while mounted
	// The part of the path after its last "/": the mission's short name.
	const char *filename() const;
};
using mission = mission_record;   // the name the level and saved-game readers use

// The current mission, or none.
extern std::unique_ptr<mission_record> ActiveMission;

// The mission list: built-in missions first, then every mission file under "missions/".
std::vector<mission_list_entry> mission_list_build(bool anarchy_allowed);
// Builds the list (anarchy-only missions included) and loads the first mission of that file name
// (ignoring case); false when there is none or it can't be loaded.
bool mission_load_named(const char *filename);
// Makes the entry the current mission; false (logged) when its file can't be read or holds no levels.
bool mission_load(const mission_list_entry &entry);
// Removes the mission's archive from the search path unless it is built in and frees its tables.
void mission_unload(mission_record &m);
// Loads the current mission's extra robot table.
void mission_load_table_file();

// The mission choice: with none or one mission the one is loaded and cont called at once (its result
// returned; false when nothing could be loaded); otherwise the list box opens (true), and choosing a
// mission there loads it and calls cont.
using mission_choice_continuation = bool (*)();
bool mission_choose(bool anarchy_allowed, const char *title, mission_choice_continuation cont);

// The level file name of a level of the current mission (level < 0: the secret level -level); null
// when the mission has no such level.
const char *mission_level_file_name(int level);
// Whether the mission shows a movie at each level's exit in place of the flythrough.
bool mission_has_exit_movies();

}
