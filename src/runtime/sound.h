// The sound model: which sounds play, looped or not, paused or not, and at
// what gain, with linear fades on the real-time clock. Pure logic: an audio
// device (or nothing, when there is none) renders what it says.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/clock.h"

namespace rt {

using VoiceId = std::uint64_t;

struct Voice {
    VoiceId id = 0;
    std::string sound;
    bool loop = false;
    int priority = 0;
    bool paused = false;
};

class SoundModel {
public:
    explicit SoundModel(const Clock& clock) : clock_(&clock) {}

    // Starts a new instance of a sound; several instances of one sound may play.
    VoiceId play(const std::string& sound, int priority, bool loop);
    void stop(const std::string& sound);    // every instance of the sound
    void pause(const std::string& sound);   // every instance
    void resume(const std::string& sound);  // every paused instance
    void stop_all();

    // True while an instance exists, playing or paused.
    bool is_playing(const std::string& sound) const;
    // True while an instance of it is paused.
    bool is_paused(const std::string& sound) const;

    // The gain of a sound (all its instances, also later ones), from its
    // current value to `gain` linearly over `ms` milliseconds (0: at once).
    void set_gain(const std::string& sound, double gain, double ms);
    double gain(const std::string& sound) const;  // now; 1 for a sound never set
    double gain_at(const std::string& sound, double ms) const;  // for the audio device's own clock

    const std::vector<Voice>& voices() const { return voices_; }
    // The device reports that a voice that does not loop has played out.
    void voice_finished(VoiceId id);

private:
    struct Fade {
        std::string sound;
        double from = 1, to = 1;
        double start_ms = 0, length_ms = 0;
    };
    const Fade* fade_of(const std::string& sound) const;

    const Clock* clock_;
    std::vector<Voice> voices_;
    std::vector<Fade> fades_;
    VoiceId next_id_ = 1;
};

}  // namespace rt
