#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/device/AppDelegateLoudspeaker.h"
#include "core/startup/Bootstrap.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/debug/Debugger.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/device/MemoryInfoUtils.h"
#include "core/device/NativeReviewRequest.h"
#include "core/facade/Umbrella.h"
#include "core/stats/UseStatsManager.h"
#include "core/device/meminfo.h"
#include "engine/scene/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/SystemInfo.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::AppDelegateLoudspeaker;
using ZUDiru::Utils::DeviceSettings;
using ZUDiru::Utils::DeviceSettingsManager;
using ZUDiru::Utils::MemoryInfoUtils;
using ZUDiru::Utils::NativeReviewRequest;

namespace {

using Environment = std::map<std::string, std::string>;

DeviceSettings::EnvironmentReader ReaderOf(Environment environment) {
    return [environment = std::move(environment)](const std::string& name) -> std::optional<std::string> {
        auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
}

class TaskHost : public engine::Behaviour {};

class DeviceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        Debugger::Init();
        m_lineToken = Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        DeviceSettings::ResetForTests();
        AppDelegateLoudspeaker::ResetForTests();
        platform::SystemInfo::Reset();
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
    uint64_t m_lineToken = 0;
};

struct LocaleCase {
    Environment environment;
    std::string language;
    std::string region;
};

TEST_F(DeviceSettingsTest, LanguageAndRegionComeFromTheLocaleVariables) {
    const std::vector<LocaleCase> cases = {
        {{{"LANG", "de_AT.UTF-8"}}, "de", "AT"},
        {{{"LANG", "en_US"}}, "en", "US"},
        {{{"LANG", "fr"}}, "fr", ""},
        {{{"LANG", "pt_BR.utf8@euro"}}, "pt", "BR"},
        {{{"LANG", "es-419"}}, "es", "419"},
        {{{"LANG", "zh_TW.UTF-8"}}, "zh_Hant", "TW"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh_Hans", "CN"},
        {{{"LANG", "zh-Hant-HK"}}, "zh_Hant", "HK"},
        // LC_ALL over LC_MESSAGES over LANG.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja", "JP"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}}, "it", "IT"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, "de", "DE"},
        // No usable locale: the defaults.
        {{}, "en_GB", ""},
        {{{"LANG", "C.UTF-8"}}, "en_GB", ""},
        {{{"LANG", "POSIX"}}, "en_GB", ""},
        // Outside text never becomes a code (it ends up in resource paths).
        {{{"LANG", "../../etc/passwd"}}, "en_GB", ""},
        {{{"LANG", "de_A/T"}}, "de", ""},
    };
    for (const LocaleCase& c : cases) {
        DeviceSettings settings(ReaderOf(c.environment));
        std::string label;
        for (const auto& [k, v] : c.environment) label += k + "=" + v + " ";
        EXPECT_EQ(settings.GetLanguageCode(), c.language) << label;
        EXPECT_EQ(settings.GetRegion(), c.region) << label;
    }
}

TEST_F(DeviceSettingsTest, ProductLocaleReportsTheRegionOrGB) {
    std::vector<std::string> codes;
    DeviceSettings::RecievedCountryCode.Subscribe([&codes](const std::string& code) { codes.push_back(code); });
    DeviceSettings(ReaderOf({{"LANG", "de_AT.UTF-8"}})).RequestProductLocale("coins");
    DeviceSettings(ReaderOf({})).RequestProductLocale("coins");
    EXPECT_EQ(codes, (std::vector<std::string>{"AT", "GB"}));
}

TEST_F(DeviceSettingsTest, AdvertisingIdIsAnsweredOnALaterFrameWithTheZeroIdAndTrackingOff) {
    DeviceSettings settings(ReaderOf({}));
    std::vector<std::pair<std::string, bool>> answers;
    auto record = [&answers](const std::string& id, bool allowed) { answers.emplace_back(id, allowed); };

    EXPECT_FALSE(settings.RunAdvertisingIdPlugin(record));
    EXPECT_FALSE(settings.RunAdvertisingIdPlugin(record));
    EXPECT_TRUE(answers.empty()) << "answered inside the call";

    engine::Engine::Step(0.1);
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& [id, allowed] : answers) {
        EXPECT_EQ(id, "00000000-0000-0000-0000-000000000000");
        EXPECT_FALSE(allowed);
    }

    // Known now: answered at once, no further query.
    EXPECT_TRUE(settings.RunAdvertisingIdPlugin(record));
    EXPECT_EQ(answers.size(), 3u);
    engine::Engine::Step(0.1);
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(DeviceSettingsTest, AdvertisingIdAskedDuringAFrameIsAnsweredInTheNextOne) {
    auto settings = std::make_shared<DeviceSettings>(ReaderOf({}));
    int answered = 0;
    int askedInFrame = 0;
    int answeredInFrame = 0;
    class Asker : public engine::Behaviour {
    public:
        std::function<void()> onUpdate;

    protected:
        void Update() override {
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        }
    };
    auto asker = engine::GameObject::Create("Asker")->AddComponent<Asker>();
    asker->onUpdate = [&] {
        askedInFrame = engine::Time::frameCount();
        settings->RunAdvertisingIdPlugin([&](const std::string&, bool) {
            ++answered;
            answeredInFrame = engine::Time::frameCount();
        });
    };
    for (int i = 0; i < 4; ++i) engine::Engine::Step(0.1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(answeredInFrame, askedInFrame + 1);
}

TEST_F(DeviceSettingsTest, AdvertisingIdPendingWhenSettingsGoAwayCallsNothing) {
    int answered = 0;
    {
        DeviceSettings settings(ReaderOf({}));
        settings.RunAdvertisingIdPlugin([&answered](const std::string&, bool) { ++answered; });
    }
    engine::Engine::Step(0.1);
    EXPECT_EQ(answered, 0);
}

TEST_F(DeviceSettingsTest, NativeAdvertisingIdRepliesAreParsedOrIgnored) {
    auto host = engine::GameObject::Create("DeviceSettingsManager");
    auto manager = host->AddComponent<DeviceSettingsManager>(std::make_unique<DeviceSettings>(ReaderOf({})));
    DeviceSettings& settings = manager->Settings();
    std::vector<std::pair<std::string, bool>> answers;
    auto record = [&answers](const std::string& id, bool allowed) { answers.emplace_back(id, allowed); };
    settings.RunAdvertisingIdPlugin(record);
    settings.RunAdvertisingIdPlugin(record);

    // Malformed replies leave everyone waiting.
    EXPECT_TRUE(manager->ReceiveMessage("_OnAdvertisingIDReceived", "abc"));
    EXPECT_TRUE(manager->ReceiveMessage("_OnAdvertisingIDReceived", "abc~maybe"));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(settings.GetAdvertisingId(), "");

    EXPECT_TRUE(manager->ReceiveMessage("_OnAdvertisingIDReceived", "abc~TRUE"));
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"abc", true}, {"abc", true}}));
    EXPECT_TRUE(settings.IsTrackingAllowed());

    // An empty id is stored as unknown, so the next request asks again.
    settings.SetAdvertisingInfo("", false);
    EXPECT_FALSE(settings.RunAdvertisingIdPlugin(record));
    EXPECT_EQ(answers.size(), 2u);

    EXPECT_FALSE(manager->ReceiveMessage("_NoSuchMessage", ""));
}

