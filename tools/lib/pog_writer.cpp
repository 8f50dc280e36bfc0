#include "tools/lib/pog_writer.h"

namespace zvtools {

bytes pog_file(const std::vector<pog_entry> &entries)
{
	bytes out{'Z', 'P', 'O', 'G'};
	put_le32(out, 1);
	put_le32(out, std::uint32_t(entries.size()));
	for (const pog_entry &e : entries)
		put_le16(out, e.slot);
	bytes data;
	for (const pog_entry &e : entries) {
		const pig_data d = pig_encode(e.bitmap);
		pig_put_header(out, e.bitmap, d.flags, std::uint32_t(data.size()));
		data.insert(data.end(), d.data.begin(), d.data.end());
	}
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

}
