/*
 * Keeps a table indexed by kind number, where a slot counts as registered only when it holds a
 * factory. Lookups by number go through has(), so negative, too large or skipped numbers all read
 * as missing.
 */
#include "runtime/kinds.h"

#include <utility>

namespace rt {

void KindRegistry::add(KindId id, std::string name, Factory make, bool may_collide, bool draws_default) {
    if (id < 0) return;
    const auto at = static_cast<std::size_t>(id);
    // Adding number 5 to an empty table makes slots 0 to 5, of which 0 to 4 have no factory. Both
    // vectors must grow together.
    if (at >= kinds_.size()) {
        kinds_.resize(at + 1);
        draws_default_.resize(at + 1, 0);
    }
    kinds_[at] = Entry{std::move(name), std::move(make), may_collide};
    // Tests the stored factory because the parameter was moved from just above.
    draws_default_[at] = draws_default && kinds_[at].make ? 1 : 0;
}

bool KindRegistry::has(KindId id) const {
    return id >= 0 && static_cast<std::size_t>(id) < kinds_.size() &&
           kinds_[static_cast<std::size_t>(id)].make != nullptr;
}

const std::string& KindRegistry::name(KindId id) const {
    static const std::string none;
    return has(id) ? kinds_[static_cast<std::size_t>(id)].name : none;
}

KindId KindRegistry::find(const std::string& name) const {
    for (std::size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].make && kinds_[i].name == name) return static_cast<KindId>(i);
    return kNoKind;
}

std::unique_ptr<Instance> KindRegistry::make(KindId id) const {
    if (!has(id)) return nullptr;
    return kinds_[static_cast<std::size_t>(id)].make();
}

}  // namespace rt
