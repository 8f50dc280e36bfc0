// Writers of HMP and standard MIDI files, and the procedural sample songs.
#include "tools/lib/midi_writer.h"

#include <array>

namespace zvtools {

namespace {

void put_le32(bytes &b, std::uint32_t v)
{
	// Least significant byte first, the byte order of HMP track headers; the shift makes it
	// independent of the host's own order.
	for (int i = 0; i < 4; ++i)
		b.push_back(std::uint8_t(v >> (8 * i)));
}

void put_be32(bytes &b, std::uint32_t v)
{
	for (int i = 3; i >= 0; --i)
		b.push_back(std::uint8_t(v >> (8 * i)));
}

// Looks only at the last event's own bytes, not its delta. An empty track counts as not ended, so
// smf_file closes it too.
bool ends_with_end_of_track(const midi_track &t)
{
	return !t.empty() && t.back().data.size() >= 2 && t.back().data[0] == 0xFF && t.back().data[1] == 0x2F;
}

}

midi_event midi_note_on(std::uint32_t delta, unsigned channel, unsigned key, unsigned velocity)
{
	// The channel shares the status byte with the event kind, so it must be 0 to 15: channel 9
	// gives 0x99. Key and velocity must stay below 128, since a set bit 7 marks a status byte.
	return {delta, {std::uint8_t(0x90 | channel), std::uint8_t(key), std::uint8_t(velocity)}};
}

midi_event midi_note_off(std::uint32_t delta, unsigned channel, unsigned key)
{
	return {delta, {std::uint8_t(0x80 | channel), std::uint8_t(key), 64}};
}

midi_event midi_controller(std::uint32_t delta, unsigned channel, unsigned number, unsigned value)
{
	return {delta, {std::uint8_t(0xB0 | channel), std::uint8_t(number), std::uint8_t(value)}};
}

midi_event midi_program(std::uint32_t delta, unsigned channel, unsigned program)
{
	return {delta, {std::uint8_t(0xC0 | channel), std::uint8_t(program)}};
}

midi_event midi_end_of_track(std::uint32_t delta)
{
	return {delta, {0xFF, 0x2F, 0x00}};
}

midi_event midi_meta(std::uint32_t delta, std::uint8_t type, const bytes &data)
{
	// The five bytes of "drums" under type 0x03 become FF 03 05 followed by the text.
	midi_event e{delta, {0xFF, type}};
	const bytes len = smf_var_num(std::uint32_t(data.size()));
	e.data.insert(e.data.end(), len.begin(), len.end());
	e.data.insert(e.data.end(), data.begin(), data.end());
	return e;
}

bytes hmp_delta(std::uint32_t value)
{
	// The loop runs at least once, so a delta of 0 still writes one byte, 0x80. A delta of 200
	// gives 0x48 then 0x81.
	bytes b;
	do {
		b.push_back(value & 0x7F);
		value >>= 7;
	} while (value);
	b.back() |= 0x80;
	return b;
}

bytes smf_var_num(std::uint32_t value)
{
	// Five groups of 7 bits hold 35 bits, enough for a 32-bit value.
	std::array<std::uint8_t, 5> g{};
	unsigned n = 0;
	do {
		g[n++] = value & 0x7F;
		value >>= 7;
	} while (value);
	bytes b;
	// The groups were gathered from the low end, so they are written backwards. Inside the body n
	// is already the index, and only the group at index 0 goes without the continuation bit: 200
	// gives 0x81 0x48.
	while (n--)
		b.push_back(std::uint8_t(g[n] | (n ? 0x80 : 0)));
	return b;
}

bytes hmp_file(std::uint32_t ticks_per_second, const std::vector<midi_track> &tracks)
{
	bytes b(776, 0);
	const char magic[] = "HMIMIDIP";
	for (int i = 0; i < 8; ++i)
		b[std::size_t(i)] = std::uint8_t(magic[i]);
	for (int i = 0; i < 4; ++i) {
		b[48 + std::size_t(i)] = std::uint8_t(tracks.size() >> (8 * i));
		b[56 + std::size_t(i)] = std::uint8_t(ticks_per_second >> (8 * i));
	}
	for (std::size_t t = 0; t < tracks.size(); ++t) {
		// The events are gathered first because the chunk header in front of them holds their
		// length.
		bytes data;
		for (const midi_event &e : tracks[t]) {
			const bytes d = hmp_delta(e.delta);
			data.insert(data.end(), d.begin(), d.end());
			data.insert(data.end(), e.data.begin(), e.data.end());
		}
		put_le32(b, std::uint32_t(t));
		// The length counts the 12-byte header as well, so 20 bytes of events are stored as 32.
		put_le32(b, std::uint32_t(data.size() + 12));
		put_le32(b, 0);
		b.insert(b.end(), data.begin(), data.end());
	}
	return b;
}

bytes smf_file(std::uint16_t division, const std::vector<midi_track> &tracks)
{
	bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
	b.push_back(std::uint8_t(tracks.size() >> 8));
	b.push_back(std::uint8_t(tracks.size()));
	b.push_back(std::uint8_t(division >> 8));
	b.push_back(std::uint8_t(division));
	for (const midi_track &t : tracks) {
		bytes data;
		for (const midi_event &e : t) {
			const bytes d = smf_var_num(e.delta);
			data.insert(data.end(), d.begin(), d.end());
			data.insert(data.end(), e.data.begin(), e.data.end());
		}
		// A delta of 0 comes before the added event. It goes in before the length is taken, so the
		// chunk length covers it.
		if (!ends_with_end_of_track(t))
			data.insert(data.end(), {0, 0xFF, 0x2F, 0x00});
		b.insert(b.end(), {'M', 'T', 'r', 'k'});
		put_be32(b, std::uint32_t(data.size()));
		b.insert(b.end(), data.begin(), data.end());
	}
	return b;
}

std::vector<midi_track> sample_song_tracks(unsigned seed, unsigned bars, bool loop_markers)
{
	constexpr std::uint32_t beat = SAMPLE_SONG_TICKS_PER_SECOND / 2;   // 120 beats a minute
	std::uint32_t rng = seed * 2654435761u + 1;
	// One generator serves the melody and then the bass, so an extra draw anywhere changes
	// everything after it for the same seed. The result comes from the upper 16 bits because the
	// low bits of such a generator repeat quickly.
	const auto next = [&rng](unsigned n) {
		rng = rng * 1664525u + 1013904223u;
		return (rng >> 16) % n;
	};
	static const unsigned scale[] = {0, 2, 3, 5, 7, 8, 10, 12};
	// The root is 45 to 56, which puts the melody at 57 to 80 and the bass at 33 to 51.
	const unsigned root = 45 + next(12);
	std::vector<midi_track> song(4);
	song[0].push_back(midi_end_of_track(0));
	// Melody on channel 0, eighth notes drawn from a minor scale.
	midi_track &melody = song[1];
	melody.push_back(midi_program(0, 0, 80 + next(8)));
	melody.push_back(midi_controller(0, 0, 7, 100));
	std::uint32_t wait = 0;
	for (unsigned bar = 0; bar < bars; ++bar) {
		if (loop_markers && bar == 1) {
			melody.push_back(midi_controller(wait, 0, 110, 0));
			wait = 0;
		}
		for (unsigned n = 0; n < 8; ++n) {
			const unsigned key = root + 12 + scale[next(8)];
			melody.push_back(midi_note_on(wait, 0, key, 90 + next(30)));
			// An eighth lasts 60 / 2 = 30 ticks, so eight of them fill the 240 ticks of a bar and
			// keep step with the other tracks.
			melody.push_back(midi_note_on(beat / 2, 0, key, 0));
			wait = 0;
		}
	}
	if (loop_markers)
		melody.push_back(midi_controller(0, 0, 111, 0));
	melody.push_back(midi_end_of_track(beat));
	// Bass on channel 1: the root or the fifth on every beat.
	midi_track &bass = song[2];
	bass.push_back(midi_program(0, 1, 33 + next(4)));
	for (unsigned bar = 0; bar < bars; ++bar)
		for (unsigned b = 0; b < 4; ++b) {
			const unsigned key = root - 12 + (next(2) ? 7 : 0);
			bass.push_back(midi_note_on(0, 1, key, 100));
			// The note is held for the whole beat, so the next one starts with a delta of 0.
			bass.push_back(midi_note_off(beat, 1, key));
		}
	bass.push_back(midi_end_of_track(beat));
	// Drums on channel 9: kick on beats 1 and 3, snare on 2 and 4, hi-hat on eighths.
	midi_track &drums = song[3];
	drums.push_back(midi_meta(0, 0x03, {'d', 'r', 'u', 'm', 's'}));
	std::uint32_t gap = 0;
	for (unsigned bar = 0; bar < bars; ++bar)
		for (unsigned e = 0; e < 8; ++e) {
			// Steps 0 and 4 give the kick, 2 and 6 the snare, and the odd steps the hi-hat.
			const unsigned key = e % 4 == 0 ? 36 : e % 4 == 2 ? 38 : 42;
			drums.push_back(midi_note_on(gap, 9, key, 110));
			drums.push_back(midi_note_on(beat / 4, 9, key, 0));
			// Each hit sounds for 15 ticks and this leaves the other 15 of the eighth; the very
			// first hit has no gap before it.
			gap = beat / 2 - beat / 4;
		}
	drums.push_back(midi_end_of_track(beat));
	return song;
}

}
