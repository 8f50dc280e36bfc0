/*
 * Holds the polygon model table and takes a model from stored bytes to the screen. A model arrives
 * either as a fixed-size header followed by its interpreter data, or as a chunked model file,
 * whose chunks fill the same fields and whose streams are checked before the read succeeds.
 * Loading into a slot then computes extents, compares the texture count and hands guns and joint
 * angles to the owner. Drawing pages in the textures, pushes the object's place on the view's
 * instance stack and lets the model interpreter walk the opcode streams. The draw routines share
 * one point buffer and depend on each push being popped again, so they must not overlap.
 */
#include "similar/main/polyobj.h"

#include "common/include/valptridx.h"
#include "common/misc/error.h"
#include "common/misc/filebytes.h"
#include "common/misc/physfsx.h"
#include "common/projection/draw3d.h"
#include "common/projection/view.h"
#include "common/raster/gr.h"
#include "similar/main/bm.h"
#include "similar/main/robot.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ZV_NS {

std::array<polygon_model, MAX_POLYGON_MODELS> Polygon_models{};
// Slots in use, and also the number of the next slot to be loaded; load_polygon_model raises it
// only when a model is complete.
unsigned N_polygon_models = 0;
std::array<std::int32_t, MAX_POLYGON_MODELS> Dying_modelnums{};
std::array<std::int32_t, MAX_POLYGON_MODELS> Dead_modelnums{};
std::array<std::array<char, MODEL_NAME_BYTES>, MAX_POLYGON_MODELS> Polygon_model_names{};

// The stored header's size, summed from its fields in order.
static_assert(4 + 4 + 4 + MAX_SUBMODELS * (4 + 3 * 12 + 4 + 1 + 2 * 12) + 2 * 12 + 4 + 1 + 2 + 1 ==
	POLYGON_MODEL_RECORD_BYTES);

bool polyobj_read_header(zvc::byte_reader &r, polygon_model &pm)
{
	// The whole record is tested for once, so none of the field reads below needs its own check:
	// 12 bytes, ten submodels of 69 bytes, then 32 more make 734.
	if (!r.has(POLYGON_MODEL_RECORD_BYTES))
		return r.skip(POLYGON_MODEL_RECORD_BYTES);
	// A negative count turns into a huge unsigned one (-1 becomes 4294967295), so the single upper
	// bound refuses it too. The check throws before pm has been changed.
	const std::int32_t n_models = r.s32();
	// More submodels than the record holds.
	ZV_PARTIAL_RANGE(pm.submodel_ptrs, 0, std::size_t(std::uint32_t(n_models)));
	pm.n_models = n_models;
	pm.model_data_size = r.s32();
	r.skip(4);   // data pointer of the stored form
	// The size just read describes data that has not been read yet. The old block goes now, so
	// that it cannot be paired with the new size; polyobj_read_model_data must follow to fill it.
	pm.model_data.reset();
	// The record stores field by field, not submodel by submodel, and holds ten entries of each
	// array whatever n_models says. Reading only the used ones would shift everything after them.
	for (auto &p : pm.submodel_ptrs)
		p = r.s32();
	for (auto &v : pm.submodel_offsets)
		v = zvc::read_vec3(r);
	for (auto &v : pm.submodel_norms)
		v = zvc::read_vec3(r);
	for (auto &v : pm.submodel_pnts)
		v = zvc::read_vec3(r);
	for (auto &f : pm.submodel_rads)
		f = r.s32();
	for (auto &b : pm.submodel_parents)
		b = r.u8();
	for (auto &v : pm.submodel_mins)
		v = zvc::read_vec3(r);
	for (auto &v : pm.submodel_maxs)
		v = zvc::read_vec3(r);
	pm.mins = zvc::read_vec3(r);
	pm.maxs = zvc::read_vec3(r);
	pm.rad = r.s32();
	pm.n_textures = r.u8();
	pm.first_texture = r.u16();
	pm.simpler_model = r.u8();
	return true;
}

