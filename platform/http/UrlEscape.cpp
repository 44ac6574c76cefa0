#include "platform/http/UrlEscape.h"

namespace platform {

std::string PercentEscape(std::string_view text, std::string_view keep, bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || (byte != 0 && keep.find(c) != std::string_view::npos);
        if (plain) {
            out.push_back(c);
        } else if (byte == ' ' && spaceAsPlus) {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string FormUrlEscape(std::string_view text) { return PercentEscape(text, "*-._", true); }

}  // namespace platform
