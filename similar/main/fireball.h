// Explosions and drops: explosion objects, debris, what dying objects leave behind, and the exploding
// walls (up to 10 blastable walls blowing up at once), which a level load empties.
#pragma once

namespace ZV_NS {

// Frees every exploding-wall entry (level load).
void exploding_walls_reset();

}
