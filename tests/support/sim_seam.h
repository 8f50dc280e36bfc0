// Recording seam of the simulation tests: the stubs of the modules not built yet (sounds, HUD, demo,
// game sequence, exit sequence, explosions, the unbuilt collision handlers, weapon, powerup, reactor,
// morph and robot frames, stations) are weak, and a test program that includes sim_seam_defs.h in one source
// replaces them with recorders that write into Sim. A stub whose module gets built loses its recorder
// there; nothing else of the module needs to change.
#pragma once

#include "common/mathlib/vecmat.h"
#include "similar/main/object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZV_NS {

struct seam_sound
{
	int sound;
	int segnum;       // -1 for a sound at the listener, -2 for one linked to an object
	unsigned side;    // the object's number for a linked sound
	bool looping;
	zvc::fixed32 volume;
	bool stop;        // a sound stopped rather than started
};

// One call into a stub: its name and its numeric arguments.
struct sim_call
{
	std::string what;
	int a = 0, b = 0, c = 0;
	zvc::fixed32 x = 0, y = 0;
};

// The HUD's own message list, read as the texts of the messages listed, oldest first.
struct sim_hud_view
{
	std::size_t size() const;
	bool empty() const { return size() == 0; }
	std::string operator[](std::size_t i) const;
	void clear();
};

struct sim_calls
{
	sim_hud_view hud;
	std::vector<seam_sound> sounds;
	int sounds_stopped_all = 0;
	int exits_begun = 0;
	int secret_levels_entered = 0;
	int secret_returns = 0;
	bool secret_save_gone = false;
	int demo_events = 0;
	std::vector<sim_call> calls;   // every other recorded call, in order

	// What the stand-ins do beyond recording.
	std::uint8_t player_dead_result = 2;                          // handle_player_death's answer
	bool final_boss_level = false;                                // final_boss_level's answer

	void reset();
	void record(std::string what, int a = 0, int b = 0, int c = 0, zvc::fixed32 x = 0, zvc::fixed32 y = 0)
	{
		calls.push_back({std::move(what), a, b, c, x, y});
	}
	// The sounds started (not stopped) with the number.
	unsigned started(int sound) const
	{
		unsigned n = 0;
		for (const auto &s : sounds)
			n += !s.stop && s.sound == sound;
		return n;
	}
	unsigned count(std::string_view what) const
	{
		unsigned n = 0;
		for (const auto &c : calls)
			n += c.what == what;
		return n;
	}
	std::vector<sim_call> of(std::string_view what) const
	{
		std::vector<sim_call> r;
		for (const auto &c : calls)
			if (c.what == what)
				r.push_back(c);
		return r;
	}
};

extern sim_calls Sim;

}
