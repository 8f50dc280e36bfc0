// The software synthesiser behind the MIDI stream: the sound font search, a song rendered with sample
// counts chosen by the test (silent before its first note and after its end, sounding in between), the
// same sound however the blocks are cut, the music volume's scaling, and WAV files of the sample songs
// to listen to.
#include "common/arch/posix/midi_stream.h"
#include "common/arch/posix/midi_synth.h"
#include "common/arch/sdl/timer.h"
#include "common/misc/hmp.h"
#include "tests/support/physfs_dir.h"
#include "tools/lib/midi_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace zvc;

namespace {

constexpr std::uint32_t RATE = 44100;
constexpr const char *DEFAULT_FONT = "/usr/share/sounds/sf2/default-GM.sf2";

// Keeps SDL_SOUNDFONTS as it was around a test.
struct saved_env
{
	std::optional<std::string> value;
	saved_env()
	{
		if (const char *v = std::getenv("SDL_SOUNDFONTS"))
			value = v;
	}
	~saved_env()
	{
		if (value)
			setenv("SDL_SOUNDFONTS", value->c_str(), 1);
		else
			unsetenv("SDL_SOUNDFONTS");
	}
};

class midi_synth : public zvtest::physfs_dir
{
protected:
	saved_env env;
	void SetUp() override
	{
		physfs_dir::SetUp();
		timer_set_tick_source([] { return 0u; }, [](std::uint32_t) {});
		unsetenv("SDL_SOUNDFONTS");
		ASSERT_TRUE(midi_synth_open(RATE)) << "no General MIDI sound font at " << DEFAULT_FONT;
	}
	void TearDown() override
	{
		midi_synth_close();
		timer_set_tick_source(nullptr, nullptr);
		physfs_dir::TearDown();
	}
	std::string put_song(const std::string &name, const std::vector<zvtools::midi_track> &tracks, std::uint32_t tps)
	{
		EXPECT_TRUE(zvtools::write_file(dir.file(name), zvtools::hmp_file(tps, tracks)));
		return name;
	}
	// Plays a song at a music volume (0..128) and renders seconds of it in blocks of block frames
	// (stereo, interleaved).
	std::vector<std::int16_t> render_song(const std::string &name, double seconds, std::uint32_t block,
		int volume = 128)
	{
		const hmp_song_ptr song = hmp_load(name.c_str());
		EXPECT_TRUE(song);
		if (!song)
			return {};
		hmp_set_volume(song.get(), volume);
		EXPECT_EQ(hmp_start_stream(song.get(), false), 0);
		std::vector<std::int16_t> out(std::size_t(seconds * RATE) * 2);
		const std::size_t frames = out.size() / 2;
		for (std::size_t at = 0; at < frames; at += block)
			midi_synth_render(out.data() + at * 2, std::uint32_t(std::min<std::size_t>(block, frames - at)));
		return out;
	}
};

// The loudest sample and the root mean square of frames [from, to).
struct level
{
	int peak = 0;
	double rms = 0;
};
level measure(const std::vector<std::int16_t> &s, std::size_t from, std::size_t to)
{
	level l;
	double sum = 0;
	for (std::size_t i = from * 2; i < to * 2 && i < s.size(); ++i) {
		l.peak = std::max(l.peak, std::abs(int(s[i])));
		sum += double(s[i]) * s[i];
	}
	l.rms = to > from ? std::sqrt(sum / double((to - from) * 2)) : 0;
	return l;
}

std::size_t first_sound(const std::vector<std::int16_t> &s)
{
	for (std::size_t i = 0; i < s.size(); ++i)
		if (s[i])
			return i / 2;
	return s.size() / 2;
}

void write_wav(const std::string &path, const std::vector<std::int16_t> &s)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream f(path, std::ios::binary);
	const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) f.put(char(v >> (8 * i))); };
	const auto u16 = [&](std::uint32_t v) { f.put(char(v)); f.put(char(v >> 8)); };
	const std::uint32_t bytes = std::uint32_t(s.size() * 2);
	f.write("RIFF", 4); u32(36 + bytes); f.write("WAVEfmt ", 8); u32(16); u16(1); u16(2);
	u32(RATE); u32(RATE * 4); u16(4); u16(16); f.write("data", 4); u32(bytes);
	f.write(reinterpret_cast<const char *>(s.data()), std::streamsize(bytes));
}

// One piano note: on at 0.2 s, released at 0.5 s (100 ticks a second); the song lasts until a
// controller at 3.5 s. A song this short is repeated to fill the stream's first buffers, so the
// silence after it is looked for before the repeat.
std::vector<zvtools::midi_track> one_note()
{
	using namespace zvtools;
	return {{midi_program(0, 0, 0), midi_controller(0, 0, 7, 127), midi_note_on(20, 0, 60, 110),
		midi_note_off(30, 0, 60), midi_controller(300, 0, 7, 127), midi_end_of_track(0)}};
}

