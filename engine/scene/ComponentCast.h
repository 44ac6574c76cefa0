#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// What one question answers for each concrete type, learnt once per type.
// The loops that look at every component each frame ask it many times a
// frame, so a small direct-mapped table in front of the map answers most
// asks with one compare.
template <class Value>
class TypeAnswers {
public:
    template <class Learn>
    Value Get(const std::type_info* type, Learn&& learn) {
        Slot& slot = m_slots[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
        if (slot.type == type) return slot.value;
        auto [it, fresh] = m_known.try_emplace(type, Value{});
        if (fresh) it->second = learn();
        slot = {type, it->second};
        return it->second;
    }

private:
    static constexpr size_t kSlots = 64;
    struct Slot {
        const std::type_info* type = nullptr;
        Value value{};
    };
    Slot m_slots[kSlots];
    std::unordered_map<const std::type_info*, Value> m_known;
};

// dynamic_cast for the loops that look at every component each frame: which
// concrete types are (or derive from) T is learnt once per type, so a miss
// costs a table lookup instead of a walk over the type's bases. The cast
// itself is a static_cast from the concrete type's entry, which is exact for
// the single, non-virtual inheritance components use.
template <class T, class From>
T* ComponentCast(From* object) {
    if (!object) return nullptr;
    thread_local TypeAnswers<bool> known;
    const bool is = known.Get(&typeid(*object), [object] { return dynamic_cast<T*>(object) != nullptr; });
    return is ? static_cast<T*>(object) : nullptr;
}

}  // namespace engine
