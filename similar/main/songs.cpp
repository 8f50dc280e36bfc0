// Music: the song list, the numbered and level songs from the built-in songs, the CD or the jukebox.
#include "similar/main/songs.h"

#include "common/arch/posix/midi_stream.h"
#include "common/arch/sdl/rbaudio.h"
#include "common/misc/args.h"
#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "similar/arch/sdl/digi_midi.h"
#include "similar/arch/sdl/jukebox.h"
#include "similar/main/config.h"
#include "similar/main/game.h"
#include "similar/main/gameseq.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace ZV_NS {

// Chooses and starts the game's music from the CD, the jukebox or the built-in song files. Both
// start calls first reload the song list and take the music type afresh from the configuration,
// then hand over to the starter for that type. The starters share CurrentSong, the slot now
// playing or -1, and the CD starters also keep Last_cd_track, from which next and previous are
// counted. Hooks passed along with a song carry the music on when it ends, mostly by going back
// through the start calls.
int CurrentSong = -1;

namespace {

using song_name = std::array<char, SONG_NAME_BYTES>;

constexpr const char *SONG_LIST_FILE = "zvx-t.sng";
constexpr const char *SONG_LIST_FALLBACK = "zorvane.sng";
constexpr std::int64_t FIRST_GAME_LONG_LIST_BYTES = 422;   // the first game's list that the extension adds to
constexpr int FIRST_GAME_LIST_SONGS = 12;
constexpr int FIRST_GAME_EXTENDED_SONGS = 27;
constexpr std::size_t SONG_LINE_BYTES = 81;   // 80 characters and a zero

// A song's position in this list is its slot number, so the order of the names matters.
std::vector<song_name> Song_list;
bool Song_list_loaded = false;
int Music_type = MUSIC_TYPE_NONE;
int Last_cd_track = 0;
int Last_level_seen = 0;   // the jukebox's continuous order: 0 none seen

// The disc identifiers of the game's own CDs: none are known, so only "OrigTrackOrder" moves the first
// level track.
constexpr std::array<std::uint32_t, 0> KNOWN_GAME_CDS = {};

// Only the text after the last dot counts, in either case: "game01.HMP" passes, a name without a
// dot fails.
bool has_music_extension(const char *name)
{
	const char *const dot = std::strrchr(name, '.');
	if (!dot)
		return false;
	for (const char *e : {"hmp", "mid", "ogg", "flac", "mp3"})
		if (!strcasecmp(dot + 1, e))
			return true;
	return false;
}

void add_song(const char *name)
{
	song_name s{};
	std::snprintf(s.data(), s.size(), "%s", name);
	Song_list.push_back(s);
}

// False only when neither list file opens. A file that opens but holds no usable name still gives
// true, and the default list is then not built.
bool read_song_list_file()
{
	const char *list_name = SONG_LIST_FILE;
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(list_name);
	if (!f) {
		list_name = SONG_LIST_FALLBACK;
		f = zvc::PHYSFSX_open_read(list_name);
	}
	if (!f)
		return false;
	std::array<char, SONG_LINE_BYTES> line;
	while (zvc::PHYSFSX_fgets(line, f.get())) {
		if (!line[0])
			continue;
		char name[SONG_NAME_BYTES];
		// Takes the first word of the line, cut at 15 characters. The extension is tested after
		// the cut, so a longer name can lose its ending and be skipped.
		if (std::sscanf(line.data(), "%15s", name) == 1 && has_music_extension(name))
			add_song(name);
	}
	if constexpr (ZV_GAME == 1)
	{
		// Adds slots 12 to 26 as game08.hmp to game22.hmp, and only when exactly 12 songs were
		// read and the fallback list has the expected length.
		if (int(Song_list.size()) == FIRST_GAME_LIST_SONGS &&
			zvc::PHYSFSX_file_length(SONG_LIST_FALLBACK) == FIRST_GAME_LONG_LIST_BYTES)
			for (int n = FIRST_GAME_LIST_SONGS; n < FIRST_GAME_EXTENDED_SONGS; ++n) {
				char name[SONG_NAME_BYTES];
				std::snprintf(name, sizeof name, "game%02d.hmp", n - 4);
				add_song(name);
			}
	}
	return true;
}

void make_default_song_list()
{
	for (const char *name : {"zorvane.hmp", "briefing.hmp", "endlevel.hmp", "endgame.hmp", "credits.hmp"})
		add_song(name);
	for (int n = SONG_FIRST_LEVEL; n < SONG_DEFAULT_LIST_SLOTS; ++n) {
		char name[SONG_NAME_BYTES];
		// For n = 5 this tries game01.hmp, then game0.hmp. The first number with neither file ends
		// the list, so the level slots have no gaps.
		std::snprintf(name, sizeof name, "game%02d.hmp", n - 4);
		if (!zvc::PHYSFSX_exists(name)) {
			std::snprintf(name, sizeof name, "game%d.hmp", n - 5);
			if (!zvc::PHYSFSX_exists(name))
				break;
		}
		add_song(name);
	}
}

// Called when the title or credits track or file ends: the credits song, looping.
void title_song_hook()
{
	const game_pause_guard guard;
	music_start_slot(SONG_CREDITS, 1);
}

// CD: the level tracks ran out; they start again from the first level's.
void level_song_hook()
{
	const game_pause_guard guard;
	// Without this, the second game's CD starter could take level 1's slot as already playing and
	// return without starting a track.
	CurrentSong = -1;
	music_start_for_level(1, 0);
}

// First game, CD with its own track order: the level's one track again.
void replay_level_track_hook()
{
	const game_pause_guard guard;
	// Passes itself as the hook again, so the track repeats for as long as it is left to run out.
	zvc::rbaudio_play_tracks(Last_cd_track, Last_cd_track, replay_level_track_hook);
}

// CD songs that belong to no level: the track and whether it plays; -1 none.
int cd_track_for_song(int song, int tracks)
{
	if constexpr (ZV_GAME == 1)
	{
		switch (song) {
		case SONG_TITLE: return tracks >= 2 ? 2 : -1;
		case SONG_BRIEFING: return tracks >= 3 ? 3 : -1;
		case SONG_ENDLEVEL: return tracks >= 4 ? 4 : -1;
		case SONG_CREDITS: return tracks > 4 ? 5 : -1;
		// The end-of-game song is the disc's last track, whatever its number: track 9 on a disc of
		// nine.
		case SONG_ENDGAME: return tracks >= 1 ? tracks : -1;
		default: return -1;
		}
	}
	else
	{
		if (song == SONG_TITLE && tracks >= 2)
			return 2;
		if (song == SONG_CREDITS && tracks > 2)
			return 3;
		return -1;
	}
}

// Looping doesn't repeat the track itself: when it ends, title_song_hook starts the credits. If
// the disc has no such track or won't play it, CurrentSong stays as it was.
int start_slot_cd(int song, int loop)
{
	const int t = cd_track_for_song(song, zvc::rbaudio_track_count());
	if (t < 0 || !zvc::rbaudio_play_tracks(t, t, loop ? title_song_hook : nullptr))
		return CurrentSong;
	Last_cd_track = t;
	return CurrentSong = song;
}

int start_slot_jukebox(int song, int loop)
{
	const auto &misc = Game_config.CMMiscMusic;
	// With no end-level file configured, the level's music simply plays on.
	if (song == SONG_ENDLEVEL && CurrentSong >= SONG_FIRST_LEVEL && !misc[SONG_ENDLEVEL][0])
		return CurrentSong;
	CurrentSong = -1;
	if (song < 0 || song >= int(misc.size()))
		return CurrentSong;
	int played;
	// Here the title plays once and the hook then moves on to the credits, whatever loop says.
	if (ZV_GAME >= 2 && song == SONG_TITLE && Game_config.OrigTrackOrder)
		played = music_play_file(misc[std::size_t(song)].data(), 0, title_song_hook);
	else
		played = music_play_file(misc[std::size_t(song)].data(), loop, nullptr);
	return played ? CurrentSong = song : CurrentSong;
}

int start_slot_builtin(int song, int loop)
{
	// As with the jukebox, a missing end-level song leaves the level's music running.
	if (song == SONG_ENDLEVEL && CurrentSong >= SONG_FIRST_LEVEL &&
		(int(Song_list.size()) <= SONG_ENDLEVEL || !zvc::PHYSFSX_exists(Song_list[SONG_ENDLEVEL].data())))
		return CurrentSong;
	CurrentSong = -1;
	if (song < 0 || song >= int(Song_list.size()))
		return CurrentSong;
	return music_play_file(Song_list[std::size_t(song)].data(), loop, nullptr) ? CurrentSong = song : CurrentSong;
}

// The remainder keeps the sign of the value in C++, so count is added before the second one:
// wrap(-1, 5) is (-1 + 5) % 5 = 4. The count must be above zero.
int wrap(int value, int count)
{
	return (value % count + count) % count;
}

int start_level_cd(int level, int i, int step)
{
	const int d = zvc::rbaudio_track_count();
	const bool own_order = Game_config.OrigTrackOrder || music_is_known_game_cd();
	int first, t;
	if constexpr (ZV_GAME == 1)
	{
		// The last track is the end-of-game song; the level tracks are first..d - 1.
		first = own_order ? 6 : 1;
		// With 10 tracks in the disc's own order, first is 6 and range 4, so levels use tracks 6
		// to 9. Level 5 (i = 4) comes round to 6, as does a step forward from 9.
		const int range = d - first;
		if (range <= 0)
			t = first;
		else if (step)
			t = first + wrap(Last_cd_track + step - first, range);
		else
			t = first + i % range;
	}
	else
	{
		first = own_order ? 4 : 1;
		const int range = d + 1 - first;
		if (!step) {
			// The level's slot is already playing, so the track isn't restarted.
			if (CurrentSong >= SONG_FIRST_LEVEL && CurrentSong == i + SONG_FIRST_LEVEL)
				return CurrentSong;
			t = range <= 0 ? first : first + i % range;
		} else {
			// With 10 tracks and first = 4, range is 7: a step on from 10 gives 11, brought back
			// to 4, and a step back from 4 gives 3, brought up to 10.
			t = Last_cd_track + step;
			if (range > 0) {
				if (t < first)
					t += range;
				if (t > d)
					t -= range;
			}
		}
	}
	(void)level;
	// Cleared before the checks, so each failure below leaves no song marked as playing.
	CurrentSong = -1;
	if (!zvc::rbaudio_is_initialised() || t < 1 || t > d)
		return -1;
	bool played;
	// In its own track order the first game stays on one track per level; otherwise the disc plays
	// on from t to its last track before the hook starts over.
	if (ZV_GAME == 1 && own_order)
		played = zvc::rbaudio_play_tracks(t, t, replay_level_track_hook);
	else
		played = zvc::rbaudio_play_tracks(t, d, level_song_hook);
	if (!played)
		return -1;
	Last_cd_track = t;
	// The slot follows the level, not the track, even after a step to another track.
	return CurrentSong = i + SONG_FIRST_LEVEL;
}

int start_level_jukebox(int level, int i, int step)
{
	const int count = Game_config.CMLevelMusicTrack[1];
	// A reference, so the chosen track is written straight into the configuration.
	int &index = Game_config.CMLevelMusicTrack[0];
	if (count <= 0)
		return CurrentSong = -1;
	// Random order comes first, so next and previous also draw a random track.
	if (Game_config.CMLevelMusicPlayOrder == 2)
		index = zvc::game_rand() % count;
	else if (step)
		index = wrap(index + step, count);
	else if (Game_config.CMLevelMusicPlayOrder == 0) {
		// In continuous order a level song that is playing carries on across levels. Otherwise a
		// change of level moves one track on, from the last back to 0, while the same level keeps
		// its track.
		if (CurrentSong >= SONG_FIRST_LEVEL)
			return CurrentSong;
		if (Last_level_seen && level != Last_level_seen)
			index = index + 1 >= count ? 0 : index + 1;
		Last_level_seen = level;
	} else
		index = i % count;
	CurrentSong = -1;
	if (!jukebox_play())
		return -1;
	return CurrentSong = i + SONG_FIRST_LEVEL;
}

int start_level_builtin(int i, int step)
{
	// Built-in music has no next or previous; a step leaves the song alone.
	if (step)
		return CurrentSong;
	const int count = int(Song_list.size());
	if (count < SONG_FIRST_LEVEL + 1)
		return -1;
	// Levels beyond the list reuse its level songs: with 22 of them, level 23 (i = 22) gets the
	// first again.
	const int slot = i % (count - SONG_FIRST_LEVEL) + SONG_FIRST_LEVEL;
	return music_play_file(Song_list[std::size_t(slot)].data(), 1, nullptr) ? CurrentSong = slot : CurrentSong;
}

}

