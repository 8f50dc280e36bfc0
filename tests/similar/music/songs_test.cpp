// The song list, the built-in level songs, the MIDI song front end and the CD's track choice.
#include "tests/similar/music/music_support.h"
#include "tests/support/fake_cd.h"

#include "common/arch/posix/midi_synth.h"

#include <vector>

using namespace ZV_NS;

namespace {

// The fixture gives a test its own folder and default settings, so song files and Game_config
// changes don't carry over to the next test.
class songs : public zvtest::music_fixture {};

// Copies the names in slot order, so a test can compare the whole list, its order and its length
// in one expectation.
std::vector<std::string> song_list()
{
	std::vector<std::string> r;
	for (int i = 0; i < music_song_count(); ++i)
		r.emplace_back(music_song_name(i));
	return r;
}

TEST_F(songs, list_lines_without_a_music_extension_take_no_slot)
{
	// Five lines survive: the extension is matched without regard to case (brief.MID), text after
	// a space is cut off (x.ogg), and the carriage return is dropped (a.flac). The 21-character
	// name and c.wav get no slot, like the lines without a music extension.
	put_text("zorvane.sng", "title.hmp\nnotes.txt\n\nbrief.MID\nx.ogg extra words\nnoext\n"
		"abcdefghijklmnopq.hmp\na.flac\r\nb.mp3\nc.wav\n");
	music_load_song_list();
	EXPECT_EQ(song_list(), (std::vector<std::string>{"title.hmp", "brief.MID", "x.ogg", "a.flac", "b.mp3"}));
	// The add-on list comes first.
	put_text("zvx-t.sng", "own.ogg\n");
	// Loading again replaces the earlier list; the result is own.ogg alone, with nothing left over
	// from zorvane.sng.
	music_load_song_list();
	EXPECT_EQ(song_list(), (std::vector<std::string>{"own.ogg"}));
}

TEST_F(songs, default_list_ends_at_the_first_missing_level_song)
{
	put_song("game01.hmp");
	put_song("game02.hmp");
	// Five fixed names fill slots 0 to 4, then level songs are added while their files exist. With
	// game03.hmp absent, the list stops after slot 6.
	music_load_song_list();
	EXPECT_EQ(song_list(), (std::vector<std::string>{"zorvane.hmp", "briefing.hmp", "endlevel.hmp", "endgame.hmp",
		"credits.hmp", "game01.hmp", "game02.hmp"}));
	// The older naming fills a gap: slot 7 is "game2.hmp".
	put_song("game2.hmp");
	music_load_song_list();
	// Asserted, not just expected, because the next line reads slot 7. A count of 8 also shows
	// that the search stops again at the next gap.
	ASSERT_EQ(music_song_count(), 8);
	EXPECT_STREQ(music_song_name(7), "game2.hmp");
}

TEST_F(songs, built_in_level_songs_cycle_and_need_six_songs)
{
	// Level songs begin at slot 5, so five entries leave none for a level. l1.hmp does exist here,
	// which rules out a missing file as the cause of -1. The list is never loaded by hand in this
	// test: the start calls have to pick up the rewritten file themselves.
	put_text("zorvane.sng", "t.hmp\nb.hmp\ne.hmp\ng.hmp\nc.hmp\n");
	put_song("l1.hmp");
	EXPECT_EQ(music_start_for_level(1, 0), -1) << "five songs: no level music";
	put_text("zorvane.sng", "t.hmp\nb.hmp\ne.hmp\ng.hmp\nc.hmp\nl1.hmp\nl2.hmp\nl3.hmp\n");
	put_song("l2.hmp", 2);
	put_song("l3.hmp", 3);
	// Slots 5 to 7 hold three level songs. Level 4 wraps: (4 - 1) % 3 = 0, slot 5. A negative
	// level uses its number without subtracting 1: -2 gives 5 + 2 = 7.
	struct { int level, song; } cases[] = {{1, 5}, {2, 6}, {3, 7}, {4, 5}, {-2, 7}, {-1, 6}};
	for (const auto &c : cases) {
		EXPECT_EQ(music_start_for_level(c.level, 0), c.song) << "level " << c.level;
		EXPECT_EQ(music_current_slot(), c.song);
	}
	// The last case left slot 6 playing. Level 1's own song would be slot 5, so 6 shows that the
	// step changed nothing.
	EXPECT_EQ(music_start_for_level(1, 1), 6) << "a step leaves the built-in song playing";
	// A song that doesn't load: nothing plays.
	EXPECT_EQ(music_start_slot(SONG_TITLE, 1), -1);
	EXPECT_EQ(music_start_slot(40, 1), -1) << "a song past the list";
	put_song("t.hmp");
	EXPECT_EQ(music_start_slot(SONG_TITLE, 1), SONG_TITLE);
	Game_config.MusicType = MUSIC_TYPE_NONE;
	EXPECT_EQ(music_start_slot(SONG_TITLE, 1), -1);
	Game_config.MusicType = MUSIC_TYPE_BUILTIN;
	zvc::Game_args.snd_no_music = true;
	EXPECT_EQ(music_start_slot(SONG_TITLE, 1), -1);
	EXPECT_EQ(Game_config.MusicType, MUSIC_TYPE_BUILTIN) << "the option doesn't change the saved setting";
}

TEST_F(songs, end_level_song_lets_the_level_song_go_on_when_its_file_is_missing)
{
	put_text("zorvane.sng", "t.hmp\nb.hmp\ne.hmp\ng.hmp\nc.hmp\nl1.hmp\n");
	put_song("l1.hmp");
	ASSERT_EQ(music_start_for_level(1, 0), 5);
	// The return value is the slot that is playing, not the one asked for. With e.hmp missing the
	// request is dropped and slot 5 keeps playing, whereas a missing title song gives -1.
	EXPECT_EQ(music_start_slot(SONG_ENDLEVEL, 0), 5);
	put_song("e.hmp");
	EXPECT_EQ(music_start_slot(SONG_ENDLEVEL, 0), SONG_ENDLEVEL);
}

// Notes heard through the MIDI stream at 1000 samples a second.
struct note_sink
{
	std::vector<std::uint64_t> notes;
	zvc::midi_sink sink;
	// The stream keeps a pointer to this object's sink, and the sink one to the object, so a
	// note_sink must stay where it was built for as long as it is registered.
	note_sink()
	{
		sink.context = this;
		sink.short_msg = [](void *c, std::uint32_t m, std::uint64_t s) {
			// The status byte is the low one, so the mask accepts a note-on for any channel. A
			// note-on with velocity 0 means note-off and isn't counted. Example: 0x00643C90 is
			// note 60 at velocity 100, and m >> 16 is 0x64.
			if ((m & 0xF0) == 0x90 && (m >> 16))
				static_cast<note_sink *>(c)->notes.push_back(s);
		};
		zvc::midi_set_sink(&sink, 1000);
	}
	// Unregisters before the vector is destroyed; otherwise a later render would write through a
	// dangling pointer.
	~note_sink() { zvc::midi_set_sink(nullptr); }
};

TEST_F(songs, midi_play_file_restarts_the_song_and_stops_it_without_a_name)
{
	note_sink heard;
	using namespace zvtools;
	// The times are steps from the previous event. At 100 ticks and 1000 samples a second, 10
	// ticks are 100 samples, so the notes fall 100 and 200 samples after the start. Rendering 150
	// stops between them.
	const std::vector<midi_track> tracks = {{midi_note_on(10, 0, 60, 100), midi_note_on(10, 0, 62, 100),
		midi_end_of_track(0)}};
	ASSERT_TRUE(write_file(dir.file("s.hmp"), hmp_file(100, tracks)));
	ASSERT_EQ(midi_play_file("s.hmp", 0), 1);
	const std::uint64_t first = zvc::midi_clock_sample();
	zvc::midi_stream_render(150);
	ASSERT_EQ(heard.notes, (std::vector<std::uint64_t>{first + 100}));
	ASSERT_EQ(midi_play_file("s.hmp", 0), 1);
	const std::uint64_t second = zvc::midi_clock_sample();
	zvc::midi_stream_render(150);
	// Had the song gone on instead of restarting, the next note heard would have been the second
	// one, at first + 200.
	EXPECT_EQ(heard.notes, (std::vector<std::uint64_t>{first + 100, second + 100})) << "from its beginning";
	EXPECT_EQ(midi_play_file(nullptr, 0), 0);
	// Long enough for the pending second note to sound if the null name had not stopped the song.
	zvc::midi_stream_render(10000);
	EXPECT_EQ(heard.notes.size(), 2u);
	ASSERT_TRUE(write_file(dir.file("bad.hmp"), bytes{'H', 'M', 'I'}));
	EXPECT_EQ(midi_play_file("bad.hmp", 0), 0);
	EXPECT_EQ(midi_play_file("missing.hmp", 0), 0);
}

TEST_F(songs, midi_song_plays_through_the_synthesiser_in_the_mixers_music_hook)
{
	put_song("s.hmp");
	put_song("t.mid");
	ASSERT_EQ(midi_play_file("s.hmp", 1), 1);
	EXPECT_TRUE(zvc::midi_synth_is_output());
	EXPECT_NE(Mix_GetMusicHookData(), nullptr) << "the hook is lent to the synthesiser";
	// The mixer's own music takes the hook back: the two exclude each other.
	ASSERT_EQ(music_play_file("t.mid", 1, nullptr), 1);
	EXPECT_EQ(Mix_GetMusicHookData(), nullptr);
	EXPECT_NE(Mix_PlayingMusic(), 0);
	ASSERT_EQ(music_play_file("s.hmp", 1, nullptr), 1);
	EXPECT_EQ(Mix_PlayingMusic(), 0);
	EXPECT_NE(Mix_GetMusicHookData(), nullptr);
	midi_stop();
	EXPECT_EQ(Mix_GetMusicHookData(), nullptr) << "given back when the song stops";
	// Without an audio output nothing can be heard: 0, said once.
	Mix_CloseAudio();
	EXPECT_EQ(midi_play_file("s.hmp", 1), 0);
	EXPECT_EQ(midi_play_file("s.hmp", 1), 0);
	int said = 0;
	// Counts matching lines over the whole scroll-back: two failed starts must leave one message
	// between them.
	for (std::size_t i = 0; i < zvc::CON_SCROLLBACK_LINES; ++i)
		said += std::strstr(zvc::console_scrollback(i).line, "MIDI music is off: no audio output") != nullptr;
	EXPECT_EQ(said, 1);
	// Opened again so that TearDown closes a device that is open.
	ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0);
}

