// "zorvane.cfg" in a temporary write directory: defaults, the written form, round trip, and the
// rule of every key that refuses or repairs a value.
#include "similar/main/config.h"
#include "similar/2d/palette.h"
#include "similar/main/player.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/hog_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>

using namespace ZV_NS;

namespace {

// Drives the settings reader and writer through a real file: tests store text with put() or let
// write_game_config() produce it, then load it and check the result. A load fills the global
// Game_config and also two places outside it, the local player's callsign and the palette's gamma,
// so tests that care about those must set or clear them by hand. Loading starts from the defaults,
// so a key that is refused shows its default and not what an earlier load left. The base class's
// SetUp() has to run before a test touches the directory.
class config_file : public zvtest::physfs_dir
{
protected:
	void SetUp() override
	{
		physfs_dir::SetUp();
		// The gamma lives in the palette code and outlasts a test; the 7 set by the round trip
		// would otherwise still be there in the next one.
		gr_palette_set_gamma(0);
	}
	void put(const std::string &text)
	{
		// A failed ASSERT returns only from this helper; the calling test goes on.
		ASSERT_TRUE(zvtools::write_file(dir.file("zorvane.cfg"), zvtools::bytes(text.begin(), text.end())));
	}
	std::string written() const
	{
		const auto b = zvtools::read_file(dir.file("zorvane.cfg"));
		return std::string(b.begin(), b.end());
	}
};

// Ties references, not copies, so two configs compare with one ==; both must outlive the tuples. A
// setting left out here goes unchecked by the round trip.
auto fields(const game_config &c)
{
	return std::tie(c.DigiVolume, c.MusicVolume, c.ReverseStereo, c.OrigTrackOrder, c.MusicType,
		c.CMLevelMusicPlayOrder, c.CMLevelMusicTrack, c.CMLevelMusicPath, c.CMMiscMusic, c.GammaLevel,
		c.LastMission, c.GameResolution, c.AspectX, c.AspectY, c.WindowMode, c.TexFilt, c.TexAnisotropy,
		c.MovieTexFilt, c.MovieSubtitles, c.VSync, c.Multisample, c.FPSIndicator, c.GrabInput);
}

template <std::size_t N>
void set_text(std::array<char, N> &a, const char *s)
{
	// strncpy fills at most N - 1 bytes, padding with zeros, and this clear supplies the last one,
	// so the text ends inside the array. The zero tail matters because fields() compares whole
	// arrays, not just the text before the terminator.
	a = {};
	std::strncpy(a.data(), s, N - 1);
}

TEST_F(config_file, missing_file_leaves_the_defaults_and_they_are_written_in_order)
{
	// 1 means there was no file to read; a file that exists gives 0, whatever its contents.
	EXPECT_EQ(read_game_config(), 1);
	EXPECT_EQ(Game_config.GameResolution, (screen_resolution{640, 480}));
	ASSERT_EQ(write_game_config(), 0);
	// The first game's file has no movie keys at all.
	const std::string movie_keys = ZV_GAME == 1 ? "" : "MovieTexFilt=0\nMovieSubtitles=0\n";
	EXPECT_EQ(written(),
		"DigiVolume=8\nMusicVolume=8\nReverseStereo=0\nOrigTrackOrder=0\nMusicType=1\nCMLevelMusicPlayOrder=0\n"
		"CMLevelMusicTrack0=-1\nCMLevelMusicTrack1=-1\nCMLevelMusicPath=\nCMMiscMusic0=\nCMMiscMusic1=\n"
		"CMMiscMusic2=\nCMMiscMusic3=\nCMMiscMusic4=\nGammaLevel=0\nLastPlayer=\nLastMission=\n"
		"ResolutionX=640\nResolutionY=480\nAspectX=3\nAspectY=4\nWindowMode=0\nTexFilt=0\nTexAnisotropy=0\n" +
		movie_keys + "VSync=0\nMultisample=0\nFPSIndicator=0\nGrabInput=1\n");
	EXPECT_FALSE(std::filesystem::exists(dir.file("zorvane.cfg.new")));
}

TEST_F(config_file, written_settings_read_back_the_same)
{
	// The values below differ from the defaults, so a key lost on the way shows up as its default.
	config_set_defaults();
	auto &c = Game_config;
	c.DigiVolume = 3;
	c.MusicVolume = 0;
	c.ReverseStereo = true;
	c.OrigTrackOrder = true;
	c.MusicType = 2;
	c.CMLevelMusicPlayOrder = -5;
	c.CMLevelMusicTrack = {4, 9};
	set_text(c.CMLevelMusicPath, "/music/level dir/");
	set_text(c.CMMiscMusic[4], "credits.ogg");
	c.GammaLevel = 7;
	gr_palette_set_gamma(7);
	set_text(get_local_player().callsign, "pilot");
	set_text(c.LastMission, "Sample Mission");
	c.GameResolution = {1024, 768};
	c.AspectX = 9;
	c.AspectY = 16;
	c.WindowMode = c.TexAnisotropy = c.VSync = c.Multisample = c.FPSIndicator = true;
	c.GrabInput = false;
	c.TexFilt = 2;
	// The first game doesn't write these keys, so a changed value could not come back.
	if constexpr (ZV_GAME == 2) {
		c.MovieTexFilt = 1;
		c.MovieSubtitles = true;
	}
	// A full copy, as the read below overwrites Game_config.
	const game_config saved = c;
	put("stale contents that the write replaces\n");
	ASSERT_EQ(write_game_config(), 0);
	// Gamma and callsign are wiped so that only the file can bring 7 and "pilot" back.
	gr_palette_set_gamma(0);
	get_local_player().callsign = {};
	ASSERT_EQ(read_game_config(), 0);
	EXPECT_TRUE(fields(Game_config) == fields(saved));
	EXPECT_STREQ(get_local_player().callsign.data(), "pilot");
	EXPECT_EQ(gr_palette_get_gamma(), 7);
}

TEST_F(config_file, each_key_refuses_or_repairs_a_bad_value)
{
	// Each is one character too long and is refused whole, not cut; substr(1) gives the longest
	// accepted text, 25 and 259 characters.
	const std::string name26(26, 'm'), path260(260, 'p');
	// A plain function pointer, so the checks can capture nothing and reach callsign and gamma
	// through their global accessors.
	struct row { std::string text; bool (*check)(const game_config &); };
	// Volumes out of range are refused (20 leaves 8) while gamma is clamped (20 gives 16, -3 gives
	// 0). Width and height stand or fall together: 800 with 199 leaves 640x480.
	const row rows[] = {
		{"DigiVolume=300\n", [](const game_config &c) { return c.DigiVolume == 8; }},
		{"DigiVolume=20\n", [](const game_config &c) { return c.DigiVolume == 8; }},
		{"DigiVolume=3x\n", [](const game_config &c) { return c.DigiVolume == 8; }},
		{"DigiVolume=3\r\nMusicVolume=2\r\n", [](const game_config &c) { return c.DigiVolume == 3 && c.MusicVolume == 2; }},
		{"digivolume=3\nDigiVolume =3\n=3\nnonsense\n", [](const game_config &c) { return c.DigiVolume == 8; }},
		{"ReverseStereo=2\nVSync=2\nGrabInput=0x\n", [](const game_config &c) {
			return !c.ReverseStereo && !c.VSync && c.GrabInput; }},
		{"VSync=1\nGrabInput=0\n", [](const game_config &c) { return c.VSync && !c.GrabInput; }},
		{"MusicType=-2\nCMLevelMusicTrack0=7\nAspectX=1.5\n", [](const game_config &c) {
			// Negative numbers are fine here, but 1.5 is refused outright and not read as 1.
			return c.MusicType == -2 && c.CMLevelMusicTrack[0] == 7 && c.AspectX == 3; }},
		{"ResolutionX=200\nResolutionY=480\n", [](const game_config &c) { return c.GameResolution == screen_resolution{640, 480}; }},
		{"ResolutionX=70000\nResolutionY=480\n", [](const game_config &c) { return c.GameResolution == screen_resolution{640, 480}; }},
		{"ResolutionX=800\nResolutionY=65536\n", [](const game_config &c) { return c.GameResolution == screen_resolution{640, 480}; }},
		{"ResolutionX=800\nResolutionY=199\n", [](const game_config &c) { return c.GameResolution == screen_resolution{640, 480}; }},
		{"ResolutionX=800\nResolutionY=600\n", [](const game_config &c) { return c.GameResolution == screen_resolution{800, 600}; }},
		// The last pilot is the local player's callsign.
		{"LastPlayer=ABCDEFGHIJ\n", [](const game_config &) { return !std::strcmp(get_local_player().callsign.data(), "abcdefgh"); }},
		{"LastMission=" + name26 + "\n", [](const game_config &c) { return c.LastMission[0] == 0; }},
		{"LastMission=" + name26.substr(1) + "\n", [](const game_config &c) { return std::strlen(c.LastMission.data()) == 25; }},
		{"CMMiscMusic2=" + path260 + "\n", [](const game_config &c) { return c.CMMiscMusic[2][0] == 0; }},
		{"CMLevelMusicPath=" + path260.substr(1) + "\n", [](const game_config &c) { return std::strlen(c.CMLevelMusicPath.data()) == 259; }},
		{"GammaLevel=20\n", [](const game_config &c) { return c.GammaLevel == 16 && gr_palette_get_gamma() == 16; }},
		{"GammaLevel=5\nGammaLevel=-3\n", [](const game_config &c) { return c.GammaLevel == 0 && gr_palette_get_gamma() == 0; }},
		{"GammaLevel=5\nGammaLevel=bad\n", [](const game_config &c) { return c.GammaLevel == 5 && gr_palette_get_gamma() == 5; }},
		{"MovieSubtitles=1\n", [](const game_config &c) { return c.MovieSubtitles == (ZV_GAME == 2); }},
	};
	for (const auto &r : rows) {
		// A load that failed to set the gamma must not pass on the value of the row before.
		gr_palette_set_gamma(0);
		put(r.text);
		ASSERT_EQ(read_game_config(), 0);
		EXPECT_TRUE(r.check(Game_config)) << r.text;
	}
}

TEST_F(config_file, truncated_and_mangled_files_keep_every_setting_in_its_range)
{
	config_set_defaults();
	set_text(get_local_player().callsign, "pilot");
	set_text(Game_config.CMMiscMusic[0], "song.ogg");
	ASSERT_EQ(write_game_config(), 0);
	const std::string valid = written();
	std::mt19937 rng(11);
	for (std::size_t i = 0; i < 400; ++i) {
		// Grows the file a byte at a time from empty, so it ends inside keys and values too: 20
		// bytes stop at "MusicVo".
		std::string text = valid.substr(0, i % (valid.size() + 1));
		if (i > valid.size() && !text.empty())
			for (int k = 0; k < 6; ++k)
				text[rng() % text.size()] = static_cast<char>(rng());
		put(text);
		ASSERT_EQ(read_game_config(), 0);
		const auto &c = Game_config;
		EXPECT_LE(c.DigiVolume, CONFIG_MAX_VOLUME);
		EXPECT_LE(c.MusicVolume, CONFIG_MAX_VOLUME);
		EXPECT_TRUE(c.GammaLevel >= 0 && c.GammaLevel <= CONFIG_MAX_GAMMA);
		// A cut inside "ResolutionX=640" can leave 64, a valid number that is still too small for
		// a width.
		EXPECT_TRUE(c.GameResolution.width >= 320 && c.GameResolution.height >= 200);
		// strnlen stops at the array's end, so a missing terminator fails the check instead of
		// reading past it.
		EXPECT_LT(strnlen(get_local_player().callsign.data(), CALLSIGN_BYTES), CALLSIGN_BYTES);
		EXPECT_LT(std::strlen(c.LastMission.data()), MISSION_NAME_BYTES);
		for (const auto &m : c.CMMiscMusic)
			EXPECT_LT(strnlen(m.data(), m.size()), m.size());
	}
}

TEST_F(config_file, parse_bool_takes_only_a_whole_0_or_1)
{
	// A refused text leaves the field as it was, hence the start values: "1" must turn false to
	// true, while "1 " must leave false alone and "" must leave true.
	const struct { const char *text; bool start, want; } rows[] = {
		{"1", false, true}, {"0", true, false}, {"2", false, false}, {"1 ", false, false}, {"", true, true}, {"-1", false, false},
	};
	for (const auto &r : rows) {
		bool field = r.start;
		config_parse_bool(field, r.text);
		EXPECT_EQ(field, r.want) << r.text;
	}
}

}
