// The MIDI song front end: plays, stops, pauses and sets the volume of the one HMP song.
#include "similar/arch/sdl/digi_midi.h"

#include "common/arch/posix/midi_stream.h"
#include "common/arch/posix/midi_synth.h"
#include "common/main/console.h"
#include "common/misc/hmp.h"
#include "similar/main/config.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>

namespace ZV_NS {

namespace {

constexpr int MIDI_VOLUME_PER_SETTING = 16;   // settings 0..8 give song volumes 0..128

zvc::hmp_song *Current_song = nullptr;
bool Midi_device_reset = false;
bool Song_playing = false;
bool Exit_hook_registered = false;

bool Music_hooked = false;
bool Output_warned = false;
int Synth_rate = 0;

// SDL_mixer's music hook while a song plays: the synthesiser renders the song into the mixer's output
// (16-bit stereo), the stream's clock running on the audio thread.
void synth_music_hook(void *, Uint8 *stream, int len)
{
	zvc::midi_synth_render(reinterpret_cast<std::int16_t *>(stream), std::uint32_t(len > 0 ? len / 4 : 0));
}

void release_output()
{
	if (Music_hooked) {
		Mix_HookMusic(nullptr, nullptr);
		Music_hooked = false;
	}
}

// Somewhere for the song's events to go: a sink set by someone else (a recorder) as it is, else the
// synthesiser in SDL_mixer's music hook. Without an audio output or a sound font the song can't be
// heard: false, said once.
bool acquire_output()
{
	if (zvc::midi_has_output() && !zvc::midi_synth_is_output())
		return true;
	int rate = 0, channels = 0;
	Uint16 format = 0;
	const char *why = nullptr;
	if (!Mix_QuerySpec(&rate, &format, &channels))
		why = "no audio output";
	else if (format != AUDIO_S16SYS || channels != 2)
		why = "the audio output is not 16-bit stereo";
	else if (!zvc::midi_synth_is_output() || rate != Synth_rate) {
		release_output();
		if (zvc::midi_synth_open(std::uint32_t(rate)))
			Synth_rate = rate;
		else
			why = zvc::midi_find_sound_font().empty() ? "no General MIDI sound font" : "the sound font did not load";
	}
	if (why) {
		if (!Output_warned)
			zvc::console_printf(zvc::CON_NORMAL, "MIDI music is off: %s", why);
		Output_warned = true;
		return false;
	}
	if (!Music_hooked) {
		// The hook's data only marks the hook as the synthesiser's (SDL_mixer hands it back when asked).
		Mix_HookMusic(synth_music_hook, &Synth_rate);
		Music_hooked = true;
	}
	return true;
}

void free_current_song()
{
	delete Current_song;   // stops its stream
	Current_song = nullptr;
}

// At exit: the song and the synthesiser (a hook still set renders silence once it is gone).
void free_at_exit()
{
	free_current_song();
	zvc::midi_synth_close();
}

}

int midi_play_file(const char *name, int loop)
{
	if (!Exit_hook_registered) {
		Exit_hook_registered = true;
		std::atexit(free_at_exit);
	}
	if (Song_playing)
		midi_stop_song();
	if (!name || !acquire_output())
		return 0;
	if (!Midi_device_reset) {
		zvc::hmp_reset();
		Midi_device_reset = true;
	}
	zvc::hmp_song_ptr song = zvc::hmp_load(name);
	free_current_song();
	Current_song = song.release();
	if (!Current_song || zvc::hmp_start_stream(Current_song, loop != 0) != 0) {
		free_current_song();
		release_output();
		return 0;
	}
	Song_playing = true;
	zvc::hmp_set_volume(Current_song, Game_config.MusicVolume * MIDI_VOLUME_PER_SETTING);
	return 1;
}

void midi_stop_song()
{
	Song_playing = false;
	free_current_song();
	zvc::hmp_reset();
	release_output();
}

void midi_stop()
{
	if (Song_playing)
		midi_stop_song();
}

void midi_set_volume(int setting)
{
	zvc::hmp_set_volume(Current_song, setting * MIDI_VOLUME_PER_SETTING);
}

void midi_pause_song()
{
	zvc::hmp_pause(Current_song);
}

void midi_resume_song()
{
	zvc::hmp_resume(Current_song);
}

}
