// The sample mission's first level heard from the player's start through the plain audio back end:
// two seconds mixed into a WAV file in test-sounds/ ("level01-start.wav"). The sample level carries
// no ambient sounds, so the test gives the reactor, each robot and each powerup a looping hum and plays the ship's
// laser and a robot's shot, the way the game would at the level's start.
#include "tests/similar/game/game_fixture.h"

#include "similar/arch/sdl/digi_audio.h"
#include "similar/main/digiobj.h"
#include "similar/main/gamedata.h"
#include "similar/main/gamefont.h"
#include "similar/main/gameseg.h"
#include "similar/main/gameseq.h"
#include "similar/main/mission.h"
#include "similar/main/piggy.h"
#include "similar/main/text.h"
#include "tests/support/test_support.h"
#include "tests/support/wav_writer.h"

#include <memory>

namespace game_test {
namespace {

constexpr int SND_FORCEFIELD_HUM = 42;
constexpr int SND_LASER = 60;
constexpr int SND_ROBOT_FIRE = 65;
constexpr int SND_MONITOR = 79;
constexpr int RATE = 22050;
constexpr zvc::fixed32 HUM_DISTANCE = 1024 * zvc::F1_0;   // heard across the level's open rooms
constexpr int FRAMES_PER_SECOND = 30;

class LevelSound : public ::testing::Test
{
protected:
	void SetUp() override
	{
		saved_args_ = zvc::Game_args;
		screen_ = std::make_unique<headless_screen>();
		const std::string hog = zvtest::game_sample_dir() + (ZV_GAME == 1 ? "/zorvane.hog" : "/zorvane2.hog");
		ASSERT_TRUE(PHYSFS_mount(zvtest::game_sample_dir().c_str(), nullptr, 1));
		ASSERT_TRUE(PHYSFS_mount(hog.c_str(), nullptr, 1)) << hog;
		zvc::Game_args.snd_no_sound = true;
		zvc::Game_args.snd_digi_sample_rate = RATE;
		load_text();
		gamedata_init();
		if constexpr (ZV_GAME == 2)
			piggy_init_pigfile("groupa.pig");
		gamefont_load_all();
		const auto list = mission_list_build(false);
		ASSERT_FALSE(list.empty());
		ASSERT_TRUE(mission_load(list[0]));
		reset_game_state();
		test_clock::install();
	}
	void TearDown() override
	{
		digi_reset_sound_state();
		sound_backend_table.close();
		Viewer_object = nullptr;
		if (ActiveMission) {
			mission_unload(*ActiveMission);
			ActiveMission.reset();
		}
		gamefont_unload_all();
		gamedata_close();
		mine_tables_reset();
		test_clock::remove();
		reset_game_state();
		Current_level_num = 0;
		screen_.reset();
		zvc::Game_args = saved_args_;
	}
	zvc::game_args saved_args_{};
	std::unique_ptr<headless_screen> screen_;
};

TEST_F(LevelSound, TwoSecondsOfTheFirstLevelFromThePlayerStart)
{
	Game_config.DigiVolume = 8;
	sound_backend_table = digi_audio_backend;
	digi_audio_init_without_device();
	ASSERT_TRUE(LoadLevel(1, false));
	Viewer_object = Local_player_object;
	ASSERT_NE(Viewer_object, nullptr);
	unsigned hums = 0;
	for (unsigned i = 0; i <= highest_object_index(); ++i) {
		const object &o = Objects[i];
		if (o.type == OBJ_ROBOT || o.type == OBJ_CNTRLCEN || o.type == OBJ_POWERUP) {
			digi_attach_sound_looped(o.type == OBJ_CNTRLCEN ? SND_MONITOR : SND_FORCEFIELD_HUM, o, i, true,
				o.type == OBJ_POWERUP ? zvc::F1_0 / 2 : zvc::F1_0, HUM_DISTANCE, -1, -1);
			++hums;
		}
	}
	ASSERT_GT(hums, 0u);
	EXPECT_GT(digi_sound_objects_playing(), 0) << "some hum is within reach of the start";
	std::vector<std::uint8_t> wav;
	const int frame_bytes = RATE / FRAMES_PER_SECOND * 2;
	std::vector<std::uint8_t> buffer(static_cast<std::size_t>(frame_bytes));
	for (int f = 0; f < 2 * FRAMES_PER_SECOND; ++f) {
		if (f == FRAMES_PER_SECOND / 2)
			digi_play_2d_sound(SND_LASER, zvc::F1_0);
		if (f == FRAMES_PER_SECOND)
			for (unsigned i = 0; i <= highest_object_index(); ++i)
				if (Objects[i].type == OBJ_ROBOT) {
					digi_attach_sound(SND_ROBOT_FIRE, Objects[i], i, false, zvc::F1_0);
					break;
				}
		digi_update_sound_objects();
		digi_audio_mix(buffer.data(), frame_bytes);
		wav.insert(wav.end(), buffer.begin(), buffer.end());
	}
	// Something was heard, and the file is there to listen to.
	EXPECT_TRUE(std::any_of(wav.begin(), wav.end(), [](std::uint8_t b) { return b != 128; }));
	const std::string path = zvtest::sound_dir() + "/level01-start-zv" + std::to_string(ZV_GAME) + ".wav";
	EXPECT_TRUE(zvtest::write_wav_u8(path, wav, 2, RATE)) << path;
}

}
}
