/*
 * Checks what FirebaseManager passes on to the crash reporter and the event suite: log lines,
 * exceptions, custom keys, ad impressions and the user id. Booting alone does not start the
 * reporter; that takes a stepped frame, so tests act before and after Frames(1) to tell the two
 * states apart. Results come from the crash file on disk, which the fixture reads and splits into
 * records, and from the reporter's and the suite's own lists. Ad, level and player changes are
 * raised through their events, not by calling the manager.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/AdsProviderBase.h"
#include "core/ads/CoreAdImpressionData.h"
#include "core/ads/CoreMediatorImpressionData.h"
#include "core/crash/FirebaseManager.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/ServerInterface.h"
#include "core/save/VendorID.h"
#include "engine/time/Time.h"
#include "tests/core/startup/BootedSdk.h"

using platform::crash::CrashReporter;
using platform::crash::CrashSuite;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Firebase::FirebaseManager;

namespace {

class FirebaseManagerTest : public sdktest::BootedSdkTest {
protected:
    // The records of the crash file, without their time stamps.
    std::vector<std::string> CrashRecords() const {
        // Each record is cut after its first space, which removes the time stamp. A line without a
        // space is kept whole, because npos + 1 wraps to 0. If the file does not exist the loop
        // never runs and the list is empty.
        std::vector<std::string> records;
        std::ifstream in(dir.Path() / CrashReporter::FILE_NAME);
        for (std::string line; std::getline(in, line);) records.push_back(line.substr(line.find(' ') + 1));
        return records;
    }
    // Compares whole records, so the level and system in front of a message are checked along with
    // it.
    bool InCrashLog(const std::string& record) const {
        for (const std::string& r : CrashRecords())
            if (r == record) return true;
        return false;
    }
    // The breadcrumbs written since the last call.
    std::vector<std::string> NewCrumbs() {
        // The file is read in full each time, and m_seen marks where the last call stopped.
        // Debugger lines also begin with "LOG " but contain " :: ", so they are skipped: "LOG
        // ERROR DEFAULT :: an error line" is left out, while "LOG Interstitial Ad started." gives
        // "Interstitial Ad started.". The mark moves past skipped records too, so they are not
        // looked at again.
        std::vector<std::string> crumbs;
        const std::vector<std::string> records = CrashRecords();
        for (size_t i = m_seen; i < records.size(); ++i)
            if (records[i].rfind("LOG ", 0) == 0 && records[i].find(" :: ") == std::string::npos)
                crumbs.push_back(records[i].substr(4));
        m_seen = records.size();
        return crumbs;
    }

    // A revenue of nullopt stands for an impression whose revenue is not known.
    static VLAds::Ads::CoreMediatorImpressionData Impression(std::optional<double> revenue) {
        return VLAds::Ads::CoreMediatorImpressionData("unit-7", VLAds::Ads::AdFormat::REWARD, "REWARDED", "rv", revenue,
                                                      "{}", "MAX", "NetworkA", "placement", "segment");
    }

private:
    size_t m_seen = 0;
};

}  // namespace

TEST_F(FirebaseManagerTest, LogLinesReachTheCrashLogOnlyOnceTheReporterRuns) {
    engine::Handle<ZUDiru::Bootstrap> bootstrap = Boot();
    ASSERT_NE(bootstrap->GetFirebaseManager(), nullptr);
    // One line goes through the Debugger and the next straight to the manager, because both ways
    // must be closed before the reporter runs.
    Debugger::Log("before the reporter runs", SharedSystems::CORE);
    FirebaseManager::LogMessage("handed over directly, too early");
    EXPECT_FALSE(FirebaseManager::IsInitialised());
    EXPECT_TRUE(CrashReporter::CustomKeys().empty());

    Frames(1);  // the dispatcher's pass brings the crash reporter up
    ASSERT_TRUE(FirebaseManager::IsInitialised());
    Debugger::Warning("after it runs", SharedSystems::ADS);
    Debugger::Error("an error line");
    FirebaseManager::LogException(std::runtime_error("upload failed"));

    // Checked only now that the reporter is up, so early lines that were merely held back and
    // written later would be found. They have to be dropped.
    EXPECT_FALSE(InCrashLog("LOG MESSAGE CORE :: before the reporter runs"));
    EXPECT_FALSE(InCrashLog("LOG handed over directly, too early"));
    EXPECT_TRUE(InCrashLog("LOG WARNING ADS :: after it runs"));
    EXPECT_TRUE(InCrashLog("LOG ERROR DEFAULT :: an error line"));
    // The exception's type is written with a dot in place of the C++ scope marks, followed by its
    // message.
    EXPECT_TRUE(InCrashLog("ERROR std.runtime_error: upload failed"));
}

TEST_F(FirebaseManagerTest, KeysAreWrittenAtStartAndFollowPauseAdsAndLevels) {
    engine::Handle<ZUDiru::Bootstrap> bootstrap = Boot();
    Frames(1);
    // This is a copy taken at one moment, so the later checks call CustomKeys() again. A missing
    // key makes at() throw, which fails the test.
    std::map<std::string, std::string> keys = CrashReporter::CustomKeys();
    EXPECT_EQ(keys.at(FirebaseManager::CURRENT_AD_TYPE), "None");
    EXPECT_EQ(keys.at(FirebaseManager::DEVICE_ID), ZUDiru::Utils::VendorID::get());
    EXPECT_FALSE(keys.at(FirebaseManager::DEVICE_ID).empty());
    EXPECT_EQ(keys.at(FirebaseManager::GAME_SESSION_ID), VLAnalytics::Analytics::AnalyticsManager::GetGameSessionID());
    EXPECT_EQ(keys.at(FirebaseManager::APP_SESSION_ID), VLAnalytics::Analytics::AnalyticsManager::GetEngineSessionID());
    EXPECT_EQ(keys.at(FirebaseManager::LEVEL), "0");
    EXPECT_EQ(keys.count(FirebaseManager::WATERFALL_STATUS), 0u);  // no provider reports one

    // Real time since start-up follows the stepped clock, once a second.
    const std::string before = keys.at(FirebaseManager::TIME_SINCE_STARTUP);
    // Enough frames for the once-a-second refresh to come round. Only a difference is checked, not
    // an exact time.
    Frames(12);
    EXPECT_NE(CrashReporter::CustomKeys().at(FirebaseManager::TIME_SINCE_STARTUP), before);

    // Losing focus counts as going to the background, so the key holds the opposite of the focus
    // flag.
    engine::Engine::SetFocus(false);
    EXPECT_EQ(CrashReporter::CustomKeys().at(FirebaseManager::APP_IN_BACKGROUND), "True");
    engine::Engine::SetFocus(true);
    EXPECT_EQ(CrashReporter::CustomKeys().at(FirebaseManager::APP_IN_BACKGROUND), "False");

    // An interstitial that starts and finishes: two key refreshes, two log lines, back to "None".
    NewCrumbs();
    const VLAds::Ads::CoreAdImpressionData shown("unit-3", std::nullopt, "level_end", std::nullopt);
    VLAds::Ads::AdsProviderBase::OnInterstitialAdStarted(shown);
    EXPECT_EQ(CrashReporter::CustomKeys().at(FirebaseManager::CURRENT_AD_TYPE), "Interstitial");
    VLAds::Ads::AdsProviderBase::OnInterstitialAdFinished("unit-3");
    EXPECT_EQ(CrashReporter::CustomKeys().at(FirebaseManager::CURRENT_AD_TYPE), "None");
    VLAds::Ads::AdsProviderBase::OnRewardedVideoAdStarted(shown);
    EXPECT_EQ(CrashReporter::CustomKeys().at(FirebaseManager::CURRENT_AD_TYPE), "Reward");
    // The reward itself ends the ad: no separate finish is sent, and the ad type is "None" again
    // at the end.
    VLAds::Ads::AdsProviderBase::OnRewardedVideoAdRewarded();

    // The tracker has moved on to 6 when level 5 completes.
    ZUDiru::Umbrella::GameCore()->ProgressManager()->OverrideLevel(6);
    VLGameCore::Events::GameCoreEvents::SendLevelCompletedEvent();
    // The earlier NewCrumbs call threw away the start-up lines, so this list must match exactly
    // and in order. The completed level is one below the tracker's, 6 - 1 = 5, while the LEVEL key
    // keeps the tracker's 6.
    EXPECT_EQ(NewCrumbs(), (std::vector<std::string>{"Interstitial Ad started.",
                                                     "Interstitial ad finished for Ad unit unit-3",
                                                     "Rewarded video ad started.", "Rewarded video ad finished",
                                                     "User completed level 5"}));
    EXPECT_EQ(CrashReporter::CustomKeys().at(FirebaseManager::LEVEL), "6");
    EXPECT_EQ(CrashReporter::CustomKeys().at(FirebaseManager::CURRENT_AD_TYPE), "None");
}

TEST_F(FirebaseManagerTest, PaidImpressionsBecomeAdImpressionEventsAndMissingRevenueCountsAsZero) {
    Boot();
    // This impression comes too early and is lost, not queued. That is why two events are expected
    // further down and not three.
    VLAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(Impression(0.0125));
    EXPECT_TRUE(CrashSuite::LoggedEvents().empty());  // not before the reporter runs
    Frames(1);

    VLAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(Impression(0.0125));
    VLAds::Ads::AdEvents::SendMediatorRevenuePaidEvent(Impression(std::nullopt));
    const std::vector<CrashSuite::Event> events = CrashSuite::LoggedEvents();
    ASSERT_EQ(events.size(), 2u);
    const CrashSuite::Event& paid = events[0];
    EXPECT_EQ(paid.name, "ad_impression");
    std::vector<std::string> names;
    for (const CrashSuite::Parameter& p : paid.parameters) names.push_back(p.name);
    // Fixing the order of the names here is what lets the checks below pick parameters by index.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency"}));
    EXPECT_EQ(std::get<std::string>(paid.parameters[0].value), "MAX");
    EXPECT_EQ(std::get<std::string>(paid.parameters[1].value), "NetworkA");
    EXPECT_EQ(std::get<std::string>(paid.parameters[2].value), "unit-7");
    EXPECT_EQ(std::get<std::string>(paid.parameters[3].value), "REWARDED");
    // std::get throws if the value is held as another type, so this also proves that the revenue
    // is stored as a number and not as text. No arithmetic touches it, so an exact comparison
    // works.
    EXPECT_EQ(std::get<double>(paid.parameters[4].value), 0.0125);
    EXPECT_EQ(std::get<std::string>(paid.parameters[5].value), "USD");
    // An impression without revenue is still reported, with a value of 0.0.
    EXPECT_EQ(std::get<double>(events[1].parameters[4].value), 0.0);
    EXPECT_TRUE(Logged("MESSAGE ATTRIBUTION :: Logging Firebase ad impression: 0.0125"));
    EXPECT_TRUE(Logged("MESSAGE ATTRIBUTION :: Logging Firebase ad impression: 0"));
}

TEST_F(FirebaseManagerTest, WithoutTheSuiteTheReporterNeverRuns) {
    // Set before the boot, so the dependency check already finds the suite missing when it runs.
    CrashSuite::SetDependencyStatus(platform::crash::DependencyStatus::UnavailableMissing);
    Boot();
    Frames(3);
    EXPECT_FALSE(FirebaseManager::IsInitialised());
    EXPECT_TRUE(Logged("ERROR DEFAULT :: Could not resolve all Firebase dependencies: UnavailableMissing"));
    Debugger::Log("never reaches the crash log");
    // Several frames have passed by now, so the reporter has had its chance to start. Neither the
    // boot nor the Debugger line may leave a record.
    EXPECT_TRUE(CrashRecords().empty());
    EXPECT_TRUE(CrashReporter::CustomKeys().empty());
}

TEST_F(FirebaseManagerTest, TheTargetFrameRateIsLeftAlone) {
    // Set before the boot, so that a start-up step that changed the rate would show up in the
    // check.
    engine::Time::SetTargetFrameRate(30);
    Boot();
    Frames(2);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
}

namespace {

// A server whose player can be switched on during a test. It returns the id even while HasPlayer
// is false, so an empty user id shows that the manager asks HasPlayer before it uses the id.
class PlayerServer : public ZUDiru::ServerInterface {
public:
    ZUDiru::IServer* GetServer() override { return nullptr; }
    bool HasPlayer() override { return hasPlayer; }
    std::string GetPlayerID() override { return "player-42"; }
    bool hasPlayer = false;
};

}  // namespace

TEST_F(FirebaseManagerTest, TheUserIdIsThePlayersOnceThereIsOne) {
    engine::Handle<PlayerServer> server;
    // The callback hands the server to the bootstrap while the game object is being set up. The
    // handle is kept outside so the test can change hasPlayer later.
    Boot([&](engine::GameObject& go, ZUDiru::Bootstrap& bootstrap) {
        server = go.AddComponent<PlayerServer>();
        server->SetHandlePlayer(true);
        bootstrap.SetServerInterfaces({server});
    });
    Frames(1);
    ASSERT_TRUE(FirebaseManager::IsInitialised());
    // The reporter is already running, so the user id stays empty only because there is no player.
    ZUDiru::Events::CoreEvents::SendPlayerUpdated();  // no player yet
    EXPECT_EQ(CrashReporter::UserId(), "");
    server->hasPlayer = true;
    // Changing the flag alone tells nobody; the event has to be sent again for the id to be picked
    // up.
    ZUDiru::Events::CoreEvents::SendPlayerUpdated();
    EXPECT_EQ(CrashReporter::UserId(), "player-42");
    EXPECT_TRUE(InCrashLog("USER player-42"));
}
