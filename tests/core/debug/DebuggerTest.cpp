#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/utils/ActionsDispatcher.h"
#include "core/debug/Debugger.h"
#include "core/debug/DebuggerSettingsScriptable.h"
#include "core/debug/SharedSystems.h"
#include "tests/platform/files/TempDir.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Debugging::DebuggerSetting;
using ZUDiru::Debugging::DebuggerSettingsScriptable;
using ZUDiru::Utils::ActionsDispatcher;

namespace {

class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        ActionsDispatcher::ResetForTests();
        Debugger::SubscribeLineSent([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }
    void TearDown() override {
        Debugger::ResetForTests();
        ActionsDispatcher::ResetForTests();
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(lines, {});
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST_F(DebuggerTest, LinesBeforeSetUpUseTheDefaultChannel) {
    Debugger::Log("hello", SharedSystems::AUDIO);
    Debugger::Warning("w", 57);
    EXPECT_EQ(Take(), (std::vector<std::string>{"MESSAGE DEFAULT :: hello", "WARNING DEFAULT :: w"}));
}

TEST_F(DebuggerTest, LineLabelsAfterSetUp) {
    Debugger::Init();
    struct Case {
        std::function<void()> write;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {[] { Debugger::Log("hello", SharedSystems::AUDIO); }, {"MESSAGE AUDIO :: hello"}},
        {[] { Debugger::Warning("x", SharedSystems::ADS); }, {"WARNING ADS :: x"}},
        {[] { Debugger::Log("x", 57, Debugger::RED); }, {"MESSAGE AUDIO :: x"}},
        {[] { Debugger::Log("x", 49); }, {"MESSAGE SERVER :: x"}},
        {[] { Debugger::Log("x", 97); }, {"MESSAGE LOADING :: x"}},
        {[] { Debugger::Log("x", 98); }, {"MESSAGE DEFAULT :: x"}},
        {[] { Debugger::Log("x", 100000); }, {"MESSAGE DEFAULT :: x"}},
        {[] { Debugger::Log("x", -1); }, {"MESSAGE DEFAULT :: x"}},
        {[] { Debugger::Warning("x", -7); }, {"WARNING DEFAULT :: x"}},
        {[] { Debugger::Error("x"); }, {"ERROR DEFAULT :: x"}},
        {[] { Debugger::Assert(true, "m"); }, {}},
        {[] { Debugger::Assert(false, "m"); }, {"ERROR DEFAULT :: m"}},
        {[] { Debugger::Log("t", Debugger::WARNING, nullptr, SharedSystems::ANALYTICS_V2); },
         {"WARNING ANALYTICS_V2 :: t"}},
        {[] { Debugger::Log("t", Debugger::ERROR, nullptr, SharedSystems::ADS); }, {"ERROR ADS :: t"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].write();
        EXPECT_EQ(Take(), cases[i].expected) << "case " << i;
    }
}

TEST_F(DebuggerTest, GameChannelsFollowTheSharedOnes) {
    Debugger::Init({"GAME_A", "GAME_B", "GAME_MAX"});
    Debugger::Log("a", 48);
    Debugger::Log("b", 49);
    Debugger::Log("c", 50);
    Debugger::Log("d", 51);  // the game's count entry has no slot
    EXPECT_EQ(Take(), (std::vector<std::string>{"MESSAGE LOADING :: a", "MESSAGE GAME_A :: b",
                                                "MESSAGE GAME_B :: c", "MESSAGE DEFAULT :: d"}));
}

TEST_F(DebuggerTest, SwitchesLevelsAndAssetChangeNothing) {
    std::string askedFor;
    Debugger::SetSettingsLoader([&](std::string_view path) {
        askedFor = std::string(path);
        DebuggerSettingsScriptable asset;
        asset.SetAllEnabled(false);
        asset.SetDebugConsoleEnabled(false);
        return std::optional<DebuggerSettingsScriptable>(asset);
    });
    Debugger::Init();
    EXPECT_EQ(askedFor, "DebuggerSettings/DebuggerSettings");

    Debugger::SetLoggingLevel(0);
    Debugger::EnableAllSystems(false);
    Debugger::SetLoggingEnabled(false, SharedSystems::AUDIO);
    Debugger::EnableDebugPopups(false);
    Debugger::CloseFileStream();
    const std::vector<int> table = {1, 2};
    Debugger::LogHashtableAsJson("t", table, SharedSystems::AUDIO);
    Debugger::PrintHashTableKeys(table, "t", SharedSystems::AUDIO);
    Debugger::IgnoreStackTrace("trace");

    Debugger::Log("hello", SharedSystems::AUDIO);
    Debugger::Warning("w", SharedSystems::AUDIO);
    EXPECT_EQ(Take(), (std::vector<std::string>{"MESSAGE AUDIO :: hello", "WARNING AUDIO :: w"}));
}

TEST_F(DebuggerTest, MissingOrFailingAssetStillSetsUp) {
    Debugger::SetSettingsLoader([](std::string_view) { return std::optional<DebuggerSettingsScriptable>(); });
    Debugger::Init();
    Debugger::Log("x", SharedSystems::ADS);
    EXPECT_EQ(Take(), (std::vector<std::string>{"MESSAGE ADS :: x"}));

    Debugger::SetSettingsLoader([](std::string_view) -> std::optional<DebuggerSettingsScriptable> {
        throw std::runtime_error("bad asset");
    });
    Debugger::Init();
    Debugger::Log("y", SharedSystems::ADS);
    const auto got = Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], "MESSAGE ADS :: y");
}

TEST_F(DebuggerTest, HandlersUnsubscribeAndFailuresStayContained) {
    std::vector<std::string> second;
    Debugger::SubscribeLineSent([](const std::string&) { throw std::runtime_error("sink down"); });
    const uint64_t token = Debugger::SubscribeLineSent([&](const std::string& l) { second.push_back(l); });
    EXPECT_NO_THROW(Debugger::Log("one"));
    Debugger::UnsubscribeLineSent(token);
    Debugger::Log("two");
    EXPECT_EQ(second, (std::vector<std::string>{"MESSAGE DEFAULT :: one"}));
    EXPECT_EQ(Take(), (std::vector<std::string>{"MESSAGE DEFAULT :: one", "MESSAGE DEFAULT :: two"}));
}

TEST_F(DebuggerTest, SyncLinesWaitForTheDispatcherPassInCallOrder) {
    ActionsDispatcher::Initialize();
    Debugger::Init();
    std::thread worker([] {
        Debugger::LogSync("a", SharedSystems::AUDIO);
        Debugger::WarningSync("b", SharedSystems::ADS);
        Debugger::AssertSync(false, "not written");
        Debugger::ErrorSync("c");
        Debugger::LogHashtableAsJsonSync("not written", std::vector<int>{}, SharedSystems::ADS);
        Debugger::LogSync("d");
    });
    worker.join();
    EXPECT_TRUE(Take().empty());

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    const uint64_t token = Debugger::SubscribeLineSent(
        [&](const std::string&) { threads.push_back(std::this_thread::get_id()); });
    ActionsDispatcher::Instance()->RunPendingActions();
    Debugger::UnsubscribeLineSent(token);

    EXPECT_EQ(Take(), (std::vector<std::string>{"MESSAGE AUDIO :: a", "WARNING ADS :: b",
                                                "ERROR DEFAULT :: c", "MESSAGE DEFAULT :: d"}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(4, mainThread));
}

TEST_F(DebuggerTest, ConcurrentLinesAreAllDelivered) {
    Debugger::Init();
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Debugger::Log(std::to_string(t), t);
        });
    }
    Debugger::Init();  // a rebuild while lines are in flight must be safe
    for (auto& w : workers) w.join();
    EXPECT_EQ(Take().size(), 800u);
}

