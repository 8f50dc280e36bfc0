// The software synthesiser behind the MIDI stream: a General MIDI sound font played by the system's
// synthesiser library. Open, it is the stream's output sink; midi_synth_render advances the stream's
// clock by a block of frames and renders the block with every event applied at its own sample. The
// program's audio output calls it from its mixing callback (the stream's clock then runs on the audio
// thread); tests call it with the sample counts they want.
#pragma once

#include <cstdint>
#include <string>

namespace zvc {

// The sound font to play with: the first existing file SDL_SOUNDFONTS names (a list split at ':' or
// ';'), else the system's default General MIDI font; empty when there is none.
std::string midi_find_sound_font();
// The font found, also set as SDL_SOUNDFONTS so MIDI files that SDL_mixer plays sound alike (the
// setting left alone when there is none).
std::string midi_name_sound_font();
// Opens the synthesiser at the sample rate with the font found and makes it the stream's sink; also
// sets SDL_SOUNDFONTS to that font, so music files played by other means sound alike. False (and the
// sink left alone) without a font or when the library fails.
bool midi_synth_open(std::uint32_t sample_rate);
// Clears the stream's sink and frees the synthesiser.
void midi_synth_close();
bool midi_synth_is_open();
// Whether the synthesiser is the stream's sink (another sink may have been set since it opened).
bool midi_synth_is_output();
// Renders frames of interleaved stereo signed 16-bit samples into out, moving the stream's clock
// (silence, the clock left alone, when not open or not the stream's sink).
void midi_synth_render(std::int16_t *out, std::uint32_t frames);

}
