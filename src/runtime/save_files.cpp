// The save folder's files: where they live, reading them within bounds
// without blocking, storing them atomically, and keeping damaged ones aside.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/excerpt.h"
#include "runtime/ini.h"
#include "runtime/save_store.h"

namespace rt {
namespace {

// "a/b.ini" gives "a", "/b.ini" gives "/", and a bare "b.ini" gives ".", so the result can always
// be opened as a folder.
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

}  // namespace

// Makes each leading part in turn: "/a/b" makes "/a", then "/a/b". The scan starts at 1 so that a
// leading slash doesn't yield an empty part. A part that exists already counts as made.
bool make_dirs(const std::string& dir) {
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i != dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

namespace {

bool fail(const std::string& path, const char* what, std::string* why) {
    std::string line = "cannot store " + path_excerpt(path) + ": " + what + ": " + std::strerror(errno);
    if (why)
        *why = std::move(line);
    else
        std::fprintf(stderr, "error: %s\n", line.c_str());
    return false;
}

// A rename survives a power cut only once the folder that holds the name has been synced too.
bool sync_dir(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

// Uses lstat so that a dangling symbolic link still counts as a name in use.
bool exists_no_follow(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Generation 0 is the newest, "save.ini.damaged"; generation 2 is "save.ini.damaged.2".
std::string damaged_name(const std::string& path, int generation) {
    return path + ".damaged" + (generation == 0 ? std::string() : "." + std::to_string(generation));
}

std::string random_suffix() {
    static const char kAlnum[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<unsigned> counter{0};
        unsigned v = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(v >>= 5);
    }
    std::string out;
    for (unsigned char b : bytes) out += kAlnum[b % (sizeof kAlnum - 1)];
    return out;
}

// A new temporary file "<target>.tmp-XXXXXX", made with mode 0666 so that the
// umask applies as to any new file, and locked while it is ours: another
// process removes a temporary as stale only while it holds its lock, so one
// still linked once we hold the lock cannot be removed under us.
int open_owned_temporary(const std::string& target, std::string* temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = target + ".tmp-" + random_suffix();
        const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Without lock support the file is still ours, only less guarded.
        ::flock(fd, LOCK_EX);
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// One step of keeping damaged copies; the test hook `stop` ends a rotation
// here, as a kill between two steps would.
bool rotation_step(const std::string& path, std::string* why, const StoreFault& stop) {
    if (!stop || !stop()) return true;
    if (why) *why = "cannot store " + path + ": stopped in the middle of keeping damaged copies (test)";
    return false;
}

// Frees "<target>.damaged" for the newest copy: the copies up to the first
// free generation move one up, the newest last, so that a kill between two
// renames leaves a free name where the next rotation stops. Only when every
// generation is taken is the oldest dropped, by the rename over it.
bool free_newest_copy_name(const std::string& target, std::string* why, const StoreFault& stop) {
    int free_at = 0;
    while (free_at < kDamagedGenerations && exists_no_follow(damaged_name(target, free_at))) ++free_at;
    if (free_at == kDamagedGenerations) free_at = kDamagedGenerations - 1;
    for (int g = free_at; g >= 1; --g) {
        if (!rotation_step(target, why, stop)) return false;
        if (::rename(damaged_name(target, g - 1).c_str(), damaged_name(target, g).c_str()) != 0)
            return fail(target, "moving an older damaged copy up", why);
    }
    return true;
}

}  // namespace

// --- the save folder ---

std::string store_target(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0) return hop > 0 ? at : path;  // a dangling link: its target
        if (!S_ISLNK(st.st_mode)) return S_ISREG(st.st_mode) ? at : path;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return path;
        link.resize(static_cast<std::size_t>(n));
        at = link[0] == '/' ? link : parent_dir(at) + "/" + link;
    }
    return path;  // a chain of links that does not end
}

std::optional<std::string> SaveFolder::path_of(const std::string& file_name) const {
    // Without separators or ".." a name can't lead out of the folder. The test is for the two dots
    // anywhere, so "a..b" is refused as well.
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
    // No HOME: the user's home folder from the password database, as a login sets HOME.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd entry;
    struct passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found && found->pw_dir && found->pw_dir[0] == '/')
        return std::string(found->pw_dir) + "/.local/share/" + game_name;
    char* here = ::getcwd(nullptr, 0);
    std::string dir = here ? std::string(here) : std::string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    dir += game_name;
    std::free(here);
    std::fprintf(stderr,
                 "warning: no home folder (HOME is not set and user %u has no password entry): "
                 "progress is kept in %s\n",
                 static_cast<unsigned>(::getuid()), path_excerpt(dir).c_str());
    return dir;
}

// The store took its folder when it was made, so a new folder needs a new store. Pending changes
// go to the old folder first, and the two modes are read before the reset loses them. The hold is
// restored before the thread starts, so the thread never runs unheld in between.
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

// Without a store no file has been used yet, so there is nothing to write and that counts as
// success.
bool SaveFolder::flush() const { return store_ ? store_->flush() : true; }

void SaveFolder::use_writer_thread() { store().start_writer_thread(); }

void SaveFolder::hold_stores() { store().hold(); }

void SaveFolder::release_stores() { store().release(); }

// --- reading and storing files ---

FileRead read_bounded_file(const std::string& path, std::size_t limit) {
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

// Cheap fingerprint for noticing that a file was replaced or edited: two results differ when the
// inode, size or times do. A file that can't be examined gives the same result as a missing one.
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
    // What is stored must read back: never more than a read takes.
    if (text.size() > kSaveFileLimit) {
        const std::string line = "cannot store " + path_excerpt(path) + ": it would be " + std::to_string(text.size()) +
                                 " bytes, more than the " + std::to_string(kSaveFileLimit) + " a read takes";
        if (why) *why = line;
        else std::fprintf(stderr, "error: %s\n", line.c_str());
        return false;
    }
    const std::string target = store_target(path);
    const std::string dir = parent_dir(target);
    if (!make_dirs(dir)) return fail(target, "making its folder", why);
    // A file stored over keeps its permissions; a new one gets what the umask leaves of 0666.
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::string temp;
    const int fd = open_owned_temporary(target, &temp);
    if (fd < 0) return fail(target, "making a temporary file", why);
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ok && (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0) && ::fsync(fd) == 0;
    if (!ok) {
        fail(target, "writing the temporary file", why);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    if (fault && fault()) {  // as if the process died here
        ::close(fd);
        if (why) *why = "cannot store " + target + ": stopped before the rename (test)";
        return false;
    }
    // Renamed while still locked, so no start of another process removes it first.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        fail(target, "renaming the temporary file", why);
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    return sync_dir(dir) || fail(target, "syncing its folder", why);
}

bool keep_damaged(const std::string& path, const std::string& original, bool move, std::string* why,
                  const StoreFault& stop) {
    // Beside the file a link names, when it names a regular file (or nothing).
    const std::string target = store_target(path);
    if (move && !exists_no_follow(target)) return true;  // already moved aside
    const std::string newest = damaged_name(target, 0);
    if (!move) {
        FileRead kept = read_bounded_file(newest);
        if (kept.kind == FileRead::Kind::ok && kept.bytes == original) return true;
    }
    if (!free_newest_copy_name(target, why, stop) || !rotation_step(target, why, stop)) return false;
    if (exists_no_follow(newest)) {
        errno = EEXIST;
        return fail(target, "keeping the damaged file aside", why);
    }
    if (move) {
        if (::rename(target.c_str(), newest.c_str()) != 0 && errno != ENOENT)
            return fail(target, "moving the damaged file aside", why);
        sync_dir(parent_dir(target));
        return true;
    }
    return store_file_atomically(newest, original, why);
}

std::optional<std::string> unusable_folder_of(const std::string& path) {
    const std::string dir = parent_dir(path);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;  // made at the first store
        return path_excerpt(dir) + " cannot be used (" + std::strerror(errno) + ")";
    }
    if (!S_ISDIR(st.st_mode)) return path_excerpt(dir) + " is not a folder";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return path_excerpt(dir) + " cannot be written (" + std::strerror(errno) + ")";
    return std::nullopt;
}

int remove_stale_temporaries(const std::string& path) {
    const std::string target = store_target(path);
    const std::string dir = parent_dir(target);
    const std::string name = base_name(target);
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
        // A store in progress holds its temporary's lock: only one nobody holds is stale.
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        const bool unowned = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (unowned && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(d);
    return removed;
}

}  // namespace rt
