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
    // `draws_default`: whether its instances draw with Instance::on_draw,
    // which the draw pass then calls directly.
    void add(KindId id, std::string name, Factory make, bool may_collide = true, bool draws_default = false);
    // What a kind overrides is read from its type: one that does not
    // override collision_kinds() has no overlap events, one that does not
    // override on_draw() draws its sprite.
    template <class T>
    void add(KindId id, std::string name) {
        using OwnKinds = std::span<const KindId> (Instance::*)() const;
        using OwnDraw = void (Instance::*)(World&);
        constexpr bool collides = !std::is_same_v<decltype(&T::collision_kinds), OwnKinds>;
        constexpr bool default_draw = std::is_same_v<decltype(&T::on_draw), OwnDraw>;
        add(id, std::move(name), [] { return std::make_unique<T>(); }, collides, default_draw);
    }
    bool has(KindId id) const;
    bool may_collide(KindId id) const { return has(id) && kinds_[static_cast<std::size_t>(id)].may_collide; }
    bool draws_default(KindId id) const {
        return static_cast<std::size_t>(id) < draws_default_.size() && draws_default_[static_cast<std::size_t>(id)];
    }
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
    std::vector<unsigned char> draws_default_;  // the same, apart: read for every instance drawn
};

}  // namespace rt
