#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ZUDiru::CoreRequests {

enum class RequestMethod : int32_t { GET = 0, POST = 1, PUT = 2, DELETE = 3, HEAD = 4, PATCH = 5 };

// "GET", "POST", ...; empty for a value outside the enumeration.
std::string RequestMethodName(RequestMethod method);
// The method of a stored value; none outside the enumeration.
std::optional<RequestMethod> RequestMethodFromValue(int64_t value);

}  // namespace ZUDiru::CoreRequests
