// HMP songs: loading and refusal, the stream player's track choice, loop markers and rewinds heard
// through a recording sink at exact samples, the device reset, and the conversion to a standard MIDI file.
#include "common/arch/posix/midi_stream.h"
#include "common/arch/sdl/timer.h"
#include "common/misc/hmp.h"
#include "tests/support/physfs_dir.h"
#include "tests/support/test_support.h"
#include "tools/lib/midi_writer.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zvc;
using zvtools::midi_track;

namespace {

// One short message as the sink got it: status in the low byte, the first data byte in bits 8 to
// 15, the second above it. The defaulted comparison lets a test check message and sample in one
// step.
struct heard
{
	std::uint32_t message;
	std::uint64_t sample;
	bool operator==(const heard &) const = default;
};

// Records every short message the stream plays; 1000 samples a second, so with 100 ticks a second one
// tick is 10 samples.
struct recording_sink
{
	std::vector<heard> events;
	std::vector<std::vector<std::uint8_t>> long_messages;
	midi_sink sink;
	recording_sink()
	{
		// The callbacks capture nothing and find the recorder through this pointer, so a recorder
		// must stay where it was built; a copy would still send its events to the first one.
		sink.context = this;
		sink.short_msg = [](void *c, std::uint32_t m, std::uint64_t s) {
			static_cast<recording_sink *>(c)->events.push_back({m, s});
		};
		sink.long_msg = [](void *c, const std::uint8_t *d, std::size_t n, std::uint64_t) {
			static_cast<recording_sink *>(c)->long_messages.emplace_back(d, d + n);
		};
		midi_set_sink(&sink, 1000);
	}
	// Detaches the sink so that later playback can't write into a dead recorder. Tests that also
	// hold a song declare the recorder first, so it outlives the song.
	~recording_sink() { midi_set_sink(nullptr); }
	// The notes heard (note-on status with a velocity), with their samples relative to start.
	std::vector<heard> notes(std::uint64_t start) const
	{
		std::vector<heard> r;
		// In MIDI a note on with velocity 0 means note off, hence the test on the third byte. The
		// subtraction is unsigned, so start must not be later than the first note kept.
		for (const heard &h : events)
			if ((h.message & 0xF0) == 0x90 && (h.message >> 16))
				r.push_back({h.message, h.sample - start});
		return r;
	}
};

std::uint32_t note_on(unsigned channel, unsigned key, unsigned velocity)
{
	// Key 60 at velocity 100 on channel 1 gives 0x91 | 0x3C00 | 0x640000 = 0x643C91. Nothing is
	// masked, so the channel must stay below 16 or it would spill into the status bits.
	return 0x90 | channel | key << 8 | velocity << 16;
}

class hmp : public zvtest::physfs_dir
{
protected:
	std::string put(const std::string &name, const zvtools::bytes &data)
	{
		// EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
		// returns void.
		EXPECT_TRUE(zvtools::write_file(dir.file(name), data));
		return name;
	}
	// Callers take c_str() of the returned temporary inside the call that loads it; the string
	// lives until that full expression ends, which is long enough.
	std::string put_song(const std::string &name, const std::vector<midi_track> &tracks, std::uint32_t tps = 100)
	{
		return put(name, zvtools::hmp_file(tps, tracks));
	}
};

// An HMP laid out byte by byte: two tracks, 100 ticks a second.
zvtools::bytes hand_made_hmp()
{
	// Every header field not set below stays 0. Numbers are stored low byte first, so a small
	// value needs just its first byte written.
	zvtools::bytes b(776, 0);
	const char magic[] = "HMIMIDIP";
	std::copy(magic, magic + 8, b.begin());
	b[48] = 2;       // track count
	b[56] = 100;     // ticks per second
	// Track 0: header (number, chunk length 16, unused), then delta 0, end of track.
	const std::uint8_t t0[] = {0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x2F, 0x00};
	// Track 1 (chunk length 25): note on C4 after 3 ticks; off after 0x81 = 129 ticks (two delta bytes: 0x01, 0x81); end.
	const std::uint8_t t1[] = {1, 0, 0, 0, 25, 0, 0, 0, 0, 0, 0, 0,
		0x83, 0x90, 60, 100,
		0x01, 0x81, 0x80, 60, 0,
		0x80, 0xFF, 0x2F, 0x00};
	// The chunks follow each other without padding: track 1 begins at 776 + 16 = 792, and the
	// refusal cases count their offsets from there.
	b.insert(b.end(), t0, t0 + sizeof t0);
	b.insert(b.end(), t1, t1 + sizeof t1);
	return b;
}

TEST_F(hmp, loads_a_file_laid_out_by_hand)
{
	const std::string name = put("hand.hmp", hand_made_hmp());
	const hmp_song_ptr song = hmp_load(name.c_str());
	ASSERT_TRUE(song);
	EXPECT_EQ(song->num_trks, 2u);
	EXPECT_EQ(song->tempo, 100u);
	EXPECT_EQ(song->filesize, 776 + 16 + 25);
	// Only the event bytes are kept, without the 12-byte chunk header: 16 - 12 = 4 bytes here and
	// 25 - 12 = 13 in track 1.
	EXPECT_EQ(song->trks[0].data, (std::vector<std::uint8_t>{0x80, 0xFF, 0x2F, 0x00}));
	EXPECT_EQ(song->trks[1].data.size(), 13u);
}

TEST_F(hmp, plays_each_event_at_its_sample)
{
	recording_sink rec;
	const std::string name = put("hand.hmp", hand_made_hmp());
	const hmp_song_ptr song = hmp_load(name.c_str());
	ASSERT_TRUE(song);
	ASSERT_EQ(hmp_start_stream(song.get(), false), 0);
	// Read after the start and before any rendering, so this is the sample where the song's tick 0
	// falls.
	const std::uint64_t start = midi_clock_sample();
	rec.events.clear();
	// Rendered in uneven pieces: the samples don't depend on how the clock is cut.
	for (std::uint32_t n : {7u, 1u, 22u, 1000u, 333u})
		midi_stream_render(n);
	// The pieces add up to 1363 samples, and the note on at 30 falls exactly on the cut after 7 +
	// 1 + 22. More than two events are allowed: a song this short is rewound to fill the buffers,
	// so its next note on may come at 1320 + 30 = 1350.
	ASSERT_GE(rec.events.size(), 2u);
	EXPECT_EQ(rec.events[0], (heard{note_on(0, 60, 100), start + 30}));
	EXPECT_EQ(rec.events[1], (heard{0x80u | 60u << 8, start + 30 + 1290}));
}

TEST_F(hmp, refuses_malformed_files)
{
	// The bytes overwrite the good file from offset at; a non-zero cut then shortens the file to
	// that many bytes.
	struct bad { const char *what; std::size_t at; std::vector<std::uint8_t> bytes; std::size_t cut = 0; };
	// In the offsets, 776 is track 0's chunk, 16 more is track 1's, and 12 more is its first delta
	// byte. Length 11 is one less than the chunk header, and 26 is one more than the bytes left in
	// the file. The meta event claims 0x7F = 127 bytes where 9 remain.
	const bad cases[] = {
		{"magic", 0, {'X'}},
		{"no tracks", 48, {0}},
		{"33 tracks", 48, {33}},
		{"0 ticks a second", 56, {0}},
		{"chunk length below its header", 776 + 4, {11}},
		{"chunk past the file", 776 + 16 + 4, {26}},
		{"delta longer than 4 bytes", 776 + 16 + 12, {0x03, 0x03, 0x03, 0x03, 0x03}},
		{"status without its data", 776 + 16 + 12, {0x83, 0x90}, 776 + 16 + 12 + 2},
		{"status byte below 0x80", 776 + 16 + 12 + 1, {0x40}},
		{"meta length past the track", 776 + 16 + 12 + 1, {0xFF, 0x01, 0x7F}},
	};
	for (const bad &c : cases) {
		zvtools::bytes b = hand_made_hmp();
		std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + std::ptrdiff_t(c.at));
		// The chunk length has to shrink with the file, or the song would be refused for a chunk
		// past the file and the missing data bytes would never be looked at. Here 806 - 776 - 16 =
		// 14: the header, the delta and a bare status byte.
		if (c.cut) {
			b.resize(c.cut);
			b[776 + 16 + 4] = std::uint8_t(c.cut - 776 - 16);
		}
		const std::string name = put("bad.hmp", b);
		EXPECT_FALSE(hmp_load(name.c_str())) << c.what;
	}
}

