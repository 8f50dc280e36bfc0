// A CD drive set for the tests of the CD audio: each drive's disc (state and track table), the
// start-up result, and the drive calls made, recorded in order.
#pragma once

#include "common/arch/sdl/rbaudio.h"

#include <string>
#include <vector>

namespace zvtest {

struct fake_cd
{
	static inline int init_result = 0;
	static inline std::vector<zvc::rbaudio_disc> discs;   // one per drive
	static inline std::vector<bool> opens;                // whether each drive opens
	static inline std::vector<std::string> calls;
	static inline int opened = -1;

	// Installs the fake drives: count drives, each with a disc of the given audio tracks (none: empty tray).
	static void install(std::vector<zvc::rbaudio_disc> d)
	{
		init_result = 0;
		discs = std::move(d);
		opens.assign(discs.size(), true);
		calls.clear();
		opened = -1;
		static const zvc::rbaudio_drive_ops ops = {
			[] { return init_result; },
			[] { return "fake error"; },
			[] { return int(discs.size()); },
			[](int drive) -> void * {
				calls.push_back("open " + std::to_string(drive));
				if (!opens[std::size_t(drive)])
					return nullptr;
				opened = drive;
				return &discs[std::size_t(drive)];
			},
			[](void *) { calls.push_back("close"); },
			[](void *cd, zvc::rbaudio_disc &out) {
				out = *static_cast<zvc::rbaudio_disc *>(cd);
				return out.status;
			},
			[](void *cd, int t, int f, int n, int nf) {
				calls.push_back("play " + std::to_string(t) + " " + std::to_string(n));
				static_cast<zvc::rbaudio_disc *>(cd)->status = zvc::RBAUDIO_PLAYING;
				return 0;
			},
			[](void *cd) {
				calls.push_back("stop");
				static_cast<zvc::rbaudio_disc *>(cd)->status = zvc::RBAUDIO_STOPPED;
				return 0;
			},
			[](void *cd) {
				calls.push_back("pause");
				static_cast<zvc::rbaudio_disc *>(cd)->status = zvc::RBAUDIO_PAUSED;
				return 0;
			},
			[](void *cd) {
				calls.push_back("resume");
				static_cast<zvc::rbaudio_disc *>(cd)->status = zvc::RBAUDIO_PLAYING;
				return 0;
			},
			[](void *) { calls.push_back("eject"); return 0; },
		};
		zvc::rbaudio_set_drive_ops(&ops);
		calls.clear();
	}

	// A disc of n tracks of one minute each (the first starting at frame 150), some of them data.
	static zvc::rbaudio_disc disc(int n, int data_tracks = 0)
	{
		zvc::rbaudio_disc d;
		d.status = zvc::RBAUDIO_STOPPED;
		d.numtracks = n;
		for (int i = 0; i <= n; ++i) {
			auto &t = d.track[std::size_t(i)];
			t.id = i + 1;
			t.type = i < data_tracks ? zvc::RBAUDIO_DATA_TRACK : zvc::RBAUDIO_AUDIO_TRACK;
			t.length = 60 * 75;
			t.offset = 150 + std::uint32_t(i) * 60 * 75;
		}
		return d;
	}
};

}
