// The polygon models of the sample data set (built by the model writer, tools/lib/model_writer.h): the three
// robots (each a body with animated submodels and gun points, and a simpler model for distance), the player
// ship (engine glow), the reactor with its guns, the marker, the two missiles and the exit tunnel's models.
// The table-file writer takes each model's header and data from sample_ham_model; sample_models() puts the
// exit models and their bitmaps into the second game's archive.
#pragma once

#include "tools/lib/ham_writer.h"
#include "tools/lib/model_writer.h"

namespace zvsample {

using zvtools::sample_model;
using zvtools::sample_model_desc;
using zvtools::sample_model_guns;
using zvtools::sample_model_qof;
using zvtools::sample_model_textures;
// Gun points, gun submodels and animation angles (5 states x 10 submodels) of a model.
using sample_robot_guns = zvtools::sample_model_guns_info;

// The model as the table file stores it: header (extents, submodels, texture count) and data; the first
// texture and the simpler model are left 0 for the caller to fill.
zvtools::ham_model sample_ham_model(sample_model m);

}
