// Files whose headers pass the game's own checks but that do not decode. A
// window run decodes them while its first frame is drawn, headless runs
// before the game starts; either way the binary stops at start with one line
// naming the file and status 2, and stores no save file.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "binary_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string shipped(const std::string& rel) { return read_file(fs::path(GAME_ASSETS_DIR) / rel); }

// The shipped WAV claiming the extensible format, which needs a longer
// format chunk than the file has: a header the game accepts, SDL does not.
std::string extensible_wav_without_extension(const std::string& rel) {
    std::string b = shipped(rel);
    EXPECT_EQ(b.compare(12, 4, "fmt "), 0) << rel;
    b[20] = '\xfe';
    b[21] = '\xff';
    return b;
}

const std::map<std::string, std::string> kWindow = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
const std::map<std::string, std::string> kWindowNoAudio = {{"SDL_VIDEODRIVER", "dummy"},
                                                           {"SDL_AUDIODRIVER", "no-such-device"}};

struct Case {
    const char* name;
    std::string file;                     // relative to the assets folder
    std::function<std::string()> bytes;   // what it holds instead
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UndecodableAsset : public BinaryFixture<::testing::TestWithParam<Case>> {};

TEST_P(UndecodableAsset, StopsAtStartWithOneLineAndNoSaveFile) {
    const Case& c = GetParam();
    const fs::path assets = tmp.path() / "assets", save = tmp.path() / "save";
    mirror_assets(assets, {c.file});
    std::ofstream(assets / c.file, std::ios::binary) << c.bytes();
    fs::create_directories(save);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--assets", assets.string(), "--save-dir", save.string()});
    const auto r = run_binary(c.env, args, tmp.path());
    EXPECT_EQ(r.status, 2) << r.err;
    // One line, beside the warning of a run without an audio device.
    std::vector<std::string> lines;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) {
        if (line.rfind("warning: no audio device", 0) != 0) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("error: ", 0), 0u) << r.err;
    EXPECT_NE(lines[0].find(fs::path(c.file).filename().string() + ": "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(save / "save.ini"));
}

const std::vector<std::string> kThirtyFrames = {"--frames", "30"};

INSTANTIATE_TEST_SUITE_P(
    Table, UndecodableAsset,
    ::testing::Values(
        // The splash's first frame does not draw the tile: found after it.
        Case{"ImageNotOnTheFirstFrame", "sprites/spr_tile.png", [] { return garbled_png("sprites/spr_tile.png"); },
             kThirtyFrames, kWindow},
        // The splash's text draws the glyphs: found before the first frame is shown.
        Case{"ImageOnTheFirstFrame", "sprites/spr_glyphs.png", [] { return garbled_png("sprites/spr_glyphs.png"); },
             kThirtyFrames, kWindow},
        // The run ends with its first frame, before the rest has been looked at.
        Case{"ImageWhenTheRunEndsAfterOneFrame", "sprites/spr_tile.png",
             [] { return garbled_png("sprites/spr_tile.png"); }, {"--frames", "1"}, kWindow},
        Case{"ImageOfTheFirstRoomAsked", "sprites/spr_cell.png", [] { return garbled_png("sprites/spr_cell.png"); },
             {"--frames", "30", "--room", "rm_play", "--mode", "0"}, kWindow},
        Case{"ImageHeadless", "sprites/spr_tile.png", [] { return garbled_png("sprites/spr_tile.png"); },
             {"--headless", "--frames", "30"}, {}},
        Case{"SoundInAWindow", "sounds/Song_1.wav", [] { return extensible_wav_without_extension("sounds/Song_1.wav"); },
             kThirtyFrames, kWindow},
        Case{"SoundWithoutAudioDevice", "sounds/Rain_2.wav",
             [] { return extensible_wav_without_extension("sounds/Rain_2.wav"); }, kThirtyFrames, kWindowNoAudio},
        Case{"SoundHeadless", "sounds/Rain_2.wav", [] { return extensible_wav_without_extension("sounds/Rain_2.wav"); },
             {"--headless", "--frames", "30"}, {}}),
    [](const ::testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
#endif