TEST_F(hmp, damaged_sample_songs_are_refused_or_play_safely)
{
	recording_sink rec;
	// A fixed seed gives the same random sequence on every run, so a failing copy can be made
	// again.
	std::mt19937 rng(36);
	const zvtools::bytes good = zvtools::hmp_file(zvtools::SAMPLE_SONG_TICKS_PER_SECOND,
		zvtools::sample_song_tracks(3, 2, true));
	unsigned loaded = 0;
	zvtest::for_each_damaged_copy(good, rng, 300, [&](const std::vector<std::uint8_t> &f) {
		const std::string name = put("damaged.hmp", f);
		const hmp_song_ptr song = hmp_load(name.c_str());
		// A shortened file has lost at least the end of its last chunk, so it must not load. A
		// full-length copy with changed bytes may load, and then has to survive the steps below.
		if (f.size() < good.size()) {
			EXPECT_FALSE(song) << "prefix of " << f.size();
		}
		if (!song)
			return;
		++loaded;
		// A refusal by the player is fine too. Otherwise 20 * 5000 samples are 100 seconds of
		// playing, and the point is that it comes back at all.
		if (hmp_start_stream(song.get(), true) == 0)
			for (int i = 0; i < 20; ++i)
				midi_stream_render(5000);
		std::vector<std::uint8_t> smf;
		// A song that loaded may still be refused here, but only with this exception and this
		// text.
		try {
			hmp_convert_to_smf(name.c_str(), smf);
		} catch (const std::runtime_error &e) {
			EXPECT_STREQ(e.what(), "bad HMP");
		}
	});
	// Without this the test would pass for nothing if every damaged copy were refused and none
	// were played or converted.
	EXPECT_GT(loaded, 0u);
}

