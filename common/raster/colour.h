// The game palette, its 34 fade tables, the palette last sent to the screen, and the closest-colour search
// with its 32-entry cache. The palette file loader (per game) fills the game palette and the fade tables;
// the palette send of the video layer stores the screen palette and invalidates the cache.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvc {

// One palette entry: 6-bit components 0..63.
struct palette_entry {
	std::uint8_t r = 0, g = 0, b = 0;
	friend bool operator==(const palette_entry &, const palette_entry &) = default;
};
// 256 entries, 768 bytes; 255 is the transparent and 254 the super-transparent colour.
using gr_palette = std::array<palette_entry, 256>;
static_assert(sizeof(palette_entry) == 3 && sizeof(gr_palette) == 768, "a palette is 768 bytes");

constexpr unsigned GR_FADE_LEVELS = 34;                 // fade tables in a palette file
constexpr std::size_t GR_FADE_TABLE_BYTES = GR_FADE_LEVELS * 256;   // 8704
constexpr unsigned GR_CLOSEST_CACHE_SIZE = 32;          // entries of the closest-colour cache

// The current game palette.
extern gr_palette gr_game_palette;
// The palette last sent to the screen (the palette send stores it).
extern gr_palette gr_screen_palette;
// Fade table k (0..33) maps a palette index to the index that shows its colour at shade k; entry 255 of
// every table is 255. Table k starts at gr_fade_tables[k * 256].
extern std::array<std::uint8_t, GR_FADE_TABLE_BYTES> gr_fade_tables;

// The palette as 768 bytes (red, green, blue per entry).
inline std::uint8_t *gr_palette_bytes(gr_palette &p) { return &p[0].r; }
inline const std::uint8_t *gr_palette_bytes(const gr_palette &p) { return &p[0].r; }

// Index 0..253 of the game-palette entry nearest to a 6-bit colour (through the cache).
std::uint8_t gr_find_closest_colour(int r, int g, int b);
// The same for a 15-bit colour: red bits 10-14, green 5-9, blue 0-4, each doubled to 6 bits.
std::uint8_t gr_find_closest_colour_rgb15(std::uint16_t colour);
// The same search in the screen palette, without the cache.
std::uint8_t gr_find_closest_screen_colour(int r, int g, int b);
// Index 0..253 of the entry of palette p nearest to (r, g, b); ties keep the lower index.
std::uint8_t gr_find_closest_colour_in(const gr_palette &p, int r, int g, int b);
// Makes every cache entry unmatchable (the palette send calls it).
void gr_closest_colour_cache_invalidate();
// Empties the cache (count 0), as loading a new palette does.
void gr_closest_colour_cache_reset();
// Stores an answer: at the end while the cache has room, else over a randomly drawn entry.
void gr_closest_colour_cache_add(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t answer);
// Entries in use (0..32), and entry i of the cache, for tests and diagnostics.
unsigned gr_closest_colour_cache_count();
std::array<std::uint8_t, 4> gr_closest_colour_cache_entry(unsigned i);

// Palette copies.
// Copies 768 bytes, clamping each component to 63.
void gr_palette_copy_clamped(gr_palette &target, const gr_palette &source);
// Shifts every component right by 2 in place (8-bit components to 6-bit).
void gr_palette_scale_to_6bit(gr_palette &p);
// The same into a copy.
void palette_convert_8bit_to_6bit(gr_palette &target, const gr_palette &source);

}
