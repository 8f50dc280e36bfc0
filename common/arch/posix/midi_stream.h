// The MIDI stream and MIDI output of this platform: a small software sequencer of our own. A stream
// takes queued buffers of short events (delta ticks, stream id, event word), plays them against a
// sample clock and hands every event, stamped with its sample, to the output sink; a spent buffer goes
// back to the opener's buffer-done callback. The clock moves only when midi_stream_render is called
// (a test, with exact sample counts; the synthesiser of midi_synth.h, from the audio output's callback)
// or midi_stream_pump (the program's idle pass, with the real time passed, while no output is set).
// Without a sink (no output device) the events are dropped: songs play out silently. The
// open streams, the sink and the sample rate are global; the streams list empties as they close.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvc {

// Results of the calls: 0 success, else one of these codes.
constexpr int MIDI_ERR_INVALID_HANDLE = 5;
constexpr int MIDI_ERR_NO_MEMORY = 7;
constexpr int MIDI_ERR_INVALID_PARAM = 11;
constexpr int MIDI_ERR_UNPREPARED = 64;
constexpr int MIDI_ERR_STILL_PLAYING = 65;

// Header flags.
constexpr std::uint32_t MIDI_HDR_DONE = 1;
constexpr std::uint32_t MIDI_HDR_PREPARED = 2;
constexpr std::uint32_t MIDI_HDR_INQUEUE = 4;

// Stream events: three 32-bit words each (delta ticks, stream id, event); the event word's top byte is
// the kind, its low 24 bits the short message (status, data 1 << 8, data 2 << 16) or the tempo.
constexpr std::size_t MIDI_EVENT_BYTES = 12;
constexpr std::uint32_t MIDI_EVENT_SHORT = 0x00;
constexpr std::uint32_t MIDI_EVENT_TEMPO = 0x01;   // microseconds per quarter note
constexpr std::uint32_t MIDI_EVENT_NOP = 0x02;     // carries only its delta
constexpr std::uint32_t MIDI_DEFAULT_TEMPO_US = 500000;
constexpr std::uint32_t MIDI_DEFAULT_DIVISION = 96;   // ticks per quarter note
constexpr std::uint32_t MIDI_DEFAULT_SAMPLE_RATE = 44100;

// One buffer of events: the caller owns it and its data while the stream holds it.
struct midi_header
{
	std::uint8_t *data = nullptr;
	std::uint32_t buffer_length = 0;    // bytes of data
	std::uint32_t bytes_recorded = 0;   // bytes of events in data
	void *user = nullptr;
	std::uint32_t flags = 0;
};

struct midi_stream;
struct midi_out;

// Called when the stream is done with a buffer (played out or returned by a stop), without the
// stream's lock held, so it may queue the buffer again.
using midi_stream_callback = void (*)(midi_stream *stream, midi_header *header, void *user);

// Where the events go: short messages and system exclusive messages, each at its sample of the
// stream clock.
struct midi_sink
{
	void (*short_msg)(void *context, std::uint32_t message, std::uint64_t sample) = nullptr;
	void (*long_msg)(void *context, const std::uint8_t *data, std::size_t length, std::uint64_t sample) = nullptr;
	void *context = nullptr;
};

// Sets the output (null: no device, events are dropped) and the clock's sample rate.
void midi_set_sink(const midi_sink *sink, std::uint32_t sample_rate = MIDI_DEFAULT_SAMPLE_RATE);
// Whether an output sink is set (a device to play on).
bool midi_has_output();
// The context of the sink set (null without one): tells an output whether it is the one in use.
void *midi_sink_context();
// The sample clock: samples rendered since the program started.
std::uint64_t midi_clock_sample();

// Opens a stream, paused, with the default tempo and division.
int midi_stream_open(midi_stream **stream, midi_stream_callback callback, void *user);
// Sets the time division in ticks per quarter note (1..0x7FFF).
int midi_stream_set_time_division(midi_stream *stream, std::uint32_t division);
int midi_stream_prepare_header(midi_stream *stream, midi_header *header);
int midi_stream_unprepare_header(midi_stream *stream, midi_header *header);
// Queues a prepared buffer behind those queued.
int midi_stream_out(midi_stream *stream, midi_header *header);
// Starts or continues the clock of the stream; pause holds it.
int midi_stream_restart(midi_stream *stream);
int midi_stream_pause(midi_stream *stream);
// Returns every queued buffer through the callback (before returning), silences every note and
// pauses the stream.
int midi_stream_stop(midi_stream *stream);
// Closes a stream that holds no buffers.
int midi_stream_close(midi_stream *stream);
// Sends a short message to the output at once.
int midi_stream_short_msg(midi_stream *stream, std::uint32_t message);

// Plain output, for the device reset: short messages and system exclusive messages sent at once.
int midi_out_open(midi_out **out);
int midi_out_short_msg(midi_out *out, std::uint32_t message);
int midi_out_prepare_header(midi_out *out, midi_header *header);
int midi_out_unprepare_header(midi_out *out, midi_header *header);
// Sends header's bytes_recorded bytes and marks the header done.
int midi_out_long_msg(midi_out *out, midi_header *header);
int midi_out_close(midi_out *out);

// Advances the clock of every running stream by a number of samples, handing each event due to the
// sink at its sample and spent buffers to their callbacks.
void midi_stream_render(std::uint32_t samples);
// Advances the clock by the real time passed since the last pump (at most a quarter second at once);
// nothing while an output sink is set, since the output's renderer moves the clock then.
void midi_stream_pump();

}
