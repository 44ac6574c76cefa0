/*
 * Tests an id by length, first character, dot pairs and then each character, and stops at the
 * first failure.
 */
#include "platform/liveops/LiveOpsIds.h"

namespace platform::liveops {

namespace {

constexpr std::size_t kMaxIdLength = 128;

bool IsIdChar(char c)
{
    // Explicit ranges keep the answer independent of the locale, unlike isalnum.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

} // namespace

bool IsSafeId(std::string_view id)
{
    if (id.empty() || id.size() > kMaxIdLength || id.front() == '.')
        return false;
    if (id.find("..") != std::string_view::npos)
        return false;
    for (char c : id) {
        if (!IsIdChar(c))
            return false;
    }
    return true;
}

} // namespace platform::liveops