bool polyobj_read_model_data(zvc::byte_reader &r, polygon_model &pm)
{
	// The size is compared with what remains before allocating, so a damaged size cannot ask for a
	// huge block. On failure the model's present block is left alone.
	if (pm.model_data_size < 0 || !r.has(std::size_t(pm.model_data_size)))
		return false;
	const std::size_t n = std::size_t(pm.model_data_size);
	pm.model_data = std::make_unique<std::uint8_t[]>(n ? n : 1);
	for (std::size_t i = 0; i < n; ++i)
		pm.model_data[i] = r.u8();
	// The walkers read the stream byte by byte in little-endian order: nothing to fix up for alignment or
	// byte order.
	return true;
}

// Only the data block goes; model_data_size and the rest of the header keep their values. Code
// that uses the data must therefore test the pointer as well as the size.
void polyobj_destroy(polygon_model &pm)
{
	pm.model_data.reset();
}

void polyobj_free_all()
{
	for (auto &pm : Polygon_models)
		polyobj_destroy(pm);
}

// Model files.

namespace {

// Formats into a fixed buffer: text beyond 255 characters is cut, still terminated. The attribute
// lets the compiler check the arguments against the format.
__attribute__((format(printf, 1, 2))) std::string message(const char *format, ...)
{
	char buf[256];
	va_list ap;
	va_start(ap, format);
	std::vsnprintf(buf, sizeof buf, format, ap);
	va_end(ap);
	return buf;
}

// Packs four letters with the first in the lowest byte, the order in which a little-endian read
// delivers them: "OHDR" becomes 0x5244484F. The array type makes the compiler refuse a literal of
// another length.
constexpr std::uint32_t chunk_id(const char (&id)[5])
{
	return std::uint32_t(std::uint8_t(id[0])) | (std::uint32_t(std::uint8_t(id[1])) << 8) |
		(std::uint32_t(std::uint8_t(id[2])) << 16) | (std::uint32_t(std::uint8_t(id[3])) << 24);
}

constexpr std::uint32_t ID_OHDR = chunk_id("OHDR"), ID_SOBJ = chunk_id("SOBJ"), ID_GUNS = chunk_id("GUNS"),
	ID_ANIM = chunk_id("ANIM"), ID_TXTR = chunk_id("TXTR"), ID_IDTA = chunk_id("IDTA");

// Why a chunk could not be read.
enum class chunk_fault { none, short_data, bad_submodel, bad_gun_submodel, bad_gun };

// Reads one chunk's body, with r standing just after its id and length. The length is used only
// for model data and unknown chunks; the other kinds find their end from their own contents, which
// versions before 8 rely on to reach the next chunk. OHDR has to come before SOBJ, because
// n_models is 0 until then and each submodel number would be refused.
chunk_fault read_chunk(zvc::byte_reader &r, std::uint32_t id, std::int32_t length, polygon_model &pm,
	model_gun_info *guns, bool &have_data, int version)
{
	if (id == ID_OHDR) {
		const std::int32_t n = r.s32();
		if (r.short_read())
			return chunk_fault::short_data;
		ZV_PARTIAL_RANGE(pm.submodel_ptrs, 0, std::size_t(std::uint32_t(n)));
		pm.n_models = n;
		pm.rad = r.s32();
		r.skip(24);   // the file's own extents are computed again
	} else if (id == ID_SOBJ) {
		const std::int16_t n = r.s16(), parent = r.s16();
		if (r.short_read())
			return chunk_fault::short_data;
		// A parent of -1 marks a submodel without one and is stored as 255 in the byte below. A
		// submodel that names itself as parent is refused here; longer loops are not, so code that
		// climbs the parents limits its steps.
		if (n < 0 || n >= pm.n_models || parent < -1 || parent >= pm.n_models || parent == n)
			return chunk_fault::bad_submodel;
		const auto i = std::size_t(n);
		pm.submodel_parents[i] = std::uint8_t(parent);
		pm.submodel_norms[i] = zvc::read_vec3(r);
		pm.submodel_pnts[i] = zvc::read_vec3(r);
		pm.submodel_offsets[i] = zvc::read_vec3(r);
		pm.submodel_rads[i] = r.s32();
		pm.submodel_ptrs[i] = r.s32();
	} else if (id == ID_GUNS) {
		const std::int16_t count = r.s16();
		if (r.short_read())
			return chunk_fault::short_data;
		if (count < 0 || std::size_t(count) > MODEL_MAX_GUNS)
			return chunk_fault::bad_gun;
		// Each gun states its own slot number, so guns may come in any order, and a repeated
		// number overwrites the earlier entry. An entry takes 16 bytes in version 6 and 28 from
		// version 7 on, where the direction follows the point.
		for (int g = 0; g < count; ++g) {
			const std::int16_t number = r.s16(), sub = r.s16();
			const zvc::vec3 point = zvc::read_vec3(r);
			if (version >= 7)
				r.skip(12);   // direction, not kept
			if (r.short_read())
				return chunk_fault::short_data;
			if (number < 0 || std::size_t(number) >= MODEL_MAX_GUNS)
				return chunk_fault::bad_gun;
			if (sub < 0 || sub >= pm.n_models)
				return chunk_fault::bad_gun_submodel;
			// Without an owner the entries are still read and checked, so that the reader ends at
			// the right place and a bad gun still fails the file.
			if (guns) {
				guns->gun_points[std::size_t(number)] = point;
				guns->gun_submodels[std::size_t(number)] = std::uint8_t(sub);
			}
		}
		if (guns) {
			guns->n_guns = unsigned(count);
			guns->has_guns = true;
		}
	} else if (id == ID_ANIM) {
		const std::int16_t frames = r.s16();
		if (r.short_read())
			return chunk_fault::short_data;
		// Collected in a zeroed local array and copied out only when all angles were present, so a
		// short chunk leaves the owner's angles untouched. Frames and submodels that the file does
		// not give stay at zero angles.
		std::array<std::array<zvc::angles3, MAX_SUBMODELS>, MODEL_MAX_ANIM_FRAMES> anim_angs{};
		ZV_PARTIAL_RANGE(anim_angs, 0, std::size_t(std::uint16_t(frames)));
		// The file holds all frames of submodel 0, then all of submodel 1 and so on, while the
		// array is indexed by frame first.
		for (std::size_t m = 0; m < std::size_t(pm.n_models); ++m)
			for (std::size_t f = 0; f < std::size_t(frames); ++f) {
				zvc::angles3 &a = anim_angs[f][m];
				a.pitch = r.s16();
				a.bank = r.s16();
				a.heading = r.s16();
			}
		if (r.short_read())
			return chunk_fault::short_data;
		if (guns) {
			guns->anim_angles = anim_angs;
			guns->has_anim = true;
		}
	} else if (id == ID_TXTR) {
		const std::int16_t count = r.s16();
		if (r.short_read() || count < 0)
			return chunk_fault::short_data;
		// The names are only stepped over. One may have up to 127 characters before its zero byte;
		// the 128th fails the chunk, so a missing terminator cannot run on through the file.
		for (int t = 0; t < count; ++t) {
			std::size_t len = 0;
			while (r.u8() != 0 && !r.short_read())
				if (++len >= MODEL_TEXTURE_NAME_BYTES)
					return chunk_fault::short_data;
			if (r.short_read())
				return chunk_fault::short_data;
		}
	} else if (id == ID_IDTA) {
		if (length < 0 || !r.has(std::size_t(length)))
			return chunk_fault::short_data;
		pm.model_data_size = length;
		// A later data chunk replaces the block of an earlier one.
		pm.model_data = std::make_unique<std::uint8_t[]>(length ? std::size_t(length) : 1);
		for (std::int32_t i = 0; i < length; ++i)
			pm.model_data[std::size_t(i)] = r.u8();
		have_data = true;
	} else if (length < 0 || !r.skip(std::size_t(length))) {
		// Unknown chunks are passed over by their stated length in the condition above; only a
		// negative length or one beyond the end is a fault.
		return chunk_fault::short_data;
	}
	return chunk_fault::none;
}

}

