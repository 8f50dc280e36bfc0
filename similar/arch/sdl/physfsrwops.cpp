/*
 * Lets SDL read a PhysicsFS file through an SDL_RWops. physfs_rwops_open_read opens the file,
 * keeps its handle in hidden.unknown.data1 and installs the callbacks; seek, read and close fetch
 * the handle back through file_of. The returned holder ends the stream through its close callback,
 * which closes the file and then frees the SDL_RWops. A caller that lets SDL close the stream must
 * therefore release the holder first.
 */
#include "similar/arch/sdl/physfsrwops.h"

#include "common/misc/physfsx.h"

#include <SDL_error.h>
#include <SDL_rwops.h>

#include <physfs.h>

#include <climits>
#include <cstdio>

namespace ZV_NS {

namespace {

PHYSFS_File *file_of(SDL_RWops *rw)
{
	return static_cast<PHYSFS_File *>(rw->hidden.unknown.data1);
}

int SDLCALL rw_seek(SDL_RWops *rw, int offset, int whence)
{
	PHYSFS_File *f = file_of(rw);
	PHYSFS_sint64 base;
	switch (whence) {
		case SEEK_SET: base = 0; break;
		case SEEK_CUR: base = PHYSFS_tell(f); break;
		case SEEK_END: base = PHYSFS_fileLength(f); break;
		default:
			SDL_SetError("unknown seek origin %d", whence);
			return -1;
	}
	if (base < 0) {
		SDL_SetError("can't seek: %s", zvc::PHYSFSX_last_error());
		return -1;
	}
	const PHYSFS_sint64 target = base + offset;
	// The position is returned as an int, so a target beyond INT_MAX is refused like a negative
	// one.
	if (target < 0 || target > INT_MAX || !PHYSFS_seek(f, static_cast<PHYSFS_uint64>(target))) {
		SDL_SetError("can't seek to %lld", static_cast<long long>(target));
		return -1;
	}
	return static_cast<int>(target);
}

int SDLCALL rw_read(SDL_RWops *rw, void *ptr, int size, int maxnum)
{
	if (size <= 0 || maxnum <= 0)
		return 0;
	const PHYSFS_uint64 bytes = static_cast<PHYSFS_uint64>(size) * static_cast<PHYSFS_uint64>(maxnum);
	const PHYSFS_sint64 got = PHYSFS_readBytes(file_of(rw), ptr, bytes);
	if (got < 0) {
		SDL_SetError("read failed: %s", zvc::PHYSFSX_last_error());
		return -1;
	}
	// Whole objects only; a partial object at the end is left unread.
	const PHYSFS_sint64 objects = got / size;
	// With size 4 and 10 bytes read, 2 objects are reported and the file moves back 2 bytes.
	const PHYSFS_sint64 extra = got - objects * size;
	if (extra)
		PHYSFS_seek(file_of(rw), static_cast<PHYSFS_uint64>(PHYSFS_tell(file_of(rw)) - extra));
	return static_cast<int>(objects);
}

int SDLCALL rw_write(SDL_RWops *, const void *, int, int)
{
	SDL_SetError("stream opened for reading");
	return -1;
}

int SDLCALL rw_close(SDL_RWops *rw)
{
	if (!rw)
		return 0;
	const int ok = PHYSFS_close(file_of(rw));
	SDL_FreeRW(rw);
	return ok ? 0 : -1;
}

}

void physfs_rwops_closer::operator()(SDL_RWops *rw) const noexcept
{
	if (rw)
		rw->close(rw);
}

physfs_rwops physfs_rwops_open_read(const char *name)
{
	zvc::physfsx_file f = zvc::PHYSFSX_open_read(name);
	if (!f) {
		SDL_SetError("can't open %s", name ? name : "(null)");
		return {};
	}
	SDL_RWops *rw = SDL_AllocRW();
	if (!rw)
		return {};
	rw->seek = rw_seek;
	rw->read = rw_read;
	rw->write = rw_write;
	rw->close = rw_close;
	// Ownership of the file passes to the stream only here; if SDL_AllocRW fails, f still closes
	// it.
	rw->hidden.unknown.data1 = f.release();
	return physfs_rwops{rw};
}

}
