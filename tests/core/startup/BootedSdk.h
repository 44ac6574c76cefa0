/*
 * Provides the fixture for tests that need the whole SDK running. SetUp() clears the process-wide
 * state, installs an in-memory preference store and starts collecting debug lines; a test then
 * calls Boot() or BootWithSettings() and moves time on with Frames(). Restart() ends the run but
 * leaves the store alone, so a following Boot() sees what the earlier run saved. The collected
 * lines are shared with the debug listener and guarded by a mutex.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/AdsManager.h"
#include "core/ads/AdsProviderBase.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/attribution/AppsFlyerActionsDispatcher.h"
#include "core/attribution/AppsFlyerEvents.h"
#include "core/attribution/AppsFlyerEventsListener.h"
#include "core/attribution/AppsFlyerProvider.h"
#include "core/attribution/FirebaseAdsTracker.h"
#include "core/consent/GDPRManager.h"
#include "core/device/DeviceSettings.h"
#include "core/crash/FirebaseManager.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/facade/Umbrella.h"
#include "core/location/HuqManager.h"
#include "core/location/VLHuqAndroidNative.h"
#include "core/notifications/LocalPushNotification.h"
#include "core/save/VendorID.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/IGameSettings.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashSuite.h"
#include "platform/location/HandsetRecorder.h"
#include "platform/notifications/MobileNotifications.h"
#include "platform/social/SocialSdk.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "tests/platform/files/TempDir.h"

namespace sdktest {

// A settings plug-in whose tree the test sets.
class FixedSettingsInterface : public VLGameSettings::GameSettingsInterface {
public:
    class Source : public VLGameSettings::IGameSettings {
    public:
        void Initialise(engine::Handle<VLGameSettings::GameSettingsInterface>) override {}
        void DoOnApplicationPause(bool) override {}
        std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings() override { return tree; }
        std::shared_ptr<const VLGameSettings::GameSettings> tree;
    };
    std::shared_ptr<VLGameSettings::IGameSettings> GetGameSettingsServer() override { return source; }
    // Created with the plug-in, so a tree can be set before start-up asks for the source. Until
    // then the tree is null.
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

// Every process-wide piece of the SDK and its stand-ins back to a fresh
// process; the crash reporter writes into a folder of the test's own.
class BootedSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown() resets as well; doing it here too covers state left by tests in the same
        // program that do not use this fixture.
        ResetAll();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        platform::crash::CrashReporter::SetStorageFolder(dir.Path());
        // Attached after ResetAll(), which resets the Debugger. The lock is there because a line
        // may be sent from another thread while a test is reading.
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }
    void TearDown() override { ResetAll(); }

    // Static state survives from test to test within one program, so each process-wide piece a
    // booted SDK touches needs its entry here. Null and nullopt arguments take out hooks that a
    // test may have installed.
    static void ResetAll() {
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        VLGameSettings::GameSettingsEvents::ResetForTests();
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        VLAds::Ads::AdsManager::SetFactory(nullptr);
        VLAds::Ads::AdsProviderBase::ResetForTests();
        VLAds::Ads::AdEvents::ResetForTests();
        VLGameCore::Events::GameCoreEvents::ResetForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        ZUDiru::Firebase::FirebaseManager::ResetForTests();
        ZUDiru::Huq::HuqManager::ResetForTests();
        ZUDiru::Native::Huq::VLHuqAndroidNative::ResetForTests();
        ZUDiru::Utils::LocalPushNotification::SetTextLookup(nullptr);
        ZUDiru::Utils::VendorID::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        platform::crash::CrashReporter::ResetForTests();
        platform::crash::CrashSuite::ResetForTests();
        platform::notifications::MobileNotifications::ResetForTests();
        platform::social::SocialSdk::ResetForTests();
        platform::location::HandsetRecorder::ResetForTests();
        platform::consent::ConsentSdk::ResetForTests();
        platform::attribution::AttributionSdk::ResetForTests();
        DEZEZO::GDPR::GDPRManager::ResetForTests();
        VLAttribution::Attribution::AppsFlyerProvider::ResetForTests();
        VLAttribution::Attribution::AppsFlyerEventsListener::ResetForTests();
        VLAttribution::Attribution::AppsFlyerEvents::ResetForTests();
        VLAttribution::Attribution::AppsFlyerActionsDispatcher::ResetForTests();
        VLAttribution::Attribution::FirebaseAdsTracker::ResetForTests();
        ZUDiru::Utils::DeviceSettings::SetRegionOverride(std::nullopt);
        platform::Prefs::Reset();
    }

    // A start-up object without a splash: both halves run at once and the
    // start-up queue starts. The wiring runs before it wakes.
    engine::Handle<ZUDiru::Bootstrap> Boot(
        const std::function<void(engine::GameObject&, ZUDiru::Bootstrap&)>& wire = {}) {
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
        // Adding the component to an active object would wake it at once, before wire has run.
        go->SetActive(false);
        engine::Handle<ZUDiru::Bootstrap> bootstrap = go->AddComponent<ZUDiru::Bootstrap>();
        // An empty function means there is nothing to wire; calling it would throw.
        if (wire) wire(*go, *bootstrap);
        go->SetActive(true);
        return bootstrap;
    }

    // The same, with a settings plug-in holding the tree.
    engine::Handle<ZUDiru::Bootstrap> BootWithSettings(std::shared_ptr<const VLGameSettings::GameSettings> tree) {
        // The tree is captured by value, so the lambda shares ownership of it for the length of
        // the call.
        return Boot([tree](engine::GameObject& go, ZUDiru::Bootstrap& bootstrap) {
            engine::Handle<FixedSettingsInterface> settings = go.AddComponent<FixedSettingsInterface>();
            // Set before the plug-in is handed over, so start-up already finds the tree.
            settings->source->tree = tree;
            bootstrap.SetGameSettingsInterface(settings);
        });
    }

    // The next run of the program on the same preference store.
    void Restart() {
        // Ends the running engine before it is thrown away. Prefs is not touched in this method,
        // nor are the Debugger and VendorID: the store and the log listener carry over, and a test
        // that needs more of a fresh process must reset that itself.
        engine::Engine::Shutdown();
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        ZUDiru::Firebase::FirebaseManager::ResetForTests();
        platform::notifications::MobileNotifications::ResetForTests();
        // Locked only now: the listener takes the same mutex, which is not recursive, so a line
        // logged on this thread during the steps above would deadlock if it were already held.
        // Clearing last also drops those lines.
        std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
    }

    // A count of zero or less steps nothing. Work that start-up puts off to later frames needs
    // these steps to run.
    static void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }

    // Counts lines, not occurrences: a line that holds the fragment twice adds one.
    int CountLogged(const std::string& fragment) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }
    // Takes no lock of its own, since CountLogged() does and the mutex cannot be locked twice by
    // one thread.
    bool Logged(const std::string& fragment) { return CountLogged(fragment) > 0; }
    // Returns a copy made under the lock, so a test can walk through it while new lines arrive.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }

    // Members outlive TearDown(), so the crash reporter is reset while its folder object still
    // exists.
    TempDir dir;
    std::shared_ptr<platform::MemoryPreferenceStore> store;
    // Guards lines; each access goes through it, the listener's included.
    std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace sdktest
