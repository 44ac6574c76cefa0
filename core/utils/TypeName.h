#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>

namespace ZUDiru::Utils {

// C++ has no reflection, so types that are looked up or created by name
// (scene singletons, configuration assets, mapper entries) declare it:
//
//   class GameManager : public ZUDiru::Utils::MonoSingleton<GameManager> {
//   public:
//       static constexpr const char* TypeName = "GameManager";
//   };
//
// The name is the dotted, namespace-qualified one ("ZUDiru.Utils.CoroutineHelper").
// A type without the member gets the compiler's name with "::" written as ".".
// The member is inherited, so a subclass that is used by name declares its own.
template <class T>
concept HasTypeName = requires {
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

// The compiler's readable name of a type, "::" written as ".".
std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    if constexpr (HasTypeName<T>) return std::string(std::string_view(T::TypeName));
    else return DemangledTypeName(typeid(T));
}

}  // namespace ZUDiru::Utils