// Reports faults as text instead of stopping, and leaves the choice to the caller. A wrong id or
// version returns before pm is touched; a fault after that leaves pm reset and partly filled, so
// it must not be used then.
std::string polyobj_read_model_file_data(std::span<const std::uint8_t> bytes, const char *name, polygon_model &pm,
	model_gun_info *guns)
{
	zvc::byte_reader r(bytes);
	if (r.u32() != std::uint32_t(MODEL_FILE_ID))
		return message("Bad ID in model file <%s>", name);
	const int version = r.s16();
	if (r.short_read() || version < MODEL_FILE_MIN_VERSION || version > MODEL_FILE_MAX_VERSION)
		return message("Bad version (%d) in model file <%s>", version, name);
	polyobj_destroy(pm);
	pm = polygon_model{};
	bool have_data = false;
	// Up to three bytes left at the end are ignored, but four to seven start a chunk header that
	// cannot be completed and count as damage.
	while (r.remaining() >= 4) {
		const std::size_t start = r.position();
		const std::uint32_t id = r.u32();
		const std::int32_t length = r.s32();
		if (r.short_read())
			return message("Damaged model file <%s>", name);
		// The chunk is read through a copy, so r itself stays at the chunk's body until the
		// version decides where the next one starts.
		zvc::byte_reader chunk = r;
		const chunk_fault fault = read_chunk(chunk, id, length, pm, guns, have_data, version);
		if (fault == chunk_fault::bad_gun_submodel)
			return message("Invalid gun submodel in file <%s>", name);
		if (fault != chunk_fault::none)
			return message("Damaged model file <%s>", name);
		if (version >= 8) {
			// The next chunk starts at the stated length, however much of it the chunk's reader used.
			if (length < 0)
				return message("Damaged model file <%s>", name);
			// The length does not count the 8 bytes of id and length: a chunk at 6 with length 20
			// is followed by one at 34. A next position at or past the end finishes the loop.
			const std::size_t next = start + 8 + std::size_t(length);
			if (next >= bytes.size())
				break;
			r = zvc::byte_reader(bytes);
			r.skip(next);
		} else {
			r = chunk;
		}
	}
	// The chunks may come in different orders, so data and submodel offsets can only be checked
	// against each other once all have been read.
	if (!have_data || pm.n_models < 1 || !polyobj_check_model_streams(pm))
		return message("Damaged model file <%s>", name);
	return {};
}

