/*
 * Turns the argument list into an Options value in one pass, stopping at the first argument it
 * cannot accept. Numbers go through one strict parser, and options with a value pull in the
 * following argument through a small helper. Rules that tie two options together wait until the
 * loop is over, so the order on the command line does not matter. The help text repeats the ranges
 * and defaults in words, so both have to change together.
 */
#include "platform/sdl/options.h"

#include <charconv>

#include "runtime/excerpt.h"

namespace platform {
namespace {

// Succeeds only when all of `s` is one decimal number that fits T: "60" gives 60, while "60x"
// leaves `ptr` short of `end`, and "", " 60" and "+60" fail as well. A signed T lets "-5" through,
// so callers check the range themselves.
template <class T>
bool parse_number(const std::string& s, T* out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// A repeated option replaces its earlier value, except --screenshot, which adds to a list. --help
// does not end the parse: a bad option after it still gives the error instead of the help text.
// `error` is written only on failure.
std::optional<Options> parse_command_line(int argc, const char* const* argv, std::string* error) {
    Options o;
    auto fail = [&](const std::string& message) -> std::optional<Options> {
        *error = message;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it as an option: "--room --headless" names a room "--headless". False when
        // nothing follows.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!value(&v) || !parse_number(v, &o.frames) || o.frames < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
        } else if (arg == "--seed") {
            // For an unsigned type from_chars accepts no minus sign, so "-1" already fails in the
            // parse and no range check is needed.
            unsigned long long seed = 0;
            if (!value(&v) || !parse_number(v, &seed))
                return fail("--seed needs a whole number, 0 or more");
            o.seed = seed;
        } else if (arg == "--save-dir") {
            // An empty folder is refused because an empty field stands for "not given", which main
            // replaces with the default folder.
            if (!value(&o.save_dir) || o.save_dir.empty()) return fail("--save-dir needs a folder");
        } else if (arg == "--assets") {
            if (!value(&o.assets_dir) || o.assets_dir.empty()) return fail("--assets needs a folder");
        } else if (arg == "--input") {
            if (!value(&o.input_file) || o.input_file.empty()) return fail("--input needs a file");
        } else if (arg == "--record") {
            if (!value(&o.record_file) || o.record_file.empty()) return fail("--record needs a file");
        } else if (arg == "--room") {
            if (!value(&o.room) || o.room.empty()) return fail("--room needs a room name");
        } else if (arg == "--mode") {
            if (!value(&v) || !parse_number(v, &o.mode) || o.mode < 0)
                return fail("--mode needs a whole number, 0 or more");
        } else if (arg == "--renderer") {
            // "auto" given here differs from no option at all: renderer_choice() looks at
            // TOMBLEWUSK_RENDERER only while this string is empty.
            if (!value(&o.renderer) ||
                (o.renderer != "auto" && o.renderer != "software" && o.renderer != "accelerated"))
                return fail("--renderer needs auto, software or accelerated");
        } else if (arg == "--screenshot") {
            Screenshot shot;
            // The first colon splits the value, so the file name may hold more of them:
            // "12:a:b.png" has its colon at 2, giving frame 12 and file "a:b.png". A missing value
            // counts as no colon, which is tested first because the substr calls rely on a real
            // position. "12:" fails since nothing follows the colon.
            const auto colon = value(&v) ? v.find(':') : std::string::npos;
            if (colon == std::string::npos || !parse_number(v.substr(0, colon), &shot.frame) ||
                shot.frame < 1 || colon + 1 == v.size())
                return fail("--screenshot needs FRAME:FILE.png with a frame of 1 or more");
            shot.file = v.substr(colon + 1);
            o.screenshots.push_back(shot);
        } else {
            // Bare words end up here too, as does "--frames=10": a value is only taken from a
            // separate argument.
            return fail("unknown option " + rt::excerpt(arg));
        }
    }
    // A mode of -1 means none was given, so mode 0 needs a room as well.
    if (o.mode >= 0 && o.room.empty()) return fail("--mode needs --room");
    // A headless run's input is its script alone: there is nothing to record.
    if (o.headless && !o.record_file.empty())
        return fail("--record needs a window: a headless run plays only its --input script");
    if (o.headless && !o.screenshots.empty())
        return fail("--screenshot needs the renderer: leave out --headless "
                    "(SDL_VIDEODRIVER=offscreen or dummy works without a display)");
    for (const auto& shot : o.screenshots) {
        // The last frame itself is allowed: with --frames 10 a shot of frame 10 passes and 11 is
        // refused. A negative `frames` sets no limit.
        if (o.frames >= 0 && shot.frame > o.frames)
            return fail("--screenshot frame " + std::to_string(shot.frame) + " comes after --frames " +
                        std::to_string(o.frames));
    }
    return o;
}

std::string usage_text() {
    return R"(usage: tomblewusk [options]

Options:
  --help               this text
  --headless           no window and no sound device: deterministic frames as
                       fast as possible, the clock at frame * 1000 / 60 ms
  --frames N           stop after N frames (exit status 0)
  --seed S             fixed random seed: the same seed and input give the same game
  --save-dir DIR       folder of save.ini (default: the user's data folder)
  --assets DIR         assets folder (default: the assets folder beside the binary)
  --input FILE         scripted touch and key input (format below)
  --record FILE        in a window, write every frame's touch and key input to
                       FILE at the end, in the same format: with the same
                       --seed, --input FILE plays the game again frame for
                       frame; FILE is opened at start
  --screenshot F:FILE  save what the renderer shows after frame F as a PNG of
                       1080x1920; may be repeated; also works with
                       SDL_VIDEODRIVER=offscreen or dummy (software renderer)
  --renderer R         auto (default), software or accelerated; auto keeps a
                       hardware GPU renderer and otherwise draws in software;
                       the TOMBLEWUSK_RENDERER variable does the same
  --room NAME          start in this room (tests and pictures)
  --mode N             with --room: the global mode to set first

Input script: one event per line, '#' starts a comment:
  <frame> down <x> <y>     touch goes down
  <frame> move <x> <y>     touch moves
  <frame> up <x> <y>       touch goes up
  <frame> space down|up    space key pressed / released (held in between)
Frames count from 1 (the first frame after start). x and y are screen units
of the 1080x1920 portrait view; several events of one frame happen in the
order written. In a window the script's touches come before the real ones.

Exit status: 0 when the game ends, the window is closed, --frames is reached
or SIGINT, SIGTERM or SIGHUP arrives; 2 for a bad option, a bad input script,
a --record file that cannot be written or a missing or broken asset (one line
on stderr naming the file); 1 when another running game uses the save folder,
SDL cannot start, a window run finds no display (run with --headless instead)
or a screenshot or the recording cannot be saved.
)";
}

}  // namespace platform
