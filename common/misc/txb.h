// The scrambling of the game's scrambled text files (".txb", and the first game's "bitmaps.bin"): a fixed
// transform of each byte. NUL, newline and carriage return stay as they are, and the other 253 byte
// values are mapped among themselves, so a scrambled file splits into lines (and a scrambled line
// ends) exactly where the plain one does. The reader undoes what the writer did with these functions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zvc {

namespace txb_detail {

constexpr unsigned MOVED_VALUES = 253;   // byte values other than NUL, newline and carriage return
constexpr unsigned STEP = 7;             // number i goes to (STEP * i + SHIFT) mod 253
constexpr unsigned SHIFT = 61;
constexpr unsigned STEP_INVERSE = 217;   // 7 * 217 = 1 mod 253

constexpr bool kept(unsigned b)
{
	return b == 0 || b == '\n' || b == '\r';
}

// table[0] scrambles, table[1] unscrambles.
constexpr std::array<std::array<std::uint8_t, 256>, 2> make_tables()
{
	std::array<std::uint8_t, MOVED_VALUES> value_of{};   // number -> byte value
	std::array<unsigned, 256> number_of{};               // byte value -> number
	unsigned n = 0;
	for (unsigned b = 0; b < 256; ++b)
		if (!kept(b)) {
			value_of[n] = std::uint8_t(b);
			number_of[b] = n++;
		}
	std::array<std::array<std::uint8_t, 256>, 2> t{};
	for (unsigned b = 0; b < 256; ++b) {
		if (kept(b)) {
			t[0][b] = t[1][b] = std::uint8_t(b);
			continue;
		}
		const unsigned i = number_of[b];
		t[0][b] = value_of[(STEP * i + SHIFT) % MOVED_VALUES];
		t[1][b] = value_of[(STEP_INVERSE * (i + MOVED_VALUES - SHIFT)) % MOVED_VALUES];
	}
	return t;
}

inline constexpr auto TABLES = make_tables();

}

constexpr std::uint8_t txb_scramble_byte(std::uint8_t b)
{
	return txb_detail::TABLES[0][b];
}

constexpr std::uint8_t txb_unscramble_byte(std::uint8_t b)
{
	return txb_detail::TABLES[1][b];
}

// In place over length bytes.
void txb_scramble_bytes(char *data, std::size_t length);
void txb_unscramble_bytes(char *data, std::size_t length);

}
