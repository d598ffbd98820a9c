/*
 * Runs the game binary through the shell and hands back its exit status with the text it wrote to
 * each output stream. The scratch folder must exist before a run, since the shell opens both
 * capture files in it; TempDir supplies one and deletes it with its contents on destruction.
 */
#include "binary_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell has no escape, so a quote closes the string, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

fs::path binary_path() { return fs::path(GAME_BINARY_DIR) / "src/platform/sdl/tomblewusk"; }

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tomblewusk-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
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
    // Only values are quoted, so names must be plain shell words.
    for (const auto& [name, value] : env) command += " " + name + "=" + quoted(value);
    command += " " + quoted(binary_path().string());
    for (const auto& a : args) command += " " + quoted(a);
    const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    RunResult r;
    // system returns a wait status, not the exit code, so it has to be unpacked first.
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

}  // namespace e2e
