// Writer of ZIP archives with stored (uncompressed) members, as used for add-on archives (".zva"):
// a local header and the bytes of each member, then the central directory and its end record.
// Member names use "/" between directories; directories are implied by the names.
#pragma once

#include "tools/lib/hog_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zvtools {

struct zip_member {
	std::string name;
	bytes data;
};

class zip_writer {
public:
	// Adds a member; an empty name or one longer than 65535 bytes is refused (returns false).
	bool add(const std::string &name, bytes data);
	bool add(const std::string &name, const std::string &text);
	// The whole archive as bytes.
	bytes build() const;
	// Writes the archive to a file; false when the file can't be written.
	bool write(const std::string &path) const;
	const std::vector<zip_member> &members() const { return members_; }
private:
	std::vector<zip_member> members_;
};

// The CRC-32 of ZIP archives (polynomial 0xEDB88320).
std::uint32_t zip_crc32(const std::uint8_t *data, std::size_t length);

}
