/*
 * Hands argument lists, without a program name in front, to ParseProgramOptions and checks the
 * fields of the result, or that there is no result and a reason is left in the error string.
 * Options not given are checked as well, since their empty or unset state is what tells the
 * program that a feature was not asked for.
 */
#include <gtest/gtest.h>

#include "app/program/ProgramOptions.h"

namespace {

using app::ParseProgramOptions;

TEST(ProgramOptions, ReadsEveryOption) {
    std::string error;
    // Switches such as --headless stand alone, while --frames and the two folders take the
    // argument after them as their value.
    auto options = ParseProgramOptions(
        {"--headless", "--frames", "600", "--data-dir", "/tmp/d", "--content-dir", "/tmp/c", "--dev-log", "--offline"},
        error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 600);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->contentDir, "/tmp/c");
    EXPECT_TRUE(options->devLog);
    EXPECT_TRUE(options->offline);
    EXPECT_TRUE(options->ntpHost.empty());  // no time server unless given
    EXPECT_TRUE(options->analyticsEndpoint.empty());  // nor an analytics endpoint
    EXPECT_FALSE(options->sound);  // headless runs are not heard unless asked
    options = ParseProgramOptions({"--headless", "--sound"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->sound);

    options = ParseProgramOptions({"--analytics-endpoint", "http://127.0.0.1:8080/events"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->analyticsEndpoint, "http://127.0.0.1:8080/events");
    EXPECT_TRUE(options->dataSheetHost.empty());

    EXPECT_TRUE(options->liveOpsContent.empty());
    options = ParseProgramOptions({"--liveops-content", "http://127.0.0.1:8080/live"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->liveOpsContent, "http://127.0.0.1:8080/live");

    options = ParseProgramOptions({"--data-sheet-host", "http://127.0.0.1:8080/sheets/"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->dataSheetHost, "http://127.0.0.1:8080/sheets/");
    // The timeout is unset rather than zero when not given; zero itself is refused as a value in
    // RefusesBadArguments.
    EXPECT_FALSE(options->requestTimeout);

    options = ParseProgramOptions({"--request-timeout", "2.5"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->requestTimeout, 2.5);
}

TEST(ProgramOptions, TimeServerTakesAnOptionalPort) {
    struct Case {
        std::string text;
        std::string host;
        std::optional<uint16_t> port;
    };
    // In "::1" the colons belong to the address: splitting at the last one would give host ":" and
    // port 1, so the whole text must stay the host with no port.
    for (const Case& c : std::vector<Case>{{"127.0.0.1", "127.0.0.1", std::nullopt},
                                           {"127.0.0.1:12300", "127.0.0.1", 12300},
                                           {"time.example:123", "time.example", 123},
                                           {"::1", "::1", std::nullopt}}) {
        std::string error;
        auto options = ParseProgramOptions({"--ntp-server", c.text}, error);
        ASSERT_TRUE(options) << c.text << ": " << error;
        EXPECT_EQ(options->ntpHost, c.host) << c.text;
        // Both sides are optionals, so this one comparison covers a missing port as well as a
        // wrong one: nullopt equals only nullopt.
        EXPECT_EQ(options->ntpPort, c.port) << c.text;
    }
}

TEST(ProgramOptions, NotificationAndLocationKeyHaveNoDefault) {
    std::string error;
    auto none = ParseProgramOptions({}, error);
    ASSERT_TRUE(none);
    // A notification is either present or not, while the keys use an empty string for "not given".
    // An empty key on the command line would look the same as none, and RefusesBadArguments
    // expects it to be refused.
    EXPECT_FALSE(none->openNotification);
    EXPECT_TRUE(none->locationKey.empty());

    auto given = ParseProgramOptions({"--open-notification", "{\"id\":\"M\"}", "--location-key", "k-1"}, error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->openNotification, "{\"id\":\"M\"}");
    EXPECT_EQ(given->locationKey, "k-1");
    // Still the result parsed from no arguments at all, so this checks the default before the next
    // call sets the key.
    EXPECT_TRUE(none->adsSdkKey.empty());
    auto ads = ParseProgramOptions({"--ads-sdk-key", "ads-key_1"}, error);
    ASSERT_TRUE(ads) << error;
    EXPECT_EQ(ads->adsSdkKey, "ads-key_1");
}

TEST(ProgramOptions, RefusesBadArguments) {
    // Covers a missing value, numbers with text after them ("12x", "2s"), values out of range
    // (port 0, or 70000 above the limit of 65535), a time server or URL without a host, and
    // addresses that are not http.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-1"}, {"--frames", "12x"}, {"--data-dir"}, {"--bogus"},
        {"--open-notification"}, {"--location-key"}, {"--location-key", ""}, {"--ads-sdk-key"}, {"--ads-sdk-key", ""},
        {"--ntp-server"}, {"--ntp-server", "host:0"}, {"--ntp-server", "host:70000"}, {"--ntp-server", ":123"},
        {"--analytics-endpoint"}, {"--analytics-endpoint", "ftp://127.0.0.1/x"}, {"--analytics-endpoint", "http://"},
        {"--data-sheet-host"}, {"--data-sheet-host", "ftp://host/"}, {"--liveops-content", "file:///etc"}, {"--data-sheet-host", "/etc/passwd"},
        {"--request-timeout"}, {"--request-timeout", "0"}, {"--request-timeout", "-1"}, {"--request-timeout", "2s"},
    };
    for (const auto& args : bad) {
        // A new string for each case, so a message left by an earlier one cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(ParseProgramOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

namespace {

TEST(ProgramOptions, MiniGameTakesDotsOrMerge) {
    std::string error;
    auto options = app::ParseProgramOptions({"--headless"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->minigame.empty()) << "the plank game by default";
    for (const char* name : {"dots", "merge"}) {
        options = app::ParseProgramOptions({"--minigame", name}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->minigame, name);
    }
    EXPECT_FALSE(app::ParseProgramOptions({"--minigame", "tetris"}, error));
    // The whole message is compared here, not just a part, so a change to its wording or to the
    // list of games must be made here too.
    EXPECT_EQ(error, "--minigame takes dots or merge");
    EXPECT_FALSE(app::ParseProgramOptions({"--minigame"}, error));
}

}  // namespace
