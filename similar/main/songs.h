// Music: the song list and the song playing.
#pragma once

namespace ZV_NS {

// Stops all music and frees the song lists.
void music_shutdown();

}
