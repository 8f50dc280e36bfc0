// Music: the song list (from "zvx-t.sng", else "zorvane.sng", else the default list), the song playing
// (CurrentSong), and the choice of source by the music type: the built-in songs, the CD or the jukebox.
// The list is made again at every music start and freed at shutdown.
#pragma once

#include <cstddef>

namespace ZV_NS {

// Song numbers; level songs follow from SONG_FIRST_LEVEL.
constexpr int SONG_TITLE = 0;
constexpr int SONG_BRIEFING = 1;
constexpr int SONG_ENDLEVEL = 2;
constexpr int SONG_ENDGAME = 3;
constexpr int SONG_CREDITS = 4;
constexpr int SONG_FIRST_LEVEL = 5;
// Music types (the "MusicType" setting).
constexpr int MUSIC_TYPE_NONE = 0;
constexpr int MUSIC_TYPE_BUILTIN = 1;
constexpr int MUSIC_TYPE_REDBOOK = 2;
constexpr int MUSIC_TYPE_CUSTOM = 3;
constexpr std::size_t SONG_NAME_BYTES = 16;   // 15 characters and a zero
constexpr int SONG_DEFAULT_LIST_SLOTS = 30;

// The number of the song playing, -1 none.
extern int CurrentSong;

// Builds the song list again (and starts the CD or loads the jukebox list for those music types).
void music_load_song_list();
// The list's songs, and one by number (null past the list).
int music_song_count();
const char *music_song_name(int song);
// The music type in force: the setting, unless the start-up options switch it off.
int music_type();

// Plays a song that belongs to no level (0 the title song); the song now playing, or the previous one
// when nothing new started.
int music_start_slot(int song, int loop);
// Plays the song of a level (negative: a secret level); step 0 the level's own, +1 / -1 the next or
// previous one. The song now playing, or -1.
int music_start_for_level(int level, int step);
int music_current_slot();
// Sets the music volume (0..8).
void music_set_volume(int setting);
void music_stop();
void music_pause();
void music_resume();
void music_toggle_pause();
// Stops all music and frees the song lists.
void music_shutdown();
// 1 when the CD in the drive is one of the game's own.
int music_is_known_game_cd();
// The standard handler's idle and draw passes: the CD poll, the MIDI clock, and the finished hooks of
// music files (run here, on the main thread).
void music_poll();

// The in-game keys: the previous or next level song.
void songs_play_previous();
void songs_play_next();

}
