// The MIDI stream and output of this platform: a sample-clocked sequencer over queued event buffers.
#include "common/arch/posix/midi_stream.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <vector>

namespace zvc {

// One sequencer, created by midi_stream_open and deleted by midi_stream_close. Its fields are read
// and changed under Midi_lock.
struct midi_stream
{
	midi_stream_callback callback;
	void *user;
	std::uint32_t division = MIDI_DEFAULT_DIVISION;
	std::uint32_t tempo_us = MIDI_DEFAULT_TEMPO_US;
	bool running = false;
	// The caller's buffers, not owned here: each must stay alive until it is marked done and
	// handed back.
	std::deque<midi_header *> queue;
	std::uint32_t offset = 0;          // next event in the front buffer
	std::uint64_t play_pos = 0;        // samples this stream has run
	// Time of the last event played, in samples times division times 1,000,000, so tick lengths that
	// are no whole number of samples add up without drift.
	unsigned __int128 last_event = 0;
};

struct midi_out
{
	bool open = true;
};

namespace {

constexpr std::uint64_t MICROSECONDS = 1000000;

// Recursive, because sink functions are called with it held and may call back into the functions
// here on the same thread.
std::recursive_mutex Midi_lock;
// Also the register of valid handles: a pointer not listed here is refused without being
// dereferenced.
std::vector<midi_stream *> Open_streams;
midi_sink Sink;
bool Have_sink = false;
std::uint32_t Sample_rate = MIDI_DEFAULT_SAMPLE_RATE;
// Samples rendered so far, shared by all streams; only midi_stream_render moves it.
std::uint64_t Clock_sample = 0;

// The number of last_event units in one sample. It depends on the division, so a change of
// division must convert last_event.
unsigned __int128 scale(const midi_stream &s)
{
	return static_cast<unsigned __int128>(s.division) * MICROSECONDS;
}

void send_short(std::uint32_t message, std::uint64_t sample)
{
	// The mask drops the top byte, which holds the event kind in a stream buffer and is no part of
	// the MIDI message.
	if (Have_sink && Sink.short_msg)
		Sink.short_msg(Sink.context, message & 0xFFFFFF, sample);
}

bool is_open(const midi_stream *stream)
{
	return stream && std::find(Open_streams.begin(), Open_streams.end(), stream) != Open_streams.end();
}

std::uint32_t read_u32(const std::uint8_t *p)
{
	// Assembled byte by byte as little-endian, so p needs no alignment.
	return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Plays the events of one stream due before its window's end; returns a buffer it has spent (taken
// off the queue, marked done) or null when the window is played.
midi_header *play_until(midi_stream &s, std::uint64_t window_end)
{
	while (!s.queue.empty()) {
		midi_header *const h = s.queue.front();
		// The smaller of the two lengths, so a recorded count larger than the buffer does not lead
		// to a read past its end.
		const std::uint32_t used = std::min(h->bytes_recorded, h->buffer_length);
		// Less than one whole event left means the buffer is spent; a partial event at the end is
		// dropped.
		if (s.offset + MIDI_EVENT_BYTES > used) {
			s.queue.pop_front();
			s.offset = 0;
			h->flags = (h->flags & ~MIDI_HDR_INQUEUE) | MIDI_HDR_DONE;
			return h;
		}
		const std::uint8_t *const e = h->data + s.offset;
		// An event holds its delta in bytes 0 to 3 and its kind and data in bytes 8 to 11; bytes 4
		// to 7 are not used.
		const std::uint32_t delta = read_u32(e);
		const std::uint32_t event = read_u32(e + 8);
		// With division 96, tempo 500,000 and 48,000 samples per second, a delta of 96 adds 96 *
		// 500,000 * 48,000, which scale() turns into 24,000 samples, half a second.
		const unsigned __int128 at = s.last_event +
			static_cast<unsigned __int128>(delta) * s.tempo_us * Sample_rate;
		const std::uint64_t due = static_cast<std::uint64_t>(at / scale(s));
		// An event due at the window's end or later leaves offset and last_event untouched, so the
		// next window works it out again.
		if (due >= window_end)
			return nullptr;
		s.last_event = at;
		s.offset += MIDI_EVENT_BYTES;
		// Moves the due time from the stream's own count to the shared clock: play_pos 1000, due
		// 1200 and clock 5000 give 5200. An overdue event plays at the window's start.
		const std::uint64_t sample = Clock_sample + (due > s.play_pos ? due - s.play_pos : 0);
		switch (event >> 24) {
		case MIDI_EVENT_SHORT:
			send_short(event, sample);
			break;
		case MIDI_EVENT_TEMPO:
			// A tempo of zero is ignored, as it would make each later delta take no time. Deltas
			// already played keep their length.
			if (event & 0xFFFFFF)
				s.tempo_us = event & 0xFFFFFF;
			break;
		default:
			break;
		}
	}
	return nullptr;
}

// Sends controller 123 (all notes off) on all 16 channels. The sink is shared, so notes of other
// streams end too.
void all_notes_off(std::uint64_t sample)
{
	for (std::uint32_t ch = 0; ch < 16; ++ch)
		send_short(0xB0 | ch | 123 << 8, sample);
}

}

// The sink is copied; null removes it, and a rate of 0 selects the default.
void midi_set_sink(const midi_sink *sink, std::uint32_t sample_rate)
{
	std::lock_guard lock(Midi_lock);
	Have_sink = sink != nullptr;
	Sink = sink ? *sink : midi_sink{};
	Sample_rate = sample_rate ? sample_rate : MIDI_DEFAULT_SAMPLE_RATE;
}

bool midi_has_output()
{
	std::lock_guard lock(Midi_lock);
	return Have_sink;
}

void *midi_sink_context()
{
	std::lock_guard lock(Midi_lock);
	return Have_sink ? Sink.context : nullptr;
}

std::uint64_t midi_clock_sample()
{
	std::lock_guard lock(Midi_lock);
	return Clock_sample;
}

int midi_stream_open(midi_stream **stream, midi_stream_callback callback, void *user)
{
	if (!stream)
		return MIDI_ERR_INVALID_PARAM;
	std::lock_guard lock(Midi_lock);
	auto *const s = new midi_stream{};
	s->callback = callback;
	s->user = user;
	Open_streams.push_back(s);
	*stream = s;
	return 0;
}

int midi_stream_set_time_division(midi_stream *stream, std::uint32_t division)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	if (division == 0 || division > 0x7FFF)
		return MIDI_ERR_INVALID_PARAM;
	// Converts the last event's time to the new units, rounded down to a whole sample. This must
	// come before the new division is stored, since scale() reads the old one.
	stream->last_event = stream->last_event / scale(*stream) * division * MICROSECONDS;
	stream->division = division;
	return 0;
}

int midi_stream_prepare_header(midi_stream *stream, midi_header *header)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	if (!header || !header->data || header->buffer_length > 0x10000)
		return MIDI_ERR_INVALID_PARAM;
	header->flags |= MIDI_HDR_PREPARED;
	return 0;
}