TEST_F(DeviceSettingsTest, AReplyBeforeTheNextFrameIsNotOverwrittenByTheStandInAnswer) {
    DeviceSettings settings(ReaderOf({}));
    std::vector<std::pair<std::string, bool>> answers;
    auto record = [&answers](const std::string& id, bool allowed) { answers.emplace_back(id, allowed); };
    EXPECT_FALSE(settings.RunAdvertisingIdPlugin(record));
    EXPECT_TRUE(settings.HandleAdvertisingIdReply("abc~True"));

    for (int i = 0; i < 3; ++i) engine::Engine::Step(0.1);
    EXPECT_EQ(settings.GetAdvertisingId(), "abc");
    EXPECT_TRUE(settings.IsTrackingAllowed());
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"abc", true}}));
}

TEST_F(DeviceSettingsTest, ProductLocaleMessageLogsAndRaisesTheCountryCode) {
    auto manager = engine::GameObject::Create("DeviceSettingsManager")->AddComponent<DeviceSettingsManager>();
    std::string received;
    DeviceSettings::RecievedCountryCode.Subscribe([&received](const std::string& code) { received = code; });
    manager->ReceiveMessage("_OnProductLocaleFetched", "NZ");
    EXPECT_EQ(received, "NZ");
    EXPECT_TRUE(Logged("CORE :: _OnProductLocaleFetched() countryCode: NZ"));
}

