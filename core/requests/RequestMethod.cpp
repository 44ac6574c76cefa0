/*
 * Turns request methods into their HTTP verbs and stored integers back into methods.
 */
#include "core/requests/RequestMethod.h"

namespace ZUDiru::CoreRequests {

std::string RequestMethodName(RequestMethod method) {
    switch (method) {
        case RequestMethod::GET: return "GET";
        case RequestMethod::POST: return "POST";
        case RequestMethod::PUT: return "PUT";
        case RequestMethod::DELETE: return "DELETE";
        case RequestMethod::HEAD: return "HEAD";
        case RequestMethod::PATCH: return "PATCH";
    }
    return "";
}

std::optional<RequestMethod> RequestMethodFromValue(int64_t value) {
    // Compared in 64 bits before the cast: 4294967296 is refused, not cut to 0 (GET). A method
    // added after PATCH must move this bound.
    if (value < static_cast<int64_t>(RequestMethod::GET) || value > static_cast<int64_t>(RequestMethod::PATCH))
        return std::nullopt;
    return static_cast<RequestMethod>(value);
}

}  // namespace ZUDiru::CoreRequests
