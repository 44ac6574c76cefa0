/*
 * Checks percent-encoding of text and the mail link built from it, including parts that contain
 * the characters which structure a link.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/utils/UrlEscape.h"

namespace {

using ZUDiru::Utils::UrlEscape;

TEST(UrlEscape, EncodesEveryByteButTheUnreservedOnes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Encoding works on UTF-8 bytes, so one é becomes "%C3%A9". The percent sign itself becomes
    // "%25", which keeps escaped text unambiguous.
    const Case cases[] = {
        {"Timber Tumble Support", "Timber%20Tumble%20Support"},
        {"a+b=c&d?e#f%g", "a%2Bb%3Dc%26d%3Fe%23f%25g"},
        {"line\nbreak", "line%0Abreak"},
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf%C3%A9%20%E2%82%AC"},
        {"keep-._~AZaz09", "keep-._~AZaz09"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlEscape::EscapeDataString(c.in), c.out) << c.in;
}

TEST(UrlEscape, AMailLinkCannotBeExtendedByItsParts) {
    EXPECT_EQ(UrlEscape::MailtoLink("support@timbertumble.invalid", "Hi there", "Player 42\n\n"),
              "mailto:support@timbertumble.invalid?subject=Hi%20there&body=Player%2042%0A%0A");
    // A recipient or subject carrying its own query parts stays one value.
    const std::string link = UrlEscape::MailtoLink("a@b.invalid?bcc=x@y.invalid", "s&body=evil", "b");
    // The recipient keeps its '@' but has '?' and '=' escaped, so "bcc" stays part of the address
    // and adds no header.
    EXPECT_EQ(link, "mailto:a@b.invalid%3Fbcc%3Dx@y.invalid?subject=s%26body%3Devil&body=b");
}

}  // namespace
