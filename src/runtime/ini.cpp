#include "runtime/ini.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/save_store.h"

namespace rt {
namespace {

bool fail_before_rename = false;

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    auto first = s.find_first_not_of(ws);
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// The whole value must be a finite number; surrounding quotes are allowed.
std::optional<double> parse_number(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = trim(v.substr(1, v.size() - 2));
    const char* begin = v.data();
    const char* end = v.data() + v.size();
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    double d = 0;
    auto [ptr, ec] = std::from_chars(begin, end, d);
    if (ec != std::errc() || ptr != end || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Whole numbers without a fraction; anything else with enough digits to read
// back the same double.
std::string format_number(double v) {
    char buf[64];
    std::to_chars_result r;
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) <= 9007199254740992.0)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    else
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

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
    bool threaded = store_ && store_->threaded();
    store_.reset();
    dir_ = std::move(dir);
    if (threaded) use_writer_thread();
}

SaveStore& SaveFolder::store() const {
    if (!store_) store_ = std::make_shared<SaveStore>(*this);
    return *store_;
}

bool SaveFolder::flush() const { return store_ ? store_->flush() : true; }

void SaveFolder::use_writer_thread() { store().start_writer_thread(); }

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

void IniFile::set_fail_before_rename_for_tests(bool f) { fail_before_rename = f; }
bool IniFile::fail_before_rename_for_tests() { return fail_before_rename; }

bool store_file_atomically(const std::string& path, const std::string& text, std::string* why) {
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
    if (fail_before_rename) {  // as if the process died here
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

// --- the file ---

IniFile::IniFile() = default;
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

void IniFile::reset() {
    sections_.clear();
    by_name_.clear();
    dirty_ = false;
    damage_.clear();
    move_aside_ = false;
    original_.clear();
    bytes_.clear();
}

void IniFile::open(const SaveFolder& folder, const std::string& file_name) {
    if (open_) close();
    folder.flush();
    auto path = folder.path_of(file_name);
    if (!path) {
        std::fprintf(stderr, "error: '%s' is not a plain file name\n", file_name.c_str());
        reset();
        path_.clear();
        open_ = true;
        return;
    }
    open_path(*path);
}

void IniFile::open_path(const std::string& path) {
    if (open_) close();
    reset();
    open_ = true;
    path_ = path;
    FileRead r = read_save_bytes(path_);
    if (r.kind == FileRead::Kind::ok) {
        parse(r.bytes);
        if (!damage_.empty()) original_ = r.bytes;
        bytes_ = std::move(r.bytes);
    } else if (r.kind != FileRead::Kind::missing) {
        damage_ = r.reason;
        move_aside_ = true;
    }
}

void IniFile::forget_damage() {
    damage_.clear();
    move_aside_ = false;
    original_.clear();
}

bool IniFile::close() {
    bool ok = true;
    if (open_ && dirty_ && !path_.empty()) {
        // Keep a damaged file's bytes before the store drops what could not be read.
        if (!damage_.empty()) ok = keep_damaged(path_, original_, move_aside_, nullptr);
        ok = ok && store_file_atomically(path_, to_text());
    }
    reset();
    path_.clear();
    open_ = false;
    return ok;
}

IniFile::Section* IniFile::section_named(const std::string& name) {
    auto it = by_name_.find(name);
    if (it != by_name_.end()) return it->second;
    auto added = std::make_unique<Section>();
    added->name = name;
    Section* s = added.get();
    // The unnamed section is kept first, where it is printed.
    if (name.empty())
        sections_.insert(sections_.begin(), std::move(added));
    else
        sections_.push_back(std::move(added));
    by_name_.emplace(name, s);
    return s;
}

const IniFile::Entry* IniFile::find(const std::string& section, const std::string& key) const {
    auto s = by_name_.find(section);
    if (s == by_name_.end()) return nullptr;
    auto e = s->second->index.find(key);
    return e == s->second->index.end() ? nullptr : &s->second->entries[e->second];
}

double IniFile::read_real(const std::string& section, const std::string& key, double def) const {
    const Entry* e = find(section, key);
    if (!e) return def;
    return parse_number(e->value).value_or(def);
}

bool IniFile::write_real(const std::string& section, const std::string& key, double value) {
    dirty_ = true;
    std::string text = format_number(value);
    Section* s = section_named(section);
    auto [it, added] = s->index.emplace(key, s->entries.size());
    if (added) {
        s->entries.push_back(Entry{key, std::move(text)});
        return true;
    }
    Entry& e = s->entries[it->second];
    if (e.value == text) return false;
    e.value = std::move(text);
    return true;
}

bool IniFile::key_exists(const std::string& section, const std::string& key) const {
    return find(section, key) != nullptr;
}

bool IniFile::section_exists(const std::string& section) const { return by_name_.count(section) != 0; }

bool IniFile::section_delete(const std::string& section) {
    if (by_name_.erase(section) == 0) return false;
    std::erase_if(sections_, [&](const std::unique_ptr<Section>& s) { return s->name == section; });
    dirty_ = true;
    return true;
}

// Lines that are neither a section, a key=value nor a comment are skipped.
// A section seen twice is one section; a key seen twice keeps its last value.
// Keys before any section belong to the unnamed section "". A UTF-8
// byte-order mark at a line's start is skipped. The file reads as damaged when a line is
// skipped or a value is not a number.
void IniFile::parse(std::string_view text) {
    sections_.clear();
    by_name_.clear();
    Section* current = nullptr;
    int bad_lines = 0, bad_values = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        // A byte-order mark counts as space at a line's start, so that a file
        // printed back reads the same keys.
        while (line.substr(0, 3) == "\xEF\xBB\xBF") line = trim(line.substr(3));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            auto close_at = line.find(']');
            if (close_at != std::string_view::npos) {
                current = section_named(std::string(trim(line.substr(1, close_at - 1))));
            } else {
                ++bad_lines;
            }
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            ++bad_lines;
            continue;
        }
        std::string key(trim(line.substr(0, eq)));
        std::string_view value = trim(line.substr(eq + 1));
        if (!parse_number(value)) ++bad_values;
        if (!current) current = section_named("");
        auto [it, added] = current->index.emplace(key, current->entries.size());
        if (added)
            current->entries.push_back(Entry{std::move(key), std::string(value)});
        else
            current->entries[it->second].value = std::string(value);
    }
    damage_.clear();
    if (bad_lines > 0) damage_ = std::to_string(bad_lines) + (bad_lines == 1 ? " line" : " lines") + " not read";
    if (bad_values > 0) {
        if (!damage_.empty()) damage_ += ", ";
        damage_ += std::to_string(bad_values) + (bad_values == 1 ? " value" : " values") + " not a number";
    }
}

// The unnamed section goes first, without a header, so it reads back the same.
std::string IniFile::to_text() const {
    std::string out;
    for (const auto& s : sections_) {
        if (!s->name.empty()) out += "[" + s->name + "]\n";
        for (const Entry& e : s->entries) {
            out += e.key;
            out += '=';
            out += e.value;
            out += '\n';
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::keys() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& s : sections_)
        for (const Entry& e : s->entries) out.emplace_back(s->name, e.key);
    return out;
}

}  // namespace rt
