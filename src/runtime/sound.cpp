/*
 * Models which sounds are playing and how loud they are, without producing any audio itself. Each
 * play() adds a voice of its own, while stop, pause and resume act on all voices of a name. Gains
 * are kept apart, one fade per name, and computed from the clock when asked for, so they outlast
 * the voices and apply to later ones.
 */
#include "runtime/sound.h"

#include <algorithm>

namespace rt {

VoiceId SoundModel::play(const std::string& sound, int priority, bool loop) {
    Voice v;
    v.id = next_id_++;
    v.sound = sound;
    v.loop = loop;
    v.priority = priority;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void SoundModel::stop(const std::string& sound) {
    std::erase_if(voices_, [&](const Voice& v) { return v.sound == sound; });
}

void SoundModel::pause(const std::string& sound) {
    for (Voice& v : voices_)
        if (v.sound == sound) v.paused = true;
}

void SoundModel::resume(const std::string& sound) {
    for (Voice& v : voices_)
        if (v.sound == sound) v.paused = false;
}

void SoundModel::stop_all() { voices_.clear(); }

bool SoundModel::is_playing(const std::string& sound) const {
    // A paused voice still counts as playing.
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == sound; });
}

bool SoundModel::is_paused(const std::string& sound) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.sound == sound && v.paused; });
}

// A new fade starts from wherever the old one stands now.
void SoundModel::set_gain(const std::string& sound, double gain, double ms) {
    const double now = clock_->now_ms();
    // Without a duration the fade has length 0 and both ends at the new gain, so it takes effect
    // at once.
    Fade f{sound, ms > 0 ? this->gain(sound) : gain, gain, now, ms > 0 ? ms : 0};
    auto it = std::find_if(fades_.begin(), fades_.end(), [&](const Fade& x) { return x.sound == sound; });
    if (it == fades_.end())
        fades_.push_back(std::move(f));
    else
        *it = std::move(f);
}

double SoundModel::gain(const std::string& sound) const { return gain_at(sound, clock_->now_ms()); }

double SoundModel::gain_at(const std::string& sound, double ms) const {
    const Fade* f = fade_of(sound);
    if (!f) return 1;
    // Testing the end first keeps a zero length from reaching the division. A fade from 1 to 0
    // begun at 1000 ms and lasting 500 gives 0.5 at 1250.
    if (ms >= f->start_ms + f->length_ms) return f->to;
    if (ms <= f->start_ms) return f->from;
    return f->from + (f->to - f->from) * (ms - f->start_ms) / f->length_ms;
}

void SoundModel::voice_finished(VoiceId id) {
    // A looping voice ignores the end of its sound and goes only through stop() or stop_all().
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id && !v.loop; });
}

const SoundModel::Fade* SoundModel::fade_of(const std::string& sound) const {
    for (const Fade& f : fades_)
        if (f.sound == sound) return &f;
    return nullptr;
}

}  // namespace rt
