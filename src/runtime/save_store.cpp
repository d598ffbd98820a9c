#include "runtime/save_store.h"

#include <cassert>
#include <cstdio>

#include "runtime/excerpt.h"

namespace rt {
namespace {

// A failing store (a full or read-only disk) is tried again this much later.
constexpr auto kRetryAfter = std::chrono::milliseconds(250);

}  // namespace

SaveStore::SaveStore(const SaveFolder& folder) : folder_(folder.dir()) {}

void SaveStore::set_fail_before_rename_for_tests(StoreFault fault) {
    assert(!threaded());
    fault_ = std::move(fault);
}

void SaveStore::set_stop_in_rotation_for_tests(StoreFault stop) {
    assert(!threaded());
    stop_in_rotation_ = std::move(stop);
}

// The flag is set under the lock so that the writer can't miss it between its check and its wait.
// The thread stores what is ready before it ends; the flush after the join tries once more what
// was still waiting for a retry.
SaveStore::~SaveStore() {
    {
        Lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    flush();
}

void SaveStore::start_writer_thread() {
    Lock lock(mutex_);
    if (writer_.joinable()) return;
    stopping_ = false;
    writer_ = std::thread([this] { writer_loop(); });
}

void SaveStore::load(Doc& doc) {
    const bool first = !doc.loaded;
    doc.loaded = true;
    doc.path = folder_.path_of(doc.name);
    if (!doc.path) {
        if (first) std::fprintf(stderr, "error: '%s' is not a plain file name\n", doc.name.c_str());
        return;
    }
    // An interrupted store of an earlier run leaves its temporary file
    // behind; while stores are held the folder is left as it is.
    if (first) {
        if (held_)
            held_cleanups_.push_back(*doc.path);
        else
            remove_stale_temporaries(*doc.path);
    }
    doc.disk = identity_of(*doc.path);  // before reading: a change meanwhile reads again
    doc.ini = IniFile();  // forgets what it held, storing nothing
    doc.ini.open_path(*doc.path);
    ++counts_.reads;
    doc.on_disk = doc.ini.bytes_read();
    doc.canonical = doc.ini.to_text() == doc.on_disk;
    if (doc.ini.damage().empty()) return;
    if (auto folder = unusable_folder_of(*doc.path)) {
        // Nothing can be kept aside or stored there: the streak of failed stores starts now.
        warn("warning: the save folder " + *folder +
             "; the game plays from its defaults and stores nothing until it can");
        doc.failing = true;
        return;
    }
    const std::string kept = path_excerpt(store_target(*doc.path) + ".damaged");
    warn("warning: " + path_excerpt(*doc.path) + " " + (doc.ini.move_aside() ? "" : "has ") + doc.ini.damage() +
         "; what cannot be read is kept in " + kept + " at the next store");
}

// While stores are held, a warning waits for their release: a run that
// stops before then says only why it stopped.
void SaveStore::warn(const std::string& line) {
    if (held_)
        held_warnings_.push_back(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

SaveStore::Doc* SaveStore::use(const std::string& file_name) {
    Lock lock(mutex_);
    // Documents are held by pointer and not erased while the store lives, so the pointer returned
    // here stays valid when other files are added.
    auto& slot = docs_[file_name];
    if (!slot) {
        slot = std::make_unique<Doc>();
        slot->name = file_name;
    }
    Doc& doc = *slot;
    if (!doc.loaded) {
        load(doc);
    } else if (doc.path && doc.revision == doc.stored && !doc.storing && identity_of(*doc.path) != doc.disk) {
        load(doc);  // changed by someone else
    }
    return &doc;
}

void SaveStore::changed(Doc& doc, bool text_changed) {
    // Writing a value a file already holds changes nothing, unless the file
    // is not yet in the printed form (comments, spacing): then it is stored
    // once, as every store did before.
    if (!text_changed && doc.canonical) return;
    ++doc.revision;
    if (writer_.joinable()) wake_.notify_one();
}

// With the writer thread running the change is left to it, so the caller doesn't wait for the
// disk.
void SaveStore::done(Doc* doc) {
    if (writer_.joinable()) return;
    Lock lock(mutex_);
    if (held_) return;
    if (doc->revision != doc->stored && !doc->storing) store(lock, *doc);
}

double SaveStore::read(Doc* doc, const std::string& section, const std::string& key, double def) {
    Lock lock(mutex_);
    return doc->ini.read_real(section, key, def);
}

void SaveStore::write(Doc* doc, const std::string& section, const std::string& key, double value) {
    Lock lock(mutex_);
    changed(*doc, doc->ini.write_real(section, key, value));
}

bool SaveStore::key_exists(Doc* doc, const std::string& section, const std::string& key) {
    Lock lock(mutex_);
    return doc->ini.key_exists(section, key);
}

bool SaveStore::section_exists(Doc* doc, const std::string& section) {
    Lock lock(mutex_);
    return doc->ini.section_exists(section);
}

void SaveStore::section_delete(Doc* doc, const std::string& section) {
    Lock lock(mutex_);
    if (doc->ini.section_delete(section)) changed(*doc, true);
}

// Called with the lock held; the disk work is done without it, so uses go on
// meanwhile (their changes are stored by the next round).
bool SaveStore::store(Lock& lock, Doc& doc) {
    const unsigned long revision = doc.revision;
    if (!doc.path) {
        doc.stored = revision;
        return true;
    }
    std::string text = doc.ini.to_text();
    const bool damaged = !doc.ini.damage().empty();
    if (!damaged && text == doc.on_disk) {
        doc.stored = revision;
        doc.failing = false;
        ++counts_.skipped;
        return true;
    }
    const std::string path = *doc.path;
    const std::string original = damaged ? doc.ini.original() : std::string();
    const bool move = doc.ini.move_aside();
    doc.storing = true;
    lock.unlock();

    std::string why;
    bool ok = !damaged || keep_damaged(path, original, move, &why, stop_in_rotation_);
    ok = ok && store_file_atomically(path, text, &why, fault_);
    const FileIdentity id = ok ? identity_of(path) : FileIdentity{};

    lock.lock();
    doc.storing = false;
    if (ok) {
        doc.stored = revision;
        doc.on_disk = std::move(text);
        doc.disk = id;
        doc.canonical = true;
        if (damaged) doc.ini.forget_damage();
        doc.failing = false;
        ++counts_.stores;
    } else {
        ++counts_.failed;
        doc.retry_at = std::chrono::steady_clock::now() + kRetryAfter;
        // One warning per streak of failures, not one per store.
        if (!doc.failing)
            std::fprintf(stderr, "warning: progress is not kept until the save file can be stored: %s\n",
                         why.c_str());
        doc.failing = true;
    }
    stored_.notify_all();
    return ok;
}

bool SaveStore::flush() {
    Lock lock(mutex_);
    bool ok = true;
    // The lock is released inside this loop, and a file added meanwhile doesn't invalidate a map
    // iterator.
    for (auto& [name, slot] : docs_) {
        Doc& doc = *slot;
        // Another thread may be writing an older revision; whatever is still pending after it is
        // stored below.
        stored_.wait(lock, [&] { return !doc.storing; });
        if (held_) continue;
        // store() stands on the left so that one failure doesn't keep the remaining files from
        // being tried.
        if (doc.revision != doc.stored) ok = store(lock, doc) && ok;
        ok = ok && !doc.failing;
    }
    return ok;
}

// Stores one document per round, then scans again from the start, since anything may have changed
// while the lock was released.
void SaveStore::writer_loop() {
    Lock lock(mutex_);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        Doc* next = nullptr;
        std::optional<std::chrono::steady_clock::time_point> retry;
        for (auto& [name, slot] : docs_) {
            Doc& doc = *slot;
            if (held_ || doc.revision == doc.stored || doc.storing) continue;
            if (doc.failing && doc.retry_at > now) {
                // Keeps the earliest retry time, so the wait below ends when the first failing
                // document is due.
                if (!retry || doc.retry_at < *retry) retry = doc.retry_at;
                continue;
            }
            next = &doc;
            break;
        }
        if (next) {
            store(lock, *next);
            continue;
        }
        // Tested only when nothing is ready to store, so ready changes are written before the
        // thread ends, but a retry still ahead is not waited for.
        if (stopping_) return;
        if (retry)
            wake_.wait_until(lock, *retry);
        else
            wake_.wait(lock);
    }
}

void SaveStore::hold() {
    Lock lock(mutex_);
    held_ = true;
}

void SaveStore::release() {
    {
        Lock lock(mutex_);
        if (!held_) return;
        // Still held, so that no store of ours makes a temporary file
        // meanwhile; a file first used meanwhile adds its own.
        while (!held_warnings_.empty() || !held_cleanups_.empty()) {
            std::vector<std::string> warnings, cleanups;
            warnings.swap(held_warnings_);
            cleanups.swap(held_cleanups_);
            lock.unlock();
            for (const std::string& line : warnings) std::fprintf(stderr, "%s\n", line.c_str());
            for (const std::string& path : cleanups) remove_stale_temporaries(path);
            lock.lock();
        }
        held_ = false;
    }
    if (writer_.joinable()) {
        wake_.notify_all();
    } else {
        flush();
    }
}

bool SaveStore::held() {
    Lock lock(mutex_);
    return held_;
}

SaveStore::Counts SaveStore::counts() {
    Lock lock(mutex_);
    return counts_;
}

}  // namespace rt
