#pragma once

#include <string>

#include "core/requests/RequestHeader.h"

namespace ZUDiru::CoreRequests {

// One header of a request: its name (resolved from the kind when made), its
// value, and the custom name it was made with.
struct CoreRequestHeader {
    std::string requestHeaderType;
    std::string requestValue;
    std::string customHeader;

    CoreRequestHeader() = default;
    CoreRequestHeader(RequestHeader kind, std::string value, std::string customName = "");

    // A header as stored: the three fields as they are.
    static CoreRequestHeader FromFields(std::string name, std::string value, std::string customName);

    // The header carries credentials ("Authorization", in any case).
    bool IsAuthorization() const;

    bool operator==(const CoreRequestHeader&) const = default;
};

}  // namespace ZUDiru::CoreRequests
