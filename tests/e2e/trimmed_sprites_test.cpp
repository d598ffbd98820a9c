// The shipped, trimmed sprite images draw the same pictures as images of
// whole frames: the binary's screenshots with the assets as shipped and with
// a copy whose images are put back to whole frames (and a sprite list
// without the trim columns) match pixel for pixel.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "binary_run.h"
#include "runtime/sprites.h"
#include "support/rgba_png.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedSprites = fs::path(GAME_ASSETS_DIR) / "sprites";

bool trimmed(const rt::SpriteInfo& s) { return s.trim_w != s.width || s.trim_h != s.height; }

// A copy of the assets in `dst` whose sprite images hold whole frames again,
// the pixels outside each trim rectangle clear.
void whole_frame_assets(const fs::path& dst) {
    rt::SpriteRegistry sprites;
    ASSERT_EQ(sprites.load((kShippedSprites / "sprites.txt").string()), std::nullopt);
    std::vector<std::string> rewritten = {"sprites/sprites.txt"};
    for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
        if (trimmed(*sprites.get(id))) rewritten.push_back("sprites/" + sprites.get(id)->name + ".png");
    }
    ASSERT_GT(rewritten.size(), 1u);
    mirror_assets(dst, rewritten);
    std::ofstream list(dst / "sprites" / "sprites.txt");
    for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
        const rt::SpriteInfo& s = *sprites.get(id);
        list << s.name << ' ' << s.frames << ' ' << s.width << ' ' << s.height << ' ' << s.origin_x << ' '
             << s.origin_y << ' ' << s.bbox_left << ' ' << s.bbox_top << ' ' << s.bbox_right << ' ' << s.bbox_bottom
             << '\n';
        if (!trimmed(s)) continue;
        const auto cut = test_png::read((kShippedSprites / (s.name + ".png")).string());
        ASSERT_TRUE(cut.has_value()) << s.name;
        ASSERT_EQ(cut->width, s.frames * s.trim_w) << s.name;
        test_png::Rgba whole;
        whole.width = s.frames * s.width;
        whole.height = s.height;
        whole.pixels.assign(static_cast<std::size_t>(whole.width) * static_cast<std::size_t>(whole.height) * 4, 0);
        for (int f = 0; f < s.frames; ++f) {
            for (int y = 0; y < s.trim_h; ++y) {
                const auto from = cut->pixels.begin() + (static_cast<std::ptrdiff_t>(y) * cut->width + f * s.trim_w) * 4;
                const auto to = whole.pixels.begin() +
                                (static_cast<std::ptrdiff_t>(s.trim_y + y) * whole.width + f * s.width + s.trim_x) * 4;
                std::copy(from, from + static_cast<std::ptrdiff_t>(s.trim_w) * 4, to);
            }
        }
        ASSERT_TRUE(test_png::write((dst / "sprites" / (s.name + ".png")).string(), whole)) << s.name;
    }
}

struct Scene {
    const char* name;
    std::vector<std::string> args;
    const char* save_ini = "";
    const char* input = "";
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

class TrimmedSprites : public BinaryFixture<::testing::TestWithParam<Scene>> {
protected:

    // The screenshot of frame 30 of the scene with the given assets folder.
    std::optional<test_png::Rgba> picture(const fs::path& assets, const std::string& tag) {
        const Scene& s = GetParam();
        const fs::path save = tmp.path() / ("save_" + tag), shot = tmp.path() / (tag + ".png");
        fs::create_directories(save);
        if (*s.save_ini) std::ofstream(save / "save.ini") << s.save_ini;
        std::vector<std::string> args = s.args;
        if (*s.input) {
            std::ofstream(tmp.path() / "input.txt") << s.input;
            args.insert(args.end(), {"--input", (tmp.path() / "input.txt").string()});
        }
        args.insert(args.end(), {"--frames", "31", "--seed", "5", "--screenshot", "30:" + shot.string(), "--assets",
                                 assets.string(), "--save-dir", save.string()});
        const auto r = run_binary({{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, args, tmp.path());
        EXPECT_EQ(r.status, 0) << r.err;
        return test_png::read(shot.string());
    }
};

TEST_P(TrimmedSprites, DrawTheSamePictureAsWholeFrames) {
    const fs::path whole = tmp.path() / "whole";
    whole_frame_assets(whole);
    if (HasFatalFailure()) return;
    const auto shipped = picture(GAME_ASSETS_DIR, "shipped");
    const auto expected = picture(whole, "whole");
    ASSERT_TRUE(shipped.has_value());
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(shipped->width, expected->width);
    ASSERT_EQ(shipped->height, expected->height);
    std::size_t differing = 0;
    int most = 0;
    for (std::size_t i = 0; i < shipped->pixels.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(shipped->pixels[i + c] - expected->pixels[i + c]));
        differing += d > 0;
        most = std::max(most, d);
    }
    EXPECT_EQ(differing, 0u) << "largest difference " << most;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TrimmedSprites,
    ::testing::Values(
        // The title's flowers, buckets and falling letters.
        Scene{"Title", {"--room", "rm_main"}},
        // The mode panel, its invisible card areas, the list controller and
        // scaled text.
        Scene{"ModeList", {"--room", "rm_mode"}},
        // Cards and the list controller.
        Scene{"ChallengeList", {"--room", "rm_challenges"}, "[settings]\nfirst=0\n[records]\n0=20000\n"},
        // Water lines, growing tiles, the flower and, over them, the pause menu.
        Scene{"PlayPaused", {"--room", "rm_play", "--mode", "0"}, "", "20 down 100 1880\n21 up 100 1880\n"}),
    [](const ::testing::TestParamInfo<Scene>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e
#endif