TEST_F(DeviceSettingsTest, CoreAccessForwardsTheDeviceRows) {
    auto manager = engine::GameObject::Create("DeviceSettingsManager")
                       ->AddComponent<DeviceSettingsManager>(
                           std::make_unique<DeviceSettings>(ReaderOf({{"LC_ALL", "sv_FI.UTF-8"}})));
    ZUDiru::Umbrella::CoreAccess access(nullptr, nullptr, nullptr, nullptr, manager, nullptr, nullptr, nullptr, {},
                                        nullptr, {});
    EXPECT_EQ(access.DeviceGetLanguageCode(), std::optional<std::string>("sv"));
    EXPECT_EQ(access.DeviceGetRegion(), std::optional<std::string>("FI"));
    EXPECT_FALSE(access.IsIDFAHardPopUpAvailable());
    EXPECT_FALSE(access.IsIDFASoftPopUpAvailable());

    ZUDiru::Umbrella::CoreAccess without(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {},
                                         nullptr, {});
    EXPECT_EQ(without.DeviceGetLanguageCode(), std::nullopt);
    EXPECT_EQ(without.DeviceGetRegion(), std::nullopt);
}

// The memory figures.

constexpr const char* kMemInfoFixture =
    "MemTotal:        8388608 kB\n"
    "MemFree:          204800 kB\n"
    "MemAvailable:    4096000 kB\n"
    "Buffers:          102400 kB\n"
    "Cached:             1536 kB\n"
    "SwapCached:         1024 kB\n"
    "Active:             2048 kB\n"
    "Inactive:           4096 kB\n"
    "Active(anon):     999999 kB\n"
    "Inactive(anon):   888888 kB\n"
    "SwapTotal:       2097152 kB\n"
    "SwapFree:        1048576 kB\n";

TEST_F(DeviceSettingsTest, MemoryFiguresAreReadFromMeminfoText) {
    platform::SystemInfo::SetMemInfoSource([] { return std::optional<std::string>(kMemInfoFixture); });
    ASSERT_TRUE(meminfo::getMemInfo());
    const meminfo::meminf& m = meminfo::minf;
    EXPECT_EQ(m.memtotal, 8192);
    EXPECT_EQ(m.memfree, 200);
    EXPECT_EQ(m.memavailable, 4000);
    EXPECT_EQ(m.memcache, 1);
    EXPECT_EQ(m.swapcached, 1);
    EXPECT_EQ(m.active, 2);
    EXPECT_EQ(m.inactive, 4);
    EXPECT_EQ(m.swaptotal, 2048);
    EXPECT_EQ(m.swapfree, 1024);
    EXPECT_EQ(m.memLoad + m.memused + m.memwired, 0);
    EXPECT_EQ(MemoryInfoUtils::GetAvailableRAMSpace(), 201);

    // A missing file: false and every figure 0.
    platform::SystemInfo::SetMemInfoSource([] { return std::optional<std::string>(); });
    EXPECT_FALSE(meminfo::getMemInfo());
    EXPECT_EQ(meminfo::minf.memtotal, 0);
    EXPECT_EQ(MemoryInfoUtils::GetAvailableRAMSpace(), 0);
}

TEST_F(DeviceSettingsTest, DiskFiguresAreInWholeMegabytes) {
    platform::SystemInfo::SetDiskSpaceSource([] {
        return std::optional<platform::DiskSpace>(
            platform::DiskSpace{3000LL * 1048576 + 5, 64000LL * 1048576, 61000LL * 1048576});
    });
    EXPECT_EQ(MemoryInfoUtils::GetAvailableDiskSpace(), 3000);
    EXPECT_EQ(MemoryInfoUtils::GetTotalDiskSpace(), 64000);
    EXPECT_EQ(MemoryInfoUtils::GetOccupiedDiskSpace(), 61000);
    platform::SystemInfo::SetDiskSpaceSource([] { return std::optional<platform::DiskSpace>(); });
    EXPECT_EQ(MemoryInfoUtils::GetAvailableDiskSpace(), 0);
}

// The application-event relay.