// Track 1 plays notes at 0 and 5, then is done; track 2 carries the loop start at 10, notes at 15 and 25,
// the loop end at 30, and a note at 40 past the end.
std::vector<midi_track> looping_song()
{
	using namespace zvtools;
	// Controller 110 marks the loop start and 111 the loop end. The first argument is the delta
	// from the event before, so track 2's 10, 5, 10, 5, 10 add up to ticks 10, 15, 25, 30 and 40.
	return {
		{midi_end_of_track(0)},
		{midi_note_on(0, 0, 60, 100), midi_note_on(5, 0, 62, 100), midi_end_of_track(0)},
		{midi_controller(10, 1, 110, 0), midi_note_on(5, 1, 40, 100), midi_note_on(10, 1, 41, 100),
			midi_controller(5, 1, 111, 0), midi_note_on(10, 1, 42, 100), midi_end_of_track(0)},
	};
}

TEST_F(hmp, looping_song_resumes_each_track_at_its_loop_point)
{
	recording_sink rec;
	const hmp_song_ptr song = hmp_load(put_song("loop.hmp", looping_song()).c_str());
	ASSERT_TRUE(song);
	ASSERT_EQ(hmp_start_stream(song.get(), true), 0);
	const std::uint64_t start = midi_clock_sample();
	// 1000 samples are 100 ticks: the first pass of 300 samples, then three and a half loop passes
	// of 200.
	for (int i = 0; i < 10; ++i)
		midi_stream_render(100);
	const std::vector<heard> n = rec.notes(start);
	ASSERT_GE(n.size(), 6u);
	// First pass: everything up to the loop end; the note past the end never plays.
	EXPECT_EQ(n[0], (heard{note_on(0, 60, 100), 0}));
	EXPECT_EQ(n[1], (heard{note_on(0, 62, 100), 50}));
	EXPECT_EQ(n[2], (heard{note_on(1, 40, 100), 150}));
	EXPECT_EQ(n[3], (heard{note_on(1, 41, 100), 250}));
	// Then only the track with a loop point, each pass as long as loop start to loop end (20 ticks):
	// its loop-start marker plays at once, then the notes 5 and 15 ticks later.
	EXPECT_EQ(n[4], (heard{note_on(1, 40, 100), 300 + 50}));
	EXPECT_EQ(n[5], (heard{note_on(1, 41, 100), 300 + 150}));
	// Entries 6 and 7 belong to the second loop pass, whose last note falls at 300 + 200 + 150 =
	// 650.
	if (n.size() > 7) {
		EXPECT_EQ(n[7], (heard{note_on(1, 41, 100), 300 + 200 + 150}));
	}
	for (const heard &h : n) {
		EXPECT_NE(h.message, note_on(1, 42, 100)) << "a note past the loop end played at " << h.sample;
		// Track 1's last note is at sample 50, so anything on channel 0 after that means the track
		// was wrongly started again.
		if (h.sample > 50) {
			EXPECT_NE(h.message & 0x0F, 0u) << "a track without a loop point played after the loop";
		}
	}
	EXPECT_TRUE(song->looped);
	// The player leaves the marker positions in the song, in ticks from its beginning.
	EXPECT_EQ(song->loop_start, 10u);
	EXPECT_EQ(song->loop_end, 30u);
}

