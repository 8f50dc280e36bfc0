// Recording seam for the wall and trigger tests: the test programs define the sound, HUD, demo,
// game-sequence, exit-sequence and exploding-wall calls themselves (wall_seam_defs.h), so the stubs of
// those modules are not linked and every call lands here.
#pragma once

#include "common/mathlib/fixmath.h"

#include <string>
#include <vector>

namespace ZV_NS {

struct seam_sound
{
	int sound;
	int segnum;       // -1 for a sound at the listener
	unsigned side;
	bool looping;
	zvc::fixed32 volume;
	bool stop;        // a side sound stopped rather than started
};

struct wall_seam
{
	std::vector<std::string> hud;
	std::vector<seam_sound> sounds;
	std::vector<std::pair<int, unsigned>> exploding_walls;
	int sounds_stopped_all = 0;
	int exits_begun = 0;
	int secret_levels_entered = 0;
	int secret_returns = 0;
	bool secret_save_gone = false;
	int demo_events = 0;

	void reset() { *this = {}; }
	// The sounds started (not stopped) with the number.
	unsigned started(int sound) const
	{
		unsigned n = 0;
		for (const auto &s : sounds)
			n += !s.stop && s.sound == sound;
		return n;
	}
};

extern wall_seam Seam;

}
