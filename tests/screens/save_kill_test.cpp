// Killing the game with SIGKILL in the middle of a game-over storm (the
// game-over block adds the score to the total every frame, through the same
// save-file calls) never leaves a save that does not read, or a key holding
// anything but an old or a new value; the next start removes the temporary
// files that an interrupted store left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cmath>
#include <random>

#include "runtime/ini.h"
#include "runtime/save_store.h"
#include "runtime/world.h"
#include "core/save_file.h"

namespace {

namespace fs = std::filesystem;

constexpr double kScore = 5;

// The child: start, then game-over frames until killed.
[[noreturn]] void storm(const std::string& dir, int ready_fd) {
    rt::World w;
    w.save_folder().set_dir(dir);
    w.save_folder().use_writer_thread();
    { game::SaveFile start(w); start.read("settings", "music", 1); }
    if (::write(ready_fd, "r", 1) != 1) ::_exit(3);
    for (;;) {
        game::SaveFile save(w);
        save.write("ads", "total", save.read("ads", "total", 0) + kScore);
        save.write("records", "0", kScore);
    }
}

int temporaries_in(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
}

TEST(SaveKill, TwoHundredKillsInAGameOverStormLeaveAWholeSave) {
    std::string tmpl = ::testing::TempDir() + "/save_kill_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    const fs::path save = dir / "save.ini";
    std::mt19937 random(20240611);
    double total = 0;
    int left_temporaries = 0;
    for (int kill = 0; kill < 200; ++kill) {
        // Each start must find no temporary file of the last kill.
        if (kill > 0) {
            rt::World w;
            w.save_folder().set_dir(dir.string());
            { game::SaveFile s(w); }
            ASSERT_EQ(temporaries_in(dir), 0) << "after kill " << kill;
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            storm(dir.string(), ready[1]);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        left_temporaries += temporaries_in(dir) > 0;

        if (!fs::exists(save)) {
            ASSERT_EQ(total, 0) << "the save went missing after kill " << kill;
            continue;
        }
        rt::IniFile ini;
        ini.open_path(save.string());
        ASSERT_TRUE(ini.damage().empty()) << "kill " << kill << ": " << ini.damage();
        const double now = ini.read_real("ads", "total", -1);
        ASSERT_GE(now, total) << "kill " << kill << ": an older value than the last one seen";
        ASSERT_EQ(std::fmod(now, kScore), 0) << "kill " << kill << ": not a value the game wrote";
        if (now > 0) {
            EXPECT_EQ(ini.read_real("records", "0", -1), kScore);
        }
        total = now;
    }
    EXPECT_GT(total, 0) << "the storm stored something";
    RecordProperty("kills_that_left_a_temporary_file", left_temporaries);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
