// An SDL stream over a file of the file layer, so SDL (movies, music) reads through the search path.
#pragma once

#include <memory>

struct SDL_RWops;

namespace ZV_NS {

struct physfs_rwops_closer
{
	void operator()(SDL_RWops *rw) const noexcept;
};
// A stream that is closed (file and stream freed) when the holder goes.
using physfs_rwops = std::unique_ptr<SDL_RWops, physfs_rwops_closer>;

// Opens name for reading through the file layer (case-insensitive) and wraps it in a stream with
// read, write (refused), seek and close operations. Empty holder when the file can't be opened.
physfs_rwops physfs_rwops_open_read(const char *name);

}