TEST_F(songs, cd_level_songs_follow_the_track_order)
{
	zvtest::fake_cd::install({zvtest::fake_cd::disc(10)});
	Game_config.MusicType = MUSIC_TYPE_REDBOOK;
	Game_config.OrigTrackOrder = true;
	auto &calls = zvtest::fake_cd::calls;
	// Searches the drive's log from the newest entry and skips other commands. An empty string
	// means that no play command was logged since the log was last cleared.
	const auto last_play = [&] {
		for (auto it = calls.rbegin(); it != calls.rend(); ++it)
			if (it->rfind("play", 0) == 0)
				return *it;
		return std::string();
	};
	// "play t n": from track t + 1, n tracks.
	if constexpr (ZV_GAME == 1)
	{
		// Level tracks 6..9 (the last is the end-of-game song), each alone and replayed.
		struct { int level; const char *play; } cases[] = {{1, "play 5 1"}, {4, "play 8 1"}, {5, "play 5 1"}, {-2, "play 7 1"}};
		for (const auto &c : cases) {
			// The returned slot follows the level number and doesn't wrap with the tracks: level 5
			// returns slot 9 but plays track 6 again.
			EXPECT_EQ(music_start_for_level(c.level, 0), (c.level < 0 ? -c.level : c.level - 1) + 5);
			EXPECT_EQ(last_play(), c.play) << "level " << c.level;
		}
		EXPECT_EQ(music_start_slot(SONG_ENDGAME, 0), SONG_ENDGAME);
		EXPECT_EQ(last_play(), "play 9 1");
		// Six tracks leave none between the first level track and the end-of-game song: track 6 serves.
		zvtest::fake_cd::install({zvtest::fake_cd::disc(6)});
		EXPECT_EQ(music_start_for_level(3, 0), 7);
		EXPECT_EQ(last_play(), "play 5 1");
		zvtest::fake_cd::install({zvtest::fake_cd::disc(5)});
		EXPECT_EQ(music_start_for_level(3, 0), -1);
	}
	else
	{
		// Seven level tracks, 4 to 10, played from the chosen one through to the last. Level 8
		// wraps to track 4, since (8 - 1) % 7 = 0; level -2 starts two tracks further on, at track
		// 6, with 5 left.
		struct { int level; const char *play; } cases[] = {{1, "play 3 7"}, {8, "play 3 7"}, {2, "play 4 6"}, {-2, "play 5 5"}};
		for (const auto &c : cases) {
			EXPECT_EQ(music_start_for_level(c.level, 0), (c.level < 0 ? -c.level : c.level - 1) + 5);
			EXPECT_EQ(last_play(), c.play) << "level " << c.level;
		}
		// Steps wrap within 4..10.
		EXPECT_EQ(music_start_for_level(3, -1), 7);
		EXPECT_EQ(last_play(), "play 4 6");
		music_start_for_level(1, 0);
		// Steps count from the track playing, not from the level's own. Back from track 4 wraps to
		// 10, and forward from 10 wraps to 4; counted from level 1's track, the second step would
		// give "play 4 6".
		music_start_for_level(1, -1);
		EXPECT_EQ(last_play(), "play 9 1");
		music_start_for_level(1, 1);
		EXPECT_EQ(last_play(), "play 3 7");
		// The same level's song already playing goes on.
		calls.clear();
		EXPECT_EQ(music_start_for_level(1, 0), 5);
		EXPECT_EQ(last_play(), "");
		// Numbered songs: the title track alone; the credits track alone.
		EXPECT_EQ(music_start_slot(SONG_TITLE, 1), SONG_TITLE);
		EXPECT_EQ(last_play(), "play 1 1");
		EXPECT_EQ(music_start_slot(SONG_CREDITS, 1), SONG_CREDITS);
		EXPECT_EQ(last_play(), "play 2 1");
		EXPECT_EQ(music_start_slot(SONG_BRIEFING, 1), SONG_CREDITS) << "no CD track: the music stays";
	}
	// Without the original order, level n starts at track n and runs to the end of the disc: level
	// 2 plays tracks 2 to 10, nine in all.
	Game_config.OrigTrackOrder = false;
	zvtest::fake_cd::install({zvtest::fake_cd::disc(10)});
	EXPECT_EQ(music_start_for_level(2, 0), 6);
	EXPECT_EQ(last_play(), "play 1 9");
}

