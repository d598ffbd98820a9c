/*
 * Ties one use of the save file to an object's lifetime and reports a failed store without passing
 * the failure to the caller.
 */
#include "screens/save_file.h"

#include <cstdio>

namespace game {

SaveFile::SaveFile(rt::World& w, const std::string& file_name) {
    ini_.open(w.save_folder(), file_name);
}

void SaveFile::close() {
    if (!ini_.is_open()) return;
    if (!ini_.close()) {
        // Shared by all SaveFile objects.
        static bool warned = false;
        if (!warned) {
            std::fprintf(stderr, "warning: could not store the save file; progress is not kept\n");
            warned = true;
        }
    }
}

std::string record_key(int mode) { return std::to_string(mode); }

}  // namespace game