TEST_F(hmp, loop_start_at_29_is_void_only_in_the_86949_byte_file)
{
	using namespace zvtools;
	const std::vector<midi_track> tracks = {
		{midi_controller(29, 0, 110, 0), midi_note_on(1, 0, 60, 100), midi_end_of_track(0)}};
	// Both runs use the same track and differ only in file size; 0 means the file is left as
	// built. The casts give both list elements one type, which the loop needs.
	for (const std::int64_t size : {std::int64_t(HMP_NO_LOOP_START_FILE_SIZE), std::int64_t(0)}) {
		bytes b = hmp_file(100, tracks);
		if (size)
			b.resize(std::size_t(size), 0);   // padding after the last track
		const hmp_song_ptr song = hmp_load(put("pad.hmp", b).c_str());
		ASSERT_TRUE(song);
		ASSERT_EQ(hmp_start_stream(song.get(), true), 0);
		// With the padded size the marker at tick 29 is passed over and the start stays at 0; with
		// the natural size the same marker counts.
		EXPECT_EQ(song->loop_start, size ? 0u : 29u) << "file of " << song->filesize << " bytes";
	}
}

TEST_F(hmp, short_song_is_rewound_while_the_four_buffers_fill)
{
	using namespace zvtools;
	const hmp_song_ptr song = hmp_load(put_song("short.hmp",
		{{midi_note_on(1, 0, 60, 100), midi_note_off(1, 0, 60), midi_end_of_track(0)}}).c_str());
	ASSERT_TRUE(song);
	ASSERT_EQ(hmp_start_stream(song.get(), false), 0);
	// Nothing has been rendered yet, so all the buffers are still queued and none is free. The
	// song lasts two ticks, so filling them takes many rewinds even though looping is off.
	EXPECT_EQ(song->bufs_in_mid, HMP_BUFFERS);
	EXPECT_TRUE(song->free_bufs.empty());
	// Every buffer is full of the two events over and over: the first holds the tempo event, then the
	// note on after one tick, the note off after one more, the next note on one tick after it.
	std::uint32_t notes = 0;
	// Each event takes 12 bytes, with the status at byte 8. The comparison adds 1 for a note on
	// and 0 for anything else.
	for (const hmp_buffer &b : song->buffers)
		for (std::size_t at = 0; at + 12 <= b.header.bytes_recorded; at += 12)
			notes += (b.data[at + 8] & 0xF0) == 0x90;
	// One pass through the song would give a single note; more than 160 shows that it was rewound
	// throughout the fill.
	EXPECT_GT(notes, 4 * 40u);
}

TEST_F(hmp, song_without_loop_stops_after_its_end_and_an_empty_song_does_not_hang)
{
	recording_sink rec;
	using namespace zvtools;
	const hmp_song_ptr song = hmp_load(put_song("once.hmp", looping_song()).c_str());
	ASSERT_TRUE(song);
	ASSERT_EQ(hmp_start_stream(song.get(), false), 0);
	// Two million samples, far more than the 40-tick song and its queued buffers can last.
	for (int i = 0; i < 2000; ++i)
		midi_stream_render(1000);
	EXPECT_TRUE(song->stop);
	EXPECT_EQ(song->bufs_in_mid, 0u);
	// Once stopped, the player must stay silent: another 100 seconds may not add a single event.
	const std::size_t heard_count = rec.events.size();
	midi_stream_render(100000);
	EXPECT_EQ(rec.events.size(), heard_count);

	// The only event is an end of track with delta 0, so a rewind never moves time on. A fill that
	// kept rewinding until the buffers were full would not return from the start.
	const hmp_song_ptr empty = hmp_load(put_song("empty.hmp", {{midi_end_of_track(0)}}).c_str());
	ASSERT_TRUE(empty);
	EXPECT_EQ(hmp_start_stream(empty.get(), true), 0);
	midi_stream_render(1000);
}

