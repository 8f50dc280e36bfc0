// The sound tests' world: a corridor of cubes along z with the listener at the centre of the first,
// looking down the corridor (right +x, up +y); four loaded sounds of synthetic samples mapped from game
// sounds 0..3; and a recording back end that hands out channels and remembers every call.
#pragma once

#include "similar/arch/sdl/digi.h"
#include "similar/main/bm.h"
#include "similar/main/config.h"
#include "similar/main/digiobj.h"
#include "similar/main/game.h"
#include "similar/main/gamemine.h"
#include "similar/main/gameseg.h"
#include "similar/main/newdemo.h"
#include "similar/main/object.h"
#include "similar/main/piggy.h"
#include "similar/main/segment.h"
#include "common/misc/args.h"
#include "tools/lib/mine_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZV_NS::digi_test {

constexpr zvc::fixed32 CUBE = 20 * zvc::F1_0;
constexpr int CORRIDOR_CUBES = 12;
constexpr int TEST_SOUNDS = 4;
constexpr int SOUND_LENGTH = 4000;

// One call of the recording back end.
struct backend_call
{
	std::string op;
	int channel = -1;
	zvc::fixed32 value = 0;   // the volume or pan of set/start
	zvc::fixed32 pan = 0;     // start only
	int looping = 0;
	bool operator==(const backend_call &) const = default;
};

struct recording_backend
{
	int channels = 8;                           // channels it hands out
	std::array<bool, 64> busy{};
	std::vector<backend_call> calls;
	std::array<linked_sound *, 64> owners{};

	std::vector<std::string> ops(const std::string &op) const;
	int count(const std::string &op) const;
};
extern recording_backend Backend;
extern const sound_backend recording_table;

inline zvc::vec3 centre(int seg) { return segment_center_point(Segments[static_cast<std::size_t>(seg)]); }
inline zvc::vec3 offset(zvc::vec3 v, zvc::fixed32 dx, zvc::fixed32 dy, zvc::fixed32 dz)
{
	return {v.x + dx, v.y + dy, v.z + dz};
}

class DigiWorld : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	// Places an object of a kind in a segment; its number.
	unsigned place_object(int seg, const zvc::vec3 &pos);

	zvc::game_args saved_args_{};
	game_config saved_config_{};
	unsigned saved_textures_ = 0;
	std::array<std::vector<std::uint8_t>, TEST_SOUNDS> samples_;
};

}