namespace {

std::vector<std::uint8_t> read_whole_file(const char *filename)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(filename);
	if (!f)
		ZV_FATAL("Can't open file <%s>", filename);
	const std::int64_t length = zvc::PHYSFSX_file_length(f.get());
	std::vector<std::uint8_t> bytes;
	// The size is compared only when the file system reports a positive length; a length of zero
	// or less leaves the success of the read as the only test.
	if (!zvc::file_read_rest(f.get(), bytes) || (length > 0 && std::int64_t(bytes.size()) != length))
		ZV_FATAL("Can't open file <%s>", filename);
	return bytes;
}

}

void read_model_file(polygon_model &pm, const char *filename, model_gun_info *guns)
{
	const std::vector<std::uint8_t> bytes = read_whole_file(filename);
	const std::string problem = polyobj_read_model_file_data(bytes, filename, pm, guns);
	// The message goes through "%s" because it contains the file name, in which a percent sign
	// would otherwise be taken as a format.
	if (!problem.empty())
		ZV_FATAL("%s", problem.c_str());
}

void read_model_guns(const char *filename, model_gun_info &guns)
{
	// The whole file is read and checked into a temporary model, which is freed on return; only
	// guns keeps its results.
	polygon_model pm;
	read_model_file(pm, filename, &guns);
}