int midi_stream_unprepare_header(midi_stream *stream, midi_header *header)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	if (!header)
		return MIDI_ERR_INVALID_PARAM;
	// A queued buffer is still to be read by play_until, so it cannot be released yet.
	if (header->flags & MIDI_HDR_INQUEUE)
		return MIDI_ERR_STILL_PLAYING;
	header->flags &= ~MIDI_HDR_PREPARED;
	return 0;
}

int midi_stream_out(midi_stream *stream, midi_header *header)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	if (!header)
		return MIDI_ERR_INVALID_PARAM;
	if (!(header->flags & MIDI_HDR_PREPARED))
		return MIDI_ERR_UNPREPARED;
	// Refuses to queue the same buffer twice.
	if (header->flags & MIDI_HDR_INQUEUE)
		return MIDI_ERR_STILL_PLAYING;
	// A stream that ran dry counts the new buffer's deltas from now, not from its last event.
	if (stream->queue.empty())
		stream->last_event = std::max(stream->last_event,
			static_cast<unsigned __int128>(stream->play_pos) * scale(*stream));
	header->flags = (header->flags & ~MIDI_HDR_DONE) | MIDI_HDR_INQUEUE;
	stream->queue.push_back(header);
	return 0;
}

int midi_stream_restart(midi_stream *stream)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	stream->running = true;
	return 0;
}

// Keeps the queue and the position: play_pos stands still while paused, so a restart goes on with
// the same event.
int midi_stream_pause(midi_stream *stream)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	stream->running = false;
	all_notes_off(Clock_sample);
	return 0;
}

int midi_stream_stop(midi_stream *stream)
{
	// The buffers are collected and marked done under the lock, but the callbacks run after it is
	// released, so they can take it themselves or queue a buffer again.
	std::vector<midi_header *> returned;
	midi_stream_callback callback;
	void *user;
	{
		std::lock_guard lock(Midi_lock);
		if (!is_open(stream))
			return MIDI_ERR_INVALID_HANDLE;
		returned.assign(stream->queue.begin(), stream->queue.end());
		stream->queue.clear();
		stream->offset = 0;
		stream->running = false;
		for (midi_header *h : returned)
			h->flags = (h->flags & ~MIDI_HDR_INQUEUE) | MIDI_HDR_DONE;
		all_notes_off(Clock_sample);
		callback = stream->callback;
		user = stream->user;
	}
	if (callback)
		for (midi_header *h : returned)
			callback(stream, h, user);
	return 0;
}

