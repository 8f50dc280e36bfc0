// A little-endian byte builder for fixtures laid out by hand from a format's byte table, independent
// of the writers in tools/: each field is appended by width, and at(offset) checks that the next field
// starts where the table says, so an offset written in a comment is also checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace zvtest {

class byte_builder
{
public:
	// Throws when the next byte would not land at offset (relative to the builder's start or its mark).
	byte_builder &at(std::size_t offset)
	{
		if (bytes_.size() != mark_ + offset)
			throw std::logic_error("fixture layout: field expected at offset " + std::to_string(offset) +
				", builder is at " + std::to_string(bytes_.size() - mark_));
		return *this;
	}
	// Offsets given to at() count from here on (a record inside a file, the game data of a level).
	byte_builder &mark()
	{
		mark_ = bytes_.size();
		return *this;
	}
	// Offsets count from the builder's start again.
	byte_builder &unmark()
	{
		mark_ = 0;
		return *this;
	}
	std::size_t mark_position() const { return mark_; }

	byte_builder &u8(unsigned v) { bytes_.push_back(std::uint8_t(v)); return *this; }
	byte_builder &s8(int v) { return u8(unsigned(v) & 0xFF); }
	byte_builder &u16(unsigned v) { u8(v); return u8(v >> 8); }
	byte_builder &s16(int v) { return u16(unsigned(v) & 0xFFFF); }
	byte_builder &u32(std::uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
	byte_builder &s32(std::int32_t v) { return u32(std::uint32_t(v)); }
	// Big-endian words (IFF chunks).
	byte_builder &u16be(unsigned v) { u8(v >> 8); return u8(v); }
	byte_builder &u32be(std::uint32_t v) { u16be(v >> 16); return u16be(v & 0xFFFF); }
	byte_builder &vec(std::int32_t x, std::int32_t y, std::int32_t z) { return s32(x).s32(y).s32(z); }
	byte_builder &raw(std::initializer_list<std::uint8_t> v) { bytes_.insert(bytes_.end(), v); return *this; }
	byte_builder &raw(const std::vector<std::uint8_t> &v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); return *this; }
	byte_builder &fill(std::size_t n, std::uint8_t v) { bytes_.insert(bytes_.end(), n, v); return *this; }
	// The text's bytes, then zeros up to width bytes (the text must fit).
	byte_builder &text(const char *s, std::size_t width)
	{
		const std::size_t n = std::strlen(s);
		if (n > width)
			throw std::logic_error("fixture layout: text longer than its field");
		bytes_.insert(bytes_.end(), s, s + n);
		return fill(width - n, 0);
	}
	// The text's bytes alone (a line with its own end, a magic).
	byte_builder &chars(const char *s) { bytes_.insert(bytes_.end(), s, s + std::strlen(s)); return *this; }

	// Overwrites a 32-bit field already laid (an offset known only later), little- or big-endian.
	void put_u32be(std::size_t position, std::uint32_t v)
	{
		for (unsigned i = 0; i < 4; ++i)
			bytes_.at(position + i) = std::uint8_t(v >> (24 - 8 * i));
	}
	void put_u32(std::size_t position, std::uint32_t v)
	{
		for (unsigned i = 0; i < 4; ++i)
			bytes_.at(position + i) = std::uint8_t(v >> (8 * i));
	}

	// Writes the bytes to a file; true when all were written.
	bool write_to(const std::string &path) const
	{
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char *>(bytes_.data()), std::streamsize(bytes_.size()));
		return bool(out);
	}

	std::size_t size() const { return bytes_.size(); }
	const std::vector<std::uint8_t> &bytes() const { return bytes_; }
private:
	std::vector<std::uint8_t> bytes_;
	std::size_t mark_ = 0;
};

}