TEST_F(DeviceSettingsTest, RelayRaisesSubscribedEventsWithTheirLineAndDropsTheOthers) {
    auto relay = engine::GameObject::Create("AppDelegateLoudspeaker")->AddComponent<AppDelegateLoudspeaker>();

    EXPECT_TRUE(relay->ReceiveMessage("_BroadcastUIApplicationDidReceiveMemoryWarningNotification", ""));
    EXPECT_TRUE(lines.empty()) << "a line without subscribers";

    int warnings = 0;
    std::string url;
    std::string token;
    AppDelegateLoudspeaker::ReceivedMemoryWarning.Subscribe([&warnings] { ++warnings; });
    AppDelegateLoudspeaker::OpenURL.Subscribe([&url](const std::string& u) { url = u; });
    AppDelegateLoudspeaker::RegisteredForRemoteNotifications.Subscribe([&token](const std::string& t) { token = t; });

    relay->ReceiveMessage("_BroadcastUIApplicationDidReceiveMemoryWarningNotification", "");
    relay->ReceiveMessage("_BroadcastUIApplicationDidOpenURL", "tt://open?level=3");
    relay->ReceiveMessage("_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification",
                          "f00dfacecafe1234567890");
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(url, "tt://open?level=3");
    EXPECT_EQ(token, "f00dfacecafe1234567890");
    EXPECT_TRUE(Logged("WARNING OS_MESSAGES :: AppDelegateLoudspeaker: ReceivedMemoryWarning"));
    EXPECT_TRUE(Logged("OS_MESSAGES :: AppDelegateLoudspeaker: OpenURL"));
    EXPECT_FALSE(Logged("f00dfacecafe1234567890")) << "the push token went to the log in clear";
    EXPECT_FALSE(relay->ReceiveMessage("_Unknown", ""));

    bool ready = false;
    AppDelegateLoudspeaker::ApplicationReadyToRecieveMessages.Subscribe([&ready] { ready = true; });
    relay->SetReadyForMessages();
    EXPECT_TRUE(ready);
}

TEST_F(DeviceSettingsTest, ReviewRequestReportsFailureAfterOneFrame) {
    auto host = engine::GameObject::Create("Host")->AddComponent<TaskHost>();
    int failed = 0;
    int showed = 0;
    host->StartCoroutine(NativeReviewRequest::RequestReview([&failed] { ++failed; }, [&showed] { ++showed; }));
    EXPECT_EQ(failed, 0) << "called inside the start";
    engine::Engine::Step(0.1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(showed, 0);

    // Stopped before its frame: no callback at all.
    auto stopped = host->StartCoroutine(NativeReviewRequest::RequestReview([&failed] { ++failed; }, {}));
    host->StopCoroutine(stopped);
    engine::Engine::Step(0.1);
    EXPECT_EQ(failed, 1);
}

// The start-up's device steps.

class DeviceStartUpTest : public DeviceSettingsTest {
protected:
    void SetUp() override {
        DeviceSettingsTest::SetUp();
        Clear();
        platform::Prefs::SetStore(store);
        platform::SystemInfo::SetPermissionHandlers(
            [](const std::string&) { return false; },
            [this](const std::string& permission) { requested.push_back(permission); });
    }
    void TearDown() override {
        Clear();
        platform::Prefs::Reset();
        DeviceSettingsTest::TearDown();
    }
    static void Clear() {
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        VLAds::Ads::AdEvents::ResetForTests();
        AppDelegateLoudspeaker::ResetForTests();
    }
    // One program start over the same preference store.
    void Start() {
        Clear();
        auto go = engine::GameObject::Create("Bootstrap");
        go->AddComponent<ZUDiru::Bootstrap>();
        engine::Engine::Step(0.1);  // the first frame, then the initial focus gain
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store = std::make_shared<platform::MemoryPreferenceStore>();
    std::vector<std::string> requested;
};

TEST_F(DeviceStartUpTest, StartUpMakesTheDeviceObjectsAndAsksForStorageOncePerInstall) {
    Start();
    EXPECT_TRUE(engine::GameObject::Find("DeviceSettingsManager"));
    ASSERT_TRUE(engine::GameObject::Find("AppDelegateLoudspeaker"));
    EXPECT_EQ(AppDelegateLoudspeaker::ReceivedMemoryWarning.HandlerCount(), 1u) << "one unload per warning";
    EXPECT_EQ(store->GetInt("permissions_asked"), 1);
    EXPECT_EQ(requested, (std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"}));

    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->DeviceGetLanguageCode().has_value());
    ZUDiru::Stats::UseStatsManager* stats = core->GetUseStats();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->GetNumberOfBoots(), 1);
    EXPECT_EQ(stats->GetNumberOfSessions(), 1);
    engine::Engine::SetFocus(false);
    engine::Engine::Step(0.1);
    engine::Engine::SetFocus(true);
    EXPECT_EQ(stats->GetNumberOfSessions(), 2);
    engine::Engine::SetFocus(false);  // written to the store on the way out

    Start();
    EXPECT_EQ(requested.size(), 1u) << "asked again";
    ASSERT_NE(ZUDiru::Umbrella::Core(), nullptr);
    EXPECT_EQ(ZUDiru::Umbrella::Core()->GetUseStats()->GetNumberOfBoots(), 2);
}

}  // namespace
