// INI storage: the game's save file. Values are numbers; whole numbers are
// written without a fraction and read back equal. A value that is not a
// number reads as the default. Storing is atomic (temporary file, fsync,
// rename, folder fsync), so an interrupted store leaves the old file whole;
// reading never writes, so a damaged file is never overwritten by a read. The
// first store over a damaged file (lines or values it could not read, a file
// too large, or something that is not a regular file) keeps the old bytes
// beside it as "<name>.damaged", the earlier copies as "<name>.damaged.1" and
// so on, so a write loses nothing either.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

// A test hook handed to a store: true makes a store stop where it is asked
// (before its rename, or between two steps of keeping damaged copies).
using StoreFault = std::function<bool()>;


class SaveStore;

// Where save files live: a folder setting (the user's data folder by default,
// a temporary folder in tests). Only plain file names are opened in it. The
// folder keeps its save files in memory once read (see save_store.h); copies
// of a folder share them.
class SaveFolder {
public:
    explicit SaveFolder(std::string dir = {}) : dir_(std::move(dir)) {}
    const std::string& dir() const { return dir_; }
    // A new folder: what is pending for the old one is stored first (or,
    // stores being held, dropped); a hold goes on with the new folder.
    void set_dir(std::string dir);
    // Full path of a plain file name; nothing for names with a path in them.
    std::optional<std::string> path_of(const std::string& file_name) const;
    // The default save folder: $XDG_DATA_HOME/<game> or ~/.local/share/<game>,
    // the home folder from the password database when HOME is not set. With
    // no home folder at all, <game> in the working folder, named in a warning.
    static std::string default_dir(const std::string& game_name);

    // The files of this folder as the game uses them. Made at the first
    // call, without a lock: only the thread that owns the world asks for it
    // (the writer thread is the store's own and is handed the store).
    SaveStore& store() const;
    // Stores every pending change now. False when a store failed.
    bool flush() const;
    // Stores from a writer thread instead of at the end of each use.
    void use_writer_thread();
    // Keeps every change in memory, storing nothing, until release_stores()
    // (SaveStore::hold): the binary stores nothing before its assets are
    // known to be good.
    void hold_stores();
    void release_stores();

private:
    std::string dir_;
    mutable std::shared_ptr<SaveStore> store_;
};

// The largest save file read; a larger one is treated as damaged.
constexpr std::size_t kSaveFileLimit = 2u << 20;
// How many damaged copies are kept: "<name>.damaged", then ".damaged.1" ...
constexpr int kDamagedGenerations = 5;

class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    // Opens (reads) the file; a missing file is an empty one. Anything pending
    // for the folder is stored first, so this sees what the game wrote.
    void open(const SaveFolder& folder, const std::string& file_name);
    // Reads the file at `path` (a missing file is an empty one), without
    // blocking on a FIFO or device and reading at most kSaveFileLimit bytes.
    void open_path(const std::string& path);
    // Stores the file if anything was written, then forgets it. Returns false
    // when the store failed (the old file is then left as it was).
    bool close();
    bool is_open() const { return open_; }

    double read_real(const std::string& section, const std::string& key, double def) const;
    // True when the file's text changed.
    bool write_real(const std::string& section, const std::string& key, double value);
    bool key_exists(const std::string& section, const std::string& key) const;
    bool section_exists(const std::string& section) const;
    // True when there was such a section.
    bool section_delete(const std::string& section);

    // Parsing and printing, exposed for tests and the fuzzer.
    void parse(std::string_view text);
    std::string to_text() const;
    // (section, key) of every entry, in file order.
    std::vector<std::pair<std::string, std::string>> keys() const;

    // Why the file read as damaged ("" when it is not), and its bytes when
    // they could be read.
    const std::string& damage() const { return damage_; }
    const std::string& original() const { return original_; }
    // True when the damaged thing must be moved aside rather than copied
    // (not a regular file, too large, unreadable).
    bool move_aside() const { return move_aside_; }
    // The bytes read, whatever the damage (empty for a missing file).
    const std::string& bytes_read() const { return bytes_; }
    void forget_damage();
    const std::string& path() const { return path_; }

    // Test hook: while it answers true, this file's stores stop just before
    // the rename, as a crash would.
    void set_fail_before_rename_for_tests(StoreFault fault) { fault_ = std::move(fault); }

private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> index;  // key -> entries
    };
    const Entry* find(const std::string& section, const std::string& key) const;
    Section* section_named(const std::string& name);
    void reset();

    std::vector<std::unique_ptr<Section>> sections_;  // the unnamed one first
    std::unordered_map<std::string, Section*> by_name_;
    std::string path_;
    bool open_ = false;
    bool dirty_ = false;
    std::string damage_;       // why the file is damaged, "" when it is not
    bool move_aside_ = false;  // see move_aside()
    std::string original_;     // its bytes, kept only when damaged
    std::string bytes_;        // the bytes read
    StoreFault fault_;         // the test hook
};

// Makes the folder and its parents, as mkdir -p does.
bool make_dirs(const std::string& dir);

// Where a store of `path` goes. A symbolic link to a regular file, or to
// nothing yet, stays a link: its target is stored, in the target's own
// folder. Anything else (a link to a device or a folder, a chain of links
// that does not end) is the path itself.
std::string store_target(const std::string& path);

// Writes `text` to `path` (its store_target) atomically, never more than a
// read takes (kSaveFileLimit). A new file gets 0666 less the umask; a file
// stored over keeps its permissions. Returns false (and leaves the old file)
// on any failure, with the reason in `why` (printed when `why` is null).
// `fault`, a test hook, stops the store before the rename while it answers true.
bool store_file_atomically(const std::string& path, const std::string& text, std::string* why = nullptr,
                           const StoreFault& fault = {});

// Keeps what was at `path` before a store over it: its bytes `original` as
// "<path>.damaged" (or, with `move`, the thing itself renamed there), the
// earlier copies shifted to ".damaged.1" and on, up to kDamagedGenerations;
// beside the store_target. A kill at any moment loses no copy.
// A copy equal to the newest is not made again. False (with `why`) when
// nothing could be kept; then nothing may be stored over it.
// `stop`, a test hook, ends the rotation before a step while it answers true.
bool keep_damaged(const std::string& path, const std::string& original, bool move, std::string* why,
                  const StoreFault& stop = {});

// Removes "<file>.tmp-XXXXXX" files that an interrupted store of `path` (or
// of its damaged copies) left behind; a store still running holds a lock on
// its temporary, which is left alone. Returns how many were removed.
int remove_stale_temporaries(const std::string& path);

// Why nothing can be stored in the folder of `path` ("<folder> cannot be
// used (<reason>)": a symbolic link loop, not a folder, no permission), or
// nothing when the game can store there (or make the folder).
std::optional<std::string> unusable_folder_of(const std::string& path);

// Reads a regular file to its end, at most `limit` + 1 bytes of it, without
// blocking: the save file and the assets both come through here.
struct FileRead {
    enum class Kind { missing, ok, not_regular, too_large, unreadable } kind = Kind::missing;
    std::string bytes;
    std::string reason;
};
FileRead read_bounded_file(const std::string& path, std::size_t limit = kSaveFileLimit);

// What identifies the file at a path: it changed when this did.
struct FileIdentity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0, ctime_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identity_of(const std::string& path);

}  // namespace rt
