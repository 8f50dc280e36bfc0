// HMP songs: a tracked MIDI format read through the file layer, played through the MIDI stream with
// four rotating buffers and optional looping between the loop-start and loop-end controllers (110 and
// 111), the device reset, and the conversion into a standard MIDI file image. Owns the 16 channels'
// remembered volumes and the music volume last set (both global, set by a reset and by the songs).
#pragma once

#include "common/arch/posix/midi_stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zvc {

constexpr std::size_t HMP_MAX_TRACKS = 32;
constexpr std::size_t HMP_BUFFERS = 4;
constexpr std::size_t HMP_BUFFER_BYTES = 1024;
constexpr std::size_t HMP_TRACK_OFFSET = 776;      // file offset of the first track
constexpr std::size_t HMP_TRACK_HEADER_BYTES = 12; // each track's header, counted in its chunk length
constexpr std::int64_t HMP_NO_LOOP_START_FILE_SIZE = 86949; // a song whose loop start at time 29 is void
constexpr std::uint32_t HMP_SMF_TEMPO_US = 0x188000; // tempo of the converted file (1,605,632 us)

// One track: its data and where playback stands in it (offsets into data).
struct hmp_track
{
	std::vector<std::uint8_t> data;
	std::size_t loop = 0;           // resume offset after a loop
	std::size_t loop_left = 0;      // remaining length at the resume offset
	std::size_t cur = 0;            // next delta
	std::size_t left = 0;           // bytes left from cur
	std::uint32_t cur_time = 0;     // sum of the deltas since the last rewind
	std::uint32_t loop_time = 0;    // the track's time at its loop point
	bool loop_set = false;
};

struct hmp_buffer
{
	midi_header header;
	std::array<std::uint8_t, HMP_BUFFER_BYTES> data{};
};

struct hmp_song
{
	std::int64_t filesize = 0;
	unsigned num_trks = 0;
	std::array<hmp_track, HMP_MAX_TRACKS> trks;
	std::uint32_t cur_time = 0;     // time of the last event written to the stream
	std::uint32_t loop_start = 0;   // 0 none
	std::uint32_t loop_end = 0;     // 0 none
	bool looped = false;
	std::uint32_t tempo = 0;        // ticks per second
	std::array<hmp_buffer, HMP_BUFFERS> buffers;
	std::vector<hmp_buffer *> free_bufs;
	midi_stream *stream = nullptr;
	int devid = -1;
	bool stop = false;
	unsigned bufs_in_mid = 0;
	bool loop = false;
	hmp_buffer *filling = nullptr;  // the buffer being filled
	// Guards free_bufs, bufs_in_mid and stop between the main thread and the buffer-done callback.
	std::mutex lock;

	hmp_song() = default;
	hmp_song(const hmp_song &) = delete;
	hmp_song &operator=(const hmp_song &) = delete;
	~hmp_song();                    // stops the stream
};

using hmp_song_ptr = std::unique_ptr<hmp_song>;

// Reads a song; null when the file is missing or malformed.
hmp_song_ptr hmp_load(const char *name);
// 0 playing; -1 a data error at start-up, -2 no buffer, -3 a stream call failed.
int hmp_start_stream(hmp_song *song, bool loop);
void hmp_stop_stream(hmp_song *song);
// Song volume 0..128: each channel gets its remembered volume scaled by it.
void hmp_set_volume(hmp_song *song, int volume);
void hmp_pause(hmp_song *song);
void hmp_resume(hmp_song *song);
// Resets every channel and the synthesiser (GS reset), then sets the channel volumes.
void hmp_reset();
// A standard MIDI file of the song into out; throws std::runtime_error("bad HMP") on malformed data,
// leaves out alone when the file doesn't load.
void hmp_convert_to_smf(const char *name, std::vector<std::uint8_t> &out);

// Fills the buffer being filled: 0 full, 1 end of song or loop end, -1 data error. Rewinds the tracks to
// their loop points (or starts). Both exposed for the tests of the track choice.
int hmp_fill_buffer(hmp_song &song);
void hmp_rewind(hmp_song &song);

// The remembered channel volume and the music volume last set.
int hmp_channel_volume(unsigned channel);
int hmp_music_volume();

}