TEST_F(hmp, volume_controller_is_scaled_by_the_music_volume)
{
	recording_sink rec;
	using namespace zvtools;
	// Long enough that the four buffers hold only its start.
	midi_track t = {midi_controller(0, 3, 7, 100), midi_controller(4, 3, 7, 64)};
	for (int i = 0; i < 400; ++i)
		t.push_back(midi_note_on(1, 3, 60, 1));
	t.push_back(midi_end_of_track(0));
	const hmp_song_ptr song = hmp_load(put_song("vol.hmp", {t}).c_str());
	ASSERT_TRUE(song);
	hmp_set_volume(song.get(), 64);   // no stream yet: only remembered
	EXPECT_TRUE(rec.events.empty());
	ASSERT_EQ(hmp_start_stream(song.get(), false), 0);
	// 100 samples are 10 ticks, enough to reach both volume controllers, at ticks 0 and 4.
	midi_stream_render(100);
	std::vector<std::uint32_t> sent;
	// Only status and controller number are compared: 0xB3 is a controller change on channel 3,
	// and 7 is channel volume.
	for (const heard &h : rec.events)
		if ((h.message & 0xFFFF) == (0xB3 | 7 << 8))
			sent.push_back(h.message >> 16);
	// The song's values are scaled by volume / 128: 100 * 64 / 128 = 50 and 64 * 64 / 128 = 32.
	EXPECT_EQ(sent, (std::vector<std::uint32_t>{50, 32}));
	// The player remembers the song's own value, not the scaled 32, so that a later change of
	// music volume starts from the right number.
	EXPECT_EQ(hmp_channel_volume(3), 64);
	rec.events.clear();
	hmp_set_volume(song.get(), 128);
	// With a stream running, a volume change sends one message per channel, in channel order.
	// Channel 3 gets its remembered 64 unscaled; channel 0, for which the song sets nothing, gets
	// 100.
	ASSERT_EQ(rec.events.size(), 16u);
	EXPECT_EQ(rec.events[3].message, 0xB3u | 7 << 8 | 64 << 16);
	EXPECT_EQ(rec.events[0].message, 0xB0u | 7 << 8 | 100 << 16);
	hmp_set_volume(song.get(), 128);
}

TEST_F(hmp, reset_sends_the_controllers_and_the_gs_reset_without_waiting_on_the_clock)
{
	recording_sink rec;
	std::uint32_t delayed = 0;
	static std::uint32_t *delayed_ms = &delayed;
	zvc::timer_set_tick_source([] { return 0u; }, [](std::uint32_t ms) { *delayed_ms += ms; });
	// At full music volume the channel volumes checked below go out unscaled.
	hmp_set_volume(nullptr, 128);
	hmp_reset();
	// Restored before the first ASSERT, since a failed one leaves the test at once and would keep
	// the fake timer installed for later tests.
	zvc::timer_set_tick_source(nullptr, nullptr);
	EXPECT_EQ(delayed, 49u);
	ASSERT_EQ(rec.long_messages.size(), 1u);
	EXPECT_EQ(rec.long_messages[0], (std::vector<std::uint8_t>{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F,
		0x00, 0x41, 0xF7}));
	// Nine messages for each of 16 channels, then one volume message per channel. The second group
	// therefore starts at index 144, and 144 + 15 is channel 15's.
	ASSERT_EQ(rec.events.size(), 16u * 9 + 16);
	// Indices 0, 3 and 8 are all on channel 0, so the messages are grouped by channel: all sound
	// off comes first, pan centre fourth and program 0 last.
	EXPECT_EQ(rec.events[0].message, 0xB0u | 120 << 8);
	EXPECT_EQ(rec.events[3].message, 0xB0u | 10 << 8 | 64 << 16);
	EXPECT_EQ(rec.events[8].message, 0xC0u);
	EXPECT_EQ(rec.events[144 + 15].message, 0xBFu | 7 << 8 | 100 << 16);
	for (unsigned ch = 0; ch < 16; ++ch)
		EXPECT_EQ(hmp_channel_volume(ch), 100);
}

