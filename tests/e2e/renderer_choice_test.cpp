// The renderer's choice from the command line and TOMBLEWUSK_RENDERER: a
// bad value stops the binary with one line; without a display every choice
// draws in software and screenshots stay 1080x1920.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include <algorithm>
#include <fstream>

#include "binary_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Each test starts the game binary as a separate process through run_binary and judges it by exit
// status, the text on stderr and, for the drawing runs, the PNG it leaves. SetUp makes the save
// folder that args() then names, and args() also appends seed 7, so runs share no save data with a
// player's own and start alike.
class RendererChoice : public BinaryFixture<> {
protected:
    void SetUp() override {
        BinaryFixture::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be asked for
        // here before tmp is used.
        if (IsSkipped()) return;
        fs::create_directories(tmp.path() / "save");
    }
    std::vector<std::string> args(std::vector<std::string> more) {
        more.insert(more.end(), {"--save-dir", (tmp.path() / "save").string(), "--seed", "7"});
        return more;
    }
};

TEST_F(RendererChoice, ABadOptionValueIsOneLineAndStatusTwo) {
    const auto r = run_binary({{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                              args({"--renderer", "fast", "--frames", "5"}), tmp.path());
    EXPECT_EQ(r.status, 2);
    // Counting newlines also demands that the line is ended: a message without its final newline
    // counts 0.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--renderer"), std::string::npos) << r.err;
}

TEST_F(RendererChoice, ABadVariableIsOneLine) {
    const auto r = run_binary(
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"TOMBLEWUSK_RENDERER", "fast"}},
        args({"--frames", "5"}), tmp.path());
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("TOMBLEWUSK_RENDERER"), std::string::npos) << r.err;
}

// Width and height from the IHDR chunk, which follows the 8-byte signature.
std::pair<unsigned, unsigned> png_size(const std::string& bytes) {
    auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        // The cast keeps bytes from 0x80 up from sign-extending over the higher bits. Bytes 00 00
        // 04 38 give 4 * 256 + 56 = 1080.
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
        return v;
    };
    // Width and height end at byte 24. A short or foreign file yields 0x0, which fails the size
    // comparison instead of throwing from at().
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    return {be32(16), be32(20)};
}

TEST_F(RendererChoice, EveryChoiceWithoutADisplayDrawsInSoftwareAtFullSize) {
    for (const std::string choice : {"auto", "software", "accelerated"}) {
        const fs::path shot = tmp.path() / (choice + ".png");
        const auto r = run_binary(
            {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"TOMBLEWUSK_FRAME_REPORT", "1"}},
            args({"--renderer", choice, "--frames", "10", "--screenshot", "10:" + shot.string()}), tmp.path());
        ASSERT_EQ(r.status, 0) << choice << ": " << r.err;
        EXPECT_NE(r.err.find("frames: 10 run"), std::string::npos) << choice << ": " << r.err;
        EXPECT_NE(r.err.find("renderer: software"), std::string::npos) << choice << ": " << r.err;
        EXPECT_EQ(png_size(read_file(shot)), std::make_pair(1080u, 1920u)) << choice;
    }
}

}  // namespace
}  // namespace e2e
#endif
