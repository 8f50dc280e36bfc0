// Whole-file reads bounded by the bytes present: the rest of an open file, read in chunks.
#include "common/misc/filebytes.h"

#include "common/misc/physfsx.h"

#include <algorithm>

namespace zvc {

bool file_read_rest(PHYSFS_File *file, std::vector<std::uint8_t> &out)
{
	constexpr std::int64_t PAST_THE_END_BYTES = 4096;   // asked for once the declared length is in
	out.clear();
	if (!file)
		return false;
	// The declared length sizes each read, never beyond one chunk; the buffer grows only by what arrives.
	const std::int64_t length = PHYSFSX_file_length(file);
	std::int64_t at = PHYSFSX_tell(file);
	if (at < 0)
		at = 0;
	for (;;) {
		const std::int64_t hint = length > at ? length - at : 0;
		const std::size_t want = std::size_t(hint > 0 ? std::min<std::int64_t>(hint, FILE_READ_CHUNK_BYTES) : PAST_THE_END_BYTES);
		const std::size_t before = out.size();
		out.resize(before + want);
		const std::int64_t got = PHYSFSX_read_bytes(file, out.data() + before, want);
		out.resize(before + std::size_t(std::max<std::int64_t>(got, 0)));
		if (got < 0)
			return false;
		at += got;
		if (std::size_t(got) < want)
			return true;
	}
}

}
