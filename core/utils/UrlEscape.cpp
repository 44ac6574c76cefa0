#include "core/utils/UrlEscape.h"

#include "platform/http/UrlEscape.h"

namespace ZUDiru::Utils {

namespace {

// Unreserved characters of a link stay; "@" too where an address needs it.
std::string Escape(std::string_view text, bool keepAt) {
    return platform::PercentEscape(text, keepAt ? "-._~@" : "-._~", false);
}

}  // namespace

std::string UrlEscape::EscapeDataString(std::string_view text) { return Escape(text, false); }

std::string UrlEscape::EscapeMailAddress(std::string_view address) { return Escape(address, true); }

std::string UrlEscape::MailtoLink(std::string_view recipient, std::string_view subject, std::string_view body) {
    return "mailto:" + EscapeMailAddress(recipient) + "?subject=" + EscapeDataString(subject) +
           "&body=" + EscapeDataString(body);
}

}  // namespace ZUDiru::Utils