// Runs at each song start, so changes to the music settings take effect with the next song.
void music_load_song_list()
{
	Song_list.clear();
	Song_list_loaded = false;
	if (!read_song_list_file())
		make_default_song_list();
	Song_list_loaded = true;
	// The start-up options switch music off for this run only; the setting stays as the player chose.
	Music_type = Game_config.MusicType;
	if (zvc::Game_args.snd_no_music)
		Music_type = MUSIC_TYPE_NONE;
	if (Music_type == MUSIC_TYPE_REDBOOK)
		zvc::rbaudio_init();
	else if (Music_type == MUSIC_TYPE_CUSTOM) {
		if (zvc::Game_args.snd_no_sdl_mixer)
			Music_type = MUSIC_TYPE_NONE;
		else
			jukebox_load();
	}
	midi_set_volume(Game_config.MusicVolume);
	mixer_music_set_volume(Game_config.MusicVolume);
}

int music_song_count()
{
	return int(Song_list.size());
}

// The pointer leads into Song_list, which the next song start clears and refills, so it mustn't be
// kept. Null for a number outside the list.
const char *music_song_name(int song)
{
	return song >= 0 && song < int(Song_list.size()) ? Song_list[std::size_t(song)].data() : nullptr;
}

int music_type()
{
	return Music_type;
}

