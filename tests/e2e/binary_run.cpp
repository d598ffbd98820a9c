/*
 * Starts the game binary as a separate process and collects what it leaves behind. Two paths lead
 * there: a blocking run through the shell, and a fork and exec that hands back a live process to
 * signal and wait for later. Both send output to files in the caller's scratch folder and read
 * them back after the exit, so two runs sharing a folder overwrite each other's output. The rest
 * prepares input: temporary folders, a symlinked asset tree and a damaged PNG.
 */
#include "binary_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) {
    std::string q = "'";
    // A single quote can't be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

fs::path binary_path() { return fs::path(GAME_BINARY_DIR) / "src/platform/sdl/tomblewusk"; }

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tomblewusk-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the pattern must be a mutable
    // buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void mirror_assets(const fs::path& dst, const std::vector<std::string>& leave_out) {
    const fs::path src = GAME_ASSETS_DIR;
    fs::create_directories(dst);
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path rel = fs::relative(entry.path(), src);
        if (entry.is_directory()) {
            fs::create_directories(dst / rel);
        } else if (std::find(leave_out.begin(), leave_out.end(), rel.string()) == leave_out.end()) {
            fs::create_symlink(entry.path(), dst / rel);
        }
    }
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult run_binary(const std::map<std::string, std::string>& env, const std::vector<std::string>& args,
                     const fs::path& scratch) {
    std::string command = "env";
    for (const auto& [name, value] : env) command += " " + name + "=" + quoted(value);
    command += " " + quoted(binary_path().string());
    for (const auto& a : args) command += " " + quoted(a);
    const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    RunResult r;
    // system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512.
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

StartedBinary::StartedBinary(const std::map<std::string, std::string>& env, const std::vector<std::string>& args,
                             const fs::path& scratch, Stderr err)
    : out_(scratch / "stdout.txt"), err_(scratch / "stderr.txt") {
    std::vector<std::string> argv_strings = {binary_path().string()};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers borrow from argv_strings, which must not change or go away before execv.
    for (std::string& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipe_fds[2] = {-1, -1};
    if (err == Stderr::closed_pipe && ::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int error_fd = pipe_fds[1];
        if (err == Stderr::to_file) error_fd = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Failures here and in execv end the child with 127. It leaves by _exit so that it neither
        // runs the test program's exit handlers nor flushes its copied stdio buffers.
        if (in < 0 || out < 0 || error_fd < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(error_fd, 2) < 0)
            ::_exit(127);
        // The child must drop its own copy of the read end too, or the pipe would still have a
        // reader.
        if (pipe_fds[0] >= 0) ::close(pipe_fds[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The reader goes before the binary writes anything.
    if (pipe_fds[0] >= 0) ::close(pipe_fds[0]);
    if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
}

StartedBinary::~StartedBinary() {
    // After wait() pid_ is -1, and kill(-1) would signal every process it may reach.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

// Blocks until the exit and reaps the child. A second call finds pid_ at -1 and reports status -1.
RunResult StartedBinary::wait() {
    int raw = 0;
    RunResult r;
    if (pid_ > 0 && ::waitpid(pid_, &raw, 0) == pid_ && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    pid_ = -1;
    r.out = read_file(out_);
    r.err = read_file(err_);
    return r;
}

namespace {

std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // Without the unsigned cast, bytes from 0x80 up could sign-extend and overwrite the higher
    // bits.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

void put_be32(std::string& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

std::uint32_t crc32(const std::string& b, std::size_t from, std::size_t count) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < from + count; ++i) {
        c ^= static_cast<unsigned char>(b[i]);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

}  // namespace

std::string garbled_png(const std::string& rel) {
    std::string b = read_file(fs::path(GAME_ASSETS_DIR) / rel);
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t length = be32(b, at);
        if (b.compare(at + 4, 4, "IDAT") == 0 && length > 8) {
            // Skips the 8 bytes of length and type and the 2-byte zlib header. For a chunk at 33
            // with length 20 this flips bytes 43 to 60, and the CRC at 61 covers the 24 bytes from
            // 37.
            for (std::size_t i = at + 10; i < at + 8 + length; ++i) b[i] = static_cast<char>(b[i] ^ 0x5a);
            put_be32(b, at + 8 + length, crc32(b, at + 4, 4 + std::size_t{length}));
            return b;
        }
        // A chunk is 12 bytes of length, type and CRC plus its data, so a 13-byte IHDR at 8 leads
        // to 33.
        at += 12 + std::size_t{length};
    }
    ADD_FAILURE() << rel << " has no IDAT chunk";
    return b;
}

}  // namespace e2e
