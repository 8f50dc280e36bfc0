#include "similar/main/titles.h"

namespace ZV_NS {

void show_startup_titles()
{
	// TODO(unbuilt): plays the intro movies, logo screens, title song and title pictures unless "-notitles"
}

void show_exit_order_screen()
{
	// TODO(unbuilt): shows the closing order or warning picture unless "-notitles"
}

}