int music_start_slot(int song, int loop)
{
	music_load_song_list();
	if (!Song_list_loaded)
		return 0;
	switch (Music_type) {
	case MUSIC_TYPE_REDBOOK:
		return start_slot_cd(song, loop);
	case MUSIC_TYPE_CUSTOM:
		return start_slot_jukebox(song, loop);
	case MUSIC_TYPE_BUILTIN:
		return start_slot_builtin(song, loop);
	default:
		return CurrentSong = -1;
	}
}

int music_start_for_level(int level, int step)
{
	music_load_song_list();
	if (!Song_list_loaded)
		return 0;
	// Level 3 and level -2 both give 2; levels 0 and 1 both give 0.
	const int i = level < 0 ? -level : level > 0 ? level - 1 : 0;
	switch (Music_type) {
	case MUSIC_TYPE_REDBOOK:
		return start_level_cd(level, i, step);
	case MUSIC_TYPE_CUSTOM:
		return start_level_jukebox(level, i, step);
	case MUSIC_TYPE_BUILTIN:
		return start_level_builtin(i, step);
	default:
		return CurrentSong = -1;
	}
}

int music_current_slot()
{
	return CurrentSong;
}

// Nothing is stored here: the next song start applies Game_config.MusicVolume again.
void music_set_volume(int setting)
{
	midi_set_volume(setting);
	mixer_music_set_volume(setting);
}

