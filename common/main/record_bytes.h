// Bounded little-endian byte cursors for the fixed records of level files and saved games. A reader
// never moves past the end of its bytes: a read that doesn't fit marks the cursor short, returns 0
// and leaves the position where the failed read began, so the caller can report that position.
#pragma once

#include "common/mathlib/vecmat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zvc {

class byte_reader
{
public:
	byte_reader() = default;
	explicit byte_reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
	std::size_t position() const { return pos_; }
	std::size_t remaining() const { return bytes_.size() - pos_; }
	// True once a read didn't fit; every later read also fails.
	bool short_read() const { return short_; }
	bool has(std::size_t n) const { return !short_ && n <= remaining(); }
	bool skip(std::size_t n)
	{
		if (!has(n))
			return fail();
		pos_ += n;
		return true;
	}
	std::uint8_t u8()
	{
		if (!has(1))
			return fail();
		return bytes_[pos_++];
	}
	std::int8_t s8() { return static_cast<std::int8_t>(u8()); }
	std::uint16_t u16()
	{
		if (!has(2))
			return fail();
		const std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
		pos_ += 2;
		return v;
	}
	std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
	std::uint32_t u32()
	{
		if (!has(4))
			return fail();
		const std::uint32_t v = static_cast<std::uint32_t>(bytes_[pos_]) |
			(static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
			(static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
			(static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
		pos_ += 4;
		return v;
	}
	std::int32_t s32() { return static_cast<std::int32_t>(u32()); }
private:
	bool fail()
	{
		short_ = true;
		return false;
	}
	std::span<const std::uint8_t> bytes_;
	std::size_t pos_ = 0;
	bool short_ = false;
};

// Writes into a caller's fixed buffer (a record) or appends to a growing one; a write past a fixed
// buffer's end is dropped and marks the writer short.
class byte_writer
{
public:
	explicit byte_writer(std::span<std::uint8_t> fixed) : fixed_(fixed), growing_(nullptr) {}
	explicit byte_writer(std::vector<std::uint8_t> &growing) : growing_(&growing) {}
	std::size_t position() const { return growing_ ? growing_->size() : pos_; }
	bool short_write() const { return short_; }
	void u8(std::uint8_t v) { put(&v, 1); }
	void s8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
	void u16(std::uint16_t v)
	{
		const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
		put(b, 2);
	}
	void s16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
	void u32(std::uint32_t v)
	{
		const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
			static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
		put(b, 4);
	}
	void s32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
	void fill(std::uint8_t v, std::size_t n)
	{
		for (std::size_t i = 0; i < n; ++i)
			u8(v);
	}
private:
	void put(const std::uint8_t *b, std::size_t n)
	{
		if (growing_)
		{
			growing_->insert(growing_->end(), b, b + n);
			return;
		}
		if (short_ || n > fixed_.size() - pos_)
		{
			short_ = true;
			return;
		}
		for (std::size_t i = 0; i < n; ++i)
			fixed_[pos_++] = b[i];
	}
	std::span<std::uint8_t> fixed_;
	std::vector<std::uint8_t> *growing_;
	std::size_t pos_ = 0;
	bool short_ = false;
};

// A vector as records hold it: x, y and z, each a 16.16 number.
inline vec3 read_vec3(byte_reader &r)
{
	vec3 v;
	v.x = r.s32();
	v.y = r.s32();
	v.z = r.s32();
	return v;
}

inline void write_vec3(byte_writer &w, const vec3 &v)
{
	w.s32(v.x);
	w.s32(v.y);
	w.s32(v.z);
}

}
