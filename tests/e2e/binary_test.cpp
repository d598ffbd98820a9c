// The real binary: runs under SDL's dummy drivers, takes a screenshot with the
// software renderer under the offscreen driver, and stops with status 2 and
// one line naming the file when an asset is missing or an option is bad.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>

#include "binary_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> kDummyDrivers = {{"SDL_VIDEODRIVER", "dummy"},
                                                          {"SDL_AUDIODRIVER", "dummy"}};

class BinaryTest : public BinaryFixture<> {
protected:
    // Every run gets its own save folder.
    std::vector<std::string> with_save_dir(std::vector<std::string> args) {
        args.insert(args.end(), {"--save-dir", (tmp.path() / "save").string()});
        fs::create_directories(tmp.path() / "save");
        return args;
    }
};

TEST_F(BinaryTest, RunsSixHundredFramesUnderDummyDrivers) {
    // A tap early on skips the splash, so later frames reach the title screen.
    std::ofstream(tmp.path() / "input.txt") << "# skip the splash\n20 down 540 960\n21 up 540 960\n";
    const auto r = run_binary(kDummyDrivers,
                              with_save_dir({"--frames", "600", "--seed", "7", "--input",
                                             (tmp.path() / "input.txt").string()}),
                              tmp.path());
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(BinaryTest, ARecordedGameReplaysHeadlessToTheSameSaveFile) {
    // Skip the splash, then press play on the title: the first run goes to the tutorial.
    const std::string script = "20 down 540 960\n21 up 540 960\n60 down 540 560\n61 up 540 560\n"
                               "90 space down\n120 space up\n";
    std::ofstream(tmp.path() / "input.txt") << script;
    fs::create_directories(tmp.path() / "a");
    fs::create_directories(tmp.path() / "b");
    const auto played = run_binary(kDummyDrivers,
                                   {"--frames", "150", "--seed", "7", "--save-dir", (tmp.path() / "a").string(),
                                    "--input", (tmp.path() / "input.txt").string(), "--record",
                                    (tmp.path() / "rec.txt").string()},
                                   tmp.path());
    ASSERT_EQ(played.status, 0) << played.err;
    const auto replayed = run_binary({}, {"--headless", "--frames", "150", "--seed", "7", "--save-dir",
                                          (tmp.path() / "b").string(), "--input", (tmp.path() / "rec.txt").string()},
                                     tmp.path());
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(read_file(tmp.path() / "rec.txt"), script);
    const std::string saved = read_file(tmp.path() / "a" / "save.ini");
    EXPECT_NE(saved.find("first=0"), std::string::npos) << saved;
    EXPECT_EQ(read_file(tmp.path() / "b" / "save.ini"), saved);
}

TEST_F(BinaryTest, HeadlessRunsSixHundredFrames) {
    const auto r = run_binary({}, with_save_dir({"--headless", "--frames", "600", "--seed", "7"}), tmp.path());
    EXPECT_EQ(r.status, 0) << r.err;
}

// Width and height from the IHDR chunk, which follows the 8-byte signature.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::string& bytes) {
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
        return v;
    };
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    return {be32(16), be32(20)};
}

// Distinct RGB colours of the image, counted up to `limit`.
std::size_t distinct_colours(const fs::path& path, std::size_t limit) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return 0;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < pixels.size() && colours.size() < limit; i += 3)
        colours.insert(std::uint32_t{pixels[i]} << 16 | std::uint32_t{pixels[i + 1]} << 8 | pixels[i + 2]);
    return colours.size();
}

TEST_F(BinaryTest, ScreenshotUnderOffscreenDriverIsFullSizeAndNotBlank) {
    const fs::path shot = tmp.path() / "shot.png";
    const auto r = run_binary({{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}},
                              with_save_dir({"--frames", "30", "--seed", "7", "--screenshot",
                                             "30:" + shot.string()}),
                              tmp.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto [w, h] = png_size(read_file(shot));
    EXPECT_EQ(w, 1080u);
    EXPECT_EQ(h, 1920u);
    // A drawn picture has many colours (the shapes' antialiased edges alone
    // give dozens); a blank one has one.
    EXPECT_GE(distinct_colours(shot, 1000), 16u);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> leave_out;  // asset files missing from the copy
    std::vector<std::string> args;
    bool windowed;
    std::string expected_in_message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailsBeforeTheFirstFrame : public BinaryTest, public ::testing::WithParamInterface<FailureCase> {};

// The first sprite of the list, whose PNG a run loads.
std::string first_sprite() {
    std::ifstream list(fs::path(GAME_ASSETS_DIR) / "sprites/sprites.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line[0] != '#') return line.substr(0, line.find(' '));
    }
    return "missing-sprite-list";
}

TEST_P(FailsBeforeTheFirstFrame, WithStatusTwoAndOneLine) {
    const FailureCase& c = GetParam();
    const fs::path assets = tmp.path() / "assets";
    mirror_assets(assets, c.leave_out);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--assets", assets.string(), "--frames", "600"});
    if (!c.windowed) args.push_back("--headless");
    const auto r = run_binary(kDummyDrivers, with_save_dir(args), tmp.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.expected_in_message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailsBeforeTheFirstFrame,
    ::testing::Values(
        FailureCase{"MissingWordListHeadless", {"atw2-7check.txt"}, {}, false, "atw2-7check.txt"},
        FailureCase{"MissingWordListInAWindow", {"atw2-7check.txt"}, {}, true, "atw2-7check.txt"},
        FailureCase{"MissingSpriteImage", {"sprites/" + first_sprite() + ".png"}, {}, true,
                    first_sprite() + ".png"},
        FailureCase{"UnknownOption", {}, {"--fast"}, true, "--fast"},
        FailureCase{"BadFrameCount", {}, {"--frames", "many"}, false, "--frames"},
        FailureCase{"BadInputScript", {}, {"--input", "/nonexistent/input.txt"}, false, "input.txt"}),
    [](const ::testing::TestParamInfo<FailureCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
#endif
