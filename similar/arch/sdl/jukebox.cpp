// Music files through SDL_mixer and the MIDI stream, and the jukebox of the player's own level music.
#include "similar/arch/sdl/jukebox.h"

#include "common/arch/posix/midi_synth.h"
#include "common/arch/sdl/rbaudio.h"
#include "common/main/console.h"
#include "common/misc/hmp.h"
#include "common/misc/physfsx.h"
#include "common/misc/rand.h"
#include "similar/arch/sdl/digi_midi.h"
#include "similar/main/config.h"
#include "similar/main/hud.h"
#include "similar/main/songs.h"

#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <vector>

namespace ZV_NS {

namespace {

// The setting runs 0 to 8 and SDL_mixer's music volume 0 to 128, so one step is 16: setting 5
// gives 80.
constexpr int MIXER_VOLUME_PER_SETTING = 16;
// A longer playlist is refused as a whole by load_playlist, not cut short.
constexpr long PLAYLIST_MAX_BYTES = 0x40FFF;
constexpr std::size_t PLAYLIST_MAX_ENTRIES = 1024;
constexpr std::size_t NOW_PLAYING_TAIL = 40;   // characters of a long name shown after "..."
constexpr int HUD_CLASS_DEFAULT = 1;

constexpr zvc::file_extension_t JUKEBOX_EXTENSIONS[] = {{"hmp"}, {"mid"}, {"ogg"}, {"flac"}, {"mp3"}};

Mix_Music *Music = nullptr;
// Set only when the music was loaded from Music_image. The decoder goes on reading through it
// while the music plays, so it is closed after Music is freed.
SDL_RWops *Music_rw = nullptr;
// SDL_RWFromConstMem keeps a pointer to these bytes and takes no copy. They must not be resized or
// cleared while Music or Music_rw is in use.
std::vector<std::uint8_t> Music_image;
music_hook Finished_hook = nullptr;
// Written on SDL_mixer's thread and read on the main one, hence atomic.
std::atomic<bool> Music_finished{false};
bool Exit_hook_registered = false;

std::vector<std::string> Jukebox_list;
std::string Jukebox_dir;      // the folder the entries are in, joined to them when played
bool Jukebox_is_playlist = false;

bool has_extension(const char *name, const char *ext)
{
	const char *const dot = std::strrchr(name, '.');
	return dot && !strcasecmp(dot + 1, ext);
}

void free_music_at_exit()
{
	if (Music)
		Mix_FreeMusic(Music);
	Music = nullptr;
	if (Music_rw)
		SDL_RWclose(Music_rw);
	Music_rw = nullptr;
}

// Leaves either both Music and Music_rw set or both null: a stream whose bytes are no music is
// closed again at once.
void load_from_image()
{
	Music_rw = SDL_RWFromConstMem(Music_image.data(), int(Music_image.size()));
	if (Music_rw)
		Music = Mix_LoadMUS_RW(Music_rw);
	if (!Music && Music_rw) {
		SDL_RWclose(Music_rw);
		Music_rw = nullptr;
	}
}

// An empty file counts as a failure, as does a read that returns fewer bytes than the file's
// length.
bool read_whole_file(const char *name, std::vector<std::uint8_t> &out)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f)
		return false;
	const std::int64_t length = zvc::PHYSFSX_file_length(f.get());
	if (length <= 0)
		return false;
	out.resize(std::size_t(length));
	return zvc::PHYSFSX_read_bytes(f.get(), out.data(), out.size()) == length;
}

// The load chain: the name, the user's directory for "~", the native path, the file layer's image.
void load_music(const char *name)
{
	Music = Mix_LoadMUS(name);
	if (!Music && name[0] == '~') {
		// For "~/a.ogg" the slash is dropped too and "a.ogg" is put straight behind the user's
		// directory, which therefore has to end in a separator.
		const char *rest = name + 1;
		if (*rest == '/')
			++rest;
		const std::string path = std::string(zvc::PHYSFSX_get_user_dir()) + rest;
		if (path.size() < zvc::PATH_MAX_BYTES)
			Music = Mix_LoadMUS(path.c_str());
	}
	if (!Music) {
		char real[zvc::PATH_MAX_BYTES];
		if (zvc::PHYSFSX_get_real_path(name, real, sizeof real))
			Music = Mix_LoadMUS(real);
	}
	if (!Music && read_whole_file(name, Music_image))
		load_from_image();
}

// Where a playlist line points: an absolute path as it stands, a relative one from the playlist's folder.
std::string playlist_entry(const std::string &folder, const char *line)
{
	// With the folder "/m/" the line "a.ogg" becomes "/m/a.ogg". A line that starts with "~" is
	// kept as it is, because load_music expands it later.
	if (line[0] == '/' || line[0] == '~' || folder.empty())
		return line;
	return folder + line;
}

