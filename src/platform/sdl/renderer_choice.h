// Which renderer draws the window: SDL's accelerated renderer on real
// hardware, else the game's own canvas into the window's framebuffer (see
// docs/platform.md), from the --renderer option, TOMBLEWUSK_RENDERER, SDL's
// own variables and what the machine has.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>

namespace platform {

// "auto", "software" or "accelerated": the option, else TOMBLEWUSK_RENDERER,
// else auto.
std::string renderer_choice(const std::string& option);

// For the auto choice, starts asking which GL implementation SDL's GL
// renderers would run on, in a child process: loading a software GL costs
// tens of megabytes that a software-drawn game never gives back. Call while
// the process has one thread, before SDL starts; SdlRenderer::open takes the
// answer.
void start_gl_probe(const std::string& renderer_option);

// The choice made for a window.
struct RendererPick {
    bool software = false;             // the game's canvas into the window's framebuffer
    SDL_Renderer* renderer = nullptr;  // an accelerated renderer made while choosing, if one was
    std::string why;                   // for reports; empty when nothing needed saying
};

// `choice` is "auto", "software" or "accelerated". Auto keeps an
// accelerated renderer on real hardware and takes the software path when
// the GL behind it is a software rasteriser or none opens; under SDL's
// offscreen and dummy video drivers it is always software.
RendererPick pick_renderer(SDL_Window* window, const std::string& choice);

}  // namespace platform