// A small reader of standard MIDI files with running status.
struct smf_event
{
	std::uint32_t delta;
	std::vector<std::uint8_t> data;   // status always present
};
// Both vectors have one entry per track. The raw bytes are kept because running status can't be
// seen in the decoded events, where the status is always filled in.
struct smf
{
	unsigned format = 0, division = 0;
	std::vector<std::vector<smf_event>> tracks;
	std::vector<std::vector<std::uint8_t>> raw_tracks;
};

// Reads n bytes, high byte first, with n at most 4 to fit the result: 0x00 0xC0 gives 192. Reading
// past the end throws, which fails the test instead of returning rubbish.
std::uint32_t be(const std::vector<std::uint8_t> &b, std::size_t at, unsigned n)
{
	std::uint32_t v = 0;
	for (unsigned i = 0; i < n; ++i)
		v = v << 8 | b.at(at + i);
	return v;
}

smf read_smf(const std::vector<std::uint8_t> &b)
{
	smf r;
	EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
	EXPECT_EQ(be(b, 4, 4), 6u);
	r.format = be(b, 8, 2);
	const unsigned count = be(b, 10, 2);
	r.division = be(b, 12, 2);
	// The header chunk is 8 bytes of tag and length plus 6 bytes of fields.
	std::size_t at = 14;
	for (unsigned t = 0; t < count; ++t) {
		EXPECT_EQ(std::string(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 4)), "MTrk");
		const std::size_t len = be(b, at + 4, 4);
		at += 8;
		const std::vector<std::uint8_t> d(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + len));
		r.raw_tracks.push_back(d);
		at += len;
		std::vector<smf_event> events;
		// Running status does not carry over from one track to the next, so each starts without
		// one.
		std::uint8_t status = 0;
		for (std::size_t p = 0; p < d.size();) {
			// Seven bits a byte, high part first, with the top bit set on all but the last byte:
			// 0x83 0x60 gives 3 * 128 + 96 = 480.
			std::uint32_t delta = 0;
			do
				delta = delta << 7 | (d.at(p) & 0x7F);
			while (d.at(p++) & 0x80);
			smf_event e{delta, {}};
			// A meta event is kept whole, from the 0xFF through its type and length bytes to the
			// end of its data. The length starts two bytes in and is coded like a delta.
			if (d.at(p) == 0xFF) {
				std::size_t q = p + 2, len = 0;
				do
					len = len << 7 | (d.at(q) & 0x7F);
				while (d.at(q++) & 0x80);
				e.data.assign(d.begin() + std::ptrdiff_t(p), d.begin() + std::ptrdiff_t(q + len));
				p = q + len;
			} else {
				// A byte with the top bit set is a new status; otherwise it is already data and
				// the last status still holds.
				if (d.at(p) & 0x80)
					status = d.at(p++);
				// Program change and channel pressure carry one data byte, the other channel
				// messages two.
				const unsigned n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
				e.data.push_back(status);
				for (unsigned k = 0; k < n; ++k)
					e.data.push_back(d.at(p++));
			}
			events.push_back(e);
		}
		r.tracks.push_back(events);
	}
	// The last chunk must end exactly where the file does, so a wrong length or stray bytes show
	// up here.
	EXPECT_EQ(at, b.size());
	return r;
}

