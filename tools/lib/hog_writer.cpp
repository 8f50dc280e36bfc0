/*
 * Gathers named members in memory and lays them out as one archive in the order they were added.
 * Nothing reaches the disk until write hands the built bytes to write_file.
 */
#include "tools/lib/hog_writer.h"

#include <fstream>
#include <iterator>

namespace zvtools {

bool hog_writer::add(const std::string &name, bytes data)
{
	// Duplicate names aren't checked, so two members with the same name are both stored.
	if (name.empty() || name.size() > 12)
		return false;
	members_.push_back({name, std::move(data)});
	return true;
}

bool hog_writer::add(const std::string &name, const std::string &text)
{
	return add(name, bytes(text.begin(), text.end()));
}

bytes hog_writer::build() const
{
	bytes out{'D', 'H', 'F'};
	for (const auto &m : members_) {
		// The array starts zeroed and at most 12 characters are copied, so the thirteenth byte
		// stays NUL.
		char name[13] = {};
		m.name.copy(name, 12);
		out.insert(out.end(), name, name + 13);
		const auto len = static_cast<std::uint32_t>(m.data.size());
		for (int i = 0; i < 4; ++i)
			out.push_back(static_cast<std::uint8_t>(len >> (8 * i)));
		out.insert(out.end(), m.data.begin(), m.data.end());
	}
	return out;
}

bool hog_writer::write(const std::string &path) const
{
	return write_file(path, build());
}

bool write_file(const std::string &path, const bytes &data)
{
	std::ofstream f(path, std::ios::binary | std::ios::trunc);
	if (!f)
		return false;
	f.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
	return static_cast<bool>(f);
}

bytes read_file(const std::string &path)
{
	std::ifstream f(path, std::ios::binary);
	if (!f)
		return {};
	return bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}