// Submodel extents are in the submodel's own coordinates, the model's in those of the whole model
// with all joints at zero angles. Needs offsets, parents and data to be in place. If no submodel
// yields a point, the model's own extents keep their earlier values.
void polyobj_compute_extents(polygon_model &pm)
{
	const std::size_t n_models = pm.n_models > 0 ? std::min(std::size_t(pm.n_models), MAX_SUBMODELS) : 0;
	const std::span<const std::uint8_t> data(pm.model_data.get(), pm.model_data ? std::size_t(pm.model_data_size) : 0);
	bool first_model = true;
	for (std::size_t m = 0; m < n_models; ++m) {
		// Where the submodel sits in the model: its offset and its parents'.
		zvc::vec3 place = pm.submodel_offsets[m];
		std::size_t up = pm.submodel_parents[m];
		// Adds offsets up to and including the root's: with x offsets 3 for the submodel, 5 for
		// its parent and 0 for the root, place.x is 8. A stored parent of 255 ends the walk, and
		// the step limit ends it when parents form a loop.
		for (unsigned steps = 0; m != 0 && up < n_models && steps < MAX_SUBMODELS; ++steps) {
			zvc::vec3_add_to(place, pm.submodel_offsets[up]);
			if (up == 0)
				break;
			up = pm.submodel_parents[up];
		}
		zvc::vec3 &lo = pm.submodel_mins[m], &hi = pm.submodel_maxs[m];
		lo = hi = {};
		bool first = true;
		const auto extend = [](zvc::vec3 &l, zvc::vec3 &h, const zvc::vec3 &p) {
			l = {std::min(l.x, p.x), std::min(l.y, p.y), std::min(l.z, p.z)};
			h = {std::max(h.x, p.x), std::max(h.y, p.y), std::max(h.z, p.z)};
		};
		const std::size_t start = std::size_t(pm.submodel_ptrs[m]);
		if (pm.submodel_ptrs[m] < 0 || start >= data.size())
			continue;
		// The first point sets both corners instead of extending the zeros, which would pull the
		// origin into the box: points at x 5 to 7 would give 0 to 7. A submodel without points
		// keeps the zeros.
		model_interp_for_each_point(data, start, [&](const zvc::vec3 &p) {
			if (first)
				lo = hi = p;
			extend(lo, hi, p);
			first = false;
			const zvc::vec3 q = zvc::vec3_add(p, place);
			if (first_model)
				pm.mins = pm.maxs = q;
			extend(pm.mins, pm.maxs, q);
			first_model = false;
		});
	}
}

// Makes sure that each stream starts inside the data and each parent but the root's is a submodel
// in use, so 255 is accepted for submodel 0 alone. The interpreter reports a malformed stream by
// throwing, which becomes false here. The limit 0x10000 stands for no texture bound.
bool polyobj_check_model_streams(const polygon_model &pm)
{
	if (pm.n_models < 1 || std::size_t(pm.n_models) > MAX_SUBMODELS || !pm.model_data || pm.model_data_size <= 0)
		return false;
	const std::span<const std::uint8_t> data(pm.model_data.get(), std::size_t(pm.model_data_size));
	try {
		for (std::size_t m = 0; m < std::size_t(pm.n_models); ++m) {
			if (pm.submodel_ptrs[m] < 0 || std::size_t(pm.submodel_ptrs[m]) >= data.size())
				return false;
			if (m != 0 && pm.submodel_parents[m] >= pm.n_models)
				return false;
			model_interp_check(data, std::size_t(pm.submodel_ptrs[m]), MODEL_MAX_POINTS, 0x10000);
		}
	} catch (const invalid_polygon_model &) {
		return false;
	}
	return true;
}

bool polyobj_check_model(const polygon_model &pm)
{
	// This has to pass first: it establishes the count, the block and the start offsets that the
	// second walk uses unchecked. That walk adds the texture bound, so with n_textures 3 the
	// numbers 0 to 2 are accepted.
	if (!polyobj_check_model_streams(pm))
		return false;
	const std::span<const std::uint8_t> data(pm.model_data.get(), std::size_t(pm.model_data_size));
	try {
		for (std::size_t m = 0; m < std::size_t(pm.n_models); ++m)
			model_interp_check(data, std::size_t(pm.submodel_ptrs[m]), MODEL_MAX_POINTS, pm.n_textures);
	} catch (const invalid_polygon_model &) {
		return false;
	}
	return true;
}

// Finds the highest texture number by walking from offset 0, where polyobj_draw_model also starts
// a whole model. A highest number of 4 gives 5, which load_polygon_model compares with the count
// it was told.
int polyobj_setup_model(polygon_model &pm)
{
	if (!pm.model_data || pm.model_data_size <= 0)
		return 0;
	const std::span<std::uint8_t> data(pm.model_data.get(), std::size_t(pm.model_data_size));
	// 65535 (none) plus one is 0 in the 16 bits the count is held in.
	return (model_interp_highest_texture(data, 0) + 1) & 0xffff;
}