TEST(midi_sound_font, first_existing_font_of_the_setting_else_the_default)
{
	saved_env env;
	zvtest::temp_dir d;
	ASSERT_TRUE(zvtools::write_file(d.file("mine.sf2"), {1}));
	const std::string fallback = std::filesystem::exists(DEFAULT_FONT) ? DEFAULT_FONT : "";
	struct { std::optional<std::string> setting; std::string expected; } cases[] = {
		{std::nullopt, fallback},
		{"", fallback},
		{d.file("mine.sf2"), d.file("mine.sf2")},
		{d.file("none.sf2") + ":" + d.file("mine.sf2"), d.file("mine.sf2")},
		{d.file("none.sf2") + ";;" + d.file("mine.sf2"), d.file("mine.sf2")},
		{d.path(), fallback},   // a folder is no font
		{d.file("none.sf2"), fallback},
	};
	for (const auto &c : cases) {
		if (c.setting)
			setenv("SDL_SOUNDFONTS", c.setting->c_str(), 1);
		else
			unsetenv("SDL_SOUNDFONTS");
		EXPECT_EQ(midi_find_sound_font(), c.expected) << c.setting.value_or("(unset)");
	}
}

TEST_F(midi_synth, opening_makes_it_the_sink_and_names_the_font_for_the_mixer)
{
	EXPECT_TRUE(midi_synth_is_open());
	EXPECT_TRUE(midi_has_output());
	ASSERT_NE(std::getenv("SDL_SOUNDFONTS"), nullptr);
	EXPECT_EQ(std::string(std::getenv("SDL_SOUNDFONTS")), DEFAULT_FONT);
	midi_synth_close();
	EXPECT_FALSE(midi_synth_is_open());
	EXPECT_FALSE(midi_has_output());
	std::vector<std::int16_t> block(64, 7);
	midi_synth_render(block.data(), 32);
	EXPECT_EQ(block, std::vector<std::int16_t>(64, 0)) << "closed: silence";
	setenv("SDL_SOUNDFONTS", dir.file("broken.sf2").c_str(), 1);
	ASSERT_TRUE(zvtools::write_file(dir.file("broken.sf2"), {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}));
	EXPECT_FALSE(midi_synth_open(RATE)) << "a damaged font";
	EXPECT_FALSE(midi_has_output());
}

TEST_F(midi_synth, a_note_sounds_from_its_sample_and_the_song_ends_in_silence)
{
	const std::string name = put_song("note.hmp", one_note(), 100);
	const std::vector<std::int16_t> s = render_song(name, 3.5, 1024);
	const std::size_t on = RATE / 5, off = RATE / 2;
	// The synthesiser applies events at its own 64-frame steps.
	const std::size_t start = first_sound(s);
	EXPECT_GE(start, on);
	EXPECT_LT(start, on + 64);
	const level before = measure(s, 0, on), playing = measure(s, on, off), after = measure(s, 5 * RATE / 2, 7 * RATE / 2);
	EXPECT_EQ(before.peak, 0);
	EXPECT_GT(playing.rms, 300) << "peak " << playing.peak;
	EXPECT_LT(after.peak, 8) << "rms while playing " << playing.rms;
}

TEST_F(midi_synth, the_sound_does_not_depend_on_how_the_blocks_are_cut)
{
	const std::string name = put_song("note.hmp", one_note(), 100);
	const std::vector<std::int16_t> even = render_song(name, 1.0, 512);
	midi_synth_close();
	ASSERT_TRUE(midi_synth_open(RATE));
	const std::vector<std::int16_t> uneven = render_song(name, 1.0, 333);
	EXPECT_EQ(even, uneven);
}

TEST_F(midi_synth, the_music_volume_scales_the_songs_volume_controllers)
{
	// The song sets its channel volume to 127; the music volume scales what is sent: 127 x v / 128.
	const std::string name = put_song("note.hmp", one_note(), 100);
	std::vector<double> rms;
	for (const int volume : {128, 64, 16, 0}) {
		midi_synth_close();
		ASSERT_TRUE(midi_synth_open(RATE));
		const std::vector<std::int16_t> s = render_song(name, 0.5, 1024, volume);
		rms.push_back(measure(s, RATE / 5, RATE / 2).rms);
	}
	EXPECT_GT(rms[0], 300);
	EXPECT_LT(rms[1], rms[0] * 0.7) << "half the music volume is clearly quieter";
	EXPECT_GT(rms[1], rms[0] * 0.05);
	EXPECT_LT(rms[2], rms[1] * 0.7);
	EXPECT_LT(rms[3], 1.0) << "music volume 0 is silent";
}

TEST_F(midi_synth, sample_songs_rendered_to_wav_files)
{
	ASSERT_TRUE(PHYSFS_mount((zvtest::sample_dir() + "/zorvane2.hog").c_str(), nullptr, 1));
	const std::filesystem::path out = std::filesystem::path(zvtest::picture_dir()).parent_path() / "test-sounds";
	for (const char *name : {"zorvane.hmp", "briefing.hmp", "endlevel.hmp", "endgame.hmp", "credits.hmp",
		"game01.hmp", "game02.hmp"}) {
		SCOPED_TRACE(name);
		midi_synth_close();
		ASSERT_TRUE(midi_synth_open(RATE));
		const std::vector<std::int16_t> s = render_song(name, 10.0, 1024);
		// Every second of the song has something playing (several channels, no long rests).
		for (std::size_t second = 0; second < 10; ++second)
			EXPECT_GT(measure(s, second * RATE, (second + 1) * RATE).rms, 100) << "second " << second;
		const std::string wav = (out / (std::string(name, std::strlen(name) - 4) + ".wav")).string();
		write_wav(wav, s);
		EXPECT_EQ(std::filesystem::file_size(wav), 44 + s.size() * 2);
	}
	PHYSFS_unmount((zvtest::sample_dir() + "/zorvane2.hog").c_str());
}

}
