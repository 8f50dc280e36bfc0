// Cockpit and gauges. For now only the colour index the gauges cache between frames.
#pragma once

namespace ZV_NS {

// The palette index the gauges last looked up for their text; -1 looks it up again (after a palette change).
extern int Gauges_cached_colour;

// Forgets the values the gauges last drew, so everything is drawn again.
void gauges_reset_old_values();
// Adds points to the local player's score (extra lives every 50000 outside network games).
void add_points_to_score(int points);

}
