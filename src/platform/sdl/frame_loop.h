// The two ways to run the installed game: in a window at 60 frames per
// second in real time, or headless as fast as possible. Both return the
// process's exit status.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/sdl/asset_loader.h"
#include "platform/sdl/options.h"
#include "platform/sdl/record_file.h"
#include "runtime/headless.h"
#include "runtime/world.h"

namespace platform {

// SIGINT, SIGTERM and SIGHUP (the terminal that started the game closed) end
// the game as closing the window does: the loops stop at the next frame and
// the process exits normally, storing what is pending.
void install_stop_signals();
bool stop_requested();

// Starts SDL's video for a window run, which goes on with it, and sees
// whether a real display is there (SDL's offscreen or dummy driver only when
// asked for by name); the error line, SDL stopped again, when not.
std::optional<std::string> start_video();
// Stops it when the game does not start.
void stop_video();
// The scale sprites are first decoded at: the new window's, or whole for a
// run that takes screenshots (pictures are 1080x1920) and headless.
double first_sprite_scale(const Options& options);
// Runs the game in a window, taking the decoded files from `assets`: the
// first frame is drawn as soon as the sprites it draws are decoded, and no
// other frame runs before every image and sound has decoded. A file that
// does not decode stops the game there with one line and status 2; the save
// folder's stores, held until then (SaveFolder::hold_stores), are released
// once every file has decoded. `started` waits for the game to have
// started (the window opens meanwhile); its failure line stops the run with
// status 2. With --record, the frames' input is written to `record` at the
// end. Stops SDL at the end.
int run_windowed(rt::World& world, const Options& options, const rt::InputScript& script, AssetLoader& assets,
                 RecordFile& record, const std::function<std::optional<std::string>()>& started);
int run_headless(rt::World& world, const Options& options, const rt::InputScript& script);

}  // namespace platform
