// The game's sound loops: music levels 0..3 and rain levels 0..2, all looped
// at one priority; a level step cross-fades over 5200 ms.
#pragma once

namespace game {

inline constexpr const char* kSongs[4] = {"Song_0", "Song_1", "Song_2", "Song_3"};
inline constexpr const char* kRains[3] = {"Rain_0", "Rain_1", "Rain_2"};
constexpr int kLoopPriority = 10;
constexpr double kCrossFadeMs = 5200;

}  // namespace game
