// Polygon models: the model table (Polygon_models with its count and the name each slot was loaded from),
// the models that stand in for a dying or dead robot, the model record as the table file and the robot
// replacement files store it, the model file (".qof") that single models are read from with their gun points
// and animation angles, the extents computed after loading, and the drawing of a model at an object's place
// through the model interpreter. The table file reader fills the table at start-up; the level's replacements
// and the exit models change slots later; all of it is freed at shutdown.
#pragma once

#include "common/main/record_bytes.h"
#include "common/mathlib/vecmat.h"
#include "similar/main/piggy.h"
#include "similar/projection/interp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zvc {
struct gr_canvas;
}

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

constexpr std::size_t MODEL_NAME_BYTES = 13;
// The file each slot was loaded from ("" for the table file's models).
extern std::array<std::array<char, MODEL_NAME_BYTES>, MAX_POLYGON_MODELS> Polygon_model_names;

// Model files.
constexpr std::int32_t MODEL_FILE_ID = 0x4f505651;       // "QVPO"
constexpr int MODEL_FILE_MIN_VERSION = 6;
constexpr int MODEL_FILE_MAX_VERSION = 8;
constexpr std::size_t MODEL_MAX_GUNS = 8;
constexpr std::size_t MODEL_MAX_ANIM_FRAMES = 5;       // animation states of a model file
constexpr std::size_t MODEL_TEXTURE_NAME_BYTES = 128;

// What a model file tells its owner (a robot or reactor type): its gun points and the submodel each sits on,
// and the animation angles per state and submodel.
struct model_gun_info {
	unsigned n_guns = 0;
	std::array<zvc::vec3, MODEL_MAX_GUNS> gun_points{};
	std::array<std::uint8_t, MODEL_MAX_GUNS> gun_submodels{};
	bool has_guns = false;             // the file has a GUNS chunk
	bool has_anim = false;             // the file has an ANIM chunk
	std::array<std::array<zvc::angles3, MAX_SUBMODELS>, MODEL_MAX_ANIM_FRAMES> anim_angles{};
};

// Reads a model file's bytes into pm (its data checked by model_interp_check); with guns, also its gun points
// and animation angles. Empty on success, else the message of the fault (name is the file's, for the message).
// More than 10 submodels or more than 5 animation frames throw partial_range_error.
std::string polyobj_read_model_file_data(std::span<const std::uint8_t> bytes, const char *name, polygon_model &pm,
	model_gun_info *guns);
// The same from the file; any fault is fatal ("Can't open file <%s>", "Bad ID in model file <%s>", ...).
void read_model_file(polygon_model &pm, const char *filename, model_gun_info *guns);
// Only the gun points of a model file (a reactor's); fatal "Invalid gun submodel in file <%s>" for a gun on a
// submodel the model does not have.
void read_model_guns(const char *filename, model_gun_info &guns);

// Each submodel's extremes of its points and the model's over all submodels moved by their offsets.
void polyobj_compute_extents(polygon_model &pm);
// Whether every submodel's stream is a well-formed stream whose point numbers fit the point buffer and whose
// texture numbers lie below the model's texture count (table-file models are checked with this before use).
bool polyobj_check_model(const polygon_model &pm);
// The same without the texture bound (a model file's texture count is checked when it is loaded).
bool polyobj_check_model_streams(const polygon_model &pm);
// Sets up a loaded model for drawing: its highest texture number plus one (the first-game build also turns
// flat polygons' colours into palette indices here).
int polyobj_setup_model(polygon_model &pm);

struct robot_info;
// Loads a model file (".qof") into the next free slot with its texture count and first texture, and, given an
// owner, its gun points and animation angles (the owner's joint lists are rebuilt from them); the model
// number. Fatal "Model <%s> references %d textures but specifies %d." and the model file's messages; more
// than 200 models is fatal too.
int load_polygon_model(const char *filename, unsigned n_textures, unsigned first_texture, robot_info *guns);

// Draws a model at a place and orientation. anim_angles per submodel (empty: zero angles); flags bit n set:
// submodel n is not drawn; glow_values may be empty; alt_textures, when given, replaces the model's textures
// (n_textures entries).
void polyobj_draw_model(zvc::gr_canvas &canvas, const zvc::vec3 &position, const zvc::mat3 &orientation,
	std::span<const zvc::angles3> anim_angles, unsigned model_num, std::uint32_t flags, const model_light &light,
	std::span<const zvc::fixed32> glow_values, const bitmap_index *alt_textures);
// Where a morphing model's points are now: each sub-model's points (first and count into points, in the order
// of its points records), and which sub-models have begun to morph (bit n set: sub-model n is drawn).
struct morph_model_points {
	std::span<const zvc::vec3> points;
	std::span<const std::uint16_t> first, count;
	std::uint32_t shown = 0;
};
// Draws a model while it morphs in: the root and, from it outwards, each shown child in its joint's place, the
// children facing away from the viewer first; every sub-model's own polygons with its morph points.
void polyobj_draw_morphing(zvc::gr_canvas &canvas, const zvc::vec3 &position, const zvc::mat3 &orientation,
	std::span<const zvc::angles3> anim_angles, unsigned model_num, const model_light &light,
	const morph_model_points &morph);
// Draws a model for a briefing or menu: orientation as given, twice its radius in front of the viewer, full
// light.
void polyobj_draw_model_preview(zvc::gr_canvas &canvas, unsigned model_num, const zvc::mat3 &orientation);

}