TEST_F(DebuggerTest, DevelopmentLogFileRotatesAndFormatsLines) {
    const TempDir temp;  // its own folder: tests run side by side in separate processes
    const std::filesystem::path& dir = temp.Path();
    std::ofstream(dir / "quibbet_log.txt") << "old run\n";
    std::ofstream(dir / "previous_quibbet_log.txt") << "older run\n";

    Debugger::Init();
    Debugger::SetClock([] { return int64_t{1700000000123}; });
    ASSERT_TRUE(Debugger::EnableLogFile(dir.string()));
    Debugger::Warning("x", SharedSystems::ADS);
    Debugger::Log("y");
    Debugger::Error("z");

    // Readable while still open: every line is flushed.
    EXPECT_EQ(ReadFile(dir / "quibbet_log.txt"),
              "1700000000123 :: WARNING :: ADS :: x\n"
              "1700000000123 :: MESSAGE :: DEFAULT :: y\n"
              "1700000000123 :: ERROR :: DEFAULT :: z\n");
    EXPECT_EQ(ReadFile(dir / "previous_quibbet_log.txt"), "old run\n");

    // Enabling again starts a new run and keeps the last one as previous.
    ASSERT_TRUE(Debugger::EnableLogFile(dir.string()));
    Debugger::Log("again", SharedSystems::AUDIO);
    Debugger::DisableLogFile();
    Debugger::Log("not in file");
    EXPECT_EQ(ReadFile(dir / "quibbet_log.txt"), "1700000000123 :: MESSAGE :: AUDIO :: again\n");
    EXPECT_EQ(ReadFile(dir / "previous_quibbet_log.txt").substr(0, 14), "1700000000123 ");
}

