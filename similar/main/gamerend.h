// Frame composition: the picture of one game frame (the 3D view, or the guided missile's, the cockpit
// picture, the gauges, the HUD texts and messages, the small cockpit windows and the network score
// overlay). Owns guided_view_forced (the status bar was forced by the guided-missile view) and the
// frame-rate counter; the view records of a frame live only for that frame.
#pragma once

#include <cstdint>

namespace zvc {
struct gr_canvas;
}

namespace ZV_NS {

// 1 while the guided-missile view forced the status bar; cleared when the missile is gone.
extern int guided_view_forced;
// 1 while the netgame information box is shown over a network game (the PAUSE key toggles it).
extern int netgame_info_shown;

// Draws the frame the game window has just run, on the screen canvas.
void gamerend_frame();
// The composition itself (view, cockpit picture, gauges, texts, windows, overlay).
void gamerend_render_game_view();

// The next cockpit mode of the F3 key (none while the rear view is on or the player is dying).
void gamerend_cycle_cockpit();
// A grey box with the text centred on the screen, in the medium font; the screen flips unless no_flip.
void gamerend_draw_message_box(const char *text, bool no_flip);

// The guided-missile view is drawn this frame (the HUD messages move a line down for its title).
bool guided_missile_view_shown();

// Main archive sizes of the missions whose last level shows the reactor countdown as usual.
constexpr std::int32_t COUNTDOWN_ARCHIVE_SIZE_FULL = 6132957;
constexpr std::int32_t COUNTDOWN_ARCHIVE_SIZE_OEM = 4292746;
constexpr std::int32_t COUNTDOWN_ARCHIVE_SIZE_DEMO = 2292566;
// Whether "T-%d s" shows during a countdown: always, except on a mission's last level when its main
// archive size is non-zero and none of the three above, where only network games without robots show it.
bool gamerend_countdown_line_shown(bool last_level, std::int32_t archive_size, unsigned mode_flags);

// The frame-rate line's milliseconds for a frame time (16.16 seconds), in floating point so a frame over
// a second can't divide by zero.
double gamerend_frame_ms(std::int32_t frame_time);

// The network overlay's lifetime efficiency (kills x 100 / (kills + deaths), 0 with neither) and the
// ranking phrase's word for it (null at 60 and above: "is serving you well.").
int gamerend_lifetime_efficiency(int kills, int deaths);
const char *gamerend_ranking_word(int efficiency);
// The overlay's game-mode name ("INVALID" above 7).
const char *gamerend_game_mode_name(int mode);

}
