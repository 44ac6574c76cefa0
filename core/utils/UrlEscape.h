#pragma once

#include <string>
#include <string_view>

namespace ZUDiru::Utils {

// Percent-encoding of texts for links. Every byte of the UTF-8 text that is
// not an unreserved character (A-Z a-z 0-9 - . _ ~) becomes %XX, so a space
// is "%20", "+" is "%2B" and "&", "?", "#" can never start a new part of the link.
class UrlEscape {
public:
    UrlEscape() = delete;

    static std::string EscapeDataString(std::string_view text);
    // As EscapeDataString, but "@" stays, as an address needs it.
    static std::string EscapeMailAddress(std::string_view address);
    // "mailto:" + recipient + "?subject=" + subject + "&body=" + body, each escaped.
    static std::string MailtoLink(std::string_view recipient, std::string_view subject, std::string_view body);
};

}  // namespace ZUDiru::Utils
