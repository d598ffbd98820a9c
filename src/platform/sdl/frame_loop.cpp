#include "platform/sdl/frame_loop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sdl/asset_loader.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/start_time.h"
#include "platform/sdl/startup.h"

namespace platform {
namespace {

volatile std::sig_atomic_t stop_signal = 0;

void on_stop_signal(int) { stop_signal = 1; }

constexpr double kFramesPerSecond = 60;
constexpr int kMostFramesPerIteration = 2;

bool finished(const rt::World& world, const Options& options) {
    return world.game_ended() || (options.frames >= 0 && world.frame() >= options.frames);
}

class WindowedGame {
public:
    WindowedGame(rt::World& world, const Options& options, const rt::InputScript& script, AssetLoader& assets,
                 RecordFile& record, const std::function<std::optional<std::string>()>& started)
        : world_(world), options_(options), assets_(assets), record_(record), started_(started), script_(script),
          shots_(options.screenshots) {
        std::stable_sort(shots_.begin(), shots_.end(),
                         [](const Screenshot& a, const Screenshot& b) { return a.frame < b.frame; });
    }

    int run() {
        if (auto e = window_.open("Tomble Wusk", kFirstWindowWidth, kFirstWindowHeight)) return fail(*e, 1);
        if (auto e = renderer_.open(window_.get(), options_.renderer)) return fail(*e, 1);
        renderer_.warm_up();
        // The world is the game's install's until it has started.
        if (auto e = started_()) return fail(*e, 2);
        if (auto e = renderer_.load_fonts(world_, assets_)) return fail(*e, 2);
        audio_.open(assets_);
        const int status = loop();
        if (status == 0 && finished(world_, options_) && hold_asked()) hold_last_frame();
        // Whatever ended the loop, the game ends with status 2 if a file is
        // broken, and stores nothing then.
        if (!loading_over_) {
            if (auto failed = finish_loading()) return *failed;
        }
        // Sprites still being decoded again at a new window scale are taken,
        // so that the report names the scale the run settled at.
        renderer_.take_sprites(assets_);
        report_frames();
        if (auto failed = save_recording()) return *failed;
        return status;
    }

private:
    static int fail(const std::string& line, int status) {
        print_error(line);
        return status;
    }

    // For measuring (bench/window_cost.sh, bench/first_frame.sh):
    // TOMBLEWUSK_FRAME_REPORT=1 prints at exit a line with the frames run and
    // shown and the renderer used, the scale the sprites are drawn at, and a
    // line with how long after the process started the first frame was
    // presented and every file decoded.
    void report_frames() const {
        const char* report = std::getenv("TOMBLEWUSK_FRAME_REPORT");
        if (!report || std::strcmp(report, "1") != 0) return;
        std::fprintf(stderr, "frames: %ld run, %ld shown; renderer: %s\n", world_.frame(), shown_,
                     renderer_.description().c_str());
        std::fprintf(stderr, "sprites drawn at scale %s\n", renderer_.sprite_scales().c_str());
        if (const std::string canvas = renderer_.canvas_report(); !canvas.empty())
            std::fprintf(stderr, "%s\n", canvas.c_str());
        if (shown_ > 0)
            std::fprintf(stderr,
                         "first frame presented %.1f ms after start (process start time; %.1f ms after main); "
                         "every image and sound decoded %.1f ms after start\n",
                         first_shown_after_start_, first_shown_after_main_, loaded_after_start_);
    }

    // The files the first frame did not draw: every image and sound decoded
    // and made into textures and clips, the rest of the decoding done here
    // too. Then the save file, held until now, may be stored. A file that
    // does not decode stops the game with its line and status 2, nothing
    // stored.
    std::optional<int> finish_loading() {
        loading_over_ = true;
        if (auto e = renderer_.take_sprites(assets_)) return fail(*e, 2);
        if (auto e = audio_.take_sounds(assets_)) return fail(*e, 2);
        if (auto e = assets_.wait_all()) return fail(*e, 2);
        assets_.stop();
        world_.save_folder().release_stores();
        loaded_after_start_ = ms_since_process_start();
        return std::nullopt;
    }

