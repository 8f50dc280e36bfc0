#include "similar/main/physics.h"

#include "similar/main/bm.h"
#include "similar/main/game.h"
#include "similar/main/gameseg.h"
#include "similar/main/objframe.h"
#include "similar/main/segment.h"
#include "similar/main/wall.h"
#include "tests/support/sim_harness.h"

#include <gtest/gtest.h>

namespace ZV_NS {
namespace {

using zvc::F1_0;
using zvc::i2f;

class Physics : public SimTest
{
};

// A turning object that neither moves nor thrusts turns and stays where it is, without a cast.
TEST_F(Physics, TurnWithoutMovement)
{
	sim_start(sim_mine::cube);
	const auto r = sim_robot(0, sim_centre(0));
	r->mtype.phys_info.rotvel = {0, F1_0 / 4, 0};
	const vec3 pos = r->pos;
	const mat3 orient = r->orient;
	sim_frame();
	EXPECT_EQ(r->pos, pos);
	EXPECT_NE(r->orient, orient);
	EXPECT_EQ(Sim.count("pair") + Sim.count("wall"), 0u);
	EXPECT_EQ(r->mtype.phys_info.velocity, zvc::VEC3_ZERO);
}

}
}
