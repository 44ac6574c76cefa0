#pragma once

#include <cstdint>
#include <string>

namespace ZUDiru::CoreRequests {

enum class RequestHeader : int32_t {
    USER_AGENT = 0,
    ACCEPT = 1,
    CONTENT_TYPE = 2,
    AUTHORIZATION = 3,
    ACCEPT_LANGUAGE = 4,
    COOKIE = 5,
    REFERER = 6,
    CUSTOM_HEADER = 7,
};

// The header name a kind stands for; CUSTOM_HEADER gives the custom name,
// a value outside the enumeration the empty name.
std::string RequestHeaderName(RequestHeader kind, const std::string& customName = "");

}  // namespace ZUDiru::CoreRequests
