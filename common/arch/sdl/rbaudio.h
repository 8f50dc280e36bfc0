// CD audio: the opened CD drive (the first with an audio CD), the track range playing and the finished
// hook the poll calls once the drive has stopped, the initialised flag and the time of the last poll.
// The drive calls go through a small table (SDL's CD-ROM calls unless a test sets its own).
#pragma once

#include <array>
#include <cstdint>

namespace zvc {

constexpr int RBAUDIO_MAX_TRACKS = 99;          // entries of the drive's track table, lead-out beside them
constexpr unsigned RBAUDIO_FRAMES_PER_SECOND = 75;
constexpr int RBAUDIO_AUDIO_TRACK = 0x00;
constexpr int RBAUDIO_DATA_TRACK = 0x04;
// Drive states.
constexpr int RBAUDIO_TRAY_EMPTY = 0;
constexpr int RBAUDIO_STOPPED = 1;
constexpr int RBAUDIO_PLAYING = 2;
constexpr int RBAUDIO_PAUSED = 3;
constexpr int RBAUDIO_ERROR = -1;

struct rbaudio_track
{
	int id = 0;
	int type = RBAUDIO_AUDIO_TRACK;
	std::uint32_t length = 0;   // frames
	std::uint32_t offset = 0;   // frames
};

// What a drive reports: its state and track table (lead-out offset in track[numtracks]).
struct rbaudio_disc
{
	int status = RBAUDIO_TRAY_EMPTY;
	int numtracks = 0;
	std::array<rbaudio_track, RBAUDIO_MAX_TRACKS + 1> track{};
};

// The drive calls. Each returns 0 (or a handle) on success, negative on failure, as SDL's do.
struct rbaudio_drive_ops
{
	int (*init)();
	const char *(*error)();
	int (*num_drives)();
	void *(*open)(int drive);
	void (*close)(void *cd);
	int (*status)(void *cd, rbaudio_disc &disc);   // refreshes the table; the state
	int (*play_tracks)(void *cd, int start_track, int start_frame, int ntracks, int nframes);
	int (*stop)(void *cd);
	int (*pause)(void *cd);
	int (*resume)(void *cd);
	int (*eject)(void *cd);
};

// Sets the drive calls (null: SDL's); closes a drive opened through the previous ones.
void rbaudio_set_drive_ops(const rbaudio_drive_ops *ops);

using rbaudio_hook = void (*)();

void rbaudio_init();
// 1 when playback of tracks first..last started.
int rbaudio_play_tracks(int first, int last, rbaudio_hook hook);
void rbaudio_stop();
void rbaudio_pause();
// 1, or -1 without a drive.
int rbaudio_resume();
// 1 when it paused or resumed, else 0.
int rbaudio_toggle_pause();
// The number of tracks, or -1 without a drive.
int rbaudio_track_count();
void rbaudio_eject_disc();
bool rbaudio_is_initialised();
// When a CD track was playing and the drive stopped, calls the finished hook (checks every 2 s at most).
void rbaudio_poll();
// The disc identifier of the drive's table; 0 without a drive.
std::uint32_t rbaudio_disc_id();

}
