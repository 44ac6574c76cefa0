#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// What one question answers for each concrete type, learnt once per type.
// The loops that look at every component each frame ask it many times a
// frame, so a small direct-mapped table (plain data, so a thread-local one
// needs no set-up check) answers most asks with one compare; the map behind
// it holds every type seen.
template <class Value>
struct TypeSlot {
    const std::type_info* type;
    Value value;
};
inline constexpr size_t kTypeSlots = 64;

// The answer for a type not in its slot: from the map, learnt when new.
template <class Value, class Learn>
[[gnu::noinline]] Value LearnForType(TypeSlot<Value>& slot, const std::type_info* type, Learn&& learn) {
    thread_local std::unordered_map<const std::type_info*, Value> known;
    auto [it, fresh] = known.try_emplace(type, Value{});
    if (fresh) it->second = learn();
    slot = {type, it->second};
    return it->second;
}

template <class Value, class Learn>
inline Value AnswerForType(TypeSlot<Value>* slots, const std::type_info* type, Learn&& learn) {
    TypeSlot<Value>& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) % kTypeSlots];
    if (slot.type == type) [[likely]] return slot.value;
    return LearnForType(slot, type, learn);
}

// dynamic_cast for the loops that look at every component each frame: which
// concrete types are (or derive from) T is learnt once per type, so a miss
// costs a table lookup instead of a walk over the type's bases. The cast
// itself is a static_cast from the concrete type's entry, which is exact for
// the single, non-virtual inheritance components use.
template <class T, class From>
T* ComponentCast(From* object) {
    if (!object) return nullptr;
    thread_local TypeSlot<bool> slots[kTypeSlots] = {};
    const bool is = AnswerForType(slots, &typeid(*object), [object] { return dynamic_cast<T*>(object) != nullptr; });
    return is ? static_cast<T*>(object) : nullptr;
}

}  // namespace engine
