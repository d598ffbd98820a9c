// Entity kinds by number: a name and a factory for each.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/instance.h"

namespace rt {

class KindRegistry {
public:
    using Factory = std::function<std::unique_ptr<Instance>()>;

    // `may_collide`: whether the kind's instances can have overlap events;
    // only those take part in the overlap pass.
    void add(KindId id, std::string name, Factory make, bool may_collide = true);
    // A kind that does not override collision_kinds() has no overlap events.
    template <class T>
    void add(KindId id, std::string name) {
        using NoOverride = std::span<const KindId> (Instance::*)() const;
        constexpr bool overrides = !std::is_same_v<decltype(&T::collision_kinds), NoOverride>;
        add(id, std::move(name), [] { return std::make_unique<T>(); }, overrides);
    }
    bool has(KindId id) const;
    bool may_collide(KindId id) const { return has(id) && kinds_[static_cast<std::size_t>(id)].may_collide; }
    const std::string& name(KindId id) const;
    KindId find(const std::string& name) const;  // kNoKind when missing
    std::unique_ptr<Instance> make(KindId id) const;

private:
    struct Entry {
        std::string name;
        Factory make;
        bool may_collide = true;
    };
    std::vector<Entry> kinds_;  // indexed by KindId
};

}  // namespace rt
