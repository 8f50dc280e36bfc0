// Title screens: the start-up sequence of movies, logos and title pictures, and the closing screen.
#pragma once

namespace ZV_NS {

// The intro movies, logo screens, title song and title pictures (skipped with "-notitles").
void show_startup_titles();
// The closing order or warning picture (skipped with "-notitles").
void show_exit_order_screen();
// Scrolls the credits (the built-in ones for null, else the named ".ctb" file) in their own window and
// returns when it closes.
void credits_show(const char *filename);

// The briefing of a level from a briefing file (the mission's ending file for the ending).
void run_briefing(const char *filename, int level);

}