    // Fixed 60 frames per second on the performance counter. At most two
    // frames run per pass; after a longer stall (a dragged window, a slow
    // machine) the rest is dropped instead of raced through. A minimised
    // window runs no frames and only waits for events.
    int loop() {
        const double ticks_per_frame = static_cast<double>(SDL_GetPerformanceFrequency()) / kFramesPerSecond;
        Uint64 last = SDL_GetPerformanceCounter();
        double owed = ticks_per_frame;  // the first frame runs at once
        while (!finished(world_, options_)) {
            SDL_Event e;
            // Waits in short steps, so that a stop signal is seen.
            if (window_.minimised() && SDL_WaitEventTimeout(&e, 100)) handle(e);
            while (SDL_PollEvent(&e)) handle(e);
            if (input_.quit_requested() || stop_requested()) return 0;
            const Uint64 now = SDL_GetPerformanceCounter();
            owed += static_cast<double>(now - last);
            last = now;
            if (window_.minimised()) {
                owed = 0;
                // Hidden from the start: the files are taken all the same.
                if (!loading_over_) {
                    if (auto failed = finish_loading()) return *failed;
                }
                continue;
            }
            int ran = 0;
            // Until every file has decoded, one frame a pass (see finish_loading).
            const int most = loading_over_ ? kMostFramesPerIteration : 1;
            while (owed >= ticks_per_frame && ran < most && !finished(world_, options_)) {
                owed -= ticks_per_frame;
                ++ran;
                auto status = step();
                if (status) return *status;
            }
            if (owed >= ticks_per_frame) owed = 0;
            if (ran > 0) {
                renderer_.draw(world_);
                renderer_.present();
                if (shown_++ == 0) {
                    first_shown_after_start_ = ms_since_process_start();
                    first_shown_after_main_ = ms_since_main();
                }
                // The first frame is drawn with what it needs; no other
                // frame runs before every file has decoded.
                if (!loading_over_) {
                    if (auto failed = finish_loading()) return *failed;
                } else if (shots_.empty()) {
                    renderer_.follow_window_scale(assets_);
                }
            }
            // Sleeps to the microsecond until the next frame is due, right
            // after this one is shown too: waking early would poll the
            // display's connection again for nothing.
            const double waited = owed + static_cast<double>(SDL_GetPerformanceCounter() - last);
            const double wait_us = (ticks_per_frame - waited) * 1e6 / static_cast<double>(SDL_GetPerformanceFrequency());
            if (wait_us >= 1) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(wait_us)));
        }
        return 0;
    }

    void handle(const SDL_Event& e) {
        window_.handle_event(e);
        renderer_.handle_event(e);
        input_.handle_event(e, window_);
    }

    // For measuring (bench/window_capture.sh): TOMBLEWUSK_HOLD_LAST_FRAME=1
    // keeps the window up once the game has ended or --frames is reached,
    // showing the last frame, until a stop signal or the window is closed.
    // Anything that happens to the window has that frame drawn and shown
    // whole again, so that what the window showed after its frames of
    // changes can be captured and compared with the same frame drawn whole.
    static bool hold_asked() {
        const char* hold = std::getenv("TOMBLEWUSK_HOLD_LAST_FRAME");
        return hold && std::strcmp(hold, "1") == 0;
    }

    void hold_last_frame() {
        std::fprintf(stderr, "holding frame %ld\n", world_.frame());
        while (!input_.quit_requested() && !stop_requested()) {
            SDL_Event e;
            bool window_event = false;
            while (SDL_PollEvent(&e)) {
                handle(e);
                window_event = window_event || e.type == SDL_WINDOWEVENT;
            }
            if (window_event) {
                renderer_.draw(world_);
                renderer_.present();
            }
            SDL_Delay(10);
        }
    }

    // Runs one frame; a screenshot of it is drawn and saved at once. Returns
    // an exit status when a sprite it draws does not decode or a screenshot
    // cannot be saved.
    std::optional<int> step() {
        const rt::DeviceViewport viewport = window_.viewport();
        world_.set_device_viewport(viewport);
        rt::FrameInput& input = script_input_;
        script_cursor_.read(script_, world_.frame() + 1, viewport, input);
        const rt::FrameInput real = input_.take_frame();
        input.touch.insert(input.touch.end(), real.touch.begin(), real.touch.end());
        input.space_held = input.space_held || real.space_held;

        if (record_.is_open()) record(world_.frame() + 1, input, viewport);
        world_.clock().set(real_time_ms());
        world_.step_frame(input);
        // Before the first frame is drawn, the sprites it draws.
        if (!loading_over_) {
            if (auto e = renderer_.prepare(world_, assets_)) {
                loading_over_ = true;
                return fail(*e, 2);
            }
        }
        audio_.sync(world_.sound());

        resize_as_asked();
        while (next_shot_ < shots_.size() && shots_[next_shot_].frame <= world_.frame()) {
            const Screenshot& shot = shots_[next_shot_++];
            if (shot.frame != world_.frame()) continue;
            if (auto e = renderer_.save_png(world_, shot.file)) return fail(*e, 1);
        }
        return std::nullopt;
    }

    // For tests: TOMBLEWUSK_RESIZE="FRAME:WxH[,FRAME:WxH...]" sets the
    // window's size after those frames, as a player dragging its edge would.
    void resize_as_asked() {
        if (!resizes_read_) {
            resizes_read_ = true;
            const char* asked = std::getenv("TOMBLEWUSK_RESIZE");
            long frame = 0;
            int w = 0, h = 0, used = 0;
            for (const char* at = asked ? asked : ""; std::sscanf(at, "%ld:%dx%d%n", &frame, &w, &h, &used) == 3;) {
                resizes_.push_back({frame, w, h});
                at += used;
                if (*at != ',') break;
                ++at;
            }
        }
        for (const Resize& r : resizes_) {
            if (r.frame == world_.frame() && r.w > 0 && r.h > 0) SDL_SetWindowSize(window_.get(), r.w, r.h);
        }
    }

