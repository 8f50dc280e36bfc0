// The models of the sample table file are sound: each passes the model check, uses as many textures as its
// record says, and the robots name their distant forms.
#include "similar/main/bm.h"
#include "similar/main/polyobj.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace ZV_NS;

#if ZV_GAME == 2
TEST(sample_table_models, every_model_is_well_formed_and_uses_its_textures)
{
	std::ifstream in(zvtest::sample_dir() + "/zorvane2.ham", std::ios::binary);
	ASSERT_TRUE(in);
	const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	bm_reset_tables();
	ASSERT_FALSE(bm_read_hamfile_data(data, "zorvane2.ham"));
	ASSERT_GE(N_polygon_models, 11u);
	for (unsigned m = 0; m < N_polygon_models; ++m) {
		SCOPED_TRACE(m);
		polygon_model &pm = Polygon_models[m];
		EXPECT_TRUE(polyobj_check_model(pm));
		EXPECT_EQ(polyobj_setup_model(pm), pm.n_textures);
		if (pm.simpler_model) {
			ASSERT_LE(pm.simpler_model, N_polygon_models);
			EXPECT_EQ(Polygon_models[pm.simpler_model - 1u].n_models, 1);
			EXPECT_EQ(Polygon_models[pm.simpler_model - 1u].n_textures, pm.n_textures);
		}
	}
	polyobj_free_all();
	bm_reset_tables();
}
#endif