int load_polygon_model(const char *filename, unsigned n_textures, unsigned first_texture, robot_info *guns)
{
	if (N_polygon_models >= MAX_POLYGON_MODELS)
		ZV_FATAL("Too many polygon models to load <%s>", filename);
	const unsigned num = N_polygon_models;
	polygon_model &pm = Polygon_models[num];
	auto &name = Polygon_model_names[num];
	// Clearing the slot and copying one byte less than its size keeps the name terminated; a name
	// longer than 12 characters is cut.
	name.fill(0);
	std::strncpy(name.data(), filename, name.size() - 1);
	model_gun_info info;
	read_model_file(pm, filename, guns ? &info : nullptr);
	polyobj_compute_extents(pm);
	const int used = polyobj_setup_model(pm);
	if (unsigned(used) != n_textures)
		ZV_FATAL("Model <%s> references %d textures but specifies %d.", filename, used, int(n_textures));
	// These fields are set after reading because read_model_file resets the whole record, and only
	// after the count has been found to match the model's own.
	pm.simpler_model = 0;
	pm.first_texture = std::uint16_t(first_texture);
	pm.n_textures = std::uint8_t(n_textures);
	if (guns) {
		// A file without a GUNS chunk leaves the owner's guns as they were. Otherwise all slots
		// are copied, not just the first n_guns, since guns are placed by number; slots the file
		// did not name become zero.
		if (info.has_guns) {
			guns->n_guns = std::uint8_t(info.n_guns);
			for (std::size_t g = 0; g < MODEL_MAX_GUNS && g < MAX_GUNS; ++g) {
				guns->gun_points[g] = info.gun_points[g];
				guns->gun_submodels[g] = info.gun_submodels[g];
			}
		}
		// The animation angles become the owner's joints; without them the joints stay as they are.
		if (info.has_anim && guns >= Robot_info.data() && guns < Robot_info.data() + Robot_info.size()) {
			// The owner is an entry of Robot_info, so its distance from the start is the robot's
			// number. An owner outside that table receives guns but no joints.
			robot_anim_angles angles{};
			for (std::size_t s = 0; s < N_ANIM_STATES && s < MODEL_MAX_ANIM_FRAMES; ++s)
				for (std::size_t m = 0; m < OBJECT_SUBMODEL_COUNT && m < MAX_SUBMODELS; ++m)
					angles[s][m] = info.anim_angles[s][m];
			robot_set_joint_angles(unsigned(guns - Robot_info.data()), pm, angles);
		}
	}
	++N_polygon_models;
	return int(num);
}

// Drawing.

namespace {

// Working space for the interpreter, overwritten by each draw. The model checks limit point
// numbers to this size, so a model has to pass one of them before it is drawn.
std::array<zvc::view_point, MODEL_MAX_POINTS> Model_points;

// Keeps the object's place on the instance stack for as long as it lives, so early returns and
// exceptions also pop it. A copy would pop the same instance twice, hence no copying.
struct object_instance {
	object_instance(const zvc::vec3 &pos, const zvc::mat3 &orient) { zvc::view_push_instance(pos, &orient); }
	~object_instance() { zvc::view_pop_instance(); }
	object_instance(const object_instance &) = delete;
	object_instance &operator=(const object_instance &) = delete;
};

// The model's textures, paged in (or the alternate ones when given); a texture out of range is bitmap 0.
void page_in_textures(const polygon_model &pm, const bitmap_index *alt_textures,
	std::array<const zvc::gr_bitmap *, 256> &bitmaps)
{
	// The count is a byte, so i stays below the 256 entries. Without alternates the lookup takes
	// two steps: with first_texture 40 and i 2, entry 42 of ObjBitmapPtrs gives the index into
	// ObjBitmaps.
	for (unsigned i = 0; i < pm.n_textures; ++i) {
		bitmap_index bi{};
		if (alt_textures)
			bi = alt_textures[i];
		else if (const std::size_t p = std::size_t(pm.first_texture) + i;
			p < MAX_OBJ_BITMAPS && ObjBitmapPtrs[p] < MAX_OBJ_BITMAPS)
			bi = ObjBitmaps[ObjBitmapPtrs[p]];
		if (bi.index >= MAX_BITMAP_FILES)
			bi = {};
		PIGGY_PAGE_IN(bi);
		bitmaps[i] = &GameBitmaps[bi.index];
	}
}

// Gathers what the recursion needs, by reference or span, so it must not outlive the call that
// supplied them.
struct morph_draw {
	zvc::gr_canvas &canvas;
	const polygon_model &pm;
	std::span<const std::uint8_t> data;
	std::span<const zvc::gr_bitmap *const> bitmaps;
	std::span<const zvc::angles3> anim;
	const model_light &light;
	const morph_model_points &morph;

