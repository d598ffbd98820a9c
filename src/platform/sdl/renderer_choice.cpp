#include "platform/sdl/renderer_choice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// The name of the GL implementation SDL's GL renderers would run on, lower
// case; empty when no GL context opens. Asked of a bare context on a hidden
// 1x1 window.
std::string gl_implementation() {
    std::string lower;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return lower;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
        if (name) lower = reinterpret_cast<const char*>(name);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

struct GlProbe {
    pid_t pid = -1;
    int fd = -1;
};
GlProbe gl_probe;

// The child's answer; nothing when no probe runs or it gives no answer in time.
std::optional<std::string> gl_probe_answer() {
    if (gl_probe.pid < 0) return std::nullopt;
    std::string answer;
    bool complete = false;
    pollfd p{gl_probe.fd, POLLIN, 0};
    char buffer[256];
    while (::poll(&p, 1, 3000) > 0) {
        const ssize_t n = ::read(gl_probe.fd, buffer, sizeof buffer);
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(gl_probe.fd);
    if (!complete) ::kill(gl_probe.pid, SIGKILL);
    ::waitpid(gl_probe.pid, nullptr, 0);
    gl_probe = GlProbe{};
    if (!complete) return std::nullopt;
    return answer;
}

// Mesa's software rasterisers: a GPU renderer on them costs more than
// drawing in software.
bool software_gl(const std::string& implementation) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (implementation.find(name) != std::string::npos) return true;
    }
    return false;
}

// Whether the machine has a device node that a GPU's GL driver opens. Without
// one every GL is a software rasteriser, and asking which (the probe loads
// the GL libraries: some 100 ms on a machine without a GPU) would only delay
// the first frame.
bool gpu_device_present() {
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0", "/dev/mali0", "/dev/kgsl-3d0",
                             "/dev/pvr_sync", "/dev/vchiq"}) {
        if (std::filesystem::exists(node, ec)) return true;
    }
    return false;
}

}  // namespace

std::string renderer_choice(const std::string& option) {
    if (!option.empty()) return option;
    const char* env = std::getenv("TOMBLEWUSK_RENDERER");
    return env && *env ? env : "auto";
}

void start_gl_probe(const std::string& renderer_option) {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const char* render = std::getenv("SDL_RENDER_DRIVER");
    if (renderer_choice(renderer_option) != "auto" || (render && *render) ||
        (video && (SDL_strcasecmp(video, "offscreen") == 0 || SDL_strcasecmp(video, "dummy") == 0)) ||
        !gpu_device_present())
        return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int null_fd = ::open("/dev/null", O_WRONLY);
        if (null_fd >= 0) ::dup2(null_fd, 2);
        std::string answer;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) answer = gl_implementation();
        const ssize_t written = ::write(fds[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return;
    }
    gl_probe.pid = pid;
    gl_probe.fd = fds[0];
}

RendererPick pick_renderer(SDL_Window* window, const std::string& choice) {
    RendererPick pick;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless_driver =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);

    const char* asked_driver = std::getenv("SDL_RENDER_DRIVER");
    const bool asked_software = asked_driver && SDL_strcasecmp(asked_driver, "software") == 0;
    bool& software = pick.software;
    software = choice == "software" || headless_driver || asked_software;
    pick.why = headless_driver ? "no display" : choice == "auto" && !asked_software ? "" : "asked for";
    if (!software && choice == "auto" && !(asked_driver && *asked_driver) && !gpu_device_present()) {
        pick.why = "no GPU device";
        software = true;
    }
    if (!software && choice == "auto" && !(asked_driver && *asked_driver)) {
        // The child's answer spares this process the GL libraries when
        // they would only be a software rasteriser.
        const std::optional<std::string> answer = gl_probe_answer();
        const std::string gl = answer ? *answer : gl_implementation();
        if (software_gl(gl)) {
            pick.why = "GL is " + gl;
            software = true;
        } else {
            pick.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            pick.why = !pick.renderer ? "no accelerated renderer" : gl.empty() ? "accelerated" : "GL is " + gl;
            software = !pick.renderer;
        }
    }
    return pick;
}

}  // namespace platform
