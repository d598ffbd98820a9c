// Sprites follow the window's scale: decoded at the first window's, and
// decoded again once the window has stayed at another size (dragged by the
// player; TOMBLEWUSK_RESIZE here), while the game plays on.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include "binary_run.h"

namespace e2e {
namespace {

struct ScaleCase {
    const char* name;
    const char* resize;  // TOMBLEWUSK_RESIZE
    const char* scale;   // the report's "sprites drawn at scale ..."
};

class WindowScale : public BinaryFixture<::testing::TestWithParam<ScaleCase>> {};

TEST_P(WindowScale, SpritesAreDrawnAtTheScaleTheWindowSettledAt) {
    const ScaleCase& c = GetParam();
    std::filesystem::create_directories(tmp.path() / "save");
    // 90 frames are 1.5 s in a window: time for the size to settle (0.3 s)
    // and every sprite to be decoded again.
    const auto r = run_binary({{"SDL_VIDEODRIVER", "offscreen"},
                               {"SDL_AUDIODRIVER", "dummy"},
                               {"TOMBLEWUSK_FRAME_REPORT", "1"},
                               {"TOMBLEWUSK_RESIZE", c.resize}},
                              {"--room", "rm_play", "--mode", "0", "--frames", "90", "--save-dir",
                               (tmp.path() / "save").string(), "--seed", "5"},
                              tmp.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("sprites drawn at scale ") + c.scale + "\n"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowScale,
                         ::testing::Values(ScaleCase{"FirstWindow", "", "0.5"},
                                           ScaleCase{"WholeView", "5:1080x1920", "1"},
                                           ScaleCase{"LargerThanTheView", "5:1300x2100", "1"},
                                           ScaleCase{"Quarter", "5:270x480", "0.25"},
                                           ScaleCase{"Letterboxed", "5:800x600", "0.3125"},
                                           // Passed through on the way back: never settled at.
                                           ScaleCase{"BackBeforeSettling", "5:1080x1920,8:540x960", "0.5"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace e2e
#endif
