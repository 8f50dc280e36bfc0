// Writers of songs: HMP files ("HMIMIDIP", the track count at 48, ticks per second at 56, the tracks from
// 776, each with a 12-byte header whose second word is the chunk length; deltas as 7-bit groups, least
// significant first, the last marked by bit 7) and standard MIDI files (format 1, big-endian, deltas
// most significant group first). Also the procedural sample songs.
#pragma once

#include "tools/lib/hog_writer.h"

#include <cstdint>
#include <vector>

namespace zvtools {

// One event: the delta before it and its bytes (status and data, or 0xFF, type, length, data).
struct midi_event {
	std::uint32_t delta;
	bytes data;
};
using midi_track = std::vector<midi_event>;

// Channel events and the meta events the songs use.
midi_event midi_note_on(std::uint32_t delta, unsigned channel, unsigned key, unsigned velocity);
midi_event midi_note_off(std::uint32_t delta, unsigned channel, unsigned key);
midi_event midi_controller(std::uint32_t delta, unsigned channel, unsigned number, unsigned value);
midi_event midi_program(std::uint32_t delta, unsigned channel, unsigned program);
midi_event midi_end_of_track(std::uint32_t delta);
// A meta event of a type with data (its length written as a variable-length number).
midi_event midi_meta(std::uint32_t delta, std::uint8_t type, const bytes &data);

// The HMP delta encoding and the standard one.
bytes hmp_delta(std::uint32_t value);
bytes smf_var_num(std::uint32_t value);

// An HMP file of the tracks as given (an end of track is not added).
bytes hmp_file(std::uint32_t ticks_per_second, const std::vector<midi_track> &tracks);
// A standard MIDI file, format 1; each track gets an end of track unless it ends with one.
bytes smf_file(std::uint16_t division, const std::vector<midi_track> &tracks);

// A procedural song (the melody and drums release their notes with a velocity of 0): an empty first track, then a melody, a bass line and drums over bars of four beats
// at 120 ticks per second, each track closed by an end of track. With loop markers, controllers 110 and
// 111 on the melody's channel bracket the bars after the first.
std::vector<midi_track> sample_song_tracks(unsigned seed, unsigned bars, bool loop_markers);
constexpr std::uint32_t SAMPLE_SONG_TICKS_PER_SECOND = 120;

}
