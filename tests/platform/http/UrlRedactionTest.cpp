#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/UrlRedaction.h"

namespace {

TEST(UrlRedactionTest, DropsTheUserPartOfEveryAddressAndNothingElse) {
    struct Case {
        std::string text;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"https://user:pa55@example.test/collect?x=1", "https://example.test/collect?x=1"},
        {"http://user@127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"http://a:b@c@host", "http://host"},
        {"https://user:pw@host", "https://host"},
        {"https://host/path/with@sign", "https://host/path/with@sign"},
        {"https://host?mail=a@b", "https://host?mail=a@b"},
        {"https://host#a@b", "https://host#a@b"},
        {"mailto:someone@example.test", "mailto:someone@example.test"},
        {"no address at all", "no address at all"},
        {"", ""},
        {"://@", "://"},
        {"URI: http://u:p@one/a, then \"https://v:q@two\" and ftp://w@three x",
         "URI: http://one/a, then \"https://two\" and ftp://three x"},
        {"line one http://u:p@h\nline two http://u:p@k", "line one http://h\nline two http://k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::RedactUrl(c.text), c.logged);
    }
}

}  // namespace
