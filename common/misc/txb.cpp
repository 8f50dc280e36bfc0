/*
 * Runs the header's byte tables in place over whole buffers, so a length of 0 touches nothing.
 */
#include "common/misc/txb.h"

namespace zvc {

// 'A' (65) is number 62; (7 * 62 + 61) mod 253 = 242, which is byte value 245, and unscrambling
// returns 62.
static_assert(txb_unscramble_byte(txb_scramble_byte('A')) == 'A');
static_assert(txb_scramble_byte('\n') == '\n' && txb_scramble_byte('\r') == '\r' && txb_scramble_byte(0) == 0);

void txb_scramble_bytes(char *data, std::size_t length)
{
	for (std::size_t i = 0; i < length; ++i)
		data[i] = char(txb_scramble_byte(std::uint8_t(data[i])));
}

void txb_unscramble_bytes(char *data, std::size_t length)
{
	for (std::size_t i = 0; i < length; ++i)
		data[i] = char(txb_unscramble_byte(std::uint8_t(data[i])));
}

}
