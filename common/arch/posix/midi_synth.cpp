// The software synthesiser: the MIDI stream's events, each at its sample, played through a sound font.
#include "common/arch/posix/midi_synth.h"

#include "common/arch/posix/midi_stream.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace zvc {

namespace {

constexpr const char *DEFAULT_SOUND_FONT = "/usr/share/sounds/sf2/default-GM.sf2";

// The synthesiser and the block being rendered. Render holds the lock for a whole block; the sink's
// calls come from inside it (the stream's render), so they take no lock of their own. Messages sent
// from another thread meanwhile (a reset, a volume change) go to the library, whose calls are thread
// safe, and apply from its next step; only the rendering thread touches the block.
std::mutex Synth_lock;
thread_local bool In_render = false;
int Sink_tag;                     // the sink's context: tells our sink from another one
fluid_settings_t *Settings = nullptr;
fluid_synth_t *Synth = nullptr;
std::int16_t *Block = nullptr;
std::uint64_t Block_start = 0;    // the stream's sample at the block's first frame
std::uint32_t Block_frames = 0;
std::uint32_t Block_done = 0;     // frames of the block rendered so far

bool usable_file(const std::string &path)
{
	std::error_code ec;
	return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::int16_t to_s16(float v)
{
	const float scaled = std::round(v * 32767.0f);
	if (!(scaled > -32768.0f))   // also a NaN
		return scaled < 0 ? -32768 : 0;
	return std::int16_t(std::min(scaled, 32767.0f));
}

// Renders the block up to (not including) the stream's sample, clamped to the block.
void render_to(std::uint64_t sample)
{
	if (!In_render || !Block || sample <= Block_start)
		return;
	const std::uint64_t offset = sample - Block_start;
	const std::uint32_t end = offset < Block_frames ? std::uint32_t(offset) : Block_frames;
	if (end <= Block_done)
		return;
	// Rendered as floats and rounded here: the library's own 16-bit output adds dither noise, which
	// would make silence not quite silent.
	constexpr std::uint32_t STEP = 256;
	float left[STEP], right[STEP];
	while (Block_done < end) {
		const std::uint32_t count = std::min(STEP, end - Block_done);
		fluid_synth_write_float(Synth, int(count), left, 0, 1, right, 0, 1);
		std::int16_t *at = Block + std::size_t(Block_done) * 2;
		for (std::uint32_t i = 0; i < count; ++i) {
			*at++ = to_s16(left[i]);
			*at++ = to_s16(right[i]);
		}
		Block_done += count;
	}
}

void synth_short(void *, std::uint32_t message, std::uint64_t sample)
{
	render_to(sample);
	const int status = int(message & 0xFF);
	const int channel = status & 0x0F;
	const int d1 = int((message >> 8) & 0x7F);
	const int d2 = int((message >> 16) & 0x7F);
	switch (status & 0xF0) {
	case 0x80: fluid_synth_noteoff(Synth, channel, d1); break;
	case 0x90: fluid_synth_noteon(Synth, channel, d1, d2); break;   // velocity 0 releases the note
	case 0xA0: fluid_synth_key_pressure(Synth, channel, d1, d2); break;
	case 0xB0: fluid_synth_cc(Synth, channel, d1, d2); break;
	case 0xC0: fluid_synth_program_change(Synth, channel, d1); break;
	case 0xD0: fluid_synth_channel_pressure(Synth, channel, d1); break;
	case 0xE0: fluid_synth_pitch_bend(Synth, channel, d1 | d2 << 7); break;
	default: break;   // system messages: nothing to play
	}
}

// System exclusive messages arrive whole (F0 ... F7); the library takes them without the framing.
void synth_long(void *, const std::uint8_t *data, std::size_t length, std::uint64_t sample)
{
	render_to(sample);
	if (length < 3 || data[0] != 0xF0 || data[length - 1] != 0xF7)
		return;
	fluid_synth_sysex(Synth, reinterpret_cast<const char *>(data + 1), int(length - 2), nullptr, nullptr,
		nullptr, 0);
}

void free_synth()
{
	if (Synth)
		delete_fluid_synth(Synth);
	Synth = nullptr;
	if (Settings)
		delete_fluid_settings(Settings);
	Settings = nullptr;
}

}

std::string midi_find_sound_font()
{
	if (const char *const list = std::getenv("SDL_SOUNDFONTS")) {
		const std::string fonts = list;
		std::size_t start = 0;
		while (start <= fonts.size()) {
			std::size_t end = fonts.find_first_of(":;", start);
			if (end == std::string::npos)
				end = fonts.size();
			const std::string font = fonts.substr(start, end - start);
			if (usable_file(font))
				return font;
			start = end + 1;
		}
	}
	return usable_file(DEFAULT_SOUND_FONT) ? DEFAULT_SOUND_FONT : std::string();
}

std::string midi_name_sound_font()
{
	const std::string font = midi_find_sound_font();
	if (!font.empty())
		setenv("SDL_SOUNDFONTS", font.c_str(), 1);
	return font;
}

bool midi_synth_open(std::uint32_t sample_rate)
{
	midi_synth_close();
	const std::string font = midi_name_sound_font();
	if (font.empty() || !sample_rate)
		return false;
	{
		std::lock_guard lock(Synth_lock);
		// The library's own messages would go to the terminal; failures show in the results below.
		for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
			fluid_set_log_function(level, nullptr, nullptr);
		Settings = new_fluid_settings();
		if (Settings) {
			fluid_settings_setnum(Settings, "synth.sample-rate", double(sample_rate));
			// A dry sound: no reverb or chorus tail after the song.
			fluid_settings_setint(Settings, "synth.reverb.active", 0);
			fluid_settings_setint(Settings, "synth.chorus.active", 0);
			Synth = new_fluid_synth(Settings);
		}
		if (!Synth || fluid_synth_sfload(Synth, font.c_str(), 1) == FLUID_FAILED) {
			free_synth();
			return false;
		}
	}
	const midi_sink sink{synth_short, synth_long, &Sink_tag};
	midi_set_sink(&sink, sample_rate);
	return true;
}

void midi_synth_close()
{
	if (!midi_synth_is_open())
		return;
	if (midi_synth_is_output())
		midi_set_sink(nullptr);
	std::lock_guard lock(Synth_lock);
	free_synth();
}

bool midi_synth_is_open()
{
	std::lock_guard lock(Synth_lock);
	return Synth != nullptr;
}

bool midi_synth_is_output()
{
	return midi_sink_context() == &Sink_tag;
}

void midi_synth_render(std::int16_t *out, std::uint32_t frames)
{
	std::lock_guard lock(Synth_lock);
	// Another sink set meanwhile owns the stream's clock: this output only keeps silent.
	if (!Synth || !midi_synth_is_output()) {
		std::memset(out, 0, std::size_t(frames) * 2 * sizeof *out);
		return;
	}
	Block = out;
	Block_start = midi_clock_sample();
	Block_frames = frames;
	Block_done = 0;
	In_render = true;
	midi_stream_render(frames);
	render_to(Block_start + frames);
	In_render = false;
	Block = nullptr;
}

}
