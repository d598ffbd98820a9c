// The INI text: parsing, reading and writing keys, printing it back.
#include "runtime/ini.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/save_store.h"

namespace rt {
namespace {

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

}  // namespace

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
    FileRead r = read_bounded_file(path_);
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
        ok = ok && store_file_atomically(path_, to_text(), nullptr, fault_);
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
