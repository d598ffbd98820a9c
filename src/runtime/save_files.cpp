// The save folder's files: where they live, reading them within bounds
// without blocking, storing them atomically, and keeping damaged ones aside.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/ini.h"
#include "runtime/save_store.h"

namespace rt {
namespace {

std::string parent_dir(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool make_dirs(const std::string& dir) {
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i != dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool fail(const std::string& path, const char* what, std::string* why) {
    std::string line = "cannot store " + path + ": " + what + ": " + std::strerror(errno);
    if (why)
        *why = std::move(line);
    else
        std::fprintf(stderr, "error: %s\n", line.c_str());
    return false;
}

bool sync_dir(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

bool exists_no_follow(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string damaged_name(const std::string& path, int generation) {
    return path + ".damaged" + (generation == 0 ? std::string() : "." + std::to_string(generation));
}

}  // namespace

// --- the save folder ---

std::optional<std::string> SaveFolder::path_of(const std::string& file_name) const {
    if (file_name.empty() || file_name.find_first_of("/\\") != std::string::npos ||
        file_name.find("..") != std::string::npos)
        return std::nullopt;
    if (dir_.empty()) return file_name;
    return dir_ + "/" + file_name;
}

std::string SaveFolder::default_dir(const std::string& game_name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + game_name;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/" + game_name;
    return game_name;
}

void SaveFolder::set_dir(std::string dir) {
    if (store_) store_->flush();
    const bool threaded = store_ && store_->threaded();
    const bool held = store_ && store_->held();
    store_.reset();
    dir_ = std::move(dir);
    if (held) hold_stores();
    if (threaded) use_writer_thread();
}

SaveStore& SaveFolder::store() const {
    if (!store_) store_ = std::make_shared<SaveStore>(*this);
    return *store_;
}

bool SaveFolder::flush() const { return store_ ? store_->flush() : true; }

void SaveFolder::use_writer_thread() { store().start_writer_thread(); }

void SaveFolder::hold_stores() { store().hold(); }

void SaveFolder::release_stores() { store().release(); }

// --- reading and storing files ---

FileRead read_save_bytes(const std::string& path, std::size_t limit) {
    FileRead r;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;
        r.kind = FileRead::Kind::unreadable;
        r.reason = std::string("cannot be read: ") + std::strerror(errno);
        return r;
    }
    // A FIFO or a device is never opened: it could block or never end.
    if (!S_ISREG(st.st_mode)) {
        r.kind = FileRead::Kind::not_regular;
        r.reason = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return r;
    }
    if (static_cast<std::size_t>(st.st_size) > limit) {
        r.kind = FileRead::Kind::too_large;
        r.reason = "is larger than " + std::to_string(limit) + " bytes";
        return r;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.kind = errno == ENOENT ? FileRead::Kind::missing : FileRead::Kind::unreadable;
        if (r.kind != FileRead::Kind::missing) r.reason = std::string("cannot be read: ") + std::strerror(errno);
        return r;
    }
    // Checked again on what was opened, in case the name changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.kind = FileRead::Kind::not_regular;
        r.reason = "is not a regular file";
        return r;
    }
    r.kind = FileRead::Kind::ok;
    r.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == r.bytes.size()) {
            if (r.bytes.size() > limit) break;
            r.bytes.resize(std::min(limit + 1, r.bytes.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.kind = FileRead::Kind::unreadable;
            r.reason = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    r.bytes.resize(got);
    if (r.kind == FileRead::Kind::ok && got > limit) {
        r.kind = FileRead::Kind::too_large;
        r.reason = "is larger than " + std::to_string(limit) + " bytes";
    }
    if (r.kind != FileRead::Kind::ok) r.bytes.clear();
    return r;
}

FileIdentity identity_of(const std::string& path) {
    FileIdentity id;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.ctime_ns = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return id;
}

bool store_file_atomically(const std::string& path, const std::string& text, std::string* why,
                           const StoreFault& fault) {
    const std::string dir = parent_dir(path);
    if (!make_dirs(dir)) return fail(path, "making its folder", why);
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(path, "making a temporary file", why);
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        fail(path, "writing the temporary file", why);
        ::unlink(temp.c_str());
        return false;
    }
    if (fault && fault()) {  // as if the process died here
        if (why) *why = "cannot store " + path + ": stopped before the rename (test)";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        fail(path, "renaming the temporary file", why);
        ::unlink(temp.c_str());
        return false;
    }
    return sync_dir(dir) || fail(path, "syncing its folder", why);
}

bool keep_damaged(const std::string& path, const std::string& original, bool move, std::string* why) {
    if (move && !exists_no_follow(path)) return true;  // already moved aside
    if (!move) {
        FileRead newest = read_save_bytes(damaged_name(path, 0));
        if (newest.kind == FileRead::Kind::ok && newest.bytes == original) return true;
    }
    // The oldest copy goes; every other moves one generation up, into a free name.
    ::unlink(damaged_name(path, kDamagedGenerations - 1).c_str());
    for (int g = kDamagedGenerations - 1; g >= 1; --g) {
        const std::string from = damaged_name(path, g - 1), to = damaged_name(path, g);
        if (exists_no_follow(from) && !exists_no_follow(to)) ::rename(from.c_str(), to.c_str());
    }
    const std::string newest = damaged_name(path, 0);
    if (exists_no_follow(newest)) {
        errno = EEXIST;
        return fail(path, "keeping the damaged file aside", why);
    }
    if (move) {
        if (::rename(path.c_str(), newest.c_str()) != 0 && errno != ENOENT)
            return fail(path, "moving the damaged file aside", why);
        sync_dir(parent_dir(path));
        return true;
    }
    return store_file_atomically(newest, original, why);
}

int remove_stale_temporaries(const std::string& path) {
    const std::string dir = parent_dir(path);
    const std::string name = base_name(path);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    // "<name>.tmp-XXXXXX" and "<name>.damaged[.N].tmp-XXXXXX", as mkstemp makes them.
    auto ours = [&](const std::string& entry) {
        if (entry.size() < name.size() + 11 || entry.compare(0, name.size(), name) != 0) return false;
        const std::size_t tail = entry.size() - 11;
        if (entry.compare(tail, 5, ".tmp-") != 0) return false;
        for (std::size_t i = tail + 5; i < entry.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
        const std::string middle = entry.substr(name.size(), tail - name.size());
        if (middle.empty()) return true;
        if (middle.compare(0, 8, ".damaged") != 0) return false;
        if (middle.size() == 8) return true;
        if (middle[8] != '.' || middle.size() == 9) return false;
        for (std::size_t i = 9; i < middle.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(middle[i]))) return false;
        return true;
    };
    while (dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (!ours(entry)) continue;
        const std::string full = dir + "/" + entry;
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace rt
