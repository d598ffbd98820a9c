// The game's sound loops: music levels 0..3 and rain levels 0..2, all looped
// at one priority; a level step cross-fades over 5200 ms.
#pragma once
#include <span>

#include "runtime/sound.h"

namespace game {

inline constexpr const char* kSongs[4] = {"Song_0", "Song_1", "Song_2", "Song_3"};
inline constexpr const char* kRains[3] = {"Rain_0", "Rain_1", "Rain_2"};
constexpr int kLoopPriority = 10;
constexpr double kCrossFadeMs = 5200;

// Brings a channel back to its first level: the level-0 loop alone, afresh
// when a higher level was playing, untouched when it played alone.
void restart_channel_at_first_level(rt::SoundModel& sound, std::span<const char* const> loops);

// Every loop back at full gain, and each channel that is switched on back at
// its first level (as a new game and the title room start them).
void restart_sound_loops(rt::SoundModel& sound, bool music_on, bool sfx_on);

}  // namespace game
