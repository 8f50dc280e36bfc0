#include "similar/main/titles.h"
#include "common/include/unbuilt.h"

namespace ZV_NS {

void show_startup_titles()
{
	// TODO(unbuilt): plays the intro movies, logo screens, title song and title pictures unless "-notitles"
}

ZV_UNBUILT void show_exit_order_screen()
{
	// TODO(unbuilt): shows the closing order or warning picture unless "-notitles"
}

ZV_UNBUILT void credits_show(const char *filename)
{
	(void)filename; // TODO(unbuilt): scrolls the credits text over the star field until its window closes
}

ZV_UNBUILT void run_briefing(const char *filename, int level)
{
	(void)filename, (void)level; // TODO(unbuilt): shows the level's screens of the briefing file
}

}
