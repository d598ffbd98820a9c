// Two games on one save folder: the second start is refused with one line
// naming the folder and status 1, while the first plays on and keeps its
// progress; each would otherwise store its whole file over the other's.
#include <gtest/gtest.h>

#if GAME_HAVE_SDL_FRONT_END
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "binary_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A running game holds the lock of its save folder.
bool locked(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

using TwoGamesTest = BinaryFixture<>;

TEST_F(TwoGamesTest, ASecondGameOnTheSameSaveFolderIsRefusedAndTheFirstKeepsItsProgress) {
    const fs::path save = tmp.path() / "save";
    const std::string binary = binary_path().string(), save_dir = save.string();
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {  // headless, without --frames: plays until SIGTERM
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "7", "--save-dir", save_dir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Running once its start's defaults are stored.
    bool first_runs = false;
    for (int wait = 0; wait < 3000 && !first_runs; ++wait) {
        first_runs = read_file(save / "save.ini").find("first=1") != std::string::npos;
        if (!first_runs) ::usleep(10000);
    }
    EXPECT_TRUE(locked(save)) << "the first game holds its save folder while it runs";
    const RunResult second = run_binary({}, {"--headless", "--frames", "5", "--save-dir", save_dir}, tmp.path());
    ::kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(first_runs) << "the first game never held its save folder";

    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_EQ(second.err, "error: the save folder " + save_dir +
                              " is in use by another running game; close that one first, or give another --save-dir\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const auto& e : fs::directory_iterator(save)) EXPECT_EQ(e.path().filename(), "save.ini");
    // Once the first has ended, the folder is free again.
    EXPECT_EQ(run_binary({}, {"--headless", "--frames", "5", "--save-dir", save_dir}, tmp.path()).status, 0);
}

}  // namespace
}  // namespace e2e
#endif
