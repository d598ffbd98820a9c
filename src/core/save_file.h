// The save file "save.ini": opened, used and closed inside one event handler.
// Keys of section "records" are mode numbers, spelled as plain decimals.
// The file is read once and kept by the save folder's store
// (runtime/save_store.h), so a use costs no disk access; a use that changed
// something hands the file to the store at its end.
#pragma once
#include <string>

#include "runtime/save_store.h"
#include "runtime/world.h"

namespace game {

constexpr const char* kSaveFileName = "save.ini";

// One use of the save file: opens on construction, hands its changes to the
// store on destruction (or close()). A failing store warns once per streak.
class SaveFile {
public:
    explicit SaveFile(rt::World& w, const std::string& file_name = kSaveFileName);
    ~SaveFile() { close(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    double read(const std::string& section, const std::string& key, double def) const {
        return doc_ ? store_.read(doc_, section, key, def) : def;
    }
    void write(const std::string& section, const std::string& key, double value) {
        if (doc_) store_.write(doc_, section, key, value);
    }
    bool key_exists(const std::string& section, const std::string& key) const {
        return doc_ && store_.key_exists(doc_, section, key);
    }
    bool section_exists(const std::string& section) const {
        return doc_ && store_.section_exists(doc_, section);
    }
    void section_delete(const std::string& section) {
        if (doc_) store_.section_delete(doc_, section);
    }
    void close();

private:
    rt::SaveStore& store_;
    rt::SaveStore::Doc* doc_;
};

// The key of a mode's best score in section "records".
std::string record_key(int mode);

}  // namespace game