bool load_playlist(const char *path)
{
	char real[zvc::PATH_MAX_BYTES];
	const char *const native = zvc::PHYSFSX_get_real_path(path, real, sizeof real) ? real : path;
	std::FILE *const f = std::fopen(native, "rb");
	if (!f)
		return false;
	std::string text;
	long size = -1;
	if (!std::fseek(f, 0, SEEK_END))
		size = std::ftell(f);
	// From here on size doubles as the result: a failed seek, a short read or too long a file sets
	// it to -1, so the file is closed in one place before the failure is returned.
	if (size >= 0 && size <= PLAYLIST_MAX_BYTES && !std::fseek(f, 0, SEEK_SET)) {
		text.resize(std::size_t(size));
		if (std::fread(text.data(), 1, text.size(), f) != text.size())
			size = -1;
	} else
		size = -1;
	std::fclose(f);
	if (size < 0)
		return false;
	const char *const slash = std::strrchr(native, '/');
	const std::string folder = slash ? std::string(native, std::size_t(slash - native + 1)) : std::string();
	std::size_t start = 0;
	while (start <= text.size() && Jukebox_list.size() < PLAYLIST_MAX_ENTRIES) {
		// The length 3 is given so that the zero byte belongs to the set of line ends. "a\r\nb"
		// splits into "a", an empty line and "b"; the empty one is dropped below, so either kind
		// of line end works.
		std::size_t end = text.find_first_of(std::string("\n\r\0", 3), start);
		if (end == std::string::npos)
			end = text.size();
		const std::string line = text.substr(start, end - start);
		if (!line.empty() && line[0] != '#')
			Jukebox_list.push_back(playlist_entry(folder, line.c_str()));
		start = end + 1;
	}
	Jukebox_is_playlist = true;
	return true;
}

// Copies the names out of a null-terminated list, so the caller may free the list afterwards. A
// null list leaves Jukebox_list and Jukebox_dir as they were.
void add_listing(char **list, const std::string &dir)
{
	if (!list)
		return;
	for (char **p = list; *p; ++p)
		Jukebox_list.push_back(*p);
	Jukebox_dir = dir;
}

// The folder gets a trailing slash because jukebox_play joins it and the file name without adding
// one. A folder the file layer knows is preferred to a native one.
void load_folder(const char *path)
{
	std::string dir = path;
	if (dir.empty() || dir.back() != '/')
		dir += '/';
	if (dir.size() >= zvc::PATH_MAX_BYTES)
		return;
	if (zvc::PHYSFSX_is_directory(dir.c_str())) {
		add_listing(zvc::PHYSFSX_find_files(dir.c_str(), JUKEBOX_EXTENSIONS).get(), dir);
		return;
	}
	// A native folder: on the search path for the listing only, and only its own files.
	const bool added = zvc::PHYSFSX_is_not_in_search_path(dir.c_str()) && zvc::PHYSFSX_mount(dir.c_str(), nullptr, 1);
	add_listing(zvc::PHYSFSX_find_files_in_real_dir("", dir.c_str(), JUKEBOX_EXTENSIONS).get(), dir);
	// Only a mount made here is undone; a folder that was on the search path before the call stays
	// there.
	if (added)
		zvc::PHYSFSX_unmount(dir.c_str());
}

// The music-finished hook of jukebox_play. Play order 2 picks a track at random, and the same one
// may come again; otherwise the next one plays and the list wraps: with 3 tracks, 2 goes to 3 and
// so back to 0.
void jukebox_next_track()
{
	auto &track = Game_config.CMLevelMusicTrack;
	if (Jukebox_list.empty() || track[0] == -1)
		return;
	const int count = int(Jukebox_list.size());
	if (Game_config.CMLevelMusicPlayOrder == 2)
		track[0] = zvc::game_rand() % count;
	else if (++track[0] >= count)
		track[0] = 0;
	jukebox_play();
}

}

int music_play_file(const char *name, int loop, music_hook hook)
{
	// Every source is stopped before the name is looked at, so a null name or an unknown extension
	// still silences what played.
	midi_stop();
	zvc::rbaudio_stop();
	mixer_music_stop();
	CurrentSong = -1;
	if (!name || !std::strrchr(name, '.'))
		return 0;
	if (has_extension(name, "hmp"))
		return midi_play_file(name, loop);
	for (const char *e : {"mid", "ogg", "flac", "mp3"})
		if (has_extension(name, e))
			return mixer_music_play(name, loop, hook);
	return 0;
}

int mixer_music_play(const char *name, int loop, music_hook hook)
{
	if (!Exit_hook_registered) {
		Exit_hook_registered = true;
		std::atexit(free_music_at_exit);
	}
	// The MIDI song holds SDL_mixer's music hook, which would silence the mixer's own music.
	midi_stop();
	mixer_music_stop();
	if (!name || !std::strrchr(name, '.'))
		return 0;
	// MIDI files through SDL_mixer play with the font the MIDI stream's synthesiser uses.
	zvc::midi_name_sound_font();
	// Set when an HMP is damaged. It keeps load_music from trying the same file again and replaces
	// SDL_mixer's error text in the message.
	const char *error = nullptr;
	if (has_extension(name, "hmp")) {
		// A damaged song is the player's file: it fails to load like any other, it never ends the program.
		try {
			zvc::hmp_convert_to_smf(name, Music_image);
		} catch (const std::runtime_error &) {
			Music_image.clear();
			error = "bad HMP";
		}
		if (!Music_image.empty())
			load_from_image();
	}
	if (!Music && !error)
		load_music(name);
	if (!Music) {
		zvc::console_printf(zvc::CON_FATAL, "Music %s could not be loaded: %s", name, error ? error : Mix_GetError());
		Mix_HaltMusic();
		Music_image.clear();
		return 0;
	}
	Mix_PlayMusic(Music, loop ? -1 : 1);
	// Without a hook the finished music is freed by mixer_music_stop, run from jukebox_poll. The
	// flag is cleared before the callback is installed, so an end reported by the new music is not
	// wiped out.
	Finished_hook = hook ? hook : mixer_music_stop;
	Music_finished = false;
	Mix_HookMusicFinished(jukebox_music_finished);
	return 1;
}