int midi_stream_close(midi_stream *stream)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	// Buffers still queued must first be given back through midi_stream_stop.
	if (!stream->queue.empty())
		return MIDI_ERR_STILL_PLAYING;
	Open_streams.erase(std::find(Open_streams.begin(), Open_streams.end(), stream));
	delete stream;
	return 0;
}

int midi_stream_short_msg(midi_stream *stream, std::uint32_t message)
{
	std::lock_guard lock(Midi_lock);
	if (!is_open(stream))
		return MIDI_ERR_INVALID_HANDLE;
	send_short(message, Clock_sample);
	return 0;
}

int midi_out_open(midi_out **out)
{
	if (!out)
		return MIDI_ERR_INVALID_PARAM;
	*out = new midi_out{};
	return 0;
}

int midi_out_short_msg(midi_out *out, std::uint32_t message)
{
	if (!out)
		return MIDI_ERR_INVALID_HANDLE;
	std::lock_guard lock(Midi_lock);
	send_short(message, Clock_sample);
	return 0;
}

int midi_out_prepare_header(midi_out *out, midi_header *header)
{
	if (!out)
		return MIDI_ERR_INVALID_HANDLE;
	if (!header || !header->data || header->buffer_length > 0x10000)
		return MIDI_ERR_INVALID_PARAM;
	header->flags = (header->flags & ~MIDI_HDR_DONE) | MIDI_HDR_PREPARED;
	return 0;
}

int midi_out_unprepare_header(midi_out *out, midi_header *header)
{
	if (!out)
		return MIDI_ERR_INVALID_HANDLE;
	if (!header)
		return MIDI_ERR_INVALID_PARAM;
	header->flags &= ~MIDI_HDR_PREPARED;
	return 0;
}

// The sink gets the data before this returns, so the buffer is never queued. It is marked done
// even when no sink takes it.
int midi_out_long_msg(midi_out *out, midi_header *header)
{
	if (!out)
		return MIDI_ERR_INVALID_HANDLE;
	if (!header || !header->data)
		return MIDI_ERR_INVALID_PARAM;
	if (!(header->flags & MIDI_HDR_PREPARED))
		return MIDI_ERR_UNPREPARED;
	{
		std::lock_guard lock(Midi_lock);
		if (Have_sink && Sink.long_msg)
			Sink.long_msg(Sink.context, header->data, std::min(header->bytes_recorded, header->buffer_length),
				Clock_sample);
	}
	header->flags |= MIDI_HDR_DONE;
	return 0;
}

int midi_out_close(midi_out *out)
{
	if (!out)
		return MIDI_ERR_INVALID_HANDLE;
	delete out;
	return 0;
}

void midi_stream_render(std::uint32_t samples)
{
	std::unique_lock lock(Midi_lock);
	// A copy, because a callback may open or close streams while the lock is released. A stream
	// opened meanwhile starts with the next window.
	const std::vector<midi_stream *> streams = Open_streams;
	for (midi_stream *s : streams) {
		if (!is_open(s) || !s->running)
			continue;
		const std::uint64_t window_end = s->play_pos + samples;
		// A spent buffer goes to its callback without the lock, which may queue it again at once.
		while (midi_header *const spent = play_until(*s, window_end)) {
			const midi_stream_callback callback = s->callback;
			void *const user = s->user;
			lock.unlock();
			if (callback)
				callback(s, spent, user);
			lock.lock();
			// The callback may have closed or stopped the stream, so s is checked before it is
			// used again.
			if (!is_open(s) || !s->running)
				break;
		}
		if (is_open(s))
			s->play_pos = window_end;
	}
	// Moved last, so that all streams in this window count from the same starting sample.
	Clock_sample += samples;
}

void midi_stream_pump()
{
	// An output device renders the stream from its own callback, which moves the clock.
	if (midi_has_output())
		return;
	using clock = std::chrono::steady_clock;
	// Kept between calls without a lock, so the pump is to be called from one thread. The first
	// call only starts the timing.
	static clock::time_point last = clock::now();
	static std::uint64_t carry_us = 0;
	const clock::time_point now = clock::now();
	std::uint64_t us = static_cast<std::uint64_t>(
		std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
	last = now;
	// At most a quarter of a second is made up at once, so a long stall does not release a burst
	// of late events.
	us = std::min<std::uint64_t>(us, MICROSECONDS / 4) + carry_us;
	std::uint32_t rate;
	{
		std::lock_guard lock(Midi_lock);
		rate = Sample_rate;
	}
	const std::uint64_t samples = us * rate / MICROSECONDS;
	// Keeps the time that made no whole sample: at 44,100 per second, 1000 microseconds give 44
	// samples, which cover 997, and 3 carry over to the next call.
	carry_us = us - samples * MICROSECONDS / rate;
	if (samples)
		midi_stream_render(static_cast<std::uint32_t>(samples));
}

}
