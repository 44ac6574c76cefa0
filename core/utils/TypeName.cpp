/*
 * Builds a type's readable, dotted name from its runtime type information.
 */
#include "core/utils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ZUDiru::Utils {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    // If demangling fails, the raw type.name() is used instead.
    std::string name = (status == 0 && readable) ? std::string(readable.get()) : std::string(type.name());
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a pair of colons becomes a dot: "A::B" gives "A.B", a lone ":" stays.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace ZUDiru::Utils
