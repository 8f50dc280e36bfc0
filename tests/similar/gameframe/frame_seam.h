// Recording seam of the frame-order tests (frame_seam.cpp): the calls the game frame made, in order,
// and what the seam's stand-ins answer.
#pragma once

#include "common/main/window.h"

#include <string>
#include <utility>
#include <vector>

namespace ZV_NS {

struct frame_seam
{
	std::vector<std::string> calls;
	zvc::window_event_result final_boss_result = zvc::window_event_result::ignored;
	bool playback_ends = false;   // newdemo_play_tick ends the playback
	bool exit_ends = false;       // endlevel_frame ends the exit sequence
	std::pair<int, int> loop{};   // the loop points of the last looping sound
};
extern frame_seam Frame_seam;

}
