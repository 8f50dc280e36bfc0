// Shared set-up of the music tests: the file layer over a temporary folder, the settings at their
// defaults, SDL_mixer open on the dummy audio driver, small songs written by the tools' writers, and a
// look into the console's scroll-back.
#pragma once

#include "common/arch/posix/midi_stream.h"
#include "common/arch/sdl/rbaudio.h"
#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/misc/args.h"
#include "similar/arch/sdl/digi_midi.h"
#include "similar/arch/sdl/jukebox.h"
#include "similar/main/config.h"
#include "similar/main/songs.h"
#include "tests/support/physfs_dir.h"
#include "tools/lib/midi_writer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace zvtest {

inline bool console_has(const char *text)
{
	for (std::size_t i = 0; i < zvc::CON_SCROLLBACK_LINES; ++i)
		if (std::strstr(zvc::console_scrollback(i).line, text))
			return true;
	return false;
}

class music_fixture : public physfs_dir
{
protected:
	void SetUp() override
	{
		physfs_dir::SetUp();
		zvc::Game_args = {};
		zvc::Game_args.dbg_verbosity = 2;   // the players' log lines reach the scroll-back
		ZV_NS::config_set_defaults();
		zvc::timer_set_tick_source([] { return 0u; }, [](std::uint32_t) {});
		ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
		ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
	}
	void TearDown() override
	{
		ZV_NS::music_shutdown();
		zvc::rbaudio_set_drive_ops(nullptr);
		Mix_CloseAudio();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		zvc::timer_set_tick_source(nullptr, nullptr);
		physfs_dir::TearDown();
	}
	// A small HMP song (or a standard MIDI file for a ".mid" name) in the folder, sub-folders made.
	std::string put_song(const std::string &name, unsigned seed = 1)
	{
		const auto p = std::filesystem::path(dir.path()) / name;
		std::filesystem::create_directories(p.parent_path());
		const auto tracks = zvtools::sample_song_tracks(seed, 1, false);
		const bool smf = name.size() > 4 && name.compare(name.size() - 4, 4, ".mid") == 0;
		EXPECT_TRUE(zvtools::write_file(p.string(),
			smf ? zvtools::smf_file(96, tracks) : zvtools::hmp_file(zvtools::SAMPLE_SONG_TICKS_PER_SECOND, tracks)));
		return name;
	}
	void put_text(const std::string &name, const std::string &text)
	{
		const auto p = std::filesystem::path(dir.path()) / name;
		std::filesystem::create_directories(p.parent_path());
		ASSERT_TRUE(zvtools::write_file(p.string(), zvtools::bytes(text.begin(), text.end())));
	}
	static void set_path(std::array<char, zvc::PATH_MAX_BYTES> &field, const std::string &value)
	{
		std::snprintf(field.data(), field.size(), "%s", value.c_str());
	}
};

}
