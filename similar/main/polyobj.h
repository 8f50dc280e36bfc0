// Polygon models: the model table (Polygon_models with its count), the models that stand in for a dying or
// dead robot, and the model record as the table file and the robot replacement files store it. The table file
// reader fills the table at start-up; the level's replacements and the exit models change slots later; all of
// it is freed at shutdown.
#pragma once

#include "common/main/record_bytes.h"
#include "common/mathlib/vecmat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ZV_NS {

constexpr std::size_t MAX_POLYGON_MODELS = 200;
constexpr std::size_t MAX_SUBMODELS = 10;
constexpr std::size_t POLYGON_MODEL_RECORD_BYTES = 734;   // stored size of a model header

struct polygon_model {
	std::int32_t n_models = 0;          // submodels in use, at most MAX_SUBMODELS
	std::int32_t model_data_size = 0;   // bytes of interpreter data
	std::unique_ptr<std::uint8_t[]> model_data;
	std::array<std::int32_t, MAX_SUBMODELS> submodel_ptrs{};     // offset of each submodel's opcode stream
	std::array<zvc::vec3, MAX_SUBMODELS> submodel_offsets{};     // position relative to the parent
	std::array<zvc::vec3, MAX_SUBMODELS> submodel_norms{};
	std::array<zvc::vec3, MAX_SUBMODELS> submodel_pnts{};
	std::array<zvc::fixed32, MAX_SUBMODELS> submodel_rads{};
	std::array<std::uint8_t, MAX_SUBMODELS> submodel_parents{};
	std::array<zvc::vec3, MAX_SUBMODELS> submodel_mins{};
	std::array<zvc::vec3, MAX_SUBMODELS> submodel_maxs{};
	zvc::vec3 mins{}, maxs{};
	zvc::fixed32 rad = 0;
	std::uint8_t n_textures = 0;
	std::uint16_t first_texture = 0;    // index into ObjBitmapPtrs
	std::uint8_t simpler_model = 0;     // model number + 1 of a simpler model for distance, 0 none
};

extern std::array<polygon_model, MAX_POLYGON_MODELS> Polygon_models;
extern unsigned N_polygon_models;
// The model that replaces a robot's model while it dies, and the model left when it is dead; -1 none.
extern std::array<std::int32_t, MAX_POLYGON_MODELS> Dying_modelnums;
extern std::array<std::int32_t, MAX_POLYGON_MODELS> Dead_modelnums;

// Reads a stored model header (734 bytes); the data pointer field is ignored and the model keeps no data.
// False on a short read. A submodel count above 10 throws partial_range_error.
bool polyobj_read_header(zvc::byte_reader &r, polygon_model &pm);
// Reads the model's interpreter data (model_data_size bytes) into a new block. False when the size is negative
// or more bytes are asked for than remain.
bool polyobj_read_model_data(zvc::byte_reader &r, polygon_model &pm);

// Frees one model's data, or every model's.
void polyobj_destroy(polygon_model &pm);
void polyobj_free_all();

struct robot_info;
// Loads a model file (".qof") into the next free slot with its texture count and first texture, and, given an
// owner, its gun points and animation angles; the model number.
int load_polygon_model(const char *filename, unsigned n_textures, unsigned first_texture, robot_info *guns);

}
