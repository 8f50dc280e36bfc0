// The sample polygon models in the table file's form, and the exit tunnel's models with their three bitmaps
// in the second game's archive.
#include "tools/sample_data/sample_models.h"

#include "tools/sample_data/sample_data.h"

#include "tools/lib/iff_writer.h"
#include "tools/lib/palette_writer.h"

#include <algorithm>

namespace zvsample {

namespace {

// An exit bitmap: 64 x 64 panels in one of the sample palette's ramps.
zvtools::bytes exit_bitmap(unsigned ramp, unsigned pattern)
{
	zvtools::iff_picture pic;
	pic.width = pic.height = 64;
	pic.palette = zvtools::sample_palette(0);
	pic.pixels.resize(64 * 64);
	for (unsigned y = 0; y < 64; ++y)
		for (unsigned x = 0; x < 64; ++x) {
			unsigned shade = 12 + ((x * 7 + y * 3) % 5);
			if (x % 16 == 0 || y % 16 == 0)
				shade = 6;
			if (pattern == 1 && ((x / 8 + y / 8) % 2))
				shade += 8;
			if (pattern == 2 && (x + y) % 21 < 3)
				shade = 28;
			pic.pixels[y * 64 + x] = std::uint8_t(ramp + std::min(shade, zvtools::SAMPLE_RAMP - 1));
		}
	return zvtools::pbm_file(pic);
}

}

zvtools::ham_model sample_ham_model(sample_model m)
{
	const zvtools::model_desc d = zvtools::sample_model_desc(m);
	const zvtools::model_data md = zvtools::model_assemble(d);
	zvtools::ham_model h;
	h.n_models = std::int32_t(d.submodels.size());
	h.submodel_ptrs = md.submodel_ptrs;
	for (std::size_t i = 0; i < d.submodels.size(); ++i) {
		const auto &s = d.submodels[i];
		h.submodel_offsets[i] = {s.offset.x, s.offset.y, s.offset.z};
		h.submodel_norms[i] = {s.norm.x, s.norm.y, s.norm.z};
		h.submodel_pnts[i] = {s.pnt.x, s.pnt.y, s.pnt.z};
		h.submodel_rads[i] = s.rad;
		h.submodel_parents[i] = std::uint8_t(s.parent < 0 ? 0xff : s.parent);
		const zvc::vec3 lo = d.submodel_mins[i], hi = d.submodel_maxs[i];
		h.submodel_mins[i] = {lo.x, lo.y, lo.z};
		h.submodel_maxs[i] = {hi.x, hi.y, hi.z};
	}
	h.mins = {d.mins.x, d.mins.y, d.mins.z};
	h.maxs = {d.maxs.x, d.maxs.y, d.maxs.z};
	h.rad = d.rad;
	h.n_textures = std::uint8_t(d.texture_names.size());
	h.data = md.data;
	return h;
}

void sample_models(sample_set &set)
{
	// The exit tunnel's models and their bitmaps (the table file holds every other model).
	set.hog2.add("exit01.qof", sample_model_qof(sample_model::exit));
	set.hog2.add("exit01d.qof", sample_model_qof(sample_model::exit_destroyed));
	set.hog2.add("steel1.bbm", exit_bitmap(zvtools::SAMPLE_METAL, 0));
	set.hog2.add("rbot061.bbm", exit_bitmap(zvtools::SAMPLE_ROCK, 1));
	set.hog2.add("rbot062.bbm", exit_bitmap(zvtools::SAMPLE_LIGHTS, 2));
	set.hog2.add("rbot063.bbm", exit_bitmap(zvtools::SAMPLE_REDS, 2));
}

}
