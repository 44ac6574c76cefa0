/*
 * Helps callers read a finished exchange, finding headers without regard to case and wording the
 * outcome for a log.
 */
#include "platform/http/HttpResponse.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

const char* HttpResultKindName(HttpResultKind kind)
{
    switch (kind) {
    case HttpResultKind::Ok: return "Ok";
    case HttpResultKind::NetworkError: return "NetworkError";
    case HttpResultKind::TimedOut: return "TimedOut";
    case HttpResultKind::Cancelled: return "Cancelled";
    }
    // Reached only by a value outside the enumerators.
    return "NetworkError";
}

std::string HttpResponse::Header(const std::string& name) const
{
    auto same = [&name](const std::string& other) {
        // The sizes must match first, because std::equal reads as many characters from name as
        // other has.
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const auto& [key, value] : headers)
        if (same(key))
            return value;
    return {};
}

std::string HttpResponse::ErrorText() const
{
    // A 404 is Ok here and gives "HTTP 404"; error is looked at only for the other kinds.
    if (kind == HttpResultKind::Ok)
        return "HTTP " + std::to_string(status);
    if (!error.empty())
        return error;
    return HttpResultKindName(kind);
}

}  // namespace platform
