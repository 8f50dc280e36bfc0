#include "similar/main/polyobj.h"

#include "common/include/valptridx.h"


namespace ZV_NS {

std::array<polygon_model, MAX_POLYGON_MODELS> Polygon_models{};
unsigned N_polygon_models = 0;
std::array<std::int32_t, MAX_POLYGON_MODELS> Dying_modelnums{};
std::array<std::int32_t, MAX_POLYGON_MODELS> Dead_modelnums{};

// The stored header's size, summed from its fields in order.
static_assert(4 + 4 + 4 + MAX_SUBMODELS * (4 + 3 * 12 + 4 + 1 + 2 * 12) + 2 * 12 + 4 + 1 + 2 + 1 ==
	POLYGON_MODEL_RECORD_BYTES);

namespace {

zvc::vec3 read_vec(zvc::byte_reader &r)
{
	zvc::vec3 v;
	v.x = r.s32();
	v.y = r.s32();
	v.z = r.s32();
	return v;
}

}

bool polyobj_read_header(zvc::byte_reader &r, polygon_model &pm)
{
	if (!r.has(POLYGON_MODEL_RECORD_BYTES))
		return r.skip(POLYGON_MODEL_RECORD_BYTES);
	const std::int32_t n_models = r.s32();
	// More submodels than the record holds.
	ZV_PARTIAL_RANGE(pm.submodel_ptrs, 0, std::size_t(std::uint32_t(n_models)));
	pm.n_models = n_models;
	pm.model_data_size = r.s32();
	r.skip(4);   // data pointer of the stored form
	pm.model_data.reset();
	for (auto &p : pm.submodel_ptrs)
		p = r.s32();
	for (auto &v : pm.submodel_offsets)
		v = read_vec(r);
	for (auto &v : pm.submodel_norms)
		v = read_vec(r);
	for (auto &v : pm.submodel_pnts)
		v = read_vec(r);
	for (auto &f : pm.submodel_rads)
		f = r.s32();
	for (auto &b : pm.submodel_parents)
		b = r.u8();
	for (auto &v : pm.submodel_mins)
		v = read_vec(r);
	for (auto &v : pm.submodel_maxs)
		v = read_vec(r);
	pm.mins = read_vec(r);
	pm.maxs = read_vec(r);
	pm.rad = r.s32();
	pm.n_textures = r.u8();
	pm.first_texture = r.u16();
	pm.simpler_model = r.u8();
	return true;
}

bool polyobj_read_model_data(zvc::byte_reader &r, polygon_model &pm)
{
	if (pm.model_data_size < 0 || !r.has(std::size_t(pm.model_data_size)))
		return false;
	const std::size_t n = std::size_t(pm.model_data_size);
	pm.model_data = std::make_unique<std::uint8_t[]>(n ? n : 1);
	for (std::size_t i = 0; i < n; ++i)
		pm.model_data[i] = r.u8();
	// TODO(unbuilt): the interpreter fixes the data up for use (its opcode stream's alignment and byte order).
	return true;
}

void polyobj_destroy(polygon_model &pm)
{
	pm.model_data.reset();
}

void polyobj_free_all()
{
	for (auto &pm : Polygon_models)
		polyobj_destroy(pm);
}

int load_polygon_model(const char *filename, unsigned n_textures, unsigned first_texture, robot_info *guns)
{
	(void)filename, (void)n_textures, (void)first_texture, (void)guns;
	return -1; // TODO(unbuilt): reads the ".qof" model file into the next slot, computes its extents, checks its texture count
}

}
