#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

// A value worked out once per component class (what the class is, say) and then found by
// the address of the class's type_info: a dynamic_cast that fails walks every base of the
// class and compares names, which costs too much for a question asked every frame.
//
// A small table indexed by the address answers almost every lookup; a map behind it keeps
// every class seen, so a slot lost to another class is refilled without working it out again.
// Two type_info objects for one class (possible across shared libraries) only cost an entry.
template <class Value>
class ClassCache {
public:
    // `compute(component)` gives the value for a class not seen before.
    template <class Compute>
    Value get(const Component& component, Compute&& compute) {
        const std::type_info* type = &typeid(component);
        Slot& slot = slots_[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
        if (slot.type == type) return slot.value;
        auto it = all_.find(type);
        if (it == all_.end()) it = all_.emplace(type, compute(component)).first;
        slot = {type, it->second};
        return it->second;
    }

private:
    static constexpr size_t kSlots = 64;
    struct Slot {
        const std::type_info* type = nullptr;
        Value value{};
    };
    std::array<Slot, kSlots> slots_{};
    std::unordered_map<const std::type_info*, Value> all_;
};

}  // namespace engine
