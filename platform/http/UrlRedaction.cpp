#include "platform/http/UrlRedaction.h"

namespace platform {

namespace {

// Where an address's authority (host, port and any user information) ends.
bool EndsAuthority(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return true;
    switch (c) {
        case '/': case '?': case '#': case '"': case '\'': case '<': case '>': case '\\':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string RedactUrl(std::string_view text) {
    constexpr std::string_view kSeparator = "://";
    std::string out;
    size_t copied = 0;
    for (size_t at = text.find(kSeparator); at != std::string_view::npos; at = text.find(kSeparator, at)) {
        const size_t start = at + kSeparator.size();
        size_t end = start;
        // The last "@" counts, so a password that itself contains "@" is removed whole.
        size_t lastAt = std::string_view::npos;
        while (end < text.size() && !EndsAuthority(text[end])) {
            if (text[end] == '@') lastAt = end;
            ++end;
        }
        if (lastAt != std::string_view::npos) {
            if (out.empty()) out.reserve(text.size());
            out.append(text.substr(copied, start - copied));
            // Stays zero until something is cut, which is how the end recognises an untouched
            // text.
            copied = lastAt + 1;
        }
        at = end;
    }
    if (copied == 0) return std::string(text);
    out.append(text.substr(copied));
    return out;
}

}  // namespace platform
