// CD audio over SDL's CD-ROM calls: the drive search, playback of track ranges, the finished-hook poll and the disc identifier.
#include "common/arch/sdl/rbaudio.h"

#include "common/arch/sdl/timer.h"
#include "common/main/console.h"
#include "common/misc/error.h"

#include <SDL.h>

#include <algorithm>

namespace zvc {

namespace {

// 131071 units, one short of two seconds; as the poll returns on an equal difference, it goes
// ahead from exactly 131072.
constexpr std::int64_t POLL_INTERVAL = 0x1FFFF;   // game-clock time between polls (two seconds)

// SDL's calls, with SDL's track table copied into ours, never past its end.
void copy_disc(const SDL_CD &cd, rbaudio_disc &disc)
{
	disc.status = cd.status;
	// Clamping keeps the lead-out's index, numtracks, inside both tables, which have one entry
	// more than their track limit, and turns a negative count into 0.
	disc.numtracks = std::clamp(cd.numtracks, 0, std::min(RBAUDIO_MAX_TRACKS, SDL_MAX_TRACKS));
	// The loop runs through numtracks itself to copy the lead-out entry, which rbaudio_disc_id
	// needs.
	for (int i = 0; i <= disc.numtracks; ++i) {
		disc.track[std::size_t(i)].id = cd.track[i].id;
		disc.track[std::size_t(i)].type = cd.track[i].type;
		disc.track[std::size_t(i)].length = cd.track[i].length;
		disc.track[std::size_t(i)].offset = cd.track[i].offset;
	}
}

// The entries are matched by position to the members of rbaudio_drive_ops, so their order must
// follow that struct.
const rbaudio_drive_ops Sdl_drive_ops = {
	[] { return SDL_InitSubSystem(SDL_INIT_CDROM); },
	[] { return static_cast<const char *>(SDL_GetError()); },
	[] { return SDL_CDNumDrives(); },
	[](int drive) { return static_cast<void *>(SDL_CDOpen(drive)); },
	[](void *cd) { SDL_CDClose(static_cast<SDL_CD *>(cd)); },
	[](void *cd, rbaudio_disc &disc) {
		SDL_CD *const c = static_cast<SDL_CD *>(cd);
		// SDL_CDStatus also refreshes the track table inside the SDL_CD, so it has to come before
		// the copy.
		const int s = SDL_CDStatus(c);
		copy_disc(*c, disc);
		disc.status = s;
		return s;
	},
	[](void *cd, int t, int f, int n, int nf) { return SDL_CDPlayTracks(static_cast<SDL_CD *>(cd), t, f, n, nf); },
	[](void *cd) { return SDL_CDStop(static_cast<SDL_CD *>(cd)); },
	[](void *cd) { return SDL_CDPause(static_cast<SDL_CD *>(cd)); },
	[](void *cd) { return SDL_CDResume(static_cast<SDL_CD *>(cd)); },
	[](void *cd) { return SDL_CDEject(static_cast<SDL_CD *>(cd)); },
};

// Only the pointer is kept, so a table set by a caller must outlive its use here.
const rbaudio_drive_ops *Ops = &Sdl_drive_ops;
void *s_cd = nullptr;
rbaudio_disc Disc;
bool Initialised = false;
rbaudio_hook Finished_hook = nullptr;
std::int64_t Last_poll = 0;

// Refreshes Disc as a side effect; callers that read the track table call this first. Without a
// drive it returns RBAUDIO_ERROR and leaves Disc alone.
int refresh_status()
{
	return s_cd ? Ops->status(s_cd, Disc) : RBAUDIO_ERROR;
}

void close_drive()
{
	if (s_cd)
		Ops->close(s_cd);
	s_cd = nullptr;
	Disc = rbaudio_disc{};
}

}

void rbaudio_set_drive_ops(const rbaudio_drive_ops *ops)
{
	// The handle must be closed through the table that opened it, so this comes before Ops
	// changes.
	close_drive();
	Initialised = false;
	Finished_hook = nullptr;
	Last_poll = 0;
	Ops = ops ? ops : &Sdl_drive_ops;
}

void rbaudio_init()
{
	if (Initialised)
		return;
	if (Ops->init() < 0) {
		warning_printf("RBAudio: SDL library initialisation failed: %s.", Ops->error());
		return;
	}
	const int drives = Ops->num_drives();
	if (drives <= 0) {
		console_printf(0, "RBAudio: No cdrom drives found!");
		return;
	}
	for (int i = 0; i < drives; ++i) {
		// Releases the drive tried in the previous round, or one still held after an eject, before
		// s_cd is overwritten.
		close_drive();
		s_cd = Ops->open(i);
		if (!s_cd) {
			warning_printf("RBAudio: Could not open cdrom %i for redbook audio:%s\n", i, Ops->error());
			continue;
		}
		// An empty tray (0) or an error (-1) moves the search on to the next drive.
		if (refresh_status() <= 0)
			continue;
		// Counts the real tracks only; the lead-out at index numtracks is left out. A disc with
		// data tracks alone is passed over.
		const auto audio = std::count_if(Disc.track.begin(), Disc.track.begin() + Disc.numtracks,
			[](const rbaudio_track &t) { return t.type == RBAUDIO_AUDIO_TRACK; });
		if (!audio)
			continue;
		Initialised = true;
		for (int j = 0; j < Disc.numtracks; ++j) {
			const rbaudio_track &t = Disc.track[std::size_t(j)];
			console_printf(1, "RBAudio: CD track %d, type %s, length %d, offset %d", t.id,
				t.type == RBAUDIO_AUDIO_TRACK ? "audio" : "data", int(t.length), int(t.offset));
		}
		return;
	}
	console_printf(0, "RBAudio: No audio CDs found");
	// The last drive tried may still be open here.
	close_drive();
}

int rbaudio_play_tracks(int first, int last, rbaudio_hook hook)
{
	if (!s_cd || refresh_status() <= 0)
		return 0;
	if (first < 1 || last < first || last > Disc.numtracks)
		return 0;
	Finished_hook = hook;
	console_printf(1, "RBAudio: Playing tracks %i to %i", first, last);
	// Callers count tracks from 1, the drive from 0: tracks 2 to 4 become start 1 with a count of
	// 3.
	return Ops->play_tracks(s_cd, first - 1, 0, last - first + 1, 0) == 0;
}

void rbaudio_stop()
{
	if (!s_cd)
		return;
	Ops->stop(s_cd);
	// Without this, the next poll would see a stopped drive and call the hook as if the music had
	// run out.
	Finished_hook = nullptr;
	console_printf(1, "RBAudio: Playback stopped");
}

void rbaudio_pause()
{
	if (!s_cd)
		return;
	Ops->pause(s_cd);
	console_printf(1, "RBAudio: Playback paused");
}

int rbaudio_resume()
{
	if (!s_cd)
		return -1;
	Ops->resume(s_cd);
	console_printf(1, "RBAudio: Playback resumed");
	return 1;
}

int rbaudio_toggle_pause()
{
	if (!s_cd)
		return 0;
	// The drive's own state decides, not a remembered flag; a stopped or empty drive gives 0.
	const int status = refresh_status();
	if (status == RBAUDIO_PLAYING) {
		console_printf(1, "RBAudio: Toggle Playback pause");
		Ops->pause(s_cd);
		return 1;
	}
	if (status == RBAUDIO_PAUSED) {
		console_printf(1, "RBAudio: Toggle Playback resume");
		Ops->resume(s_cd);
		return 1;
	}
	return 0;
}

int rbaudio_track_count()
{
	if (!s_cd)
		return -1;
	refresh_status();
	console_printf(1, "RBAudio: Found %i tracks on CD", Disc.numtracks);
	return Disc.numtracks;
}

void rbaudio_eject_disc()
{
	if (s_cd)
		Ops->eject(s_cd);
	// Lets rbaudio_init search again. The drive handle stays open, so the other calls still reach
	// the drive.
	Initialised = false;
}

bool rbaudio_is_initialised()
{
	return Initialised;
}

void rbaudio_poll()
{
	if (!s_cd)
		return;
	const std::int64_t now = timer_query();
	if (now - Last_poll <= POLL_INTERVAL)
		return;
	if (refresh_status() == RBAUDIO_STOPPED && Finished_hook) {
		console_printf(1, "RBAudio: Playback done, calling finished-hook");
		Finished_hook();
	}
	Last_poll = now;
}

// Packs three parts: a digit sum of the track start seconds in the top byte, the playing length in
// seconds from bit 8, and the track count at the bottom. Two tracks at frames 150 and 15000 with
// the lead-out at 30000 start at 2 s and 200 s: the digits sum to 4, the length is 400 - 2 = 398
// (0x18E), and the result is 0x04018E02.
std::uint32_t rbaudio_disc_id()
{
	if (!s_cd)
		return 0;
	refresh_status();
	std::uint32_t n = 0;
	for (int i = 0; i < Disc.numtracks; ++i)
		for (std::uint32_t s = Disc.track[std::size_t(i)].offset / RBAUDIO_FRAMES_PER_SECOND; s; s /= 10)
			n += s % 10;
	const std::uint32_t lead_out = Disc.track[std::size_t(Disc.numtracks)].offset / RBAUDIO_FRAMES_PER_SECOND;
	const std::uint32_t first = Disc.track[0].offset / RBAUDIO_FRAMES_PER_SECOND;
	return (n % 255) << 24 | (lead_out - first) << 8 | std::uint32_t(Disc.numtracks);
}

}
