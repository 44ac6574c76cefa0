#include <string>

#include "engine/runtime/Application.h"
#include "tests/engine/runtime/EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {

class ApplicationFactsTest : public EngineTest {};

TEST_F(ApplicationFactsTest, PlatformAndProduct) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_EQ(Application::productName(), "Timber Tumble");
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(Application::isMobilePlatform());
    Engine::Reset();
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(ApplicationFactsTest, OnlyHttpsAndMailtoLinksWithoutControlCharactersAreOpened) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool taken;
    } cases[] = {
        {"https://timbertumble.invalid/privacy", true},
        {"HTTPS://timbertumble.invalid", true},
        {"mailto:support@timbertumble.invalid?subject=Hi%20there&body=id%3A42", true},
        {"http://timbertumble.invalid", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"--help https://x.invalid", false},
        {" https://x.invalid", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
        {"https://x.invalid/\nInjected: yes", false},
        {"mailto:a@b.invalid\r", false},
        {std::string("https://x.invalid/") + '\0' + "tail", false},
        {"https://x.invalid/\x7f", false},
        {"https://x.invalid/" + std::string(9000, 'a'), false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(Application::OpenURL(c.url), c.taken) << c.url.substr(0, 40);
        EXPECT_EQ(Application::IsOpenableUrl(c.url), c.taken);
        if (c.taken) expected.push_back(c.url);
    }
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(Application::OpenedUrls(), expected);
    for (const auto& [level, text] : logs) EXPECT_EQ(text.find("Injected"), std::string::npos) << "refused links are not logged";
}

TEST_F(ApplicationFactsTest, WithoutAnOpenerLinksAreOnlyJournalledAndAFailingOpenerIsContained) {
    EXPECT_TRUE(Application::OpenURL("https://timbertumble.invalid"));
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);

    Application::SetUrlOpener([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    EXPECT_FALSE(Application::OpenURL("https://timbertumble.invalid/2"));
    EXPECT_TRUE(Logged(LogLevel::Error, "no browser"));
    Application::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("mailto:a@b.invalid"));

    Engine::Reset();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_TRUE(static_cast<bool>(Application::SystemUrlOpener()));  // made, never called here
}

// A long session keeps only the latest links, as the haptics journal keeps its latest pulses.
TEST_F(ApplicationFactsTest, TheLinkJournalKeepsOnlyTheLatestLinks) {
    const size_t taken = Application::MAX_JOURNALLED_URLS * 3 + 5;
    for (size_t i = 0; i < taken; ++i) EXPECT_TRUE(Application::OpenURL("https://x.invalid/" + std::to_string(i)));
    const std::vector<std::string>& journal = Application::OpenedUrls();
    ASSERT_EQ(journal.size(), Application::MAX_JOURNALLED_URLS);
    EXPECT_EQ(journal.front(), "https://x.invalid/" + std::to_string(taken - Application::MAX_JOURNALLED_URLS));
    EXPECT_EQ(journal.back(), "https://x.invalid/" + std::to_string(taken - 1));
}

}  // namespace
