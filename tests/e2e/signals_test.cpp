// The real binary under signals a desktop session sends: a hang-up ends the
// game as a stop does, its save stored whole, and a closed pipe for stderr
// never ends it.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "binary_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class Signals : public BinaryFixture<> {
protected:
    void SetUp() override {
        BinaryFixture::SetUp();
        fs::create_directories(save());
    }
    fs::path save() const { return tmp.path() / "save"; }
    std::vector<std::string> with_save_dir(std::vector<std::string> args) const {
        args.insert(args.end(), {"--save-dir", save().string()});
        return args;
    }
    int temporaries() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(save()))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
        return n;
    }
};

// The terminal that started the game is closed after a game over.
TEST_F(Signals, AHangUpEndsTheGameWithItsGameOverStored) {
    StartedBinary game({}, with_save_dir({"--headless", "--room", "rm_play", "--mode", "0", "--seed", "3"}),
                       tmp.path());
    // Left alone, the falling tiles end the game within a few thousand frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read_file(save() / "save.ini").find("[ads]") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::kill(game.pid(), SIGHUP), 0);
    const RunResult r = game.wait();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(read_file(save() / "save.ini").find("[ads]\ntotal=0\n"), std::string::npos);
    EXPECT_EQ(temporaries(), 0);
}

// The warning of a damaged save file goes to a reader that has quit.
TEST_F(Signals, AClosedStderrDoesNotStopTheGame) {
    std::ofstream(save() / "save.ini") << "this is no ini file\n";
    StartedBinary game({}, with_save_dir({"--headless", "--frames", "300", "--seed", "3"}), tmp.path(),
                       StartedBinary::Stderr::closed_pipe);
    const RunResult r = game.wait();
    EXPECT_EQ(r.status, 0);
    // The run went on to store its save, the damaged one kept aside.
    EXPECT_EQ(read_file(save() / "save.ini.damaged"), "this is no ini file\n");
    EXPECT_NE(read_file(save() / "save.ini").find("[settings]"), std::string::npos);
}

}  // namespace
}  // namespace e2e
#endif
