// The first game's own level records: its two trigger layouts (game-data versions below 26, and 26
// and above), turned into the first game's flag-set trigger.
#pragma once

#include "common/main/record_bytes.h"
#include "similar/main/segment.h"

#include <cstddef>
#include <cstdint>

namespace zv1 {

constexpr std::size_t V25_TRIGGER_BYTES = 54;
constexpr std::size_t V26_TRIGGER_BYTES = 52;

// The first game's trigger flags.
constexpr std::uint16_t TRIGGER_CONTROL_DOORS = 0x0001;
constexpr std::uint16_t TRIGGER_EXIT = 0x0008;
constexpr std::uint16_t TRIGGER_ONE_SHOT = 0x0020;
constexpr std::uint16_t TRIGGER_MATCEN = 0x0040;
constexpr std::uint16_t TRIGGER_ILLUSION_OFF = 0x0080;
constexpr std::uint16_t TRIGGER_SECRET_EXIT = 0x0100;
constexpr std::uint16_t TRIGGER_ILLUSION_ON = 0x0200;

// The flag word of a version-26 trigger type; throws std::runtime_error("unsupported trigger type")
// (after the warning) for a type that has none.
std::uint16_t v26_trigger_flags(std::uint8_t type, std::uint8_t flags);

// Versions 25 and below: type (dropped), flag word, value, time (dropped), link number, link count,
// 10 segments, 10 sides. False on a short read.
bool v25_trigger_read(zvc::byte_reader &r, trigger &t);
// Version 26: type, flags, link count, value, time (dropped), 10 segments, 10 sides.
bool v26_trigger_read(zvc::byte_reader &r, trigger &t);

}
