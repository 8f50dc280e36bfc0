// The level file: load_level reads one level (".rzl" or ".rl2") into the mine tables and the object
// table: the header with the level's palette, reactor values, flickering lights and secret-return
// place, the mine section, then the game data (objects, walls, triggers, the reactor trigger block,
// robot makers, delta lights), and links, checks and repairs what it read. The globals below describe
// the level last read; every load replaces them.
#pragma once

#include "common/mathlib/vecmat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ZV_NS {

constexpr std::size_t LEVEL_NAME_LEN = 36;          // bytes of the level name, terminator included
constexpr std::size_t LEVEL_PALETTE_NAME_LEN = 13;  // bytes of the palette name, terminator included
constexpr std::size_t QOF_NAME_LEN = 13;            // bytes of one model name of the level's table
// Model names a level may list (more are refused with a warning).
constexpr std::size_t SAVE_QOF_NAME_SLOTS = 200;         // one per polygon-model slot
constexpr std::size_t MAX_SAVE_QOF_NAMES = ZV_GAME == 1 ? 84 : SAVE_QOF_NAME_SLOTS - 1;
constexpr std::size_t LEVEL_FILE_NAME_LEN = 260;

constexpr std::uint32_t LEVEL_FILE_SIGNATURE = 0x504C564C;   // "LVLP" (not checked on reading)
constexpr std::uint16_t GAME_DATA_SIGNATURE = 0x6705;
constexpr int GAME_DATA_MIN_VERSION = 22;                   // 21 and below are refused
// What the sample levels are written with.
constexpr int LEVEL_FILE_VERSION_CURRENT = ZV_GAME == 1 ? 1 : 8;
constexpr int GAME_DATA_VERSION_CURRENT = ZV_GAME == 1 ? 25 : 32;
// Offsets inside the game-data header (bytes from its start).
constexpr std::size_t GAME_DATA_HEADER_BYTES = ZV_GAME == 1 ? 119 : 143;   // 119 also at version 28 and below

// Results of load_level.
constexpr int LEVEL_LOADED = 0;
constexpr int LEVEL_BAD_GAME_DATA = 3;   // signature or version of the game data refused (the mine is read)
constexpr int LEVEL_NO_SEGMENTS = 4;     // the mine section holds no segment: the level is refused

extern std::array<char, LEVEL_FILE_NAME_LEN> Level_file_name;   // the name as opened
extern int Level_file_version;
extern std::array<char, LEVEL_NAME_LEN> Current_level_name;
extern std::array<std::array<char, QOF_NAME_LEN>, SAVE_QOF_NAME_SLOTS> Save_qof_names;
extern unsigned N_save_qof_names;
extern unsigned Level_robot_count;    // robots read from the level
extern unsigned Level_player_count;   // the next player number to hand out (player starts read)
#if ZV_GAME >= 2
extern std::array<char, LEVEL_PALETTE_NAME_LEN> Current_level_palette;
extern std::int16_t Secret_return_segment;
extern zvc::mat3 Secret_return_orient;
extern int Reactor_explosion_time;    // seconds (30 when the level gives none)
extern int Reactor_strength;          // -1: the reactor's default
#endif

// Reads the level file (retried in the mission's directory). 0 loaded; 3 bad game data. A short read
// ends the program with "reading at %lu" naming the reader; a missing file is fatal.
int load_level(const char *filename);

// The same read over the file's bytes, without the fatal endings: complete is false after a short
// read (end: where the failed read began; source, line and reader: who read) or a failed seek to the
// objects.
// pig_present stands for the existence of the first game's bitmap file. Counts beyond the tables throw
// as in the file form.
struct level_read_result
{
	int result = LEVEL_LOADED;
	bool complete = true;
	bool seek_failed = false;
	std::size_t end = 0;
	const char *source = nullptr;   // "similar\\main\\gamesave" or the mine reader's
	const char *reader = nullptr;
	unsigned line = 0;
	bool whole_record = false;      // a fixed record came up short (the file form throws PHYSFSX_short_read)
};
level_read_result load_level_bytes(std::span<const std::uint8_t> bytes, const char *filename, bool pig_present);

// The repairs of two known broken levels, by mission title, file name and file length; applied right
// after the mine section. True when something was changed.
bool level_apply_known_repairs(const char *mission_title, const char *file_name, std::int64_t file_length);

// A texture number of the first game's own levels wrapped into the texture count: -1 stays -1, a
// number at or above NumTextures becomes the number modulo it (the first-game mine reader uses it).
int gamesave_wrap_texture_index(int tmap);

}
