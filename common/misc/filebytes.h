// Reading what is left of an open file into memory, sized by the bytes that actually arrive. The
// length an archive's directory declares for a member is a number from the file: a member may claim
// gigabytes and hold a few bytes, so no buffer is made from it beyond one read's worth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PHYSFS_File;

namespace zvc {

constexpr std::size_t FILE_READ_CHUNK_BYTES = 0x100000;   // most bytes asked of the file layer at once

// Appends the bytes from the file's position to its end to out (emptied first). False on a read
// error (out then holds what was read before it).
bool file_read_rest(PHYSFS_File *file, std::vector<std::uint8_t> &out);

}
