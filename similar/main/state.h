// Saved games: the ten slot files of the pilot, the secret-level saves ("secret.sgb" of the base level,
// "secret.sgc" of the secret level) and the one file format they share ("ZGSS"). Owns the last used
// slot, the cooperative game's part of a save (State_coop, which the network layer fills) and the byte
// cursors of the format. A file is built whole in memory, written to a temporary file and renamed over
// the old one; a file is read whole and parsed with a bounded cursor, checked against its limits and
// the level before the running game changes.
#pragma once

#include "common/mathlib/fixmath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PHYSFS_File;

namespace ZV_NS {

constexpr int STATE_VERSION = ZV_GAME == 1 ? 7 : 22;
constexpr int STATE_COMPATIBLE_VERSION = ZV_GAME == 1 ? 6 : 20;   // the oldest version read
constexpr unsigned NUM_SAVE_SLOTS = 10;
constexpr std::size_t DESC_LENGTH = 20;                  // description bytes, 19 characters and a zero
constexpr unsigned THUMBNAIL_W = 100, THUMBNAIL_H = 50;
constexpr std::size_t STATE_MISSION_NAME_BYTES = 9;
constexpr std::size_t STATE_MIN_SEGMENT_BYTES = 900;     // automap and light-off bytes written at least

// Save modes: a slot chosen by the player, the base level on entering a secret level ("secret.sgb"),
// the secret level on leaving it ("secret.sgc").
constexpr int STATE_SAVE_SLOT = 0;
constexpr int STATE_SAVE_BASE = 1;
constexpr int STATE_SAVE_SECRET = 2;
// Restore modes: a slot (or a named file) restored as a new start; the player survived the secret level
// and returns with the ship it now has (lives, times, counters and hours from the file); the player died
// there and returns with the file's ship, the current keys added, then a new ship's equipment.
constexpr int STATE_RESTORE_SLOT = 0;
constexpr int STATE_RESTORE_SURVIVED = 1;
constexpr int STATE_RESTORE_DIED = 2;

// The cooperative game's rows of a save: the network layer fills this from the netgame before a save
// and reads it back after a restore. Outside cooperative games it is unused.
struct state_coop_record
{
	std::uint32_t game_id = 0;                       // the netgame's save identifier
	std::array<char, 26> mission_title{};
	std::array<char, 9> mission_name{};
	std::int32_t levelnum = 0;
	std::uint8_t difficulty = 0, game_status = 0, numplayers = 0, max_numplayers = 0, numconnected = 0;
	std::uint32_t level_time = 0;                    // the further 32-bit field of the netgame record
};
extern state_coop_record State_coop;
// The slot last saved or restored (0-9), -1 none (quick saves and the menus' first item).
extern int State_last_slot;

// The file names: "[Players/]%.8s.%cg%x" of the local callsign (s single, m cooperative), and the
// secret-level files.
std::string state_slot_file_name(unsigned slot);
std::string state_secret_file_name(bool base);
// The slot's copy of "secret.sgc": the choice digit 1-10 as one hexadecimal digit in front.
std::string state_slot_secret_copy_name(unsigned slot);

// Saves: mode 0 into a slot (quick: the last slot, when there is one), 1 "secret.sgb", 2 "secret.sgc".
// True when a file was written.
bool state_save_all(int mode, bool quick);
// The slot menus: the chosen slot 1-10 (its file name and, saving, its typed description), 0 cancelled.
int state_choose_save_slot(std::string &filename, std::array<char, DESC_LENGTH> &desc, bool quick);
int state_choose_restore_slot(std::string &filename, bool quick);
// Writes the running game into the file (through a temporary file); 1 on success, 0 after
// "Error writing savegame.\nPossibly out of disk\nspace." with the old file kept.
int state_write_game_file(const char *filename, const char *desc);
// Restores a saved game (mode 0 with no name asks for a slot); true when a game was restored.
bool state_restore_game(bool in_game, int mode, const char *filename, bool quick);
// Reads a saved game file and sets its level up; 1 on success, 0 when refused (nothing changed).
int state_read_game_file(const char *filename, int mode);
// Cooperative games: the file's game identifier when it is a save of the local player, else 0.
std::uint32_t state_file_is_valid(const char *filename);
// Moves the local ship to the centre of the level's secret-return segment with its orientation.
void state_place_player_at_return_point();
// Copies a file of the write directory (through a temporary file): 0, -2 source, -1 destination,
// -5 no buffer, -4 closing the destination, -3 a read or write failed.
int copy_file(const char *source, const char *destination);
// Keeps the time left of the ship's cloak and invulnerability when the clock restarts at 0.
void shift_player_timers_after_restore(zvc::fixed64 old_game_time);

// The whole save of the running game as bytes, in the machine's order or the other one (big_endian).
std::vector<std::uint8_t> state_build_image(const char *desc, bool big_endian);
// Restores from bytes already read (the file reader's second half): 1 restored, 0 refused unchanged.
int state_restore_image(std::span<const std::uint8_t> bytes, int mode);
// The same into the level loaded now (no level load or set-up): 1 taken, 0 refused unchanged.
int state_apply_image_to_level(std::span<const std::uint8_t> bytes, int mode);

// The file layer's write of a save's bytes; true when all were written. A test's seam stands in for it.
bool state_write_bytes(PHYSFS_File *file, const std::uint8_t *bytes, std::size_t length);

// The format's cursors. Numbers go out little-endian, or big-endian for a file of the other order;
// records made by their own little-endian writers are turned by a list of their field widths.
class state_writer
{
public:
	explicit state_writer(bool big_endian) : big_(big_endian) {}
	void u8(std::uint8_t v) { bytes_.push_back(v); }
	void u16(std::uint16_t v) { number(v, 2); }
	void u32(std::uint32_t v) { number(v, 4); }
	void s16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
	void s32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
	void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
	void raw(const void *data, std::size_t n);
	// A record in little-endian order whose numbers have these widths, one after another.
	void record(std::span<const std::uint8_t> le, std::span<const std::uint8_t> widths);
	bool big_endian() const { return big_; }
	std::vector<std::uint8_t> &bytes() { return bytes_; }
private:
	void number(std::uint32_t v, unsigned width);
	bool big_;
	std::vector<std::uint8_t> bytes_;
};

class state_reader
{
public:
	state_reader(std::span<const std::uint8_t> bytes, bool swap) : bytes_(bytes), swap_(swap) {}
	bool ok() const { return ok_; }
	bool swap() const { return swap_; }
	std::size_t position() const { return pos_; }
	std::size_t remaining() const { return bytes_.size() - pos_; }
	std::uint8_t u8();
	std::uint16_t u16() { return static_cast<std::uint16_t>(number(2)); }
	std::uint32_t u32() { return number(4); }
	std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
	std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
	// A byte stored in a 32-bit word: a swapped file's byte is the word's most significant one.
	std::uint8_t byte_in_word();
	bool skip(std::size_t n);
	// n bytes as they stand (an empty span after a short read).
	std::span<const std::uint8_t> raw(std::size_t n);
	// A record turned to little-endian order by its field widths; false after a short read.
	bool record(std::span<std::uint8_t> le, std::span<const std::uint8_t> widths);
	// Marks the file bad (a value outside its limits); every later read fails.
	bool fail() { ok_ = false; return false; }
private:
	std::uint32_t number(unsigned width);
	std::span<const std::uint8_t> bytes_;
	std::size_t pos_ = 0;
	bool swap_;
	bool ok_ = true;
};

}
