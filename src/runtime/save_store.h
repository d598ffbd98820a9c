// The save files of one folder as the game uses them: each file is read once,
// at its first use, and kept in memory, so every read sees every earlier
// write and no use waits for the disk. A changed file is stored whole and
// atomically (store_file_atomically), at the end of the use that changed it
// or, with the writer thread, in the background: the thread coalesces the
// changes made meanwhile and stores the latest text. A store whose text is
// what the file already holds is skipped. A file changed by someone else is
// read again at the next use, unless changes of ours are still pending.
#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ini.h"

namespace rt {

class SaveStore {
public:
    explicit SaveStore(const SaveFolder& folder);
    // Stores whatever is pending.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    struct Doc;
    // The start of one use of a file.
    Doc* use(const std::string& file_name);
    // The end of one use: without the writer thread, a changed file is stored now.
    void done(Doc* doc);

    double read(Doc* doc, const std::string& section, const std::string& key, double def);
    void write(Doc* doc, const std::string& section, const std::string& key, double value);
    bool key_exists(Doc* doc, const std::string& section, const std::string& key);
    bool section_exists(Doc* doc, const std::string& section);
    void section_delete(Doc* doc, const std::string& section);

    // Stores every pending change now and waits for it. False when a store failed.
    bool flush();
    void start_writer_thread();
    bool threaded() const { return writer_.joinable(); }
    // Test hook: while it answers true, stores stop just before the rename.
    // Handed over before the writer thread starts, which then only calls it.
    void set_fail_before_rename_for_tests(StoreFault fault);
    // Test hook: asked before each step of keeping damaged copies; true stops
    // the store there, as a kill between two renames would.
    void set_stop_in_rotation_for_tests(StoreFault stop);

    // While held, changes stay in memory only: nothing is stored, neither at
    // the end of a use nor by the writer thread, flush() or the destructor,
    // and the folder is not touched: the warnings of a damaged file and the
    // removal of stale temporary files wait for the release. The binary
    // holds its stores until its assets are known to be good, so that a
    // broken one stops the game with one line and the folder as it was. Released, what
    // is pending is stored as usual (now, without the writer thread).
    void hold();
    void release();
    bool held();

    // What the store did, for tests and benchmarks.
    struct Counts {
        long reads = 0;    // files read from disk
        long stores = 0;   // stores made
        long skipped = 0;  // stores skipped, the text being what the file holds
        long failed = 0;   // stores that failed
    };
    Counts counts();

private:
    using Lock = std::unique_lock<std::mutex>;
    void load(Doc& doc);
    void changed(Doc& doc, bool text_changed);
    bool store(Lock& lock, Doc& doc);
    void writer_loop();
    void warn(const std::string& line);  // called with the lock held

    SaveFolder folder_;  // for the paths only
    std::map<std::string, std::unique_ptr<Doc>> docs_;
    std::mutex mutex_;
    std::condition_variable wake_;   // a change for the writer, or the end
    std::condition_variable stored_; // a store finished
    std::thread writer_;
    bool stopping_ = false;
    bool held_ = false;
    // What a read found while stores were held, told and done at the release.
    std::vector<std::string> held_warnings_;
    std::vector<std::string> held_cleanups_;  // paths whose stale temporaries go
    Counts counts_;
    StoreFault fault_;             // the test hooks
    StoreFault stop_in_rotation_;
};

struct SaveStore::Doc {
    std::string name;
    std::optional<std::string> path;  // none for a refused name: never stored
    IniFile ini;
    bool loaded = false;
    FileIdentity disk;                // the file as last read or stored
    std::string on_disk;              // its text then
    bool canonical = false;           // on_disk is what to_text() printed
    unsigned long revision = 0;       // changes made
    unsigned long stored = 0;         // changes on disk (or given up on)
    bool storing = false;
    bool failing = false;             // the last store failed (warned once)
    std::chrono::steady_clock::time_point retry_at{};
};

}  // namespace rt
