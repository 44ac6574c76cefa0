/*
 * Maps each request header kind to the name sent over HTTP, with the caller's own text for custom
 * headers.
 */
#include "core/requests/RequestHeader.h"

namespace ZUDiru::CoreRequests {

std::string RequestHeaderName(RequestHeader kind, const std::string& customName) {
    switch (kind) {
        case RequestHeader::USER_AGENT: return "User-Agent";
        case RequestHeader::ACCEPT: return "Accept";
        case RequestHeader::CONTENT_TYPE: return "Content-Type";
        case RequestHeader::AUTHORIZATION: return "Authorization";
        case RequestHeader::ACCEPT_LANGUAGE: return "Accept-Language";
        case RequestHeader::COOKIE: return "Cookie";
        case RequestHeader::REFERER: return "Referer";
        case RequestHeader::CUSTOM_HEADER: return customName;
    }
    // With no default case, compilers can warn when a new kind is missing above; out-of-range
    // values end here.
    return "";
}

}  // namespace ZUDiru::CoreRequests
