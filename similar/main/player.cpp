/*
 * Holds the table of players and the local player's number, and reverses in place the bytes of a
 * saved player record's multi-byte fields, which it finds through offset tables, so that its
 * single bytes keep their places.
 */
#include "similar/main/player.h"

#include <utility>

namespace ZV_NS {

std::array<player_record, MAX_PLAYERS> Players{};
unsigned Player_num = 0;

namespace {

// Byte offsets of the record's multi-byte fields.
constexpr std::array<std::uint8_t, 13> saved_player_words{16, 20, 24, 28, 32, 36, 92, 96, 100, 104, 108, 112, 136};
constexpr std::array<std::uint8_t, 3> saved_player_halves{44, 46, 52};
constexpr std::uint8_t saved_player_halves_a = 70;    // ten 16-bit fields, 70 to 88
constexpr std::uint8_t saved_player_halves_b = 116;   // nine 16-bit fields, 116 to 132

// Swaps from both ends inward, so a second call restores the field.
void swap_bytes(std::uint8_t *p, std::size_t width)
{
	for (std::size_t i = 0, j = width - 1; i < j; ++i, --j)
		std::swap(p[i], p[j]);
}

}

void saved_player_record_swap(saved_player_record &rec, bool swap)
{
	if (!swap)
		return;
	std::uint8_t *const b = rec.bytes.data();
	for (auto at : saved_player_words)
		swap_bytes(b + at, 4);
	for (auto at : saved_player_halves)
		swap_bytes(b + at, 2);
	// The offsets run from 70 to 70 + 2 * 9 = 88.
	for (unsigned i = 0; i < 10; ++i)
		swap_bytes(b + saved_player_halves_a + 2 * i, 2);
	for (unsigned i = 0; i < 9; ++i)
		swap_bytes(b + saved_player_halves_b + 2 * i, 2);
}

}