void mixer_music_stop()
{
	if (Music) {
		// Halting music also calls the finished callback, so the callback is removed first;
		// otherwise a deliberate stop would look like the end of a track and start the next one.
		Mix_HookMusicFinished(nullptr);
		Mix_HaltMusic();
		Mix_FreeMusic(Music);
		Music = nullptr;
	}
	if (Music_rw)
		SDL_RWclose(Music_rw);
	Music_rw = nullptr;
	// Comes after the music and its stream are gone, since both read from this memory.
	Music_image.clear();
	Finished_hook = nullptr;
	Music_finished = false;
}

void mixer_music_set_volume(int setting)
{
	Mix_VolumeMusic(setting * MIXER_VOLUME_PER_SETTING);
}

void mixer_music_pause()
{
	Mix_PauseMusic();
}

void mixer_music_resume()
{
	Mix_ResumeMusic();
}

void mixer_music_toggle_pause()
{
	if (Mix_PausedMusic())
		Mix_ResumeMusic();
	else
		Mix_PauseMusic();
}

void jukebox_load()
{
	jukebox_free();
	const char *const path = Game_config.CMLevelMusicPath.data();
	const std::size_t length = std::strlen(path);
	if (length > 4 && !strcasecmp(path + length - 4, ".m3u"))
		load_playlist(path);
	else if (length)
		load_folder(path);
	auto &track = Game_config.CMLevelMusicTrack;
	if (!Jukebox_list.empty()) {
		zvc::console_printf(zvc::CON_DEBUG, "Jukebox: %d music file(s) found in %s", int(Jukebox_list.size()), path);
		// track[1] holds the number of files of the last load. While it is unchanged the current
		// track in track[0] is kept; a different number means another list, and playing restarts
		// at 0.
		if (int(Jukebox_list.size()) != track[1]) {
			track[1] = int(Jukebox_list.size());
			track[0] = 0;
		}
	} else {
		track[0] = track[1] = -1;
		zvc::console_printf(zvc::CON_DEBUG, "Jukebox music could not be found!");
	}
}

int jukebox_play()
{
	const int index = Game_config.CMLevelMusicTrack[0];
	if (Jukebox_list.empty() || index < 0 || index >= int(Jukebox_list.size()))
		return 0;
	const std::string name = Jukebox_is_playlist ? Jukebox_list[std::size_t(index)] :
		Jukebox_dir + Jukebox_list[std::size_t(index)];
	// Play order 1 repeats the one chosen track and needs no hook. The other orders play a track
	// once and let jukebox_next_track choose what follows.
	const bool one_per_level = Game_config.CMLevelMusicPlayOrder == 1;
	if (!music_play_file(name.c_str(), one_per_level, one_per_level ? nullptr : jukebox_next_track))
		return 0;
	// A 50-character name is shown as "..." and its last 40 characters, which keeps the file name
	// rather than the folders in view.
	const bool long_name = name.size() >= NOW_PLAYING_TAIL;
	hud_message_printf(HUD_CLASS_DEFAULT, "%s %s%s", "Now playing:", long_name ? "..." : "",
		long_name ? name.c_str() + name.size() - NOW_PLAYING_TAIL : name.c_str());
	return 1;
}

void jukebox_free()
{
	Jukebox_list.clear();
	Jukebox_dir.clear();
	Jukebox_is_playlist = false;
}

int jukebox_count()
{
	return int(Jukebox_list.size());
}

const char *jukebox_entry(int index)
{
	if (index < 0 || index >= int(Jukebox_list.size()))
		return nullptr;
	// The returned pointer refers to this one string, so it holds only until the next call.
	static std::string entry;
	entry = Jukebox_is_playlist ? Jukebox_list[std::size_t(index)] : Jukebox_dir + Jukebox_list[std::size_t(index)];
	return entry.c_str();
}

void jukebox_music_finished()
{
	// Does no more than set the flag, because SDL_mixer's functions must not be called from inside
	// its callbacks and the hooks call them.
	Music_finished = true;
}

void jukebox_poll()
{
	// Reads and clears the flag in one step, so one ending runs the hook once. Clearing comes
	// before the hook, which may start new music with a flag of its own.
	if (!Music_finished.exchange(false))
		return;
	if (const music_hook hook = Finished_hook)
		hook();
}

}
