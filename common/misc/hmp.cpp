// HMP songs: loading, the stream player with its loop markers, the device reset and the conversion to a standard MIDI file.
#include "common/misc/hmp.h"

#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/misc/physfsx.h"

#include <cstring>
#include <stdexcept>

namespace zvc {

namespace {

// The low 24 bits hold microseconds per quarter note, the top byte the event code.
// hmp_start_stream sets the song's tempo as ticks per quarter note, so with one second to the
// quarter it reads as ticks per second: a tempo of 120 makes each tick 1/120 s.
constexpr std::uint32_t HMP_FIRST_TEMPO_EVENT = MIDI_EVENT_TEMPO << 24 | 1000000; // one tick = 1 / division s
// hmp_fill_buffer goes on only while this much is free. put_event writes twelve bytes with no
// check of its own, so this must not drop below what one event takes.
constexpr std::size_t HMP_MIN_FREE_BYTES = 16;
constexpr unsigned MIDI_CHANNELS = 16;
constexpr std::uint32_t RESET_WAIT_MS = 1000;   // longest wait for the reset message to be sent
constexpr std::uint32_t RESET_SETTLE_MS = 49;

// Volumes as the songs asked for them, before the music volume is applied. hmp_set_volume scales
// them afresh each time, so a scaled value stored here would be reduced twice.
std::array<int, MIDI_CHANNELS> Channel_volume = {100, 100, 100, 100, 100, 100, 100, 100,
	100, 100, 100, 100, 100, 100, 100, 100};
// A factor in 128ths: 128 leaves a channel's volume as it is, 64 halves it.
int Music_volume = 128;

// Packs a control change with the status in the lowest byte, then the number, then the value:
// channel 3, number 7, value 100 gives 0x6407B3. Nothing is masked, so the channel must stay below
// 16 and the other two below 128.
std::uint32_t controller(unsigned channel, unsigned number, unsigned value)
{
	return 0xB0 | channel | number << 8 | value << 16;
}

// A delta time: groups of 7 bits, least significant first, the last byte marked by bit 7. Returns the
// bytes it takes (0 when unterminated within the data or longer than 4 bytes).
std::size_t get_var_num_hmp(const std::uint8_t *p, std::size_t left, std::uint32_t &value)
{
	// The bytes 05 81 give 5 + (1 << 7) = 133 and a return of 2. Four groups hold at most 28 bits,
	// so the shift never passes 21.
	value = 0;
	for (std::size_t i = 0; i < left && i < 4; ++i) {
		value |= std::uint32_t(p[i] & 0x7F) << (7 * i);
		if (p[i] & 0x80)
			return i + 1;
	}
	return 0;
}

// A meta length: a standard variable-length number, most significant group first. Returns the bytes it
// takes, 0 when malformed.
std::size_t get_var_num(const std::uint8_t *p, std::size_t left, std::uint32_t &value)
{
	// Here 133 is written 81 05. Bit 7 means that more bytes follow, the reverse of its meaning in
	// get_var_num_hmp, so the two readers can't stand in for each other.
	value = 0;
	for (std::size_t i = 0; i < left && i < 4; ++i) {
		value = value << 7 | (p[i] & 0x7F);
		if (!(p[i] & 0x80))
			return i + 1;
	}
	return 0;
}

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two. The answer means something only for a status from 0x80 to 0xEF, which event_length
// checks before it asks.
unsigned channel_event_data_bytes(std::uint8_t status)
{
	const std::uint8_t kind = status & 0xF0;
	return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The bytes an event takes from its status byte on, 0 when malformed or cut short.
std::size_t event_length(const std::uint8_t *p, std::size_t left)
{
	if (!left)
		return 0;
	// A meta event is FF, a type byte, a length and that many data bytes: FF 51 03 and three bytes
	// make 2 + 1 + 3 = 6.
	if (p[0] == 0xFF) {
		if (left < 3)
			return 0;
		std::uint32_t len;
		const std::size_t n = get_var_num(p + 2, left - 2, len);
		// Comparing with what remains, rather than adding up first, keeps a huge length from
		// wrapping; n is never more than left - 2, so the subtraction can't wrap either.
		if (!n || len > left - 2 - n)
			return 0;
		return 2 + n + len;
	}
	// A data byte in the status place is refused, so a track must spell out the status of every
	// event. System messages from 0xF0 to 0xFE are refused too.
	if (p[0] < 0x80 || p[0] >= 0xF0)
		return 0;
	const std::size_t n = 1 + channel_event_data_bytes(p[0]);
	return n <= left ? n : 0;
}

// Two bytes settle it; the length byte that follows isn't looked at.
bool is_end_of_track(const std::uint8_t *p, std::size_t left)
{
	return left >= 2 && p[0] == 0xFF && p[1] == 0x2F;
}

// Every event of a track up to its end-of-track event lies whole inside the data.
bool track_is_well_formed(const std::vector<std::uint8_t> &data)
{
	// Walks the track as hmp_fill_buffer will, delta then event. What follows an end-of-track
	// event is not examined.
	std::size_t pos = 0;
	while (pos < data.size()) {
		std::uint32_t delta;
		const std::size_t n = get_var_num_hmp(data.data() + pos, data.size() - pos, delta);
		if (!n)
			return false;
		pos += n;
		if (is_end_of_track(data.data() + pos, data.size() - pos))
			return true;
		const std::size_t e = event_length(data.data() + pos, data.size() - pos);
		if (!e)
			return false;
		pos += e;
	}
	// Data that runs out exactly between two events also passes, as does a track with no data;
	// playback takes either as finished.
	return true;
}

// Moves the file position, so a caller that reads on must seek first, as hmp_load does. The number
// is stored least significant byte first, and building it from bytes makes the host's byte order
// irrelevant.
bool read_u32_at(PHYSFS_File *f, std::uint64_t offset, std::uint32_t &value)
{
	std::uint8_t b[4];
	if (!PHYSFSX_seek(f, offset) || PHYSFSX_read_bytes(f, b, 4) != 4)
		return false;
	value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
	return true;
}

void put_u32(std::uint8_t *p, std::uint32_t v)
{
	p[0] = std::uint8_t(v);
	p[1] = std::uint8_t(v >> 8);
	p[2] = std::uint8_t(v >> 16);
	p[3] = std::uint8_t(v >> 24);
}

// Appends one stream event of three words: the delta, a zero and the event with its code in the
// top byte. The caller must have made sure of the room.
void put_event(hmp_buffer &b, std::uint32_t delta, std::uint32_t event)
{
	std::uint8_t *const p = b.data.data() + b.header.bytes_recorded;
	put_u32(p, delta);
	put_u32(p + 4, 0);
	put_u32(p + 8, event);
	b.header.bytes_recorded += MIDI_EVENT_BYTES;
}

void log_stream_error(const char *call, int rc)
{
	console_printf(2, "%s Error code %i", call, rc);
}

// Queues the buffer being filled; false when the stream refused it.
bool queue_filling(hmp_song &song)
{
	// From here the buffer belongs to the stream, so filling is cleared before the calls, and
	// stays null if one of them fails. hmp_stop_stream finds such a buffer again through
	// song.buffers.
	hmp_buffer *const b = song.filling;
	song.filling = nullptr;
	if (const int rc = midi_stream_prepare_header(song.stream, &b->header)) {
		log_stream_error("midiStreamPrepareHeader", rc);
		return false;
	}
	if (const int rc = midi_stream_out(song.stream, &b->header)) {
		log_stream_error("midiStreamOut", rc);
		return false;
	}
	std::lock_guard lock(song.lock);
	++song.bufs_in_mid;
	return true;
}

// Takes from the back of the list and empties the buffer, so filling starts at its first byte.
// Null means that none is free, which is also what ends the first filling in hmp_start_stream.
hmp_buffer *take_free_buffer(hmp_song &song)
{
	std::lock_guard lock(song.lock);
	if (song.free_bufs.empty())
		return nullptr;
	hmp_buffer *const b = song.free_bufs.back();
	song.free_bufs.pop_back();
	b->header.bytes_recorded = 0;
	return b;
}

// Fills the buffer being filled until it is full; at the song's end the tracks are rewound and the fill
// goes on, unless a rewind brought nothing new (an empty song) or stop_at_end is set. Returns the last
// fill's result.
int fill_with_rewinds(hmp_song &song, bool stop_at_end, bool mark_looped)
{
	bool after_rewind = false;
	for (;;) {
		const std::uint32_t before = song.filling->header.bytes_recorded;
		const int rc = hmp_fill_buffer(song);
		if (rc != 1)
			return rc;
		// Must be set before the next fill: it makes hmp_fill_buffer leave out tracks without a
		// loop point and count times from the loop start.
		if (mark_looped)
			song.looped = true;
		hmp_rewind(song);
		if (stop_at_end)
			return 1;
		if (after_rewind && song.filling->header.bytes_recorded == before)
			return 1;   // nothing plays after a rewind: stop filling
		after_rewind = true;
	}
}

// Runs when the stream is done with a buffer: puts it on the free list, then fills and queues one
// in its place, which keeps the song going without the main thread. header->user leads back to the
// buffer, as hmp_start_stream arranged.
void midi_callback(midi_stream *, midi_header *header, void *user)
{
	hmp_song &song = *static_cast<hmp_song *>(user);
	auto *const b = static_cast<hmp_buffer *>(header->user);
	{
		// The lock ends with this block because take_free_buffer and queue_filling take it again,
		// and a std::mutex locked twice by one thread would deadlock.
		std::lock_guard lock(song.lock);
		b->header.bytes_recorded = 0;
		song.free_bufs.push_back(b);
		if (song.bufs_in_mid)
			--song.bufs_in_mid;
		if (song.stop)
			return;
	}
	song.filling = take_free_buffer(song);
	if (!song.filling)
		return;
	// A song that doesn't loop ends with the buffer in which it ended, holding only its end.
	const int rc = fill_with_rewinds(song, !song.loop, true);
	// The last buffer is still queued below; stop only makes the callbacks that follow return
	// early instead of starting the song again.
	if (rc == 1 && !song.loop) {
		std::lock_guard lock(song.lock);
		song.stop = true;
	}
	// With a data error, events already written to this buffer are dropped. An empty buffer isn't
	// queued either; both go back to the free list.
	if (rc == -1 || song.filling->header.bytes_recorded == 0) {
		std::lock_guard lock(song.lock);
		song.filling->header.bytes_recorded = 0;
		song.free_bufs.push_back(song.filling);
		song.filling = nullptr;
		return;
	}
	queue_filling(song);
}

// Turns the return code into readable log text; codes without a text of their own are logged as
// numbers. The two functions below do the same for their calls.
void log_out_open_error(int rc)
{
	switch (rc) {
	case 2: console_printf(2, "midiOutOpen Error: specified device identifier is out of range."); break;
	case 4: console_printf(2, "midiOutOpen Error: specified resource is already allocated."); break;
	case 7: console_printf(2, "midiOutOpen Error: unable to allocate or lock memory."); break;
	case 11: console_printf(2, "midiOutOpen Error: specified pointer or structure is invalid."); break;
	case 68: console_printf(2, "midiOutOpen Error: no MIDI port was found."); break;
	default: console_printf(2, "midiOutOpen Error code %i", rc); break;
	}
}

void log_prepare_error(int rc)
{
	switch (rc) {
	case 7: console_printf(2, "midiOutPrepareHeader Error: The system is unable to allocate or lock memory."); break;
	case 11: console_printf(2, "midiOutPrepareHeader Error: The specified address is invalid or the given stream buffer is greater than 64K."); break;
	case 5: console_printf(2, "midiOutPrepareHeader Error: The specified device handle is invalid."); break;
	default: console_printf(2, "midiOutPrepareHeader Error code %i", rc); break;
	}
}

void log_long_msg_error(int rc)
{
	switch (rc) {
	case 5: console_printf(2, "midiOutLongMsg Error: the specified device handle is invalid."); break;
	case 11: console_printf(2, "midiOutLongMsg Error: the specified pointer or structure is invalid."); break;
	case 64: console_printf(2, "midiOutLongMsg Error: the buffer pointed to by lpMidiOutHdr has not been prepared."); break;
	case 67: console_printf(2, "midiOutLongMsg Error: the hardware is busy with other data."); break;
	default: console_printf(2, "midiOutLongMsg Error code %i", rc); break;
	}
}

}

// The stream holds pointers into the song's buffers, so it has to be closed before they go. For a
// song that isn't playing this does nothing.
hmp_song::~hmp_song()
{
	hmp_stop_stream(this);
}

// Checks the whole song before handing it out, so that playback starts from tracks whose events
// are known to be complete. Any failure returns null, and the file and the half-built song are
// released on the way out.
hmp_song_ptr hmp_load(const char *name)
{
	if (!name)
		return nullptr;
	physfsx_file file = PHYSFSX_open_read(name);
	if (!file)
		return nullptr;
	PHYSFS_File *const f = file.get();
	auto song = std::make_unique<hmp_song>();
	song->filesize = PHYSFSX_file_length(f);
	char magic[8];
	if (PHYSFSX_read_bytes(f, magic, 8) != 8 || std::memcmp(magic, "HMIMIDIP", 8) != 0)
		return nullptr;
	std::uint32_t tracks, tempo;
	// The upper bound protects trks, which has a fixed number of places.
	if (!read_u32_at(f, 48, tracks) || tracks < 1 || tracks > HMP_MAX_TRACKS)
		return nullptr;
	// The tempo becomes the stream's time division, where zero ticks would have no meaning.
	if (!read_u32_at(f, 56, tempo) || tempo == 0)
		return nullptr;
	song->num_trks = tracks;
	song->tempo = tempo;
	std::uint64_t pos = HMP_TRACK_OFFSET;
	for (unsigned i = 0; i < tracks; ++i) {
		std::uint32_t length;
		// The order matters: a successful read at pos + 4 shows that pos lies inside the file, so
		// the subtraction can't wrap. A length of 112 means 12 header bytes and 100 bytes of
		// events, with the next track at pos + 112.
		if (!read_u32_at(f, pos + 4, length) || length < HMP_TRACK_HEADER_BYTES ||
			song->filesize < 0 || length > std::uint64_t(song->filesize) - pos)
			return nullptr;
		hmp_track &t = song->trks[i];
		t.data.resize(length - HMP_TRACK_HEADER_BYTES);
		if (!PHYSFSX_seek(f, pos + HMP_TRACK_HEADER_BYTES) ||
			PHYSFSX_read_bytes(f, t.data.data(), t.data.size()) != std::int64_t(t.data.size()))
			return nullptr;
		if (!track_is_well_formed(t.data))
			return nullptr;
		t.left = t.loop_left = t.data.size();
		pos += length;
	}
	return song;
}

// Tracks with a loop point go back to it, the others to their start. All clocks return to zero in
// both cases, so after a loop times count from the loop start and not from the start of the song.
void hmp_rewind(hmp_song &song)
{
	for (unsigned i = 0; i < song.num_trks; ++i) {
		hmp_track &t = song.trks[i];
		if (t.loop_set) {
			t.cur = t.loop;
			t.left = t.loop_left;
		} else {
			t.cur = 0;
			t.left = t.data.size();
		}
		t.cur_time = 0;
	}
	song.cur_time = 0;
}

// Merges the tracks into one stream of events in time order, each written with its distance from
// the one before. All progress is kept in the song and its tracks, so the next call goes on in a
// new buffer where this one stopped.
int hmp_fill_buffer(hmp_song &song)
{
	hmp_buffer &b = *song.filling;
	while (b.data.size() - b.header.bytes_recorded >= HMP_MIN_FREE_BYTES) {
		// The track whose next event comes first; the first on ties.
		hmp_track *best = nullptr;
		std::uint32_t best_time = ~0u, best_delta = 0;
		std::size_t best_delta_bytes = 0;
		for (unsigned i = 0; i < song.num_trks; ++i) {
			hmp_track &t = song.trks[i];
			// A track without a loop point had no event at or after the loop start, so it has
			// nothing to add once the song has looped.
			if (song.looped && song.loop_start && !t.loop_set)
				continue;
			if (!t.left)
				continue;
			std::uint32_t delta;
			const std::size_t n = get_var_num_hmp(t.data.data() + t.cur, t.left, delta);
			if (!n)
				return -1;
			if (is_end_of_track(t.data.data() + t.cur + n, t.left - n)) {
				// Zero bytes left marks the track as finished until hmp_rewind restores the count.
				t.left = 0;
				continue;
			}
			// The stored delta counts from an event before the loop, which isn't replayed. With a
			// loop start of 480 and the track's loop event at 500, the wait after the jump is 20,
			// whatever the delta says.
			if (song.looped && t.loop_set && t.cur == t.loop)
				delta = t.loop_time - song.loop_start;
			// The wait from the last written event: with the song at 100, a track at 90 whose next
			// delta is 15 is due in 5.
			const std::uint32_t when = delta + t.cur_time - song.cur_time;
			if (when < best_time) {
				best = &t;
				best_time = when;
				best_delta = delta;
				best_delta_bytes = n;
			}
		}
		if (!best)
			return 1;
		hmp_track &t = *best;
		const std::size_t event_at = t.cur;
		t.cur_time += best_delta;
		const std::uint8_t *const ev = t.data.data() + t.cur + best_delta_bytes;
		const std::size_t left = t.left - best_delta_bytes;
		// From here on ev[0] to ev[2] can be read.
		if (left <= 2)
			return -1;
		const std::uint8_t status = ev[0];
		const bool is_controller = (status & 0xF0) == 0xB0;
		// Only the first marker counts, in whichever track it stands. One at time 0 leaves
		// loop_start at 0, which means none, so the tracks go back to their beginnings.
		if (is_controller && ev[1] == 110 && !song.loop_start)
			song.loop_start = t.cur_time;
		if (is_controller && ev[1] == 111 && !song.loop_end)
			song.loop_end = t.cur_time;
		if (song.filesize == HMP_NO_LOOP_START_FILE_SIZE && song.loop_start == 29)
			song.loop_start = 0;
		// Each track resumes at its first event at or after the loop start. The offset and the
		// bytes left are both taken before the delta, so they describe the same place.
		if (song.loop_start && !t.loop_set && t.cur_time >= song.loop_start) {
			t.loop_set = true;
			t.loop_time = t.cur_time;
			t.loop = event_at;
			t.loop_left = t.left;
		}
		// After a loop the times count from the loop start, so the end is measured the same way.
		const std::uint32_t song_time = song.looped ? t.cur_time + song.loop_start : t.cur_time;
		// Events exactly at the loop end still play. With a loop from 480 to 1920, a looped track
		// at 1441 stands for 1921 and ends the pass. Nothing has been written for this event, and
		// the rewind resets the track's advanced clock.
		if (song.loop_end && song_time > song.loop_end)
			return 1;
		const std::size_t length = event_length(ev, left);
		if (!length)
			return -1;
		if (status == 0xFF) {
			// Meta events other than the end of track only carry their time: a no-op keeps the gap.
			put_event(b, t.cur_time - song.cur_time, MIDI_EVENT_NOP << 24);
		} else {
			std::uint32_t d1 = ev[1], d2 = channel_event_data_bytes(status) == 2 ? ev[2] : 0;
			// Controller 7 sets the channel's volume. The song's own value is remembered and the
			// scaled one sent: 100 at a music volume of 64 goes out as 50.
			if (is_controller && d1 == 7) {
				Channel_volume[status & 0x0F] = int(d2);
				d2 = std::uint32_t(int(d2) * Music_volume / 128);
			}
			put_event(b, t.cur_time - song.cur_time, MIDI_EVENT_SHORT << 24 | status | d1 << 8 | d2 << 16);
		}
		song.cur_time = t.cur_time;
		t.cur += best_delta_bytes + length;
		t.left = left - length;
	}
	return 0;
}

// Prepares the buffers, opens the stream, fills and queues what it can, and only then starts
// playback. A failure after the open goes through hmp_stop_stream, so no stream is left open.
int hmp_start_stream(hmp_song *song, bool loop)
{
	if (!song)
		return -1;
	song->loop_start = song->loop_end = 0;
	song->looped = false;
	song->loop = loop;
	song->devid = -1;
	{
		std::lock_guard lock(song->lock);
		song->free_bufs.clear();
		for (hmp_buffer &b : song->buffers) {
			// The header points into the song and back to its buffer, so the song must stay where
			// it is while the stream is open.
			b.header = midi_header{};
			b.header.data = b.data.data();
			b.header.buffer_length = HMP_BUFFER_BYTES;
			b.header.user = &b;
			song->free_bufs.push_back(&b);
		}
		song->bufs_in_mid = 0;
	}
	if (const int rc = midi_stream_open(&song->stream, midi_callback, song)) {
		log_stream_error("midiStreamOpen", rc);
		song->stream = nullptr;
		return -3;
	}
	if (const int rc = midi_stream_set_time_division(song->stream, song->tempo)) {
		log_stream_error("midiStreamProperty", rc);
		hmp_stop_stream(song);
		return -3;
	}
	// Must come before the rewind, which would otherwise send the tracks to the loop points of an
	// earlier playback.
	for (unsigned i = 0; i < song->num_trks; ++i)
		song->trks[i].loop_set = false;
	hmp_rewind(*song);
	// Can't be null here, as every buffer has just been put on the free list. The tempo event goes
	// into this first buffer alone.
	song->filling = take_free_buffer(*song);
	put_event(*song->filling, 0, HMP_FIRST_TEMPO_EVENT);
	{
		// Cleared before anything is queued, because the callback refills nothing while stop is
		// set.
		std::lock_guard lock(song->lock);
		song->stop = false;
	}
	while (song->filling) {
		const int rc = fill_with_rewinds(*song, false, true);
		if (rc == -1) {
			hmp_stop_stream(song);
			return -1;
		}
		if (!queue_filling(*song)) {
			hmp_stop_stream(song);
			return -3;
		}
		if (rc == 1)
			break;   // an empty song: what there is plays once
		song->filling = take_free_buffer(*song);
	}
	if (const int rc = midi_stream_restart(song->stream)) {
		log_stream_error("midiStreamRestart", rc);
		hmp_stop_stream(song);
		return -3;
	}
	return 0;
}

// Can be called at any time, also twice or for a song that never played. The order is to forbid
// refills, stop the stream, take back the buffers and close.
void hmp_stop_stream(hmp_song *song)
{
	if (!song || !song->stream)
		return;
	{
		// The lock is let go before the stop below, since the callbacks it causes need it.
		std::lock_guard lock(song->lock);
		song->stop = true;
	}
	// The stop hands every queued buffer back through the callback before it returns; whatever it
	// didn't is taken back here under the lock.
	midi_stream_stop(song->stream);
	{
		std::lock_guard lock(song->lock);
		// Clearing first and adding each buffer once avoids duplicates of those the callback has
		// already returned.
		song->free_bufs.clear();
		for (hmp_buffer &b : song->buffers) {
			b.header.flags &= ~MIDI_HDR_INQUEUE;
			midi_stream_unprepare_header(song->stream, &b.header);
			song->free_bufs.push_back(&b);
		}
		song->bufs_in_mid = 0;
		song->filling = nullptr;
	}
	midi_stream_close(song->stream);
	song->stream = nullptr;
}

// Sends every channel its remembered volume, scaled: 100 at volume 64 becomes 50. The new value is
// kept without a song too, since hmp_fill_buffer and hmp_reset use it later.
void hmp_set_volume(hmp_song *song, int volume)
{
	volume = volume < 0 ? 0 : volume > 128 ? 128 : volume;
	if (song && song->stream)
		for (unsigned ch = 0; ch < MIDI_CHANNELS; ++ch)
			midi_stream_short_msg(song->stream,
				controller(ch, 7, unsigned(volume * Channel_volume[ch] / 128)));
	Music_volume = volume;
}

void hmp_pause(hmp_song *song)
{
	if (song && song->stream)
		midi_stream_pause(song->stream);
}

void hmp_resume(hmp_song *song)
{
	if (song && song->stream)
		midi_stream_restart(song->stream);
}

// Works on an output of its own, apart from any song's stream. If that can't be opened, the
// remembered volumes stay as they are.
void hmp_reset()
{
	midi_out *out = nullptr;
	if (const int rc = midi_out_open(&out)) {
		log_out_open_error(rc);
		return;
	}
	for (unsigned ch = 0; ch < MIDI_CHANNELS; ++ch) {
		midi_out_short_msg(out, controller(ch, 120, 0));
		midi_out_short_msg(out, controller(ch, 121, 0));
		midi_out_short_msg(out, controller(ch, 123, 0));
		Channel_volume[ch] = 100;
		midi_out_short_msg(out, controller(ch, 10, 64));
		midi_out_short_msg(out, controller(ch, 91, 40));
		midi_out_short_msg(out, controller(ch, 93, 0));
		// The bank is chosen before the program, because a bank select takes effect with the next
		// program change.
		midi_out_short_msg(out, controller(ch, 0, 0));
		midi_out_short_msg(out, controller(ch, 32, 0));
		midi_out_short_msg(out, 0xC0 | ch);
	}
	static const std::uint8_t gs_reset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
	std::array<std::uint8_t, sizeof(gs_reset)> message;
	std::memcpy(message.data(), gs_reset, sizeof(gs_reset));
	midi_header header;
	header.data = message.data();
	header.buffer_length = header.bytes_recorded = sizeof(gs_reset);
	if (const int rc = midi_out_prepare_header(out, &header)) {
		log_prepare_error(rc);
	} else {
		if (const int rc = midi_out_long_msg(out, &header)) {
			log_long_msg_error(rc);
		} else {
			// Bounded in real time: the game clock may not move while we wait.
			std::uint32_t waited = 0;
			// Ends when the message is done, after 1000 waits of 1 ms, or as soon as there is no
			// output. header and message are locals, so they must last until the unprepare below.
			while (!(header.flags & MIDI_HDR_DONE) && waited < RESET_WAIT_MS && midi_has_output()) {
				timer_delay_ms(1);
				++waited;
			}
			if (!(header.flags & MIDI_HDR_DONE))
				console_printf(2, "hmp_reset: Timeout waiting for MHDR_DONE");
		}
		midi_out_unprepare_header(out, &header);
		// A synthesiser needs the time to settle; without an output there is nothing to wait for.
		if (midi_has_output())
			timer_delay_ms(RESET_SETTLE_MS);
	}
	// Sent after the reset message, which would undo it. The 100 matches what Channel_volume was
	// set to above: a music volume of 64 gives 50.
	for (unsigned ch = 0; ch < MIDI_CHANNELS; ++ch)
		midi_out_short_msg(out, controller(ch, 7, unsigned(Music_volume * 100 / 128)));
	midi_out_close(out);
}

void hmp_convert_to_smf(const char *name, std::vector<std::uint8_t> &out)
{
	const hmp_song_ptr song = hmp_load(name);
	if (!song)
		return;
	// With the tempo of HMP_SMF_TEMPO_US this nearly keeps the speed: 120 ticks a second become
	// 192 a quarter note, and 192 / 1.605632 s is about 119.6. The product could wrap for a huge
	// tempo, so the tempo itself is tested below as well.
	const std::uint32_t division = song->tempo * 16 / 10;
	// Above 0x7FFF the division would read as a time code.
	if (song->tempo > 0x7FFF || division < 1 || division > 0x7FFF)
		throw std::runtime_error("bad HMP");
	const auto be16 = [](std::vector<std::uint8_t> &v, std::uint32_t x) {
		v.push_back(std::uint8_t(x >> 8));
		v.push_back(std::uint8_t(x));
	};
	// Standard MIDI files store numbers most significant byte first, unlike HMP. The track count
	// stays num_trks because the tempo track takes the place of track 0, which isn't converted.
	std::vector<std::uint8_t> smf = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
	be16(smf, song->num_trks);
	be16(smf, division);
	const std::uint8_t tempo_track[] = {'M', 'T', 'r', 'k', 0, 0, 0, 11,
		0, 0xFF, 0x51, 0x03, HMP_SMF_TEMPO_US >> 16, (HMP_SMF_TEMPO_US >> 8) & 0xFF, HMP_SMF_TEMPO_US & 0xFF,
		0, 0xFF, 0x2F, 0x00};
	smf.insert(smf.end(), std::begin(tempo_track), std::end(tempo_track));
	for (unsigned i = 1; i < song->num_trks; ++i) {
		const std::vector<std::uint8_t> &d = song->trks[i].data;
		// The four zero bytes hold the place of the length, filled in once the track is written.
		smf.insert(smf.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
		const std::size_t start = smf.size();
		std::uint8_t last_status = 0;
		std::size_t pos = 0;
		while (pos < d.size()) {
			std::uint32_t delta;
			const std::size_t n = get_var_num_hmp(d.data() + pos, d.size() - pos, delta);
			if (!n)
				throw std::runtime_error("bad HMP");
			pos += n;
			std::uint8_t groups[5];
			unsigned count = 0;
			// Turns the delta into the standard form: 133 splits into 5 and 1, written in reverse
			// as 81 05. The do loop gives a zero delta its one byte.
			do {
				groups[count++] = delta & 0x7F;
				delta >>= 7;
			} while (delta);
			while (count--)
				smf.push_back(std::uint8_t(groups[count] | (count ? 0x80 : 0)));
			const std::size_t length = event_length(d.data() + pos, d.size() - pos);
			if (!length)
				throw std::runtime_error("bad HMP");
			const std::uint8_t status = d[pos];
			if (status == 0xFF) {
				smf.insert(smf.end(), d.begin() + std::ptrdiff_t(pos), d.begin() + std::ptrdiff_t(pos + length));
				const bool end = d[pos + 1] == 0x2F;
				pos += length;
				if (end)
					break;
				continue;
			}
			// A status equal to the last one written is left out: 90 3C 64 followed by 90 3C 00
			// adds only 3C 00, after its delta.
			if (status != last_status)
				smf.push_back(status);
			last_status = status;
			smf.insert(smf.end(), d.begin() + std::ptrdiff_t(pos + 1), d.begin() + std::ptrdiff_t(pos + length));
			pos += length;
		}
		const std::size_t length = smf.size() - start;
		smf[start - 4] = std::uint8_t(length >> 24);
		smf[start - 3] = std::uint8_t(length >> 16);
		smf[start - 2] = std::uint8_t(length >> 8);
		smf[start - 1] = std::uint8_t(length);
	}
	// Assigned only when complete, so a throw above leaves the caller's data alone.
	out = std::move(smf);
}

// The volume before scaling by the music volume; 0 for a channel out of range.
int hmp_channel_volume(unsigned channel)
{
	return channel < MIDI_CHANNELS ? Channel_volume[channel] : 0;
}

int hmp_music_volume()
{
	return Music_volume;
}

}