    // Keeps a frame's input as a script in screen units of the 1080x1920 view.
    void record(long frame, const rt::FrameInput& input, const rt::DeviceViewport& vp) {
        for (const rt::TouchEvent& e : input.touch) {
            const double x = (e.raw_x - vp.x) * kViewWidth / vp.w;
            const double y = (e.raw_y - vp.y) * kViewHeight / vp.h;
            if (e.type == rt::TouchEvent::Type::down) recorded_.down(frame, x, y);
            if (e.type == rt::TouchEvent::Type::move) recorded_.move(frame, x, y);
            if (e.type == rt::TouchEvent::Type::up) recorded_.up(frame, x, y);
        }
        if (input.space_held != space_recorded_) recorded_.space(frame, input.space_held);
        space_recorded_ = input.space_held;
    }

    std::optional<int> save_recording() const {
        if (!record_.is_open()) return std::nullopt;
        if (auto e = record_.write(recorded_.to_text())) return fail(*e, 1);
        return std::nullopt;
    }

    rt::World& world_;
    const Options& options_;
    AssetLoader& assets_;
    RecordFile& record_;
    // Owned: the caller's function may be a temporary made for the call.
    const std::function<std::optional<std::string>()> started_;
    // Every image and sound decoded and taken, or the game stopped for one
    // that did not decode.
    bool loading_over_ = false;
    rt::InputScript recorded_;
    bool space_recorded_ = false;
    const rt::InputScript& script_;
    rt::InputScript::Cursor script_cursor_;  // the script is read forward, frame by frame
    rt::FrameInput script_input_;
    std::vector<Screenshot> shots_;
    std::size_t next_shot_ = 0;
    struct Resize {
        long frame;
        int w, h;
    };
    std::vector<Resize> resizes_;
    bool resizes_read_ = false;
    SdlWindow window_;
    SdlRenderer renderer_;
    SdlAudio audio_;
    SdlInput input_;
    long shown_ = 0;  // frames presented
    double first_shown_after_start_ = 0, first_shown_after_main_ = 0, loaded_after_start_ = 0;  // ms
};

// SDL_Init of video and events. Display libraries probed on the way print
// their own complaints (Wayland without XDG_RUNTIME_DIR); what matters comes
// back through SDL_GetError.
int init_video_quietly() {
    const int saved_stderr = ::dup(2);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (saved_stderr >= 0 && null_fd >= 0) ::dup2(null_fd, 2);
    const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (saved_stderr >= 0 && null_fd >= 0) ::dup2(saved_stderr, 2);
    if (null_fd >= 0) ::close(null_fd);
    if (saved_stderr >= 0) ::close(saved_stderr);
    return started;
}

std::optional<std::string> check_display() {
    const char* chosen = SDL_GetCurrentVideoDriver();
    if (!chosen || (std::strcmp(chosen, "offscreen") != 0 && std::strcmp(chosen, "dummy") != 0))
        return std::nullopt;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && SDL_strcasecmp(asked, chosen) == 0) return std::nullopt;
    return std::string("no display (SDL fell back to its ") + chosen +
           " driver): set DISPLAY or WAYLAND_DISPLAY, or run with --headless";
}

}  // namespace

std::optional<std::string> start_video() {
    // A touch is counted once: no mouse events made from touches and no
    // touch events made from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::optional<std::string> error;
    if (init_video_quietly() != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
    } else {
        // Without a display SDL falls back to a driver that shows nothing:
        // the game would run unseen. Only asked for by name is it a real choice.
        error = check_display();
    }
    if (error) SDL_Quit();
    return error;
}

void stop_video() { SDL_Quit(); }

void install_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool stop_requested() { return stop_signal != 0; }

double first_sprite_scale(const Options& options) {
    if (options.headless || !options.screenshots.empty()) return 1;
    return static_cast<double>(kFirstWindowWidth) / kViewWidth;
}

int run_windowed(rt::World& world, const Options& options, const rt::InputScript& script, AssetLoader& assets,
                 RecordFile& record, const std::function<std::optional<std::string>()>& started) {
    if (TTF_Init() != 0) {
        print_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        SDL_Quit();
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);  // screenshots
    int status = 0;
    {
        WindowedGame game(world, options, script, assets, record, started);
        status = game.run();
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return status;
}

int run_headless(rt::World& world, const Options& options, const rt::InputScript& script) {
    rt::HeadlessDriver driver(world);
    while (!finished(world, options) && !stop_requested()) driver.run_frame(script);
    return 0;
}

}  // namespace platform
