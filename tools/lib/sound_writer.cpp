#include "tools/lib/sound_writer.h"

#include "tools/lib/pig_writer.h"

#include <cstring>
#include <stdexcept>

namespace zvtools {

bytes sound_headers_and_data(const std::vector<sound_entry> &sounds)
{
	bytes out;
	put_le32(out, std::uint32_t(sounds.size()));
	std::uint32_t offset = 0;
	for (const sound_entry &s : sounds) {
		if (s.name.size() > 8)
			throw std::invalid_argument("sound_file: name longer than 8 characters: " + s.name);
		char name[8] = {};
		std::memcpy(name, s.name.data(), s.name.size());
		out.insert(out.end(), name, name + 8);
		put_le32(out, std::uint32_t(s.samples.size()));
		put_le32(out, std::uint32_t(s.samples.size()));
		put_le32(out, offset);
		offset += std::uint32_t(s.samples.size());
	}
	for (const sound_entry &s : sounds)
		out.insert(out.end(), s.samples.begin(), s.samples.end());
	return out;
}

bytes sound_file(const std::vector<sound_entry> &sounds)
{
	bytes out{'Z', 'S', 'N', 'D'};
	put_le32(out, 1);
	const bytes rest = sound_headers_and_data(sounds);
	out.insert(out.end(), rest.begin(), rest.end());
	return out;
}

}
