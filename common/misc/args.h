// Start-up options: the one record of options (Game_args), filled by args_init from the default ini
// file ("zv1.ini" or "zv2.ini"), nested "-ini" files and the command line, in that order, so later
// options override earlier ones. The record is the same in both programs; the first-game program
// simply accepts fewer options. Errors in the options end the program with a user error (exit code 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvc {

// Which program reads the options: it picks the default ini file and the set of accepted options.
enum class args_game : std::uint8_t
{
	first = 1,
	second = 2,
};

constexpr std::uint16_t UDP_DEFAULT_PORT = 42424;      // port used when the host or own port is 0
constexpr std::uint16_t TRACKER_DEFAULT_PORT = 9999;
constexpr const char *TRACKER_DEFAULT_ADDR = "tracker.tessary.invalid";
constexpr int ARGS_MIN_FPS = 30;                       // "-maxfps" is clamped to 30..200 frames/s
constexpr int ARGS_MAX_FPS = 200;
constexpr std::size_t ARGS_MAX_INI_DEPTH = 10;         // ini files being read at once
constexpr std::size_t ARGS_MAX_INI_TOKENS = 1000;      // an ini file stops being read at this many tokens
constexpr std::size_t ARGS_INI_LINE_SIZE = 1024;       // bytes of one ini line, terminator included

struct game_args
{
	bool sys_no_movies;            // "-nomovies" (second game only)
	bool gfx_low_res_movies;       // "-lowresmovies" (second game only)
	bool gfx_low_res_graphics;     // "-lowresgraphics" (second game only)
	std::int32_t snd_digi_sample_rate; // 22050, "-sound11k" 11025 (second game only)
	bool ctl_no_cursor;            // "-nocursor"
	bool ctl_no_mouse;             // "-nomouse"
	bool ctl_no_sticky_keys;       // "-nostickykeys"
	bool dbg_no_grab;              // "-no-grab"
	bool dbg_show_mem_info;        // "-showmeminfo" (read by nothing)
	bool dbg_safe_log;             // "-safelog": "gamelog.txt" unbuffered
	bool sys_show_help;            // "-help", "-h", "-?", "?"
	bool sys_low_mem;              // "-lowmem"
	std::int8_t sys_use_players_dir; // "-use_players_dir" sets -8: added to the offset of the name part of "Players/..." literals
	bool sys_auto_record_demo;     // "-auto-record-demo"
	bool sys_window;               // "-window"
	bool sys_auto_demo;            // "-autodemo"
	bool gfx_low_res_font;         // "-lowresfont"
	bool snd_no_sound;             // "-nosound"
	bool snd_no_music;             // "-nomusic"
	bool sys_no_borders;           // "-noborders"
	bool sys_no_titles;            // "-notitles"
	bool snd_no_sdl_mixer;         // "-nosdlmixer"
	bool ctl_no_joystick;          // "-nojoystick"
	bool dbg_hw_surface;           // "-hwsurface"
	bool dbg_async_blit;           // "-asyncblit"
	bool dbg_norun;                // "-norun"
	bool dbg_no_double_buffer;     // "-nodoublebuffer"
	bool dbg_big_pig;              // "-bigpig"
	bool dbg_render_stats;         // "-renderstats" (read by nothing)
	bool dbg_no_bitmap_tables;     // "-nobm" (first game only)
	std::uint8_t dbg_bpp;          // 32, "-16bpp" 16
	std::uint8_t dbg_verbosity;    // 0, "-verbose" 1, "-debug" 2
	bool sys_no_nice_fps;          // "-nonicefps"
	std::int32_t sys_max_fps;      // "-maxfps" n, clamped to 30..200 after all options
	std::uint16_t mpl_udp_host_port; // "-udp_hostport" n (1024..65535, else ignored); 0 means 42424
	std::uint16_t mpl_udp_my_port;   // "-udp_myport" n (1024..65535, else ignored); 0 means 42424
	std::uint16_t mpl_tracker_port;  // "-tracker_hostport" n (above 65535 ignored), 9999
	std::string mpl_tracker_addr;  // "-tracker_hostaddr" s, "-no-tracker" empties it; empty = no tracker
	std::string sys_missions_dir;  // "-add-missions-dir" s: mounted under "missions/"
	std::string sys_hog_dir;       // "-hogdir" s: appended to the search path
	std::string sys_pilot;         // "-pilot" s
	std::string sys_record_demo_format; // "-record-demo-format" s
	std::string mpl_udp_host_addr; // "-udp_hostaddr" s, "localhost"
	std::string dbg_alt_text;      // "-text" s
	std::string dbg_tmap;          // "-tmap" s ("c", "fp", "quad")
};

extern game_args Game_args;

// The default ini file of a program: "zv1.ini" or "zv2.ini".
const char *args_default_ini(args_game game);

// Fills Game_args: defaults, the default ini file (through the file layer, so the file layer must be
// running with the ini's directory on the search path), then argv[1..argc-1]; clamps the frame rate,
// mounts "-add-missions-dir" and sets SDL_DISABLE_LOCK_KEYS. Returns 1; errors end the program.
int args_init(int argc, const char *const argv[], args_game game);

// Applies tokens; stack holds the names of the ini files being read, innermost last.
void args_parse(std::vector<std::string> &stack, const std::vector<std::string> &tokens, args_game game);
// Tokens of an ini file: lines split at blanks and tabs, ';' at the start of a token ends the line.
// A file that can't be opened gives no tokens.
std::vector<std::string> args_read_ini_file(const char *name);

// The help text for the program (option lines in the order of the record), defaults filled in.
std::string args_help_text(args_game game);

}
