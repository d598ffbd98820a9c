/*
 * Puts looping sound channels back to their lowest level, stopping a channel's loops only when a
 * level above the first is playing.
 */
#include "core/sounds.h"

#include <algorithm>

namespace game {

void restart_channel_at_first_level(rt::SoundModel& sound, std::span<const char* const> loops) {
    // The search starts past the first loop, so loops must not be empty.
    const bool higher_playing = std::any_of(loops.begin() + 1, loops.end(),
                                            [&](const char* s) { return sound.is_playing(s); });
    if (higher_playing) {
        for (const char* s : loops) sound.stop(s);
    }
    if (!sound.is_playing(loops[0])) sound.play(loops[0], kLoopPriority, true);
}

void restart_sound_loops(rt::SoundModel& sound, bool music_on, bool sfx_on) {
    // Gains are reset for a switched-off channel too, but its loops are neither stopped nor
    // started.
    for (const char* s : kSongs) sound.set_gain(s, 1, 0);
    for (const char* s : kRains) sound.set_gain(s, 1, 0);
    if (music_on) restart_channel_at_first_level(sound, kSongs);
    if (sfx_on) restart_channel_at_first_level(sound, kRains);
}

}  // namespace game
