// The sample table's boss and its kin: variants of the three robot designs that fill the robot numbers
// the boss's spew row names, a variant that rolls in death, and the boss itself (a second-game boss kind
// on the large model, with its own see, death-roll and gate-in sounds).
#include "tools/sample_data/sample_gamedata.h"

#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/sample_models.h"

#include <algorithm>

namespace zvsample {

namespace {

namespace cat = catalogue;
using zvc::fl2f;

// The boss kind and the robot type its spew row holds (the kind spews one type, twice at times).
constexpr std::uint8_t SAMPLE_BOSS_KIND = 22;
constexpr std::size_t SPEWED_TYPE = 37;
// Game sounds of the boss: its see sound, the death roll's, and the gate-in sound (the sound of the
// robot makers' clip, which a boss's gated robots and teleports play too).
constexpr std::uint8_t SND_BOSS_SEE = 190, SND_BOSS_ROLL = 191, SND_GATE_IN = 192;
constexpr std::size_t CLIP_MAKER = 10;
// Offsets into ham_robot::bytes274.
constexpr std::size_t SEE_SOUND = 2, BOSS_KIND = 5, DEATH_ROLL = 12, DEATH_ROLL_SOUND = 14;

// A copy of a design, a little stronger with each step away from it.
zvtools::ham_robot variant(const zvtools::ham_robot &base, std::size_t step)
{
	zvtools::ham_robot r = base;
	r.fixed128[1] = base.fixed128[1] + fl2f(double(step % 5) * 2.0);   // strength
	r.score_value = std::int16_t(base.score_value + 10 * std::int16_t(step % 7));
	return r;
}

}

void sample_boss_robots(zvtools::ham_file &h)
{
	if (h.robots.empty())
		return;
	h.sounds.resize(std::max<std::size_t>(h.sounds.size(), SND_GATE_IN + 1u), 0xff);
	h.sounds[SND_BOSS_SEE] = std::uint8_t(cat::sound_slot("bosssee"));
	h.sounds[SND_BOSS_ROLL] = std::uint8_t(cat::sound_slot("bossroll"));
	h.sounds[SND_GATE_IN] = std::uint8_t(cat::sound_slot("gatein"));
	if (h.vclips.size() > CLIP_MAKER)
		h.vclips[CLIP_MAKER].sound_num = SND_GATE_IN;

	// Variants of the designs up to the spewed type.
	const std::size_t designs = std::min<std::size_t>(h.robots.size(), 3);
	while (h.robots.size() <= SPEWED_TYPE)
		h.robots.push_back(variant(h.robots[h.robots.size() % designs], h.robots.size()));

	// A scout that spins and sparks for a few seconds when it dies.
	zvtools::ham_robot roller = variant(h.robots[0], 3);
	roller.bytes274[DEATH_ROLL] = 5;
	roller.bytes274[DEATH_ROLL_SOUND] = SND_BOSS_ROLL;
	h.robots.push_back(roller);

	// The boss: the missile robot's design on the model four times its size (same submodels, so the same
	// joint lists), strong and slow.
	const zvtools::ham_model model = [] {
		zvtools::ham_model m = sample_ham_model(sample_model::boss);
		m.first_texture = 2;   // the missile robot's skin
		return m;
	}();
	const std::int32_t model_num = std::int32_t(h.models.size());
	h.models.push_back(model);
	h.dying_models.push_back(-1);
	h.dead_models.push_back(-1);
	zvtools::ham_robot boss = h.robots[std::min<std::size_t>(1, designs - 1)];
	boss.model_num = model_num;
	const sample_robot_guns guns = sample_model_guns(sample_model::boss);
	for (unsigned g = 0; g < guns.n_guns && g < boss.gun_points.size(); ++g)
		boss.gun_points[g] = {guns.gun_points[g].x, guns.gun_points[g].y, guns.gun_points[g].z};
	boss.fixed128 = {0, fl2f(1600), fl2f(400), fl2f(0.6)};
	boss.score_value = 5000;
	boss.bytes274[SEE_SOUND] = SND_BOSS_SEE;
	boss.bytes274[BOSS_KIND] = SAMPLE_BOSS_KIND;
	boss.bytes274[DEATH_ROLL_SOUND] = SND_BOSS_ROLL;
	h.robots.push_back(boss);
}

std::uint8_t sample_boss_type(const zvtools::ham_file &h)
{
	for (std::size_t t = 0; t < h.robots.size(); ++t)
		if (h.robots[t].bytes274[BOSS_KIND])
			return std::uint8_t(t);
	return 0;
}

std::uint8_t sample_death_roll_type(const zvtools::ham_file &h)
{
	for (std::size_t t = 0; t < h.robots.size(); ++t)
		if (h.robots[t].bytes274[DEATH_ROLL] && !h.robots[t].bytes274[BOSS_KIND])
			return std::uint8_t(t);
	return 0;
}

}
