// Music files and the jukebox: the player by extension, the jukebox list from folders and playlists,
// the level music orders, "Now playing:", and the finished hooks run on the main thread.
#include "tests/similar/music/music_support.h"

#include "common/misc/rand.h"
#include "similar/main/hud.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/test_support.h"

#include "common/arch/posix/midi_synth.h"

#include <physfs.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace ZV_NS;

namespace {

class jukebox : public zvtest::music_fixture
{
protected:
	// Sorted, because the folder tests compare which files are found and not their order. The
	// playlist tests read jukebox_entry directly, since there the order counts.
	std::vector<std::string> entries()
	{
		std::vector<std::string> r;
		for (int i = 0; i < jukebox_count(); ++i)
			r.emplace_back(jukebox_entry(i));
		std::sort(r.begin(), r.end());
		return r;
	}
	// The newest message is the last of the first hud_message_count entries; the check for zero
	// keeps the index from going to -1.
	static std::string last_hud_message()
	{
		return hud_message_count ? hud_messages[hud_message_count - 1].text.data() : "";
	}
	// A jukebox folder of three MIDI files on the file layer's search path.
	void three_track_folder()
	{
		put_song("m/a.mid", 1);
		put_song("m/b.mid", 2);
		put_song("m/c.mid", 3);
		set_path(Game_config.CMLevelMusicPath, "m");
		Game_config.MusicType = MUSIC_TYPE_CUSTOM;
	}
	// Element 0 of the pair is the current track and element 1 the number of tracks.
	static int playing_index() { return Game_config.CMLevelMusicTrack[0]; }
};

TEST_F(jukebox, plays_a_file_by_its_extension)
{
	put_song("song.hmp");
	put_song("upper.HMP");
	put_song("tune.mid");
	put_text("text.txt", "x");
	// The mixer column tells the two players apart: HMP files start with result 1 while SDL_mixer
	// stays silent, and a MIDI file is played by SDL_mixer.
	struct { const char *name; int result; bool mixer; } cases[] = {
		{"song.hmp", 1, false}, {"upper.HMP", 1, false}, {"tune.mid", 1, true}, {"text.txt", 0, false},
		{"noextension", 0, false}, {"missing.ogg", 0, false},
	};
	for (const auto &c : cases) {
		// The order of the cases matters: text.txt follows the playing tune.mid and expects
		// silence, so a file that can't be played also ends the music before it.
		EXPECT_EQ(music_play_file(c.name, 1, nullptr), c.result) << c.name;
		EXPECT_EQ(Mix_PlayingMusic() != 0, c.mixer) << c.name;
	}
	EXPECT_TRUE(zvtest::console_has("Music missing.ogg could not be loaded: "));
	// An HMP file through SDL_mixer is converted in memory first.
	EXPECT_EQ(mixer_music_play("song.hmp", 0, nullptr), 1);
	EXPECT_NE(Mix_PlayingMusic(), 0);
	mixer_music_stop();
	EXPECT_EQ(Mix_PlayingMusic(), 0);
	// One whose clock can't be converted fails to load; the program goes on.
	ASSERT_TRUE(zvtools::write_file(dir.file("fast.hmp"),
		zvtools::hmp_file(0x8000, zvtools::sample_song_tracks(1, 1, false))));
	EXPECT_EQ(mixer_music_play("fast.hmp", 0, nullptr), 0);
	EXPECT_TRUE(zvtest::console_has("Music fast.hmp could not be loaded: bad HMP"));
	EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(jukebox, sample_songs_converted_play_through_sdl_mixer_with_the_synthesisers_font)
{
	// Cleared first, so that the value found at the end can only have been set by the playing
	// code.
	unsetenv("SDL_SOUNDFONTS");
	ASSERT_TRUE(PHYSFS_mount((zvtest::sample_dir() + "/zorvane2.hog").c_str(), nullptr, 1));
	for (const char *name : {"zorvane.hmp", "briefing.hmp", "endlevel.hmp", "endgame.hmp", "credits.hmp",
		"game01.hmp", "game02.hmp"}) {
		// A failure prints SDL_mixer's own error, for example when no sound font could be loaded.
		EXPECT_EQ(mixer_music_play(name, 0, nullptr), 1) << name << ": " << Mix_GetError();
		EXPECT_NE(Mix_PlayingMusic(), 0) << name;
	}
	mixer_music_stop();
	PHYSFS_unmount((zvtest::sample_dir() + "/zorvane2.hog").c_str());
	const char *const fonts = std::getenv("SDL_SOUNDFONTS");
	ASSERT_NE(fonts, nullptr);
	EXPECT_EQ(std::string(fonts), zvc::midi_find_sound_font());
}

TEST_F(jukebox, lists_music_files_of_a_folder_in_the_search_path_or_outside_it)
{
	put_song("m/a.mid");
	put_song("m/b.HMP");
	put_text("m/notes.txt", "x");
	zvtest::temp_dir outside;
	// One byte is enough: the listing goes by the extension and doesn't open the files. "readme"
	// has none and must be left out.
	for (const char *f : {"x.ogg", "y.mp3", "z.flac", "readme"})
		ASSERT_TRUE(zvtools::write_file(outside.file(f), {1}));
	// The trailing slash in "m/" must not double in the entries. A folder outside the search path
	// gives entries with their full native path.
	struct { std::string path; std::vector<std::string> expected; } cases[] = {
		{"m", {"m/a.mid", "m/b.HMP"}},
		{"m/", {"m/a.mid", "m/b.HMP"}},
		{outside.path(), {outside.file("x.ogg"), outside.file("y.mp3"), outside.file("z.flac")}},
	};
	for (const auto &c : cases) {
		set_path(Game_config.CMLevelMusicPath, c.path);
		// The old count of 9 differs from the 2 or 3 files found, which is what sends the track
		// from 5 back to 0.
		Game_config.CMLevelMusicTrack = {5, 9};
		jukebox_load();
		EXPECT_EQ(entries(), c.expected) << c.path;
		EXPECT_EQ(Game_config.CMLevelMusicTrack[1], int(c.expected.size()));
		EXPECT_EQ(Game_config.CMLevelMusicTrack[0], 0) << "a new count starts from the first track";
	}
	// The native folder was on the search path only for the listing.
	EXPECT_FALSE(zvc::PHYSFSX_exists("x.ogg"));
	// The same count keeps the track.
	Game_config.CMLevelMusicTrack = {2, 3};
	jukebox_load();
	EXPECT_EQ(Game_config.CMLevelMusicTrack[0], 2);

	// A folder that can't be found empties the list and sets track and count to -1, so nothing of
	// the previous list can be played.
	set_path(Game_config.CMLevelMusicPath, dir.file("nowhere"));
	jukebox_load();
	EXPECT_EQ(jukebox_count(), 0);
	EXPECT_EQ(Game_config.CMLevelMusicTrack, (std::array<int, 2>{-1, -1}));
	EXPECT_TRUE(zvtest::console_has("Jukebox music could not be found!"));
	EXPECT_EQ(jukebox_play(), 0);
}

TEST_F(jukebox, ogg_files_play_from_a_playlist_and_long_paths_are_never_cut)
{
	zvtest::temp_dir outside;
	ASSERT_TRUE(zvtest::write_ogg_tone(outside.file("tone.ogg"), 0.5));
	// Deep enough that the playlist's folder joined to the entry passes the file name buffer's 260.
	const std::string deep = std::string(60, 'd') + "/" + std::string(60, 'e') + "/" + std::string(60, 'f') +
		"/" + std::string(60, 'g');
	std::filesystem::create_directories(outside.file(deep));
	ASSERT_TRUE(zvtest::write_ogg_tone(outside.file(deep + "/deep.ogg"), 0.5));
	const std::string text = "tone.ogg\n" + deep + "/deep.ogg\n";
	ASSERT_TRUE(zvtools::write_file(outside.file("list.m3u"), zvtools::bytes(text.begin(), text.end())));
	set_path(Game_config.CMLevelMusicPath, outside.file("list.m3u"));
	Game_config.MusicType = MUSIC_TYPE_CUSTOM;
	jukebox_load();
	ASSERT_EQ(jukebox_count(), 2);
	ASSERT_GT(std::strlen(jukebox_entry(1)), 260u);
	// jukebox_play starts whatever track the settings name, so the test picks the entry by writing
	// the index.
	Game_config.CMLevelMusicTrack[0] = 0;
	EXPECT_EQ(jukebox_play(), 1);
	EXPECT_NE(Mix_PlayingMusic(), 0) << "the Ogg file plays through SDL_mixer";
	// The long path is used whole, never cut to the name of another file.
	Game_config.CMLevelMusicTrack[0] = 1;
	EXPECT_EQ(jukebox_play(), 1);
	EXPECT_NE(Mix_PlayingMusic(), 0);
	// A name under the user's folder that would pass the buffer fails with the load message.
	const std::string home_name = "~/" + std::string(300, 'h') + ".ogg";
	EXPECT_EQ(music_play_file(home_name.c_str(), 0, nullptr), 0);
	// Only the first 40 characters are looked for, as the console line need not hold the name in
	// full.
	EXPECT_TRUE(zvtest::console_has(("Music " + home_name.substr(0, 40)).c_str()));
	// The long Ogg file was playing until now; the failed start has stopped it.
	EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(jukebox, playlist_skips_comments_and_blank_lines_and_reads_paths_from_its_folder)
{
	// Mixes the line ends a playlist can have: plain, with a carriage return before or after the
	// line feed, and a last line with no end at all. The capital extension must be recognised too.
	put_text("lists/my.M3U", "#EXTM3U\n\nsongs/one.ogg\r\n/abs/two.mp3\n# a comment\n\n\rthree.mid");
	set_path(Game_config.CMLevelMusicPath, dir.file("lists/my.M3U"));
	jukebox_load();
	ASSERT_EQ(jukebox_count(), 3);
	// None of the listed files exists: entries are built from the text alone, relative ones joined
	// to the playlist's folder and absolute ones kept as they are.
	EXPECT_EQ(std::string(jukebox_entry(0)), dir.file("lists/songs/one.ogg"));
	EXPECT_EQ(std::string(jukebox_entry(1)), "/abs/two.mp3");
	EXPECT_EQ(std::string(jukebox_entry(2)), dir.file("lists/three.mid"));
	// A playlist above 0x40FFF bytes is refused.
	put_text("lists/big.m3u", std::string(0x41000, '#'));
	set_path(Game_config.CMLevelMusicPath, dir.file("lists/big.m3u"));
	jukebox_load();
	EXPECT_EQ(jukebox_count(), 0);
	// At most 1024 entries.
	std::string many;
	for (int i = 0; i < 1100; ++i)
		many += "s" + std::to_string(i) + ".ogg\n";
	put_text("lists/many.m3u", many);
	set_path(Game_config.CMLevelMusicPath, dir.file("lists/many.m3u"));
	jukebox_load();
	EXPECT_EQ(jukebox_count(), 1024);
}

TEST_F(jukebox, level_music_orders_and_steps)
{
	three_track_folder();
	// One track per level: the level's index modulo the count; steps move and wrap.
	Game_config.CMLevelMusicPlayOrder = 1;
	// The rows build on each other, since a step starts from the track the row before left. Level
	// 6 has index 5, and 5 modulo 3 is 2; a step forward wraps to 0, one back wraps to 2 and
	// another gives 1.
	struct { int level, step, index; } per_level[] = {{1, 0, 0}, {2, 0, 1}, {4, 0, 0}, {-3, 0, 0}, {6, 0, 2},
		{6, 1, 0}, {6, -1, 2}, {6, -1, 1}};
	for (const auto &c : per_level) {
		// Level songs are numbered from 5: level 1 returns 5 and level 6 returns 10. Secret level
		// -3 uses its number without the sign as the index, giving 8 and track 3 modulo 3, which
		// is 0.
		EXPECT_EQ(music_start_for_level(c.level, c.step), (c.level < 0 ? -c.level : c.level - 1) + 5);
		EXPECT_EQ(playing_index(), c.index) << "level " << c.level << " step " << c.step;
	}
	EXPECT_NE(Mix_PlayingMusic(), 0);
	// Continuous: a level song playing goes on; a new level moves to the next track.
	Game_config.CMLevelMusicPlayOrder = 0;
	Game_config.CMLevelMusicTrack[0] = 0;
	// Needed before each expected change: in this order a level song still playing is left alone
	// and the new level has no effect.
	music_stop();
	EXPECT_EQ(music_start_for_level(1, 0), 5);
	EXPECT_EQ(playing_index(), 0);
	// The result is the number of the song that goes on, 5, and not the 6 that level 2 would have.
	EXPECT_EQ(music_start_for_level(2, 0), 5) << "goes on";
	music_stop();
	EXPECT_EQ(music_start_for_level(2, 0), 6);
	EXPECT_EQ(playing_index(), 1);
	music_stop();
	EXPECT_EQ(music_start_for_level(2, 0), 6);
	EXPECT_EQ(playing_index(), 1) << "the same level";
	music_stop();
	// Level 3 moves on to track 2, the last one, so that level 4 has to wrap.
	music_start_for_level(3, 0);
	music_stop();
	music_start_for_level(4, 0);
	EXPECT_EQ(playing_index(), 0) << "back to the first after the last";
	// Random: the game's generator modulo the count.
	Game_config.CMLevelMusicPlayOrder = 2;
	// The same seed is set twice, once to record the draws and once for the jukebox. The lists
	// agree only if each start draws exactly one number.
	zvc::game_srand(77);
	std::vector<int> expected;
	for (int i = 0; i < 5; ++i)
		expected.push_back(zvc::game_rand() % 3);
	zvc::game_srand(77);
	std::vector<int> got;
	for (int i = 0; i < 5; ++i) {
		music_start_for_level(1, 0);
		got.push_back(playing_index());
	}
	EXPECT_EQ(got, expected);
}

TEST_F(jukebox, a_count_of_zero_or_minus_one_plays_no_level_music)
{
	Game_config.MusicType = MUSIC_TYPE_CUSTOM;
	set_path(Game_config.CMLevelMusicPath, "none");
	// Every order is tried with and without a step, because the track is otherwise found modulo
	// the count, and that must not be reached with a count of zero.
	for (const int order : {0, 1, 2})
		for (const int step : {0, 1}) {
			Game_config.CMLevelMusicPlayOrder = order;
			EXPECT_EQ(music_start_for_level(2, step), -1);
		}
	EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(jukebox, now_playing_shows_the_last_40_characters_of_a_long_name)
{
	const std::string exact = "m/" + std::string(34, 'e') + ".mid";   // 40 characters
	const std::string shorter = "m/" + std::string(33, 's') + ".mid";  // 39
	ASSERT_EQ(exact.size(), 40u);
	put_song(exact);
	put_song(shorter);
	set_path(Game_config.CMLevelMusicPath, "m");
	jukebox_load();
	hud_clear_messages();
	for (int i = 0; i < 2; ++i) {
		Game_config.CMLevelMusicTrack[0] = i;
		ASSERT_EQ(jukebox_play(), 1);
		const std::string name = jukebox_entry(i);
		// The limit includes 40 itself: a name of exactly 40 characters gets the dots although
		// nothing is cut from it, and one of 39 is shown plain.
		EXPECT_EQ(last_hud_message(), name.size() >= 40 ? "Now playing: ..." + name.substr(name.size() - 40)
			: "Now playing: " + name);
	}
	// The loop ended with entry 1, which has to be the 39-character name; the list therefore gives
	// the "e" name before the "s" name.
	EXPECT_EQ(last_hud_message().find("Now playing: ..."), std::string::npos) << last_hud_message();
	// Two entries have the indices 0 and 1, so 2 is the first one outside.
	Game_config.CMLevelMusicTrack[0] = 2;
	EXPECT_EQ(jukebox_play(), 0) << "an index past the list";
}

TEST_F(jukebox, finished_hooks_run_on_the_main_thread_at_the_poll)
{
	three_track_folder();
	Game_config.CMLevelMusicPlayOrder = 0;
	ASSERT_EQ(music_start_for_level(1, 0), 5);
	ASSERT_EQ(playing_index(), 0);
	// Plays the part of the mixer's own thread. The join makes sure that the call is over before
	// the track is checked, so the check doesn't depend on timing.
	std::thread([] { jukebox_music_finished(); }).join();
	EXPECT_EQ(playing_index(), 0) << "nothing runs on the mixer's thread";
	jukebox_poll();
	EXPECT_EQ(playing_index(), 1) << "the next track";
	EXPECT_NE(Mix_PlayingMusic(), 0);
	// The first poll has used up the notice, so a second one must not skip another track.
	jukebox_poll();
	EXPECT_EQ(playing_index(), 1) << "one finish, one next track";

	// The title song with the original order plays once, then the credits song loops.
	put_song("menu.mid");
	put_song("credits.mid");
	set_path(Game_config.CMMiscMusic[SONG_TITLE], "menu.mid");
	set_path(Game_config.CMMiscMusic[SONG_CREDITS], "credits.mid");
	Game_config.OrigTrackOrder = true;
	ASSERT_EQ(music_start_slot(SONG_TITLE, 1), SONG_TITLE);
	std::thread([] { jukebox_music_finished(); }).join();
	EXPECT_EQ(music_current_slot(), SONG_TITLE);
	jukebox_poll();
	// Only the second game goes over to the credits song; in the first one the title song stays
	// the current slot.
	EXPECT_EQ(music_current_slot(), ZV_GAME == 1 ? SONG_TITLE : SONG_CREDITS);

	// Without a hook of its own the music is freed when it ends.
	ASSERT_EQ(mixer_music_play("menu.mid", 0, nullptr), 1);
	// Called from the main thread this time, and the music is still freed only by the poll that
	// follows.
	jukebox_music_finished();
	jukebox_poll();
	EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(jukebox, numbered_songs_come_from_the_misc_music_settings)
{
	Game_config.MusicType = MUSIC_TYPE_CUSTOM;
	put_song("brief.mid");
	set_path(Game_config.CMMiscMusic[SONG_BRIEFING], "brief.mid");
	EXPECT_EQ(music_start_slot(SONG_BRIEFING, 0), SONG_BRIEFING);
	EXPECT_EQ(music_start_slot(SONG_ENDGAME, 0), -1) << "no file set";
	// 5 is the number of the first level song, which the settings for single songs don't cover.
	EXPECT_EQ(music_start_slot(5, 0), -1) << "no setting beyond the credits song";
	three_track_folder();
	ASSERT_EQ(music_start_for_level(1, 0), 5);
	// The result names the song that is still playing, level song 5. With no level music to go on,
	// the unset end-game song above gave -1.
	EXPECT_EQ(music_start_slot(SONG_ENDLEVEL, 0), 5) << "no end-level file: the level music goes on";
}

}