	// Draws submodel s and its shown descendants; the instance of s must already be on the stack.
	// The recursion ends even if parents form a loop: it starts at 0, children are numbered from 1
	// and each has one parent, so none is reached twice.
	void submodel(unsigned s) const
	{
		const std::int32_t ptr = pm.submodel_ptrs[s];
		if (ptr < 0 || ptr >= pm.model_data_size || s >= morph.first.size() || s >= morph.count.size())
			return;
		const std::size_t first = morph.first[s], count = morph.count[s];
		if (first + count > morph.points.size())
			return;
		// The sort list: the sub-model itself, the children on the viewer's side of their planes after it and
		// the others before it, so that nearer parts cover farther ones.
		constexpr unsigned SELF = MAX_SUBMODELS;
		// The list grows both ways from the middle, with room for ten entries before the submodel
		// itself and ten after, more than its nine possible children. If children 1 and 3 face the
		// viewer and 2 does not, the order is 2, itself, 1, 3.
		std::array<unsigned, 2 * MAX_SUBMODELS + 1> order{};
		std::size_t begin = MAX_SUBMODELS, end = begin;
		order[end++] = SELF;
		for (unsigned c = 1; c < unsigned(pm.n_models) && c < MAX_SUBMODELS; ++c) {
			// A child not yet shown takes its whole branch with it, as its own children are
			// reached only through it.
			if (c == s || pm.submodel_parents[c] != s || !(morph.shown & (1u << c)))
				continue;
			if (zvc::view_check_normal_facing(pm.submodel_pnts[c], pm.submodel_norms[c])) {
				if (end < order.size())
					order[end++] = c;
			} else if (begin > 0)
				order[--begin] = c;
		}
		for (std::size_t i = begin; i < end; ++i) {
			const unsigned c = order[i];
			if (c == SELF) {
				model_interp_draw_morphing(canvas, data, std::size_t(ptr), bitmaps, anim, light,
					morph.points.subspan(first, count), Model_points, false);
				continue;
			}
			if (zvc::view_instance_depth >= zvc::VIEW_INSTANCE_DEPTH)
				continue;
			const zvc::angles3 a = c < anim.size() ? anim[c] : zvc::angles3{};
			zvc::view_push_instance_angles(pm.submodel_offsets[c], &a);
			// Pops the child's instance when the loop body ends, also when the interpreter throws
			// out of the recursion, so the stack is level again when polyobj_draw_morphing catches
			// it.
			struct pop {
				~pop() { zvc::view_pop_instance(); }
			} const popped;
			submodel(c);
		}
	}
};

// Pushes the instances from the root down to a submodel; pops them when it goes.
struct submodel_instances {
	// Counts the pushes really made, so the destructor undoes exactly those when the stack fills
	// up halfway.
	int pushed = 0;
	bool complete = true;
	submodel_instances(const polygon_model &pm, unsigned m, std::span<const zvc::angles3> anim)
	{
		// The parents are known only from the bottom up but must be pushed from the top down, so
		// they are collected first. For submodel 4 under 2 under the root the chain is 4, 2 and
		// the pushes are 2, then 4. The root is left out: the object's own instance is its place.
		std::array<unsigned, MAX_SUBMODELS> chain{};
		std::size_t n = 0;
		for (unsigned s = m; s != 0 && s < MAX_SUBMODELS && n < chain.size(); s = pm.submodel_parents[s])
			chain[n++] = s;
		while (n-- > 0) {
			if (zvc::view_instance_depth >= zvc::VIEW_INSTANCE_DEPTH) {
				// Drawing now would put the submodel in the wrong place, so the caller has to test
				// this and leave it out.
				complete = false;
				return;
			}
			const unsigned s = chain[n];
			const zvc::angles3 a = s < anim.size() ? anim[s] : zvc::angles3{};
			zvc::view_push_instance_angles(pm.submodel_offsets[s], &a);
			++pushed;
		}
	}
	~submodel_instances()
	{
		while (pushed-- > 0)
			zvc::view_pop_instance();
	}
	submodel_instances(const submodel_instances &) = delete;
	submodel_instances &operator=(const submodel_instances &) = delete;
};

}

