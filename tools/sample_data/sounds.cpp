// The sample sound files "zorvane2.s11" and "zorvane2.s22": short synthesised sounds in the catalogue's order,
// each made at the file's own rate (11025 or 22050 Hz) from oscillators, filtered noise and envelopes, as 8-bit
// unsigned mono samples.
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_media.h"

#include "tools/lib/sound_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace zvsample {

namespace {

// Renders each catalogue sound into a float buffer and turns it into bytes. sample_sound_set finds
// the length, starts a synth, and make picks a recipe by name; the recipes mix their layers
// through synth::add, and to_unsigned_8 scales the result. The layers of a sound share one noise
// source, so adding or reordering noisy layers changes the ones after them. A new catalogue name
// needs both a length and a branch in make, or the maker stops.
constexpr float TAU = 2 * std::numbers::pi_v<float>;

// A sound being made: its rate, samples in -1..1, and a deterministic noise source.
struct synth {
	float rate;
	// Sized once by the constructor; add mixes into it but does not grow it.
	std::vector<float> s;
	// The fixed start makes each run give the same samples.
	std::uint32_t seed = 12345;
	synth(float rate_, float seconds) : rate(rate_), s(std::size_t(rate_ * seconds)) {}
	float noise()
	{
		seed = seed * 1664525u + 1013904223u;
		// The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to
		// just under 2, so the result lies in -1 to just under 1.
		return float(seed >> 8) / 8388608.f - 1.f;
	}
	float t(std::size_t i) const { return float(i) / rate; }
	float length() const { return float(s.size()) / rate; }
	// Adds f(t) over [start, start + seconds).
	void add(float start, float seconds, const std::function<float(float)> &f)
	{
		// A negative start skips the head of the layer: with start -0.01 the first sample written
		// gets time 0.01. A start between two samples rounds down, so f can get a time slightly
		// below zero.
		const std::size_t a = std::size_t(std::max(0.f, start) * rate);
		// What would run past the buffer is cut off, so a layer may be longer than the room left.
		const std::size_t b = std::min(s.size(), std::size_t((start + seconds) * rate));
		for (std::size_t i = a; i < b; ++i)
			s[i] += f(t(i) - start);
	}
};

float envelope(float t, float attack, float decay)
{
	// Linear rise to 1 over attack seconds, then exponential fall. decay is a time constant, not a
	// length: decay seconds after the peak the level is about 0.37.
	return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

float square(float phase)
{
	// Phase counts cycles, not radians, here and in the other waveforms, so any of them can be
	// passed to sweep.
	return std::fmod(phase, 1.f) < 0.5f ? 1.f : -1.f;
}

float triangle(float phase)
{
	const float p = std::fmod(phase, 1.f);
	// Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back down.
	return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
}

// One-pole low-pass state, for noise with a falling cutoff.
struct lowpass {
	float y = 0;
	float run(float x, float cutoff, float rate)
	{
		// Deriving the step from the rate keeps the cutoff in Hz the same for both files: 3000 Hz
		// gives about 0.82 at 11025 and 0.57 at 22050.
		const float a = 1 - std::exp(-TAU * cutoff / rate);
		y += a * (x - y);
		return y;
	}
};

// A rumbling explosion: low-passed noise whose cutoff falls, a thump, and crackle.
void explosion(synth &sy, float start, float seconds, float cutoff, float thump_hz, float loudness)
{
	// Two filters in series cut the highs more steeply than one. Like phase, they live outside the
	// lambda because they must carry over from sample to sample.
	lowpass lp, lp2;
	float phase = 0;
	sy.add(start, seconds, [&](float t) {
		const float env = envelope(t, 0.004f, seconds * 0.3f);
		// The cutoff falls to about 5% of its start above a floor of 60 Hz: 2500 goes from 2560
		// down to about 184.
		const float c = cutoff * std::exp(-t * 3.f / seconds) + 60;
		float v = lp2.run(lp.run(sy.noise(), c, sy.rate), c * 1.5f, sy.rate) * 3.f;
		phase += (thump_hz * (1 - 0.5f * t / seconds)) / sy.rate;
		v += std::sin(TAU * phase) * std::exp(-t * 8) * 0.8f;
		// The threshold climbs from 0.985 towards 0.995, so crackle thins from about 0.75% of
		// samples to 0.25%. The test itself draws a noise value.
		if (sy.noise() > 0.995f - 0.01f * std::exp(-t * 4))
			v += sy.noise() * 0.3f;   // crackle
		return v * env * loudness;
	});
}

// A tone whose frequency moves from f0 to f1 (exponentially) with a waveform and an envelope.
void sweep(synth &sy, float start, float seconds, float f0, float f1, float attack, float decay, float level,
	float (*wave)(float))
{
	float phase = 0;
	sy.add(start, seconds, [&](float t) {
		// Equal times give equal pitch ratios: 1900 to 260 Hz passes about 703 at the halfway
		// point. f0 and f1 must be above zero; equal values hold a steady note.
		const float f = f0 * std::pow(f1 / f0, t / seconds);
		// Summing the phase keeps the wave continuous while the frequency moves.
		phase += f / sy.rate;
		return wave(phase) * envelope(t, attack, decay) * level;
	});
}

float sine(float phase)
{
	return std::sin(TAU * phase);
}

float buzz(float phase)
{
	return 0.6f * std::sin(TAU * phase) + 0.3f * square(phase) * 0.5f + 0.2f * std::sin(TAU * phase * 3);
}

void bell(synth &sy, float start, float hz, float decay, float level)
{
	// Five time constants bring the level below 1%, so the layer ends there, or at the end of the
	// sound if that comes first.
	sy.add(start, std::min(decay * 5, sy.length() - start), [&](float t) {
		// The 2.5 ms ramp avoids a click at the strike.
		const float e = std::exp(-t / decay) * std::min(1.f, t * 400);
		// The upper partials are not whole multiples of hz and die away sooner, which gives the
		// metallic ring.
		return (std::sin(TAU * hz * t) + 0.5f * std::sin(TAU * hz * 2.76f * t) * std::exp(-t / (decay * 0.4f)) +
			0.25f * std::sin(TAU * hz * 5.4f * t) * std::exp(-t / (decay * 0.2f))) * e * level;
	});
}

void noise_burst(synth &sy, float start, float seconds, float cutoff, float decay, float level, bool high)
{
	lowpass lp;
	sy.add(start, seconds, [&](float t) {
		const float n = sy.noise();
		const float low = lp.run(n, cutoff, sy.rate);
		// Subtracting the low-passed part from the input leaves the highs, so one filter serves
		// both kinds of burst.
		return (high ? n - low : low * 2.5f) * envelope(t, 0.002f, decay) * level;
	});
}

void make(synth &sy, std::string_view name)
{
	if (name == "laser") {
		// The lambda captures nothing, so it converts to the plain function pointer that sweep
		// takes.
		sweep(sy, 0, 0.2f, 1900, 260, 0.002f, 0.07f, 0.7f, [](float p) { return sine(p) + 0.35f * square(p * 2) * 0.5f; });
	} else if (name == "lasrhit") {
		noise_burst(sy, 0, 0.12f, 3000, 0.025f, 0.8f, false);
		sweep(sy, 0, 0.06f, 900, 300, 0.001f, 0.02f, 0.5f, sine);
	} else if (name == "vulcan") {
		noise_burst(sy, 0, 0.12f, 2500, 0.03f, 0.9f, false);
		sweep(sy, 0, 0.1f, 140, 60, 0.001f, 0.03f, 0.7f, sine);
	} else if (name == "missile") {
		lowpass lp;
		sy.add(0, 0.7f, [&](float t) {
			return lp.run(sy.noise(), 400 + 1800 * t, sy.rate) * 2.f * envelope(t, 0.05f, 0.35f);
		});
		sweep(sy, 0, 0.7f, 80, 140, 0.02f, 0.3f, 0.4f, buzz);
	} else if (name == "explsm") {
		explosion(sy, 0, 0.55f, 2500, 70, 1.f);
	} else if (name == "expllg") {
		explosion(sy, 0, 1.4f, 1800, 50, 1.1f);
		explosion(sy, 0.12f, 1.2f, 900, 40, 0.6f);
	} else if (name == "bosssee") {
		// A low, slow growl with a rising whine over it.
		sweep(sy, 0, 1.2f, 55, 70, 0.1f, 0.4f, 0.7f, buzz);
		sweep(sy, 0.2f, 0.9f, 300, 700, 0.1f, 0.3f, 0.25f, sine);
	} else if (name == "bossroll") {
		// Falling pitch and crackling bursts while the hull spins apart.
		sweep(sy, 0, 2.0f, 400, 60, 0.05f, 0.8f, 0.5f, buzz);
		// The last burst starts at 1.5 s and ends at 1.75, inside the 2 s buffer.
		for (int i = 0; i < 6; ++i)
			noise_burst(sy, 0.3f * float(i), 0.25f, 1800, 0.08f, 0.5f, false);
	} else if (name == "gatein") {
		// A shimmering chord that swells and fades.
		for (const float hz : {220.f, 277.f, 330.f})
			sweep(sy, 0, 0.9f, hz, hz * 1.5f, 0.2f, 0.35f, 0.3f, sine);
	} else if (name == "robexp") {
		explosion(sy, 0, 0.9f, 2200, 60, 0.9f);
		bell(sy, 0, 420, 0.18f, 0.25f);
		bell(sy, 0.02f, 633, 0.14f, 0.2f);
	} else if (name == "robfire") {
		float phase = 0;
		sy.add(0, 0.28f, [&](float t) {
			// Falls two octaves, 900 to 225 Hz, with an 8% wobble 40 times a second.
			const float f = 900 * std::pow(0.25f, t / 0.28f) * (1 + 0.08f * std::sin(TAU * 40 * t));
			phase += f / sy.rate;
			return buzz(phase) * envelope(t, 0.003f, 0.1f) * 0.7f;
		});
	} else if (name == "dooropen" || name == "doorcls") {
		const bool open = name == "dooropen";
		float phase = 0;
		sy.add(0, 0.9f, [&](float t) {
			// Opening rises from 90 to 135 Hz, closing falls from 140 to 95.
			const float f = open ? 90 + 50 * t : 140 - 50 * t;
			phase += f / sy.rate;
			const float saw = 2 * std::fmod(phase, 1.f) - 1;
			// Fades in over 50 ms and out over the last 100 ms, so the saw wave does not start or
			// stop abruptly.
			return saw * 0.35f * std::min(1.f, t * 20) * std::min(1.f, (0.9f - t) * 10);
		});
		noise_burst(sy, 0.0f, 0.1f, 1500, 0.03f, 0.5f, false);
		noise_burst(sy, 0.85f, 0.25f, 800, 0.06f, 0.9f, false);   // the clunk at the end
		sweep(sy, 0.85f, 0.25f, 90, 50, 0.001f, 0.06f, 0.6f, sine);
	} else if (name == "ffield") {
		sy.add(0, 1.2f, [&](float t) {
			const float hum = std::sin(TAU * 60 * t) + 0.5f * std::sin(TAU * 120 * t) + 0.3f * square(180 * t);
			const float am = 0.7f + 0.3f * std::sin(TAU * 7 * t);
			return (hum * 0.25f * am + sy.noise() * 0.05f) * std::min(1.f, t * 10) * std::min(1.f, (1.2f - t) * 10);
		});
	} else if (name == "pickup") {
		const float notes[] = {660, 880, 1320};
		for (int i = 0; i < 3; ++i)
			sweep(sy, 0.06f * float(i), 0.12f, notes[i], notes[i], 0.003f, 0.05f, 0.5f, sine);
	} else if (name == "shield") {
		sweep(sy, 0, 0.4f, 400, 1200, 0.01f, 0.15f, 0.45f, sine);
		// Tuned 1% above the first sweep, so the two beat against each other, from 4 Hz at the
		// start to 12 at the end.
		sweep(sy, 0, 0.4f, 404, 1212, 0.01f, 0.15f, 0.35f, triangle);
	} else if (name == "keypick") {
		bell(sy, 0, 1047, 0.15f, 0.4f);
		bell(sy, 0.1f, 1568, 0.2f, 0.4f);
	} else if (name == "weapon") {
		sweep(sy, 0, 0.12f, 523, 523, 0.002f, 0.05f, 0.35f, square);
		sweep(sy, 0.12f, 0.18f, 784, 784, 0.002f, 0.07f, 0.35f, square);
	} else if (name == "hostage") {
		const float notes[] = {523, 659, 784, 1047};
		for (int i = 0; i < 4; ++i)
			sweep(sy, 0.14f * float(i), 0.3f, notes[i], notes[i], 0.005f, 0.12f, 0.4f, triangle);
	} else if (name == "siren") {
		float phase = 0;
		sy.add(0, 1.5f, [&](float t) {
			// Two full swings in 1.5 s, between 550 and 1050 Hz.
			const float f = 800 + 250 * triangle(t / 0.75f);
			phase += f / sy.rate;
			return (sine(phase) * 0.6f + square(phase) * 0.15f) * std::min(1.f, t * 40) * std::min(1.f, (1.5f - t) * 40);
		});
	} else if (name == "reactexp") {
		explosion(sy, 0, 2.5f, 1200, 35, 1.1f);
		explosion(sy, 0.3f, 2.f, 700, 30, 0.7f);
		explosion(sy, 0.8f, 1.6f, 1500, 45, 0.5f);
	} else if (name == "plyhit") {
		noise_burst(sy, 0, 0.3f, 900, 0.06f, 0.8f, false);
		sweep(sy, 0, 0.3f, 160, 70, 0.001f, 0.08f, 0.7f, sine);
	} else if (name == "shldwarn") {
		sweep(sy, 0, 0.1f, 880, 880, 0.003f, 0.08f, 0.4f, square);
		sweep(sy, 0.16f, 0.1f, 880, 880, 0.003f, 0.08f, 0.4f, square);
	} else if (name == "homing") {
		for (int i = 0; i < 4; ++i)
			sweep(sy, 0.1f * float(i), 0.05f, 1400, 1400, 0.002f, 0.03f, 0.35f, square);
	} else if (name == "refuel") {
		sy.add(0, 0.8f, [&](float t) {
			// As f is multiplied by t below, the phase grows as 220t + 200t², and the pitch heard
			// climbs twice as fast as f: from 220 to 540 Hz at 0.8 s.
			const float f = 220 + 200 * t;
			return (std::sin(TAU * f * t) * 0.4f + std::sin(TAU * f * 2.01f * t) * 0.2f) * (0.6f + 0.4f * std::sin(TAU * 12 * t)) *
				std::min(1.f, t * 10) * std::min(1.f, (0.8f - t) * 10);
		});
	} else if (name == "wallhit") {
		noise_burst(sy, 0, 0.2f, 500, 0.04f, 0.9f, false);
		sweep(sy, 0, 0.2f, 110, 60, 0.001f, 0.05f, 0.6f, sine);
	} else if (name == "flare") {
		noise_burst(sy, 0, 0.5f, 2000, 0.2f, 0.5f, true);
		sweep(sy, 0, 0.5f, 2400, 1600, 0.02f, 0.2f, 0.2f, sine);
	} else if (name == "select") {
		sweep(sy, 0, 0.06f, 1000, 1000, 0.001f, 0.02f, 0.4f, square);
	} else if (name == "xlife") {
		const float notes[] = {523, 659, 784, 659, 784, 1047};
		for (int i = 0; i < 6; ++i)
			sweep(sy, 0.11f * float(i), 0.25f, notes[i], notes[i], 0.004f, 0.09f, 0.35f, square);
	} else if (name == "lavahiss") {
		noise_burst(sy, 0, 0.7f, 1500, 0.3f, 1.6f, true);
	} else if (name == "monitor") {
		// Noise shifts each burst by up to 10 ms either way; the first may start below zero, which
		// add handles.
		for (int i = 0; i < 7; ++i)
			noise_burst(sy, 0.04f * float(i) + 0.01f * sy.noise(), 0.15f, 4000, 0.02f, 0.6f, true);
		bell(sy, 0, 2300, 0.08f, 0.2f);
		bell(sy, 0.05f, 3100, 0.06f, 0.2f);
		noise_burst(sy, 0, 0.2f, 1200, 0.05f, 0.6f, false);
	} else if (name == "countdn") {
		sweep(sy, 0, 0.15f, 1200, 1200, 0.002f, 0.1f, 0.45f, sine);
	} else {
		std::fprintf(stderr, "make-sample-data: no sound for %s\n", std::string(name).c_str());
		std::exit(1);
	}
}

zvtools::bytes to_unsigned_8(const std::vector<float> &s)
{
	float peak = 0;
	for (const float v : s)
		peak = std::max(peak, std::abs(v));
	// Only loud sounds are scaled: a peak of 1.9 gives a gain of 0.5, while a quiet sound keeps
	// its level.
	const float gain = peak > 0.95f ? 0.95f / peak : 1.f;
	zvtools::bytes out(s.size());
	for (std::size_t i = 0; i < s.size(); ++i)
		out[i] = std::uint8_t(std::clamp(int(std::lround(128.f + 127.f * s[i] * gain)), 0, 255));
	return out;
}

}

std::vector<zvtools::sound_entry> sample_sound_set(float rate)
{
	static const struct {
		std::string_view name;
		float seconds;
	} lengths[] = {{"laser", 0.2f}, {"lasrhit", 0.12f}, {"vulcan", 0.13f}, {"missile", 0.7f}, {"explsm", 0.6f},
		{"expllg", 1.5f}, {"robexp", 1.f}, {"robfire", 0.3f}, {"dooropen", 1.1f}, {"doorcls", 1.1f}, {"ffield", 1.2f},
		{"pickup", 0.25f}, {"shield", 0.4f}, {"keypick", 0.6f}, {"weapon", 0.32f}, {"hostage", 0.8f}, {"siren", 1.5f},
		{"reactexp", 2.6f}, {"plyhit", 0.3f}, {"shldwarn", 0.28f}, {"homing", 0.4f}, {"refuel", 0.8f},
		{"wallhit", 0.2f}, {"flare", 0.5f}, {"select", 0.06f}, {"xlife", 0.9f}, {"lavahiss", 0.7f},
		{"monitor", 0.6f}, {"countdn", 0.15f}, {"bosssee", 1.2f}, {"bossroll", 2.0f}, {"gatein", 0.9f}};
	std::vector<zvtools::sound_entry> out;
	// The output follows the catalogue's order; the order of lengths does not matter.
	for (const std::string_view name : zvsample::catalogue::sounds) {
		float seconds = 0;
		for (const auto &l : lengths)
			if (l.name == name)
				seconds = l.seconds;
		// Zero means that no entry matched.
		if (seconds <= 0) {
			std::fprintf(stderr, "make-sample-data: no length for sound %s\n", std::string(name).c_str());
			std::exit(1);
		}
		// A new synth restarts the noise, so changing one sound leaves the others as they were.
		synth sy(rate, seconds);
		make(sy, name);
		out.push_back({std::string(name), to_unsigned_8(sy.s)});
	}
	return out;
}

void sample_sounds(sample_set &set)
{
	set.put_file("zorvane2.s11", zvtools::sound_file(sample_sound_set(11025)));
	set.put_file("zorvane2.s22", zvtools::sound_file(sample_sound_set(22050)));
}

}
