#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

#include "core/debug/Debugger.h"
#include "core/utils/TypeName.h"

namespace VLGameplay {

// C++ cannot list an enumeration's named values, so an enumeration whose
// flag lists should be checked declares them:
//
//   template <> struct VLGameplay::EnumValues<Border> {
//       static constexpr Border values[] = {Border::Left, Border::Right, Border::Top};
//   };
//
// Without the declaration every value counts as named.
template <class E>
struct EnumValues;

template <class E>
concept HasEnumValues = requires { EnumValues<E>::values; };

template <class E>
concept Enumeration = std::is_enum_v<E>;

// Flag tests and bit edits on enumerations.
class EnumExt {
public:
    EnumExt() = delete;

    // Whether some flag of the list is wholly set in value (32-bit). An empty
    // list, or a flag that is no named value of the enumeration (an unnamed
    // combination), is an argument error: logged, false.
    template <Enumeration E>
    static bool HasFlag(E value, std::span<const E> flags);
    template <Enumeration E>
    static bool HasFlag(E value, std::initializer_list<E> flags) {
        return HasFlag(value, std::span<const E>(flags.begin(), flags.size()));
    }

    // Whether value and flag share any set bit (not all of flag's are needed).
    template <Enumeration E>
    static constexpr bool HasFlag(E value, E flag) {
        return (static_cast<int64_t>(value) & static_cast<int64_t>(flag)) != 0;
    }

    // value with append's bits set (on) or cleared (off).
    template <Enumeration E>
    static constexpr E Set(E value, E append, bool on = true) {
        const uint64_t v = static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(value));
        const uint64_t a = static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(append));
        return static_cast<E>(static_cast<std::underlying_type_t<E>>(on ? v | a : v & ~a));
    }

    // Whether value is one of the declared named values (always true without a declaration).
    template <Enumeration E>
    static constexpr bool IsNamed(E value) {
        if constexpr (HasEnumValues<E>) {
            for (E named : EnumValues<E>::values)
                if (named == value) return true;
            return false;
        } else {
            return true;
        }
    }
};

template <Enumeration E>
bool EnumExt::HasFlag(E value, std::span<const E> flags) {
    if (flags.empty()) {
        ZUDiru::Debugging::Debugger::Error("HasFlag: argument error, no flags were given (flags)");
        return false;
    }
    const int32_t bits = static_cast<int32_t>(value);
    for (E flag : flags) {
        if (!IsNamed(flag)) {
            const std::string type = ZUDiru::Utils::TypeNameOf<E>();
            ZUDiru::Debugging::Debugger::Error("Enumeration type mismatch.  The flag is of type '" + type + "', was expecting '" +
                               type + "'.");
            return false;
        }
        const int32_t f = static_cast<int32_t>(flag);
        if ((f & bits) == f) return true;
    }
    return false;
}

}  // namespace VLGameplay
