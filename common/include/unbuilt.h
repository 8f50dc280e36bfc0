// Marks the definition of a TODO(unbuilt) stub, the stand-in body of a function whose module is not
// built yet. The definition is weak, so the simulation harness's recording seam (tests/support) can
// stand in for one stub at link time while the rest of its module links as usual. Building the
// function drops the mark together with the stub (and the seam's stand-in).
#pragma once

#define ZV_UNBUILT [[gnu::weak]]

// Marks a built function or table that a test's recording seam stands in for: the answers of the game
// sequence to the object frame (a death, the level number), the exit sequence and the wall effects under the game frame, and
// the new game the main menu starts, which those tests choose or record themselves. Weak for the same reason as a stub; unlike a stub, it is the real body.
#define ZV_SEAM_POINT [[gnu::weak]]
