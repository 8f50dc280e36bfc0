// Draws every sample model through polyobj_draw_model into pictures (PCX with a PNG beside it, in the
// test-pictures folder): robots at rest and in their firing pose, the ship with and without its engine glow,
// and a debris-style draw with submodels hidden.
#include "common/projection/view.h"
#include "common/raster/colour.h"
#include "common/raster/gr.h"
#include "similar/main/bm.h"
#include "similar/main/piggy.h"
#include "similar/main/polyobj.h"
#include "similar/projection/interp.h"
#include "tests/support/test_support.h"
#include "tools/lib/model_writer.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/pcx_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zvc;
using namespace ZV_NS;
using zvtools::sample_model;

namespace {

constexpr unsigned W = 240, H = 180;
constexpr std::uint8_t BACKGROUND = 0;

// Three 64 x 64 skins in slots 1-3: hull panels, an eye, and stripes.
struct skins {
	std::vector<std::uint8_t> pixels[3];
	skins()
	{
		for (unsigned t = 0; t < 3; ++t) {
			pixels[t].resize(64 * 64);
			for (unsigned y = 0; y < 64; ++y)
				for (unsigned x = 0; x < 64; ++x) {
					unsigned c;
					if (t == 0)
						c = zvtools::SAMPLE_METAL + (x % 16 == 0 || y % 16 == 0 ? 8 : 20 + (x + y) % 6);
					else if (t == 1)
						c = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 200 ? zvtools::SAMPLE_REDS + 28
							: zvtools::SAMPLE_GREYS + 6;
					else
						c = zvtools::SAMPLE_LIGHTS + ((x / 8) % 2 ? 26 : 12);
					pixels[t][y * 64 + x] = std::uint8_t(c);
				}
			gr_bitmap &bm = GameBitmaps[t + 1];
			gr_bitmap_init(bm, bm_mode::linear, 0, 0, 64, 64, 64, pixels[t].data());
			ObjBitmaps[t] = {std::uint16_t(t + 1)};
			ObjBitmapPtrs[t] = std::uint16_t(t);
		}
	}
	~skins()
	{
		for (unsigned t = 1; t <= 3; ++t)
			GameBitmaps[t] = gr_bitmap{};
	}
};

struct model_pictures : ::testing::Test {
	gr_canvas_ptr canvas = gr_canvas_create(W, H);
	skins textures;
	void SetUp() override
	{
		gr_game_palette = zvtools::sample_palette(0);
		gr_fade_tables = zvtools::make_fade_tables(gr_game_palette);
		gr_closest_colour_cache_reset();
		polyobj_free_all();
		for (unsigned m = 0; m < unsigned(sample_model::count); ++m) {
			polygon_model &pm = Polygon_models[m];
			ASSERT_EQ(polyobj_read_model_file_data(zvtools::sample_model_qof(sample_model(m)), "sample", pm, nullptr),
				"");
			polyobj_compute_extents(pm);
			ASSERT_EQ(unsigned(polyobj_setup_model(pm)), zvtools::sample_model_textures(sample_model(m)));
			pm.n_textures = std::uint8_t(zvtools::sample_model_textures(sample_model(m)));
			pm.first_texture = 0;
		}
		N_polygon_models = unsigned(sample_model::count);
	}
	void TearDown() override
	{
		polyobj_free_all();
		N_polygon_models = 0;
	}

	// Draws a model seen from the front (turned to the eye, a little to the side), two radii away; the number
	// of pixels drawn.
	int draw(sample_model m, std::span<const angles3> anim, std::span<const fixed32> glow, std::uint32_t flags = 0,
		angle16 heading = angle16(0x6800))
	{
		gr_clear_canvas(*canvas, BACKGROUND);
		view_begin_frame(*canvas);
		view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
		const polygon_model &pm = Polygon_models[unsigned(m)];
		const mat3 orient = mat3_from_angles({angle16(-0x600), 0, heading});
		const model_light light{F1_0, F1_0, F1_0};
		polyobj_draw_model(*canvas, vec3{0, 0, fixed_mul(pm.rad, F2_0)}, orient, anim, unsigned(m), flags, light,
			glow, nullptr);
		EXPECT_EQ(view_instance_depth, 0);
		int n = 0;
		for (unsigned y = 0; y < H; ++y)
			for (unsigned x = 0; x < W; ++x)
				n += canvas->bitmap.pixels[y * unsigned(canvas->bitmap.row_size) + x] != BACKGROUND;
		return n;
	}
	// The same view with the model drawn as a morph: each sub-model's points from points (first and count)
	// and the sub-models of shown.
	int draw_morph(sample_model m, const morph_model_points &points)
	{
		gr_clear_canvas(*canvas, BACKGROUND);
		view_begin_frame(*canvas);
		view_set_camera(VEC3_ZERO, MAT3_IDENTITY, F1_0);
		const polygon_model &pm = Polygon_models[unsigned(m)];
		const mat3 orient = mat3_from_angles({angle16(-0x600), 0, angle16(0x6800)});
		polyobj_draw_morphing(*canvas, vec3{0, 0, fixed_mul(pm.rad, F2_0)}, orient, {}, unsigned(m),
			model_light{F1_0, F1_0, F1_0}, points);
		EXPECT_EQ(view_instance_depth, 0);
		int n = 0;
		for (unsigned y = 0; y < H; ++y)
			for (unsigned x = 0; x < W; ++x)
				n += canvas->bitmap.pixels[y * unsigned(canvas->bitmap.row_size) + x] != BACKGROUND;
		return n;
	}
	std::vector<std::uint8_t> picture() const
	{
		std::vector<std::uint8_t> p(W * H);
		for (unsigned y = 0; y < H; ++y)
			std::copy_n(canvas->bitmap.pixels + y * unsigned(canvas->bitmap.row_size), W, p.begin() + y * W);
		return p;
	}
	void save(const std::string &name) const
	{
		const std::string base = zvtest::picture_dir() + "/model_" + name;
		const auto &bm = canvas->bitmap;
		ASSERT_TRUE(zvtools::write_pcx(base + ".pcx", W, H, bm.pixels, unsigned(bm.row_size), gr_game_palette));
		ASSERT_TRUE(zvtest::write_png(base + ".png", W, H, bm.pixels, unsigned(bm.row_size),
			gr_palette_bytes(gr_game_palette)));
	}
};

// The angles of every submodel in one animation state.
std::vector<angles3> pose(sample_model m, unsigned state)
{
	const zvtools::sample_model_guns_info g = zvtools::sample_model_guns(m);
	return {g.anim[state].begin(), g.anim[state].end()};
}

const char *const names[] = {"robot0", "robot1", "robot2", "ship", "reactor", "marker", "concussion", "homing",
	"robot0_far", "robot1_far", "robot2_far", "exit", "exit_destroyed", "boss"};
static_assert(std::size(names) == std::size_t(sample_model::count));

}

