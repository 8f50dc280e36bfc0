// The polygon models of the sample data set, built procedurally in the interpreter's opcode format: the three
// robots (each a body with animated submodels and gun points, and a simpler model for distance), the player
// ship (8 gun points, an engine glow), the reactor with its guns, the marker, the two missiles and the exit
// tunnel's models. The table-file writer takes each model's header and data from here; sample_models() puts
// the exit models and their bitmaps into the second game's archive.
#pragma once

#include "tools/lib/ham_writer.h"
#include "tools/lib/model_writer.h"

#include <array>
#include <cstdint>

namespace zvsample {

enum class sample_model : unsigned {
	robot0,          // scout: body with a turning turret carrying both guns
	robot1,          // missile robot: body with two arms, a gun on each
	robot2,          // brute: body with two claws, one gun on the body
	ship,            // player ship: one texture, engine glow (glow number 0)
	reactor,         // reactor: core and cap, four guns
	marker,          // flat-coloured, no textures
	concussion,      // missiles: flat-coloured, no textures
	homing,
	robot0_far,      // the robots' simpler models for distance (same textures as their robots)
	robot1_far,
	robot2_far,
	exit,            // exit tunnel and its destroyed form: three textures each
	exit_destroyed,
	count,
};

// How many of the model's textures it uses (its highest texture number plus one).
unsigned sample_model_textures(sample_model m);
// The model with submodels, guns, animation angles (robots: one frame per animation state) and texture names.
zvtools::model_desc sample_model_desc(sample_model m);
// The model as the table file stores it: header and data (first texture and the simpler model left 0 for the
// caller to fill).
zvtools::ham_model sample_ham_model(sample_model m);
// The model as a model file (".qof", version 8).
zvtools::bytes sample_model_qof(sample_model m);

// What a robot type gets from its model: gun points, the submodel each gun sits on, and per animation state
// (5) the angles of each submodel (10).
struct sample_robot_guns {
	unsigned n_guns = 0;
	std::array<zvc::vec3, 8> gun_points{};
	std::array<std::uint8_t, 8> gun_submodels{};
	std::array<std::array<zvc::angles3, 10>, 5> anim{};
};
sample_robot_guns sample_model_guns(sample_model m);

}
