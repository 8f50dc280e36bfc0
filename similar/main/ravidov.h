// The program's main: start-up in its fixed order, the event loop, and shutdown.
#pragma once

namespace ZV_NS {

// Runs the whole program; returns the process exit code.
int game_main(int argc, char *argv[]);

}
