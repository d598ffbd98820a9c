/*
 * Plays the game's sounds by mixing decoded clips into SDL's audio buffers on SDL's audio thread.
 * The device is opened first, which fixes the rate for decoding; the clips are then moved in and
 * the device is unpaused. From then on each sync hands the mixer a copy of the sound model and
 * brings back the voices that have ended. The copy and the finished list are shared between the
 * two threads under SDL's device lock. Without a device, taking sounds and syncing do nothing.
 */
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cstdio>

#include "app/game.h"

namespace platform {

double real_time_ms() { return static_cast<double>(SDL_GetTicks64()); }

// Closing the device ends the callback, which uses this object's members, before they are
// destroyed.
SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::open(AssetLoader& assets) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    // Only the frequency may differ from the request; SDL converts the rest, so the mixer can
    // count on stereo floats. The device opens paused.
    SDL_AudioSpec have{};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        (device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE)) == 0) {
        std::fprintf(stderr, "warning: no audio device (%s); running silent\n", SDL_GetError());
        assets.decode_sounds(std::nullopt);
        return;
    }
    rate_ = have.freq;
    // Space for one ramp per sound name is set aside before the callback runs, so filling the list
    // need not allocate on the audio thread.
    ramps_.reserve(game::sound_names().size());
    assets.decode_sounds(rate_);
}

std::optional<std::string> SdlAudio::take_sounds(AssetLoader& assets) {
    if (!device_) return std::nullopt;
    const auto& names = game::sound_names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::optional<DecodedSound> sound = assets.take_sound(static_cast<int>(i));
        if (!sound) return std::nullopt;
        // Kept as 16-bit PCM, mono when the file is: an eighth of float
        // stereo for a mono file. Mixed into floats buffer by buffer.
        Clip clip;
        clip.channels = sound->channels;
        clip.frames = sound->samples.size() / static_cast<std::size_t>(sound->channels);
        clip.samples = std::move(sound->samples);
        // Empty clips are left out because the mixer reads a sample before it checks for the
        // clip's end.
        if (clip.frames > 0) clips_[names[i]] = std::move(clip);
    }
    // The callback first runs now, every clip in place.
    SDL_PauseAudioDevice(device_, 0);
    return std::nullopt;
}

void SdlAudio::sync(rt::SoundModel& model) {
    if (!device_) return;
    // Keeps the callback out while the lists change hands. Ended voices are reported before the
    // copy is made, so the copy already reflects that.
    SDL_LockAudioDevice(device_);
    std::vector<rt::VoiceId> finished;
    finished.swap(finished_);
    for (rt::VoiceId id : finished) model.voice_finished(id);
    model_ = model;
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::callback(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    // The length is in bytes and a stereo float frame takes 8 of them: 8192 bytes are 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(len) / (2 * sizeof(float));
    audio->mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    if (!model_ || frames == 0) return;
    const auto& voices = model_->voices();

    // Forget the voices the model no longer has.
    for (auto it = cursors_.begin(); it != cursors_.end();) {
        const bool alive = std::any_of(voices.begin(), voices.end(),
                                       [&](const rt::Voice& v) { return v.id == it->first; });
        it = alive ? std::next(it) : cursors_.erase(it);
    }

    // Each sound's gain ramps from where the last buffer ended to its value
    // at the end of this one.
    const double end_ms = real_time_ms() + static_cast<double>(frames) * 1000.0 / rate_;
    // A member list, reused: the audio thread allocates nothing per buffer.
    ramps_.clear();
    auto ramp_of = [&](const std::string& sound) -> const Ramp* {
        for (const Ramp& r : ramps_) {
            if (*r.sound == sound) return &r;
        }
        return nullptr;
    };
    for (const auto& v : voices) {
        // Voices of one sound share a ramp. The ramp points at the name inside the model's copy,
        // which stays unchanged while the callback holds the lock.
        if (ramp_of(v.sound)) continue;
        const double to = model_->gain_at(v.sound, end_ms);
        auto last = gains_.find(v.sound);
        // A sound with no earlier gain starts at its target instead of fading in.
        ramps_.push_back({&v.sound, last != gains_.end() ? last->second : to, to});
        gains_[v.sound] = to;
    }

    for (const auto& v : voices) {
        auto clip_it = clips_.find(v.sound);
        if (clip_it == clips_.end()) continue;
        const Clip& clip = clip_it->second;
        // A voice seen for the first time gets a cursor at frame 0. A paused one keeps its place.
        Cursor& cursor = cursors_[v.id];
        if (v.paused || cursor.done) continue;
        const Ramp* ramp = ramp_of(v.sound);
        const double from = ramp->from, to = ramp->to;
        // From 0 to 1 over 4 frames the gains are 0, 0.25, 0.5 and 0.75; the next buffer begins at
        // 1, so there is no jump.
        const double step = (to - from) / static_cast<double>(frames);
        constexpr double kFullScale = 1.0 / 32768.0;  // 16-bit sample to [-1, 1)
        const bool mono = clip.channels == 1;
        for (std::size_t i = 0; i < frames; ++i) {
            const auto gain = static_cast<float>((from + step * static_cast<double>(i)) * kFullScale);
            const std::size_t at = mono ? cursor.frame : 2 * cursor.frame;
            out[2 * i] += static_cast<float>(clip.samples[at]) * gain;
            out[2 * i + 1] += static_cast<float>(clip.samples[mono ? at : at + 1]) * gain;
            // A looping voice goes on from frame 0 within the same buffer, without a gap. Any
            // other is marked done, so it is reported once and stays silent until the model drops
            // it.
            if (++cursor.frame == clip.frames) {
                cursor.frame = 0;
                if (!v.loop) {
                    cursor.done = true;
                    finished_.push_back(v.id);
                    break;
                }
            }
        }
    }
    // Clamped only after all voices are summed, since loud ones together can pass full scale: 0.8
    // + 0.5 becomes 1.
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
