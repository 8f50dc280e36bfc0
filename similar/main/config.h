// "zorvane.cfg": the settings that belong to the installation rather than to a pilot (volumes,
// music choices, gamma, last pilot and mission, game screen resolution, video switches). One record,
// Game_config, set to its defaults and read once at start-up, written at shutdown and whenever a
// menu changes a setting. The file is text, one "key=value" line per setting. The last pilot
// ("LastPlayer") has no field here: it is read into and written from the local player's callsign.
#pragma once

#include "common/misc/physfsx.h"

#include <array>
#include <cstdint>

namespace ZV_NS {

constexpr const char *GAME_CONFIG_FILE = "zorvane.cfg";
constexpr std::size_t CONFIG_LINE_SIZE = 1024;      // bytes of one written line, terminator included
constexpr unsigned CONFIG_MAX_VOLUME = 8;
constexpr int CONFIG_MAX_GAMMA = 16;                // gamma levels 0..16
constexpr std::size_t CALLSIGN_BYTES = 9;           // 8 characters and a zero
constexpr std::size_t MISSION_NAME_BYTES = 26;      // 25 characters and a zero
constexpr unsigned CM_MISC_MUSIC_COUNT = 5;

// A screen resolution in pixels.
struct screen_resolution
{
	std::uint16_t width;
	std::uint16_t height;
	constexpr bool operator==(const screen_resolution &) const = default;
};

struct game_config
{
	std::uint8_t DigiVolume;          // 0..8
	std::uint8_t MusicVolume;         // 0..8
	bool ReverseStereo;
	bool OrigTrackOrder;
	int MusicType;                    // 0..3 (the music code's choice)
	int CMLevelMusicPlayOrder;
	std::array<int, 2> CMLevelMusicTrack;
	std::array<char, zvc::PATH_MAX_BYTES> CMLevelMusicPath;
	std::array<std::array<char, zvc::PATH_MAX_BYTES>, CM_MISC_MUSIC_COUNT> CMMiscMusic;
	int GammaLevel;                   // 0..16, the gamma read from the file (the palette holds the one in use)
	std::array<char, MISSION_NAME_BYTES> LastMission;
	screen_resolution GameResolution; // the game screen mode ("ResolutionX", "ResolutionY")
	int AspectX;
	int AspectY;
	bool WindowMode;
	int TexFilt;
	bool TexAnisotropy;
	int MovieTexFilt;                 // second game only
	bool MovieSubtitles;              // second game only
	bool VSync;
	bool Multisample;
	bool FPSIndicator;
	bool GrabInput;
};

extern game_config Game_config;

// Every setting to its default.
void config_set_defaults();
// Sets the defaults, then reads "zorvane.cfg" through the file layer. Returns 1 when the file can't
// be opened (the defaults stand), else 0.
int read_game_config();
// Writes every key in order to a temporary file beside "zorvane.cfg" in the write directory and
// renames it over the old file, so a failed write loses nothing. Returns 0 on success, 1 on failure.
int write_game_config();

// Sets field from text only when the whole text is the number 0 or 1 (base 10).
void config_parse_bool(bool &field, const char *text);

}
