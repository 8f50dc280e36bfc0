// The sample table's guide-bot and thief: two robot kinds made from the scout's record (the guide-bot
// with the companion flag, unarmed and tough; the thief with the thief flag, fast and fragile), and the
// game sounds of the theft and of the guide-bot.
#include "tools/sample_data/sample_gamedata.h"

#include "common/mathlib/fixmath.h"
#include "tools/sample_data/catalogue.h"

namespace zvsample {

namespace {

using zvc::fl2f;

// Offsets of the robot record's byte block at 274 and 292.
constexpr std::size_t RB_SEE_SOUND = 2, RB_ATTACK_SOUND = 3, RB_COMPANION = 6, RB_THIEF = 9, RB_DEATH_ROLL = 12;
constexpr std::size_t RB_BEHAVIOUR = 1;
constexpr std::uint8_t GAME_SOUND_THIEF_STEAL = 244;
constexpr std::uint8_t GAME_SOUND_GUIDE_BOT = 245;   // the guide-bot's call when it sees the player
constexpr std::uint8_t WEAPON_FLARE = 9;

std::array<std::int32_t, 5> flat(double v)
{
	std::array<std::int32_t, 5> a{};
	a.fill(fl2f(v));
	return a;
}

}

std::uint8_t sample_robot_kind_with(const zvtools::ham_file &h, std::size_t flag_offset)
{
	for (std::size_t i = 0; i < h.robots.size(); ++i)
		if (h.robots[i].bytes274[flag_offset])
			return std::uint8_t(i);
	return 0xff;
}

std::uint8_t sample_guide_bot_kind(const zvtools::ham_file &h) { return sample_robot_kind_with(h, RB_COMPANION); }
std::uint8_t sample_thief_kind(const zvtools::ham_file &h) { return sample_robot_kind_with(h, RB_THIEF); }

zvtools::ham_file sample_second_game_ham_file()
{
	zvtools::ham_file h = sample_ham_file();
	namespace cat = catalogue;
	h.sounds.resize(std::max<std::size_t>(h.sounds.size(), 254), 0xff);
	h.sounds[GAME_SOUND_THIEF_STEAL] = std::uint8_t(cat::sound_slot("pickup"));
	h.sounds[GAME_SOUND_GUIDE_BOT] = std::uint8_t(cat::sound_slot("select"));

	zvtools::ham_robot guide = h.robots[0];
	guide.bytes116[0] = WEAPON_FLARE;      // only flares, at doors
	guide.bytes116[3] = 0;                 // drops nothing
	guide.bytes116[5] = 0;
	guide.score_value = 0;
	guide.fixed128[1] = fl2f(400);         // strength
	guide.per_difficulty[4] = flat(35);    // quick enough to lead
	guide.bytes274[RB_SEE_SOUND] = GAME_SOUND_GUIDE_BOT;
	guide.bytes274[RB_ATTACK_SOUND] = GAME_SOUND_GUIDE_BOT;
	guide.bytes274[RB_COMPANION] = 1;
	guide.bytes292[RB_BEHAVIOUR] = 134;    // follow
	h.robots.push_back(guide);

	zvtools::ham_robot thief = h.robots[0];
	thief.fixed128[1] = fl2f(15);          // strength
	thief.per_difficulty[4] = flat(45);
	thief.score_value = 500;
	thief.bytes274[RB_THIEF] = 1;
	thief.bytes274[RB_DEATH_ROLL] = 0;
	thief.bytes292[RB_BEHAVIOUR] = 132;    // snipe: the thief's modes
	h.robots.push_back(thief);
	return h;
}

}
