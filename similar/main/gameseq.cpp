#include "similar/main/gameseq.h"

namespace ZV_NS {

int Current_level_num = 0; // TODO(unbuilt): set by the level loader of the game sequence

void go_to_secret_level()
{
	// TODO(unbuilt): saves the base level and enters or resumes the secret level
}

void return_from_secret_level()
{
	// TODO(unbuilt): restores the base level from the secret level
}

bool secret_save_absent()
{
	return false; // TODO(unbuilt): not the first visit and the secret-level save file is missing
}

bool Player_arrival_effect_requested = false;

void accumulate_play_time()
{
	// TODO(unbuilt): adds frame_delta to the local player's level time and total time, carrying 3600.0 s into the hours
}

void spawn_player_arrival_effect(object &ship)
{
	(void)ship; // TODO(unbuilt): creates the appearance effect and its sound at the ship
}

}
