#include "core/utils/UrlEscape.h"

namespace ZUDiru::Utils {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string Escape(std::string_view text, bool keepAt) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || (keepAt && c == '@')) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace

std::string UrlEscape::EscapeDataString(std::string_view text) { return Escape(text, false); }

std::string UrlEscape::EscapeMailAddress(std::string_view address) { return Escape(address, true); }

std::string UrlEscape::MailtoLink(std::string_view recipient, std::string_view subject, std::string_view body) {
    return "mailto:" + EscapeMailAddress(recipient) + "?subject=" + EscapeDataString(subject) +
           "&body=" + EscapeDataString(body);
}

}  // namespace ZUDiru::Utils