TEST_F(DebuggerTest, NoLineOrLogFileKeepsTheUserAndPasswordOfAnAddress) {
    const TempDir temp;
    const std::filesystem::path& dir = temp.Path();
    Debugger::Init();
    Debugger::SetClock([] { return int64_t{1700000000123}; });
    ASSERT_TRUE(Debugger::EnableLogFile(dir.string()));
    Debugger::Log("GET https://user:pa55@example.test/x failed", SharedSystems::HTTP_REQUEST);
    Debugger::Error("no answer from http://u@127.0.0.1:9/");
    Debugger::DisableLogFile();
    EXPECT_EQ(Take(), (std::vector<std::string>{"MESSAGE HTTP_REQUEST :: GET https://example.test/x failed",
                                                "ERROR DEFAULT :: no answer from http://127.0.0.1:9/"}));
    EXPECT_EQ(ReadFile(dir / "quibbet_log.txt"),
              "1700000000123 :: MESSAGE :: HTTP_REQUEST :: GET https://example.test/x failed\n"
              "1700000000123 :: ERROR :: DEFAULT :: no answer from http://127.0.0.1:9/\n");
}

TEST_F(DebuggerTest, ConsoleFormsWhenEnabled) {
    Debugger::Init();
    std::ostringstream out;
    Debugger::Log("quiet");
    Debugger::EnableConsole(true, &out);
    Debugger::Error("e");
    Debugger::Warning("w", SharedSystems::ADS);
    Debugger::Log("m", SharedSystems::ADS);  // channel switches are off: messages stay off the console
    Debugger::EnableConsole(false);
    Debugger::Error("after");
    EXPECT_EQ(out.str(), "\nERROR :: e\n\nADS :: w\n");
}

TEST_F(DebuggerTest, ColourTexts) {
    const std::vector<std::pair<int32_t, std::string_view>> cases = {
        {Debugger::WHITE, "fafafa"},      {Debugger::RED, "FF0000FF"},   {Debugger::BLUE, "00FFFFFF"},
        {Debugger::GREEN, "00FF00FF"},    {Debugger::YELLOW, "FFFF00FF"}, {Debugger::BLACK, "000000FF"},
        {6, "fafafa"},                    {-1, "fafafa"},
    };
    for (const auto& [colour, hex] : cases) EXPECT_EQ(Debugger::ColourHex(colour), hex) << colour;
}

TEST(DebuggerSettingsScriptableTest, DefaultHoldsEveryChannelSortedByName) {
    DebuggerSettingsScriptable asset;
    const auto& settings = asset.DebuggerSettings();
    ASSERT_EQ(settings.size(), 50u);
    EXPECT_TRUE(asset.DebugConsoleEnabled());
    EXPECT_EQ(settings[0].SystemName(), "ADS");
    EXPECT_EQ(settings[1].SystemName(), "ANALYTICS");
    EXPECT_EQ(settings[2].SystemName(), "ANALYTICS_V2");
    EXPECT_EQ(settings.back().SystemName(), "XPSYSTEM");
    bool sawMax = false;
    for (size_t i = 0; i < settings.size(); ++i) {
        EXPECT_TRUE(settings[i].IsEnabled());
        if (i > 0) {
            EXPECT_LT(settings[i - 1].SystemName(), settings[i].SystemName());
        }
        sawMax = sawMax || settings[i].DebugSystem() == SharedSystems::MAX_SYSTEMS;
    }
    EXPECT_TRUE(sawMax);

    asset.SetAllEnabled(false);
    for (const auto& s : asset.DebuggerSettings()) EXPECT_FALSE(s.IsEnabled());

    DebuggerSettingsScriptable given({DebuggerSetting(SharedSystems::XPROMO, true),
                                      DebuggerSetting(SharedSystems::ADS, false)});
    EXPECT_EQ(given.DebuggerSettings()[0].SystemName(), "XPROMO");

    const DebuggerSetting copy = DebuggerSetting(SharedSystems::AUDIO, true).Clone();
    EXPECT_EQ(copy.SystemName(), "AUDIO");
    EXPECT_TRUE(copy.IsEnabled());
    EXPECT_EQ(DebuggerSetting(static_cast<SharedSystems::Systems>(77), false).SystemName(), "77");
}