// Stops all three players whatever the music type, which may have changed since the song began.
void music_stop()
{
	midi_stop();
	zvc::rbaudio_stop();
	mixer_music_stop();
	CurrentSong = -1;
}

void music_pause()
{
	midi_pause_song();
	if (Music_type == MUSIC_TYPE_REDBOOK)
		zvc::rbaudio_pause();
	mixer_music_pause();
}

void music_resume()
{
	midi_resume_song();
	if (Music_type == MUSIC_TYPE_REDBOOK)
		zvc::rbaudio_resume();
	mixer_music_resume();
}

void music_toggle_pause()
{
	if (Music_type == MUSIC_TYPE_REDBOOK)
		zvc::rbaudio_toggle_pause();
	mixer_music_toggle_pause();
}

void music_shutdown()
{
	music_stop();
	jukebox_free();
	Song_list.clear();
	Song_list_loaded = false;
}

int music_is_known_game_cd()
{
	const std::uint32_t id = zvc::rbaudio_disc_id();
	for (const std::uint32_t known : KNOWN_GAME_CDS)
		if (id == known)
			return 1;
	return 0;
}

void music_poll()
{
	zvc::rbaudio_poll();
	zvc::midi_stream_pump();
	jukebox_poll();
}

// The step has no effect on built-in music.
void songs_play_previous()
{
	music_start_for_level(Current_level_num, -1);
}

void songs_play_next()
{
	music_start_for_level(Current_level_num, 1);
}

}
