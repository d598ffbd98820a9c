#include "runtime/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rt {
namespace {

bool fail_before_rename = false;

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    auto first = s.find_first_not_of(ws);
    if (first == std::string::npos) return {};
    auto last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// The whole value must be a finite number; surrounding quotes are allowed.
std::optional<double> parse_number(std::string v) {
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

bool make_dirs(const std::string& dir) {
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i != dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool fail(const std::string& path, const char* what) {
    std::fprintf(stderr, "error: cannot store %s: %s: %s\n", path.c_str(), what, std::strerror(errno));
    return false;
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

// --- storing ---

void IniFile::set_fail_before_rename_for_tests(bool f) { fail_before_rename = f; }

bool store_file_atomically(const std::string& path, const std::string& text) {
    const std::string dir = parent_dir(path);
    if (!make_dirs(dir)) return fail(path, "making its folder");
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(path, "making a temporary file");
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        fail(path, "opening the temporary file");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        fail(path, "writing the temporary file");
        ::unlink(temp.c_str());
        return false;
    }
    if (fail_before_rename) return false;  // as if the process died here
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        fail(path, "renaming the temporary file");
        ::unlink(temp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd < 0) return fail(path, "opening its folder");
    ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok || fail(path, "syncing its folder");
}

// --- the file ---

void IniFile::open(const SaveFolder& folder, const std::string& file_name) {
    if (open_) close();
    sections_.clear();
    dirty_ = false;
    open_ = true;
    damaged_ = false;
    original_.clear();
    auto path = folder.path_of(file_name);
    if (!path) {
        std::fprintf(stderr, "error: '%s' is not a plain file name\n", file_name.c_str());
        path_.clear();
        return;
    }
    path_ = *path;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    parse(text);
    if (damaged_) original_ = std::move(text);
}

bool IniFile::close() {
    bool ok = true;
    if (open_ && dirty_ && !path_.empty()) {
        // Keep a damaged file's bytes before the store drops what could not be read.
        if (damaged_) ok = store_file_atomically(path_ + ".damaged", original_);
        ok = ok && store_file_atomically(path_, to_text());
    }
    sections_.clear();
    original_.clear();
    damaged_ = false;
    path_.clear();
    open_ = false;
    dirty_ = false;
    return ok;
}

const IniFile::Entry* IniFile::find(const std::string& section, const std::string& key) const {
    for (const Section& s : sections_) {
        if (s.name != section) continue;
        for (const Entry& e : s.entries)
            if (e.key == key) return &e;
    }
    return nullptr;
}

double IniFile::read_real(const std::string& section, const std::string& key, double def) const {
    const Entry* e = find(section, key);
    if (!e) return def;
    return parse_number(e->value).value_or(def);
}

void IniFile::write_real(const std::string& section, const std::string& key, double value) {
    dirty_ = true;
    std::string text = format_number(value);
    for (Section& s : sections_) {
        if (s.name != section) continue;
        for (Entry& e : s.entries) {
            if (e.key == key) {
                e.value = std::move(text);
                return;
            }
        }
        s.entries.push_back(Entry{key, std::move(text)});
        return;
    }
    Section added{section, {Entry{key, std::move(text)}}};
    if (section.empty())
        sections_.insert(sections_.begin(), std::move(added));
    else
        sections_.push_back(std::move(added));
}

bool IniFile::key_exists(const std::string& section, const std::string& key) const {
    return find(section, key) != nullptr;
}

bool IniFile::section_exists(const std::string& section) const {
    for (const Section& s : sections_)
        if (s.name == section) return true;
    return false;
}

void IniFile::section_delete(const std::string& section) {
    if (std::erase_if(sections_, [&](const Section& s) { return s.name == section; }) > 0) dirty_ = true;
}

// Lines that are neither a section, a key=value nor a comment are skipped.
// A section seen twice is one section; a key seen twice keeps its last value.
// Keys before any section belong to the unnamed section "".
void IniFile::parse(const std::string& text) {
    sections_.clear();
    Section* current = nullptr;
    // The unnamed section is kept first, where it is printed.
    auto section_named = [&](const std::string& name) -> Section* {
        for (Section& s : sections_)
            if (s.name == name) return &s;
        if (name.empty()) return &*sections_.insert(sections_.begin(), Section{name, {}});
        sections_.push_back(Section{name, {}});
        return &sections_.back();
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            auto close_at = line.find(']');
            if (close_at != std::string::npos) {
                current = section_named(trim(line.substr(1, close_at - 1)));
            } else {
                damaged_ = true;
            }
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            damaged_ = true;
            continue;
        }
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (!current) current = section_named("");
        bool replaced = false;
        for (Entry& e : current->entries) {
            if (e.key == key) {
                e.value = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) current->entries.push_back(Entry{std::move(key), std::move(value)});
    }
}

// The unnamed section goes first, without a header, so it reads back the same.
std::string IniFile::to_text() const {
    std::string out;
    for (const Section& s : sections_) {
        if (!s.name.empty()) continue;
        for (const Entry& e : s.entries) out += e.key + "=" + e.value + "\n";
    }
    for (const Section& s : sections_) {
        if (s.name.empty()) continue;
        out += "[" + s.name + "]\n";
        for (const Entry& e : s.entries) out += e.key + "=" + e.value + "\n";
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::keys() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Section& s : sections_)
        for (const Entry& e : s.entries) out.emplace_back(s.name, e.key);
    return out;
}

}  // namespace rt
