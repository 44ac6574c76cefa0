#pragma once

#include <typeinfo>
#include <unordered_map>

namespace engine {

// dynamic_cast for the loops that look at every component each frame: which
// concrete types are (or derive from) T is learnt once per type, so a miss
// costs a table lookup instead of a walk over the type's bases. The cast
// itself is a static_cast from the concrete type's entry, which is exact for
// the single, non-virtual inheritance components use.
template <class T, class From>
T* ComponentCast(From* object) {
    if (!object) return nullptr;
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(*object);
    auto [it, fresh] = known.try_emplace(type, false);
    if (fresh) it->second = dynamic_cast<T*>(object) != nullptr;
    return it->second ? static_cast<T*>(object) : nullptr;
}

}  // namespace engine
