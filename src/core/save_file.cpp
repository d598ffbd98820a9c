/*
 * Ties one use of the save file to a store document, handed back once even if close() runs twice.
 */
#include "core/save_file.h"

namespace game {

SaveFile::SaveFile(rt::World& w, const std::string& file_name)
    : store_(w.save_folder().store()), doc_(store_.use(file_name)) {}

void SaveFile::close() {
    if (!doc_) return;
    store_.done(doc_);
    doc_ = nullptr;
}

std::string record_key(int mode) { return std::to_string(mode); }

}  // namespace game
