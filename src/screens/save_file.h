// The save file "save.ini": opened, used and closed inside one event handler.
// Keys of section "records" are mode numbers, spelled as plain decimals.
#pragma once
#include <string>

#include "runtime/ini.h"
#include "runtime/world.h"

namespace game {

constexpr const char* kSaveFileName = "save.ini";

// One use of the save file: opens on construction, stores and closes on
// destruction (or close()). A failed store prints one warning line (once).
class SaveFile {
public:
    explicit SaveFile(rt::World& w, const std::string& file_name = kSaveFileName);
    ~SaveFile() { close(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    double read(const std::string& section, const std::string& key, double def) const {
        return ini_.read_real(section, key, def);
    }
    void write(const std::string& section, const std::string& key, double value) {
        ini_.write_real(section, key, value);
    }
    bool key_exists(const std::string& section, const std::string& key) const {
        return ini_.key_exists(section, key);
    }
    bool section_exists(const std::string& section) const { return ini_.section_exists(section); }
    void section_delete(const std::string& section) { ini_.section_delete(section); }
    void close();

private:
    rt::IniFile ini_;
};

// The key of a mode's best score in section "records".
std::string record_key(int mode);

}  // namespace game
