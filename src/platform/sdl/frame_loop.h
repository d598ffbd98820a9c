// The two ways to run the installed game: in a window at 60 frames per
// second in real time, or headless as fast as possible. Both return the
// process's exit status.
#pragma once
#include "platform/sdl/options.h"
#include "runtime/headless.h"
#include "runtime/world.h"

namespace platform {

// SIGINT and SIGTERM end the game as closing the window does: the loops stop
// at the next frame and the process exits normally, storing what is pending.
void install_stop_signals();
bool stop_requested();

// Starts SDL's video to see whether a real display is there (SDL's offscreen or
// dummy driver only when asked for by name); the error line when not.
std::optional<std::string> probe_display();
int run_windowed(rt::World& world, const Options& options, const rt::InputScript& script);
int run_headless(rt::World& world, const Options& options, const rt::InputScript& script);

}  // namespace platform
