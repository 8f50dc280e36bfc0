// The pilot list and the demo list: the list boxes of the main menu through which the pilot is chosen,
// created or deleted (the local player's callsign names the pilot's files) and through which demo files
// are played, deleted or converted. Each list owns its names from its opening until its window closes.
#pragma once

namespace ZV_NS {

// Opens the pilot list (1), or, when no pilot file exists, asks for a new pilot at once (0). Without a
// selected pilot the list can't be left with Escape.
int pilot_list_open();
// Asks for a new pilot's name and writes its files: 1 when created, 0 when cancelled (only when
// may_cancel) or when the program is asked to quit.
int pilot_new(bool may_cancel);
// Opens the list of demo files (1), or shows that there are none (0).
int demo_list_open();

}
