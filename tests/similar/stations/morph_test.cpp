// Robot morph-in with a sample robot model of a body and two arms.
#include "similar/main/morph.h"

#include "similar/main/game.h"
#include "similar/main/polyobj.h"
#include "tests/support/sim_harness.h"
#include "tools/lib/model_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace ZV_NS {
namespace {

using zvc::F1_0;

// Builds a sample robot in a spare model slot and drives its morph through morph_begin and
// morph_frame. The fixture loads the model into the shared Polygon_models table and clears it
// afterwards. One test follows a morph from its first points to the handover back to AI; the other
// fills the morph records and tries one more.
constexpr unsigned MORPH_MODEL = 150;

class Morph : public SimTest
{
protected:
	void SetUp() override
	{
		sim_start(sim_mine::corridor);
		morph_reset_all();
		const zvtools::model_desc desc = zvtools::sample_model_desc(zvtools::sample_model::robot1);
		const zvtools::model_data md = zvtools::model_assemble(desc);
		polygon_model &pm = Polygon_models[MORPH_MODEL];
		pm.model_data_size = static_cast<std::int32_t>(md.data.size());
		// The slot needs its own copy of the bytes, because md is gone when SetUp returns.
		pm.model_data = std::make_unique<std::uint8_t[]>(md.data.size());
		std::memcpy(pm.model_data.get(), md.data.data(), md.data.size());
		pm.n_models = static_cast<std::int32_t>(desc.submodels.size());
		pm.submodel_ptrs = md.submodel_ptrs;
		// Parents are stored as bytes, so a negative parent, meaning none, becomes 255.
		for (std::size_t s = 0; s < desc.submodels.size(); ++s)
			pm.submodel_parents[s] = static_cast<std::uint8_t>(desc.submodels[s].parent < 0 ? 255 : desc.submodels[s].parent);
	}
	void TearDown() override
	{
		// Morph records are dropped before the model they were made from is cleared.
		morph_reset_all();
		Polygon_models[MORPH_MODEL] = {};
		SimTest::TearDown();
	}
	// Sets the model number before the caller starts a morph, so that the morph uses the sample
	// model.
	static objptridx robot()
	{
		const objptridx r = sim_robot(0, sim_centre(0));
		r->rtype.pobj_info.model_num = MORPH_MODEL;
		return r;
	}
};

TEST_F(Morph, RootStartsOnTheBoxThenSubModelsOpenOutwardAndTheRobotTakesOver)
{
	const objptridx r = robot();
	const fixed32 mass = r->mtype.phys_info.mass;
	morph_begin(r);
	EXPECT_EQ(r->control_type, CT_MORPH);
	EXPECT_EQ(r->render_type, RT_MORPH);
	const morph_record *m = morph_record_for_object(*r);
	ASSERT_NE(m, nullptr);
	// With a single submodel the loop below would check nothing and still pass.
	ASSERT_GT(Polygon_models[MORPH_MODEL].n_models, 1);
	EXPECT_EQ(m->submodel_state[0], MORPH_ACTIVE);
	for (unsigned s = 1; s < unsigned(Polygon_models[MORPH_MODEL].n_models); ++s)
		EXPECT_EQ(m->submodel_state[s], MORPH_WAITING) << s;
	// Every root point starts on the box, away from its place, and moves at 3.0 a second.
	const unsigned n = m->point_count[0];
	ASSERT_GT(n, 0u);
	for (unsigned i = 0; i < n; ++i)
	{
		const vec3 &p = m->points[i];
		const fixed32 far = std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
		EXPECT_GT(far, 0) << i;
		// The speed may be off by 2%.
		EXPECT_NEAR(zvc::vec3_mag(m->speeds[i]), MORPH_RATE, MORPH_RATE / 50) << i;
	}
	for (unsigned i = 0; i < n; ++i)
		EXPECT_GT(m->times[i], 0) << i;
	// At 30 frames a second, the cap of 3000 frames allows 100 seconds of morphing before the loop
	// gives up.
	frame_delta = F1_0 / 30;
	bool child_started_early = false;
	unsigned frames = 0;
	while (morph_record_for_object(*r) && frames < 3000)
	{
		// Looked up again on each pass, since morph_frame may have ended the morph and released
		// the record.
		const morph_record *now = morph_record_for_object(*r);
		// Children are judged only while the root is active. The loop covers every submodel slot,
		// so slots the model doesn't use must read MORPH_WAITING too.
		if (now->submodel_state[0] == MORPH_ACTIVE)
			for (unsigned s = 1; s < OBJECT_SUBMODEL_COUNT; ++s)
				child_started_early |= now->submodel_state[s] != MORPH_WAITING;
		morph_frame(r);
		++frames;
	}
	EXPECT_FALSE(child_started_early);
	// Reaching the cap leaves frames at exactly 3000, so this fails if the morph never ended.
	EXPECT_LT(frames, 3000u);
	EXPECT_GT(frames, 1u);
	EXPECT_EQ(r->control_type, CT_AI);
	EXPECT_EQ(r->movement_type, MT_PHYSICS);
	EXPECT_EQ(r->render_type, RT_POLYOBJ);
	EXPECT_EQ(r->mtype.phys_info.mass, mass);
	EXPECT_EQ(r->mtype.phys_info.rotvel.x, 0);
}

TEST_F(Morph, ASixthMorphLeavesTheRobotUnderItsOwnControlAndAFreedObjectDies)
{
	// Uses up every morph record; no frame is run, so none is released.
	for (unsigned i = 0; i < MAX_MORPH_OBJECTS; ++i)
	{
		const objptridx r = robot();
		morph_begin(r);
		EXPECT_EQ(r->control_type, CT_MORPH) << i;
	}
	const objptridx sixth = robot();
	morph_begin(sixth);
	EXPECT_EQ(sixth->control_type, CT_AI);
	EXPECT_EQ(morph_record_for_object(*sixth), nullptr);
	// The robot has no record, and morph_frame answers that by marking the object for removal.
	morph_frame(sixth);
	EXPECT_TRUE(sixth->flags & OF_SHOULD_BE_DEAD);
}

}
}
