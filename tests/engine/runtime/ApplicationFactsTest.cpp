#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/runtime/Application.h"
#include "tests/platform/files/TempDir.h"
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
    // The platform set above is global, so Reset has to put back the default, or later tests would
    // still run as a phone.
    Engine::Reset();
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(ApplicationFactsTest, OnlyHttpsAndMailtoLinksWithoutControlCharactersAreOpened) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The cases cover the rules of the filter: the scheme is matched whatever its case and must
    // stand at the very start, something must follow it, control characters are refused anywhere,
    // and so is a link of over 9000 characters. The embedded NUL is added as a separate char,
    // because a plain literal would end at it.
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
        // The message is cut to 40 characters so the very long case does not flood the output.
        EXPECT_EQ(Application::OpenURL(c.url), c.taken) << c.url.substr(0, 40);
        // The check on its own must give the same answer as really opening the link.
        EXPECT_EQ(Application::IsOpenableUrl(c.url), c.taken);
        if (c.taken) expected.push_back(c.url);
    }
    // Equal lists mean that accepted links reached the opener unchanged and in order, and that
    // refused ones did not reach it.
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(Application::OpenedUrls(), expected);
    for (const auto& [level, text] : logs) EXPECT_EQ(text.find("Injected"), std::string::npos) << "refused links are not logged";
}

TEST_F(ApplicationFactsTest, WithoutAnOpenerLinksAreOnlyJournalledAndAFailingOpenerIsContained) {
    // With no opener installed the call still reports success and the link is journalled.
    EXPECT_TRUE(Application::OpenURL("https://timbertumble.invalid"));
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);

    Application::SetUrlOpener([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    // The exception must not reach the caller: it turns into a false result and an error in the
    // log.
    EXPECT_FALSE(Application::OpenURL("https://timbertumble.invalid/2"));
    EXPECT_TRUE(Logged(LogLevel::Error, "no browser"));
    Application::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("mailto:a@b.invalid"));

    Engine::Reset();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

// The desktop opener runs xdg-open with the link as its one argument and no
// shell in between; here a stand-in xdg-open on the PATH records what it got.
TEST_F(ApplicationFactsTest, TheSystemOpenerHandsTheLinkToXdgOpenAsOneArgument) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::filesystem::path record = dir.Path() / "args.txt";
    const std::filesystem::path script = dir.Path() / "xdg-open";
    {
        // The inner scope closes the stream, so the script is completely written before it gets
        // run.
        std::ofstream out(script);
        // Prints the argument count and the first argument, one per line. It writes to a .part
        // file and then renames it, so the polling loop below finds either no record or a whole
        // one.
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".part\"\nmv \""
            << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    setenv("PATH", (dir.Path().string() + ":" + savedPath).c_str(), 1);

    const Application::UrlOpener opener = Application::SystemUrlOpener();
    ASSERT_TRUE(static_cast<bool>(opener));
    EXPECT_FALSE(opener("javascript:alert(1)")) << "refused links start nothing";
    EXPECT_FALSE(opener("--help https://x.invalid"));
    // A shell would run the $(touch ...) part and leave a file named "ran", and would also split
    // the link at & and ;. The missing file checked at the end shows that none did.
    const std::string url = "https://timbertumble.invalid/a?b=1&c=$(touch " + (dir.Path() / "ran").string() + ");d";
    EXPECT_TRUE(opener(url));
    std::string got;
    // The record may appear after the opener has returned, so this waits for it, up to 500 * 10 ms
    // = 5 seconds.
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    setenv("PATH", savedPath.c_str(), 1);
    // One argument, and that argument is the link character for character.
    EXPECT_EQ(got, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ran")) << "no shell read the link";
}

// A long session keeps only the latest links, as the haptics journal keeps its latest pulses.
TEST_F(ApplicationFactsTest, TheLinkJournalKeepsOnlyTheLatestLinks) {
    // Enough to overfill the journal several times. If the limit were 100, 305 links would be
    // opened and the journal would hold numbers 205 to 304.
    const size_t taken = Application::MAX_JOURNALLED_URLS * 3 + 5;
    for (size_t i = 0; i < taken; ++i) EXPECT_TRUE(Application::OpenURL("https://x.invalid/" + std::to_string(i)));
    const std::vector<std::string>& journal = Application::OpenedUrls();
    ASSERT_EQ(journal.size(), Application::MAX_JOURNALLED_URLS);
    EXPECT_EQ(journal.front(), "https://x.invalid/" + std::to_string(taken - Application::MAX_JOURNALLED_URLS));
    EXPECT_EQ(journal.back(), "https://x.invalid/" + std::to_string(taken - 1));
}

}  // namespace
