// INI storage: the game's save file. Values are numbers; whole numbers are
// written without a fraction and read back equal. A value that is not a
// number reads as the default. Storing is atomic (temporary file, fsync,
// rename, folder fsync), so an interrupted store leaves the old file whole;
// reading never writes, so a damaged file is never overwritten by a read. The
// first store over a file with lines it could not read keeps the old bytes
// beside it as "<name>.damaged", so a write loses nothing either.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// Where save files live: a folder setting (the user's data folder by default,
// a temporary folder in tests). Only plain file names are opened in it.
class SaveFolder {
public:
    explicit SaveFolder(std::string dir = {}) : dir_(std::move(dir)) {}
    const std::string& dir() const { return dir_; }
    void set_dir(std::string dir) { dir_ = std::move(dir); }
    // Full path of a plain file name; nothing for names with a path in them.
    std::optional<std::string> path_of(const std::string& file_name) const;
    // The default save folder: $XDG_DATA_HOME/<game> or ~/.local/share/<game>.
    static std::string default_dir(const std::string& game_name);

private:
    std::string dir_;
};

class IniFile {
public:
    // Opens (reads) the file; a missing or unreadable file is an empty one.
    void open(const SaveFolder& folder, const std::string& file_name);
    // Stores the file if anything was written, then forgets it. Returns false
    // when the store failed (the old file is then left as it was).
    bool close();
    bool is_open() const { return open_; }

    double read_real(const std::string& section, const std::string& key, double def) const;
    void write_real(const std::string& section, const std::string& key, double value);
    bool key_exists(const std::string& section, const std::string& key) const;
    bool section_exists(const std::string& section) const;
    void section_delete(const std::string& section);

    // Parsing and printing, exposed for tests and the fuzzer.
    void parse(const std::string& text);
    std::string to_text() const;
    // (section, key) of every entry, in file order.
    std::vector<std::pair<std::string, std::string>> keys() const;

    // Test hook: a store stops just before the rename, as a crash would.
    static void set_fail_before_rename_for_tests(bool fail);

private:
    struct Entry { std::string key, value; };
    struct Section { std::string name; std::vector<Entry> entries; };
    const Entry* find(const std::string& section, const std::string& key) const;

    std::vector<Section> sections_;
    std::string path_;
    bool open_ = false;
    bool dirty_ = false;
    bool damaged_ = false;       // the file held lines that are not INI
    std::string original_;       // its bytes, kept only when damaged
};

// Writes `text` to `path` atomically. Returns false (and leaves the old file)
// on any failure.
bool store_file_atomically(const std::string& path, const std::string& text);

}  // namespace rt
