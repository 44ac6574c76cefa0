/*
 * Builds request headers from a kind or from stored text, and recognises the one that carries
 * credentials.
 */
#include "core/requests/CoreRequestHeader.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ZUDiru::CoreRequests {

// The name is resolved from customName before that string is moved into customHeader; the
// declaration order of the members guarantees this.
CoreRequestHeader::CoreRequestHeader(RequestHeader kind, std::string value, std::string customName)
    : requestHeaderType(RequestHeaderName(kind, customName)),
      requestValue(std::move(value)),
      customHeader(std::move(customName)) {}

CoreRequestHeader CoreRequestHeader::FromFields(std::string name, std::string value, std::string customName) {
    CoreRequestHeader header;
    header.requestHeaderType = std::move(name);
    header.requestValue = std::move(value);
    header.customHeader = std::move(customName);
    return header;
}

bool CoreRequestHeader::IsAuthorization() const {
    static constexpr std::string_view kName = "authorization";
    // The sizes are compared first because std::equal reads as many characters from the name as
    // kName has.
    return requestHeaderType.size() == kName.size() &&
           std::equal(kName.begin(), kName.end(), requestHeaderType.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace ZUDiru::CoreRequests
