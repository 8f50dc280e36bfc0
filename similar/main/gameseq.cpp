#include "similar/main/gameseq.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

ZV_UNBUILT int Current_level_num = 0; // TODO(unbuilt): set by the level loader of the game sequence

ZV_UNBUILT void go_to_secret_level()
{
	// TODO(unbuilt): saves the base level and enters or resumes the secret level
}

ZV_UNBUILT void return_from_secret_level()
{
	// TODO(unbuilt): restores the base level from the secret level
}

ZV_UNBUILT bool secret_save_absent()
{
	return false; // TODO(unbuilt): not the first visit and the secret-level save file is missing
}

ZV_UNBUILT zvc::window_event_result complete_level(int secret_flag)
{
	(void)secret_flag;
	return zvc::window_event_result::handled; // TODO(unbuilt): shows the score screen and starts the next level
}

}
