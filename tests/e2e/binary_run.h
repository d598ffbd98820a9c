// Running the real tomblewusk binary from tests: a temporary folder, a copy
// of the assets with files left out, and a run that captures exit status,
// stdout and stderr.
#pragma once
#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// The front end's binary in this build tree.
std::filesystem::path binary_path();

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A test of the binary with a scratch folder of its own; skipped when the
// binary is not built. Base: ::testing::Test or a TestWithParam<...>.
template <class Base = ::testing::Test>
class BinaryFixture : public Base {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(binary_path())) GTEST_SKIP() << "not built: " << binary_path();
    }
    TempDir tmp;
};

// Mirrors the shipped assets into `dst` as symbolic links, leaving out the
// files named by their path relative to the assets folder.
void mirror_assets(const std::filesystem::path& dst, const std::vector<std::string>& leave_out);

struct RunResult {
    int status = -1;  // exit status; -1 when killed by a signal
    std::string out, err;
};

// Runs the binary with extra environment variables and arguments.
RunResult run_binary(const std::map<std::string, std::string>& env, const std::vector<std::string>& args,
                     const std::filesystem::path& scratch);

std::string read_file(const std::filesystem::path& path);

// The binary started in the background, for tests that signal it: stdout
// and stderr go to files in `scratch`, or stderr to a pipe whose reader has
// already gone.
class StartedBinary {
public:
    enum class Stderr { to_file, closed_pipe };
    StartedBinary(const std::map<std::string, std::string>& env, const std::vector<std::string>& args,
                  const std::filesystem::path& scratch, Stderr err = Stderr::to_file);
    // Kills a run that was not waited for.
    ~StartedBinary();
    StartedBinary(const StartedBinary&) = delete;
    StartedBinary& operator=(const StartedBinary&) = delete;
    pid_t pid() const { return pid_; }
    RunResult wait();

private:
    pid_t pid_ = -1;
    std::filesystem::path out_, err_;
};

// The shipped PNG `rel` (relative to the assets folder) with the compressed
// data of its first IDAT chunk garbled behind the zlib header, the chunk's
// CRC made right again: every chunk is whole, so only decoding finds the
// damage.
std::string garbled_png(const std::string& rel);

}  // namespace e2e
