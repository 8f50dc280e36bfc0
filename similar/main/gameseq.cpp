#include "similar/main/gameseq.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT int Current_level_num = 0; // TODO(unbuilt): set by the level loader of the game sequence

ZV_UNBUILT bool final_boss_level()
{
	return false; // TODO(unbuilt): the mission's last level holds the final boss
}

ZV_UNBUILT std::uint8_t handle_player_death()
{
	return 1; // TODO(unbuilt): a life lost, game over or the level restarted, the reactor-destroyed case
}

ZV_UNBUILT void go_to_secret_level()
{
	// TODO(unbuilt): saves the base level and enters or resumes the secret level
}

ZV_UNBUILT void return_from_secret_level()
{
	// TODO(unbuilt): restores the base level from the secret level
}

ZV_UNBUILT void secret_save_drop()
{
	// TODO(unbuilt): removes the pilot's "secret.sgc" through the file layer's write directory
}

ZV_UNBUILT void died_in_mine_message()
{
	// TODO(unbuilt): the message that the player was caught in the mine's blast (network games)
}

ZV_UNBUILT bool secret_save_absent()
{
	return false; // TODO(unbuilt): not the first visit and the secret-level save file is missing
}

bool Player_arrival_effect_requested = false;

ZV_UNBUILT void accumulate_play_time()
{
	// TODO(unbuilt): adds frame_delta to the local player's level time and total time, carrying 3600.0 s into the hours
}

ZV_UNBUILT void spawn_player_arrival_effect(object &ship)
{
	(void)ship; // TODO(unbuilt): creates the appearance effect and its sound at the ship
}

ZV_UNBUILT void new_game_begin(int level)
{
	(void)level; // TODO(unbuilt): resets the player for a new game and begins the level
}

ZV_UNBUILT zvc::window_event_result complete_level(int secret_flag)
{
	(void)secret_flag;
	return zvc::window_event_result::handled; // TODO(unbuilt): shows the score screen and starts the next level
}

}
