// The audio device: our own callback mixer of the runtime's sound model.
// Once per frame the main thread reports the voices that played out and
// hands the mixer a copy of the model; the callback keeps a sample cursor
// per voice, loops, holds paused voices where they are, and ramps each
// sound's gain across every buffer from the model's fades read on its own
// clock, so fades are smooth between frames. No device: the game runs silent.
#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/asset_loader.h"
#include "runtime/sound.h"

namespace platform {

// Milliseconds on the clock that the world and the mixer share.
double real_time_ms();

class SdlAudio {
public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    // Opens the device, paused, and has the loader decode the sounds at its
    // rate. Without a device it prints one warning and stays silent (the
    // sounds are still decoded, to be sure that they would play).
    void open(AssetLoader& assets);
    // Takes the decoded sounds (game::sound_names()) as clips and starts the
    // device. Stops early when one did not decode (AssetLoader::wait_all
    // names it).
    std::optional<std::string> take_sounds(AssetLoader& assets);
    // On the main thread, once per frame.
    void sync(rt::SoundModel& model);

private:
    struct Clip {
        std::vector<Sint16> samples;  // 16-bit PCM at the device's rate, interleaved if stereo
        std::size_t frames = 0;
        int channels = 1;  // 1 or 2, as the file has it
    };
    struct Cursor {
        std::size_t frame = 0;
        bool done = false;
    };
    static void callback(void* self, Uint8* stream, int len);
    void mix(float* out, std::size_t frames);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::map<std::string, Clip> clips_;

    // Shared with the callback, under the device lock.
    std::optional<rt::SoundModel> model_;
    std::vector<rt::VoiceId> finished_;

    // The callback's own.
    std::unordered_map<rt::VoiceId, Cursor> cursors_;
    std::map<std::string, double> gains_;  // gain at the end of the last buffer
    struct Ramp {
        const std::string* sound;  // a voice's name, alive while the buffer mixes
        double from, to;
    };
    std::vector<Ramp> ramps_;  // this buffer's gain ramps, one per sound
};

}  // namespace platform