void polyobj_draw_model(zvc::gr_canvas &canvas, const zvc::vec3 &position, const zvc::mat3 &orientation,
	std::span<const zvc::angles3> anim_angles, unsigned model_num, std::uint32_t flags, const model_light &light,
	std::span<const zvc::fixed32> glow_values, const bitmap_index *alt_textures)
{
	// Slots above N_polygon_models pass this test, but one never filled has no data and ends at
	// the next.
	if (model_num >= MAX_POLYGON_MODELS)
		return;
	const polygon_model &pm = Polygon_models[model_num];
	if (!pm.model_data || pm.model_data_size <= 0)
		return;
	std::array<const zvc::gr_bitmap *, 256> bitmaps{};
	page_in_textures(pm, alt_textures, bitmaps);
	model_draw_state st;
	st.bitmaps = std::span<const zvc::gr_bitmap *const>(bitmaps.data(), pm.n_textures);
	st.points = Model_points;
	st.anim_angles = anim_angles;
	st.light = light;
	st.glow_values = glow_values;
	const std::span<const std::uint8_t> data(pm.model_data.get(), std::size_t(pm.model_data_size));
	const object_instance place(position, orientation);
	if (flags == 0) {
		// With nothing hidden, one walk from the start of the data draws the model, and the
		// interpreter enters the subobjects itself.
		model_interp_draw(canvas, st, data, 0);
		return;
	}
	// Some submodels hidden: each of the others is drawn alone in its place.
	st.enter_subobjects = false;
	// Hiding a submodel does not hide its children, unlike in morphing: flags 5 leaves out 0 and
	// 2, yet a child of 2 is still drawn, with the joint of 2 applied. The parts come in number
	// order, without sorting by the viewer's side.
	for (unsigned m = 0; m < unsigned(pm.n_models) && m < MAX_SUBMODELS; ++m) {
		if (flags & (1u << m) || pm.submodel_ptrs[m] < 0 || pm.submodel_ptrs[m] >= pm.model_data_size)
			continue;
		const submodel_instances inst(pm, m, anim_angles);
		if (inst.complete)
			model_interp_draw(canvas, st, data, std::size_t(pm.submodel_ptrs[m]));
	}
}

void polyobj_draw_morphing(zvc::gr_canvas &canvas, const zvc::vec3 &position, const zvc::mat3 &orientation,
	std::span<const zvc::angles3> anim_angles, unsigned model_num, const model_light &light,
	const morph_model_points &morph)
{
	// All other submodels are reached through the root, so nothing can be drawn before it is
	// shown.
	if (model_num >= MAX_POLYGON_MODELS || !(morph.shown & 1u))
		return;
	const polygon_model &pm = Polygon_models[model_num];
	if (!pm.model_data || pm.model_data_size <= 0)
		return;
	std::array<const zvc::gr_bitmap *, 256> bitmaps{};
	page_in_textures(pm, nullptr, bitmaps);
	const std::span<const std::uint8_t> data(pm.model_data.get(), std::size_t(pm.model_data_size));
	const object_instance place(position, orientation);
	const morph_draw d{canvas, pm, data, std::span<const zvc::gr_bitmap *const>(bitmaps.data(), pm.n_textures),
		anim_angles, light, morph};
	try {
		d.submodel(0);
	} catch (const invalid_polygon_model &) {
		// A sub-model whose points records outnumber its morph points: the rest of the model is left out.
	}
}

void polyobj_draw_model_preview(zvc::gr_canvas &canvas, unsigned model_num, const zvc::mat3 &orientation)
{
	if (model_num >= MAX_POLYGON_MODELS)
		return;
	// The view's position and orientation must be set before this call, since the place is derived
	// from them: a radius of 3.0 puts the model 6.0 along the view's forward direction.
	const zvc::fixed32 distance = zvc::fixed_mul(Polygon_models[model_num].rad, zvc::F2_0);
	const zvc::vec3 position = zvc::vec3_scale_add(zvc::view_position, zvc::view_orientation.forward, distance);
	const model_light full{zvc::F1_0, zvc::F1_0, zvc::F1_0};
	polyobj_draw_model(canvas, position, orientation, {}, model_num, 0, full, {}, nullptr);
}

}
