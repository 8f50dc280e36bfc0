// The exit terrain: the height map of the ground outside the mine, read from an IFF picture (one
// height per pixel), with the light of each grid point worked out from its slope, and its drawing
// around the exit's grid position through the 3D pipeline. Owns Exit_terrain, replaced by every
// load_terrain and emptied by free_terrain.
#pragma once

#include "common/mathlib/fixmath.h"
#include "common/mathlib/vecmat.h"
#include "common/raster/gr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZV_NS {

constexpr zvc::fixed32 TERRAIN_GRID_SCALE = 40 * zvc::F1_0;     // units between two grid points
constexpr zvc::fixed32 TERRAIN_HEIGHT_SCALE = zvc::F1_0 / 2;    // units per height step (0..255)
constexpr zvc::fixed32 TERRAIN_DROP = 15 * zvc::F1_0;           // the ground at the exit lies this far below the origin
constexpr int TERRAIN_VIEW_CELLS = 20;                          // cells drawn on each side of the exit's grid position
constexpr zvc::fixed32 TERRAIN_AMBIENT_LIGHT = zvc::F1_0 / 4;   // light of a slope turned away from the sun
constexpr unsigned TERRAIN_TEXTURE_CELLS = 4;                   // cells one texture repeat covers

struct terrain_grid
{
	unsigned width = 0, height = 0;       // grid points along x and along y
	std::vector<std::uint8_t> heights;    // width x height, row by row
	std::vector<zvc::fixed32> light;      // the same, 16.16 (1.0 full light)
	bool loaded() const { return width && height; }
	std::uint8_t height_at(unsigned x, unsigned y) const { return heights[std::size_t(y) * width + x]; }
	zvc::fixed32 light_at(unsigned x, unsigned y) const { return light[std::size_t(y) * width + x]; }
};
extern terrain_grid Exit_terrain;

// Reads the height map and builds its light map; false, with "File %s - IFF error: %s" logged and no
// terrain, when the picture can't be read.
bool load_terrain(const char *filename);
// The same from the bytes of the picture, as if read from filename.
bool load_terrain_bytes(const std::uint8_t *data, std::size_t size, const char *filename);
// Empties the terrain.
void free_terrain();
// Where grid point (x, y) lies: the grid point (grid_x, grid_y) of the exit sits below origin by
// TERRAIN_DROP, the grid running along the surface's right (x) and forward (y) vectors, heights along its up.
zvc::vec3 terrain_point(const zvc::vec3 &origin, const zvc::mat3 &surface, int grid_x, int grid_y, unsigned x,
	unsigned y);
// Draws the cells within TERRAIN_VIEW_CELLS of the exit's grid position with the texture, lit by the
// light map, under the view already set on the canvas. The number of triangles handed to the pipeline.
unsigned render_terrain(zvc::gr_canvas &canvas, const zvc::vec3 &origin, const zvc::mat3 &surface, int grid_x,
	int grid_y, const zvc::gr_bitmap &texture);

}