TEST_F(model_pictures, every_sample_model_is_drawn)
{
	for (unsigned m = 0; m < unsigned(sample_model::count); ++m) {
		SCOPED_TRACE(names[m]);
		const int drawn = draw(sample_model(m), {}, {});
		EXPECT_GT(drawn, int(W * H / 100));
		save(names[m]);
	}
}

TEST_F(model_pictures, robots_move_their_submodels_by_the_animation_angles)
{
	for (const sample_model m : {sample_model::robot0, sample_model::robot1, sample_model::robot2}) {
		const unsigned i = unsigned(m);
		SCOPED_TRACE(names[i]);
		draw(m, pose(m, 0), {});
		const auto rest = picture();
		draw(m, pose(m, 2), {});
		EXPECT_NE(picture(), rest);
		const auto firing = picture();
		save(std::string(names[i]) + "_firing");
		// With every submodel but the body hidden, the body alone is drawn.
		EXPECT_GT(draw(m, pose(m, 2), {}, ~1u), 0);
		EXPECT_NE(picture(), firing);
		save(std::string(names[i]) + "_body");
	}
}

TEST_F(model_pictures, the_ships_engine_face_takes_its_glow)
{
	// Seen from behind, the engine face lit by glow value 0.
	const std::vector<fixed32> dark{F1_0 / 16}, bright{2 * F1_0};
	draw(sample_model::ship, {}, dark, 0, angle16(0x0800));
	const auto dim = picture();
	save("ship_engine_dark");
	draw(sample_model::ship, {}, bright, 0, angle16(0x0800));
	save("ship_engine_glow");
	int brighter = 0;
	const auto lit = picture();
	for (std::size_t i = 0; i < lit.size(); ++i)
		brighter += lit[i] != dim[i];
	EXPECT_GT(brighter, 50);
}

TEST_F(model_pictures, a_morph_draws_the_shown_submodels_at_their_morph_points)
{
	// Each sub-model's final points, in the order of its points records.
	const sample_model m = sample_model::robot1;
	const polygon_model &pm = Polygon_models[unsigned(m)];
	ASSERT_GT(pm.n_models, 1);
	const std::span<const std::uint8_t> data(pm.model_data.get(), std::size_t(pm.model_data_size));
	std::vector<vec3> finals;
	std::array<std::uint16_t, MAX_SUBMODELS> first{}, count{};
	for (unsigned s = 0; s < unsigned(pm.n_models); ++s) {
		first[s] = std::uint16_t(finals.size());
		model_interp_for_each_point(data, std::size_t(pm.submodel_ptrs[s]), [&](const vec3 &p) { finals.push_back(p); });
		count[s] = std::uint16_t(finals.size() - first[s]);
	}
	const std::uint32_t all = (1u << pm.n_models) - 1;
	// Every sub-model shown in its final place looks like the model itself.
	draw(m, {}, {});
	const auto whole = picture();
	EXPECT_GT(draw_morph(m, {finals, first, count, all}), 0);
	save("robot1_morph_done");
	EXPECT_EQ(picture(), whole);
	// Only the root begun: the body alone, as with the others hidden.
	draw(m, {}, {}, ~1u);
	const auto body = picture();
	EXPECT_GT(draw_morph(m, {finals, first, count, 1u}), 0);
	EXPECT_EQ(picture(), body);
	// The root's points half-way out from the centre: a smaller body than the finished one.
	std::vector<vec3> grown = finals;
	for (unsigned i = 0; i < count[0]; ++i)
		grown[first[0] + i] = vec3_copy_scale(finals[first[0] + i], F1_0 / 2);
	const int half = draw_morph(m, {grown, first, count, 1u});
	save("robot1_morphing");
	EXPECT_GT(half, 0);
	EXPECT_LT(half, draw(m, {}, {}, ~1u));
	// Nothing while the root waits, and a points list too short for the sub-models draws nothing of them.
	EXPECT_EQ(draw_morph(m, {finals, first, count, all & ~1u}), 0);
	EXPECT_EQ(draw_morph(m, {std::span<const vec3>(finals).first(1), first, count, all}), 0);
}
