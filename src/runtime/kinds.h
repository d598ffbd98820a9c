// Entity kinds by number: a name and a factory for each.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/instance.h"

namespace rt {

class KindRegistry {
public:
    using Factory = std::function<std::unique_ptr<Instance>()>;

    void add(KindId id, std::string name, Factory make);
    template <class T>
    void add(KindId id, std::string name) {
        add(id, std::move(name), [] { return std::make_unique<T>(); });
    }
    bool has(KindId id) const;
    const std::string& name(KindId id) const;
    KindId find(const std::string& name) const;  // kNoKind when missing
    std::unique_ptr<Instance> make(KindId id) const;

private:
    struct Entry {
        std::string name;
        Factory make;
    };
    std::vector<Entry> kinds_;  // indexed by KindId
};

}  // namespace rt
