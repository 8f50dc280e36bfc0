// Writer of HOG archives: "DHF", then for each member a 13-byte NUL-padded name (at most 12
// characters), its length as a 32-bit little-endian number, and its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvtools {

using bytes = std::vector<std::uint8_t>;

struct hog_member {
	std::string name;
	bytes data;
};

class hog_writer {
public:
	// Adds a member; a name longer than 12 characters is refused (returns false).
	bool add(const std::string &name, bytes data);
	bool add(const std::string &name, const std::string &text);
	// The whole archive as bytes.
	bytes build() const;
	// Writes the archive to a file; false when the file can't be written.
	bool write(const std::string &path) const;
	const std::vector<hog_member> &members() const { return members_; }
private:
	std::vector<hog_member> members_;
};

// Writes bytes to a file, creating or replacing it; false on failure.
bool write_file(const std::string &path, const bytes &data);
// Reads a whole file; empty on failure.
bytes read_file(const std::string &path);

}
