// The mine section of a level file: vertex and segment counts, vertices, the segment records with
// their sides, and the segment extra records, read into Vertices and Segments in the compiled or the
// ".sdl" form; and, in the second game, the conversion of first-game texture numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct PHYSFS_File;

namespace ZV_NS {

// Set at the start of every read: the level is in the compiled form (its name's extension, from
// the first '.', is not exactly ".sdl").
extern bool Mine_compiled_form;
#if ZV_GAME >= 2
// Set at the start of every read: the first game's bitmap file "zorvane.pig" exists.
extern bool Zq1_pig_present;
#endif

// Whether a level file name is of the compiled form (see Mine_compiled_form). A name without a '.'
// counts as compiled.
bool mine_name_is_compiled(const char *level_file_name);

// Reads the mine section at the file's position (the level reader has placed it there). A short read
// ends the program with "reading at %lu" naming the reader; bad numbers in the data are repaired
// with a report to the level's author. Returns 0.
int load_mine_data_compiled(PHYSFS_File *fp, const char *level_file_name, int level_version);

// The same read over the section's bytes; pig_present stands for the existence test of the file
// form. On a short read nothing further is read: complete is false, end holds the offset where the
// failed read began and reader the name of the reader that failed.
struct mine_read_result
{
	bool complete;
	std::size_t end;          // bytes used when complete
	const char *reader;
};
mine_read_result load_mine_data_bytes(std::span<const std::uint8_t> bytes, bool compiled, int level_version,
	bool pig_present);

#if ZV_GAME >= 2
// Maps a first-game texture number to the second game's numbering (the top two bits are kept).
int zq1_texture_convert(int tmap, bool compiled, bool pig_present);
// The first-game texture numbers whose converted texture takes the first game's own bitmap when
// the first game's bitmaps are loaded.
bool zq1_texture_is_replaced(unsigned tmap);
#endif

}