TEST_F(songs, cd_level_hook_starts_the_level_tracks_again_when_the_drive_stops)
{
	if constexpr (ZV_GAME >= 2)
	{
		zvtest::fake_cd::install({zvtest::fake_cd::disc(10)});
		Game_config.MusicType = MUSIC_TYPE_REDBOOK;
		// Static because the tick source is a lambda without captures, and so can't refer to an
		// ordinary local variable.
		static std::uint32_t now_ms = 0;
		zvc::timer_reset();
		zvc::timer_set_tick_source([] { return now_ms; }, [](std::uint32_t) {});
		zvc::timer_update();
		ASSERT_EQ(music_start_for_level(3, 0), 7);
		zvtest::fake_cd::discs[0].status = zvc::RBAUDIO_STOPPED;
		zvtest::fake_cd::calls.clear();
		now_ms += 2500;
		zvc::timer_update();
		music_poll();
		EXPECT_EQ(zvtest::fake_cd::calls, (std::vector<std::string>{"play 0 10"})) << "level 1's tracks, 1 to 10";
		// The slot moves with the music, from level 3's slot 7 back to level 1's slot 5.
		EXPECT_EQ(music_current_slot(), 5);
		// The static clock outlives the test, so it and the timer are put back to zero.
		now_ms = 0;
		zvc::timer_reset();
	}
}

}
