// The MIDI song front end: plays, stops, pauses and sets the volume of the one HMP song.
#include "similar/arch/sdl/digi_midi.h"

#include "common/misc/hmp.h"
#include "similar/main/config.h"

#include <cstdlib>

namespace ZV_NS {

namespace {

constexpr int MIDI_VOLUME_PER_SETTING = 16;   // settings 0..8 give song volumes 0..128

zvc::hmp_song *Current_song = nullptr;
bool Midi_device_reset = false;
bool Song_playing = false;
bool Exit_hook_registered = false;

void free_current_song()
{
	delete Current_song;   // stops its stream
	Current_song = nullptr;
}

}

int midi_play_file(const char *name, int loop)
{
	if (!Exit_hook_registered) {
		Exit_hook_registered = true;
		std::atexit(free_current_song);
	}
	if (!Midi_device_reset) {
		zvc::hmp_reset();
		Midi_device_reset = true;
	}
	if (Song_playing)
		midi_stop_song();
	if (!name)
		return 0;
	zvc::hmp_song_ptr song = zvc::hmp_load(name);
	free_current_song();
	Current_song = song.release();
	if (!Current_song)
		return 0;
	if (zvc::hmp_start_stream(Current_song, loop != 0) != 0)
		return 0;
	Song_playing = true;
	zvc::hmp_set_volume(Current_song, Game_config.MusicVolume * MIDI_VOLUME_PER_SETTING);
	return 1;
}

void midi_stop_song()
{
	Song_playing = false;
	free_current_song();
	zvc::hmp_reset();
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