TEST_F(hmp, sample_songs_convert_to_standard_midi_files)
{
	ASSERT_TRUE(PHYSFS_mount((zvtest::sample_dir() + "/zorvane2.hog").c_str(), nullptr, 1));
	for (const char *name : {"zorvane.hmp", "briefing.hmp", "endlevel.hmp", "endgame.hmp", "credits.hmp",
		"game01.hmp", "game02.hmp"}) {
		SCOPED_TRACE(name);
		const hmp_song_ptr song = hmp_load(name);
		ASSERT_TRUE(song);
		std::vector<std::uint8_t> out;
		hmp_convert_to_smf(name, out);
		const smf s = read_smf(out);
		EXPECT_EQ(s.format, 1u);
		EXPECT_EQ(s.division, 120u * 16 / 10);
		ASSERT_EQ(s.tracks.size(), song->num_trks);
		// Track 0 is just a tempo event and an end of track, so the comparison with the song
		// starts at track 1. A quarter note of 0x188000 = 1,605,632 microseconds with 192 ticks
		// gives about 119.6 ticks a second, close to 120.
		EXPECT_EQ(s.raw_tracks[0], (std::vector<std::uint8_t>{0, 0xFF, 0x51, 3, 0x18, 0x80, 0x00, 0, 0xFF, 0x2F, 0}));
		bool running_status_used = false;
		for (unsigned t = 1; t < song->num_trks; ++t) {
			const std::vector<std::uint8_t> &raw = s.raw_tracks[t];
			ASSERT_GE(raw.size(), 3u);
			EXPECT_EQ(std::vector<std::uint8_t>(raw.end() - 3, raw.end()), (std::vector<std::uint8_t>{0xFF, 0x2F, 0}));
			// The same events as the HMP track, read back with running status.
			std::size_t p = 0;
			const std::vector<std::uint8_t> &d = song->trks[t].data;
			for (const smf_event &e : s.tracks[t]) {
				std::uint32_t delta = 0;
				unsigned shift = 0;
				// HMP deltas run the other way round: low seven bits first, and the top bit marks
				// the last byte. So 0x01 0x81 is 1 + 128 = 129.
				do
					delta |= std::uint32_t(d.at(p) & 0x7F) << shift, shift += 7;
				while (!(d.at(p++) & 0x80));
				EXPECT_EQ(e.delta, delta);
				// The HMP bytes hold every status, so they must equal the decoded event. A
				// mismatch ends the test, because p would no longer point at an event.
				ASSERT_EQ(std::vector<std::uint8_t>(d.begin() + std::ptrdiff_t(p),
					d.begin() + std::ptrdiff_t(p + e.data.size())), e.data);
				p += e.data.size();
			}
			// Deltas take seven bits a byte in both formats, so a shorter track means status bytes
			// were left out. One such track per song is enough.
			running_status_used |= raw.size() < d.size();
		}
		EXPECT_TRUE(running_status_used);
	}
}

TEST_F(hmp, conversion_reads_long_meta_lengths_and_refuses_a_time_code_division)
{
	using namespace zvtools;
	// More than 127 bytes, so that the length no longer fits in one byte.
	const std::vector<std::uint8_t> text(200, 'a');
	const std::vector<midi_track> tracks = {{midi_end_of_track(0)},
		{midi_meta(0, 0x01, text), midi_note_on(2, 0, 60, 90), midi_end_of_track(0)}};
	std::vector<std::uint8_t> out;
	hmp_convert_to_smf(put_song("meta.hmp", tracks).c_str(), out);
	const smf s = read_smf(out);
	ASSERT_EQ(s.tracks.size(), 2u);
	ASSERT_EQ(s.tracks[1].size(), 3u);
	EXPECT_EQ(s.tracks[1][0].data.size(), 2 + 2 + text.size());   // FF 01, two length bytes, the text
	// A correct delta and note after the text show that the whole text was stepped over.
	EXPECT_EQ(s.tracks[1][1].delta, 2u);
	EXPECT_EQ(s.tracks[1][1].data, (std::vector<std::uint8_t>{0x90, 60, 90}));

	// The division is the tick rate * 16 / 10, and its top bit would mark a time-code division.
	// 0x5000 * 16 / 10 is exactly 0x8000, the first value with that bit set.
	for (const std::uint32_t tps : {0x5000u, 0x8000u}) {
		std::vector<std::uint8_t> untouched = {1, 2, 3};
		EXPECT_THROW(hmp_convert_to_smf(put_song("fast.hmp", tracks, tps).c_str(), untouched), std::runtime_error);
		EXPECT_EQ(untouched, (std::vector<std::uint8_t>{1, 2, 3}));
	}
	// A file that can't be found is not an exception: the call returns and leaves the output as it
	// was.
	std::vector<std::uint8_t> untouched = {1};
	hmp_convert_to_smf("missing.hmp", untouched);
	EXPECT_EQ(untouched, (std::vector<std::uint8_t>{1}));
}

}
