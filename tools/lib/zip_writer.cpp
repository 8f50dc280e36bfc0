#include "tools/lib/zip_writer.h"

#include <array>

namespace zvtools {

namespace {

constexpr std::uint16_t DOS_DATE_1980_01_01 = (0 << 9) | (1 << 5) | 1;

void put16(bytes &out, std::uint32_t v)
{
	out.push_back(static_cast<std::uint8_t>(v));
	out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(bytes &out, std::uint32_t v)
{
	put16(out, v & 0xffff);
	put16(out, v >> 16);
}

const std::array<std::uint32_t, 256> &crc_table()
{
	static const auto table = [] {
		std::array<std::uint32_t, 256> t{};
		for (std::uint32_t i = 0; i < 256; ++i) {
			std::uint32_t c = i;
			for (int k = 0; k < 8; ++k)
				c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
			t[i] = c;
		}
		return t;
	}();
	return table;
}

}

std::uint32_t zip_crc32(const std::uint8_t *data, std::size_t length)
{
	const auto &t = crc_table();
	std::uint32_t c = 0xffffffffu;
	for (std::size_t i = 0; i < length; ++i)
		c = t[(c ^ data[i]) & 0xff] ^ (c >> 8);
	return c ^ 0xffffffffu;
}

bool zip_writer::add(const std::string &name, bytes data)
{
	if (name.empty() || name.size() > 0xffff)
		return false;
	members_.push_back({name, std::move(data)});
	return true;
}

bool zip_writer::add(const std::string &name, const std::string &text)
{
	return add(name, bytes(text.begin(), text.end()));
}

bytes zip_writer::build() const
{
	bytes out, central;
	for (const auto &m : members_) {
		const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
		const std::uint32_t crc = zip_crc32(m.data.data(), m.data.size());
		const auto size = static_cast<std::uint32_t>(m.data.size());
		const auto name_len = static_cast<std::uint16_t>(m.name.size());
		// Local header: signature, version needed 1.0, flags, method 0 (stored), time, date.
		put32(out, 0x04034b50);
		put16(out, 10);
		put16(out, 0);
		put16(out, 0);
		put16(out, 0);
		put16(out, DOS_DATE_1980_01_01);
		put32(out, crc);
		put32(out, size);
		put32(out, size);
		put16(out, name_len);
		put16(out, 0);
		out.insert(out.end(), m.name.begin(), m.name.end());
		out.insert(out.end(), m.data.begin(), m.data.end());
		// Central directory entry.
		put32(central, 0x02014b50);
		put16(central, 20);
		put16(central, 10);
		put16(central, 0);
		put16(central, 0);
		put16(central, 0);
		put16(central, DOS_DATE_1980_01_01);
		put32(central, crc);
		put32(central, size);
		put32(central, size);
		put16(central, name_len);
		put16(central, 0);  // extra
		put16(central, 0);  // comment
		put16(central, 0);  // disk
		put16(central, 0);  // internal attributes
		put32(central, 0);  // external attributes
		put32(central, offset);
		central.insert(central.end(), m.name.begin(), m.name.end());
	}
	const auto central_offset = static_cast<std::uint32_t>(out.size());
	const auto central_size = static_cast<std::uint32_t>(central.size());
	out.insert(out.end(), central.begin(), central.end());
	put32(out, 0x06054b50);
	put16(out, 0);
	put16(out, 0);
	put16(out, static_cast<std::uint32_t>(members_.size()));
	put16(out, static_cast<std::uint32_t>(members_.size()));
	put32(out, central_size);
	put32(out, central_offset);
	put16(out, 0);
	return out;
}

bool zip_writer::write(const std::string &path) const
{
	return write_file(path, build());
}

}
