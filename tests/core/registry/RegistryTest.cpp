/*
 * Checks how backend and store plug-ins are registered, started and called, and what is answered
 * once a plug-in's component has been destroyed. Journalling plug-ins write their calls to one
 * shared list, and tests compare that list whole, so a missing, extra or misplaced call fails. The
 * tests work at three depths: the two managers directly, the core facade in front of them, and the
 * start-up object that creates the managers and feeds them pause and quit. The journal and the
 * facade are process-wide, so the fixture resets them before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/ServerInterface.h"
#include "core/facade/Umbrella.h"
#include "core/progress/MarketInterface.h"
#include "core/registry/IServer.h"
#include "core/registry/MarketManager.h"
#include "core/registry/ServerManager.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using ZUDiru::Bootstrap;
using ZUDiru::IMarket;
using ZUDiru::IServer;
using ZUDiru::MarketInterface;
using ZUDiru::MarketManager;
using ZUDiru::ServerInterface;
using ZUDiru::ServerManager;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;
using Strings = std::vector<std::string>;

namespace {

Strings& Journal() {
    static Strings journal;
    return journal;
}

// A backend plug-in that is its own backend and journals what it is told.
class JournalServer : public ServerInterface, public IServer {
public:
    // With withServer false the plug-in has no backend to offer, which is the case the server
    // manager has to pass over.
    explicit JournalServer(std::string name = "server", bool withServer = true)
        : m_name(std::move(name)), m_withServer(withServer) {}

    IServer* GetServer() override { return m_withServer ? this : nullptr; }
    std::string GetPlayerID() override { return m_name + "-player"; }
    std::string GetGameSegmentId() override { return m_name + "-segment"; }
    std::string GetInstallID() override { return m_name + "-install"; }
    std::string GetPlatformID() override { return m_name + "-platform"; }
    bool HasPlayer() override { return true; }

    // The entry also records whether the plug-in was handed itself and whether device settings
    // came along, so comparing the journal checks the arguments as well as the order.
    void Initialise(ServerInterface& serverInterface,
                    engine::Handle<ZUDiru::Utils::DeviceSettingsManager> deviceSettings) override {
        Journal().push_back(m_name + ".initialise" + (&serverInterface == this ? "" : " (other plug-in)") +
                            (deviceSettings ? " with device settings" : ""));
    }
    void DoOnApplicationPause(bool isPaused) override {
        // Journalled before the throw, so the entry proves that the call arrived even when it
        // fails.
        Journal().push_back(m_name + ".pause " + (isPaused ? "true" : "false"));
        if (throwing) throw std::runtime_error("backend down");
    }
    void DoOnApplicationQuit() override { Journal().push_back(m_name + ".quit"); }

    // Public so that a test can switch it on after the backend has been registered and started.
    bool throwing = false;

private:
    std::string m_name;
    bool m_withServer;
};

// A store plug-in with fixed answers whose store journals its calls.
class JournalMarket : public MarketInterface, public IMarket {
public:
    IMarket* GetMarketServer() override { return this; }
    bool HasPurchasedNoAds() override { return true; }
    // The type is journalled as its number, so BANNER_CLOSE shows as "market.buy 1". Success is
    // reported before the call returns, which lets a test check its counters straight away; the
    // failure callback goes unused.
    void BuyNoAds(NoAdsType type, std::function<void()> success, std::function<void()>) override {
        Journal().push_back("market.buy " + std::to_string(static_cast<int>(type)));
        if (success) success();
    }
    void RestorePurchases(std::function<void()> success, std::function<void()>) override {
        Journal().push_back("market.restore");
        if (success) success();
    }
    float GetPriceWithProductClientID(const std::string& productCode) override {
        // Two different prices, so that the answer shows whether the product code was passed on.
        return productCode == "no_ads" ? 2.99f : 0.5f;
    }
    bool GetSubscriptionsEnabled() override { return true; }
    bool GetSubscribed() override { return true; }
    float GetNoAdsPrice() override { return 2.99f; }
    bool CanShowBannerCloseButton() override { return true; }

    void Initialise(MarketInterface& del) override {
        Journal().push_back(std::string("market.initialise") + (&del == this ? "" : " (other plug-in)"));
    }
    void DoOnApplicationPause(bool isPaused) override {
        Journal().push_back(std::string("market.pause ") + (isPaused ? "true" : "false"));
    }
};

// The base answers of both plug-ins, with a backend and a store that do nothing.
class BareServer : public ServerInterface, public IServer {
public:
    IServer* GetServer() override { return this; }
    void Initialise(ServerInterface&, engine::Handle<ZUDiru::Utils::DeviceSettingsManager>) override {}
    void DoOnApplicationPause(bool) override {}
    void DoOnApplicationQuit() override {}
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, because Reset would also remove the line listener added below.
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        CoreEvents::ResetForTests();
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
        Journal().clear();
    }

    static engine::Handle<engine::GameObject> Host() { return engine::GameObject::Create("Plug-ins"); }

    // The wiring runs after the component is added but before its object is activated. Start-up
    // picks up the plug-ins at activation, so setting them any later would have no effect on it.
    engine::Handle<Bootstrap> MakeBootstrap(const std::function<void(engine::GameObject&, Bootstrap&)>& wire) {
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
        go->SetActive(false);
        engine::Handle<Bootstrap> bootstrap = go->AddComponent<Bootstrap>();
        wire(*go, *bootstrap);
        go->SetActive(true);
        return bootstrap;
    }

    int Lines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;
};

}  // namespace

TEST_F(RegistryTest, ServersStartInRegistrationOrderAndHearPauseAndQuitInThatOrder) {
    engine::Handle<engine::GameObject> host = Host();
    auto first = host->AddComponent<JournalServer>("first");
    auto none = host->AddComponent<JournalServer>("none", false);
    auto second = host->AddComponent<JournalServer>("second");
    auto third = host->AddComponent<JournalServer>("third");
    auto device = engine::GameObject::Create("DeviceSettingsManager")->AddComponent<ZUDiru::Utils::DeviceSettingsManager>();

    ServerManager manager;
    manager.RegisterServerInterface(first, device);
    manager.RegisterServerInterface(none, device);
    // An empty handle, as from a slot that was left unset; registering it must not disturb the
    // plug-ins around it.
    manager.RegisterServerInterface({}, device);
    // Missing device settings do not keep a backend from starting; its entry merely lacks the
    // suffix.
    manager.RegisterServerInterface(second, {});
    manager.RegisterServerInterface(third, device);
    // Two of the five registrations start nothing, and the other three keep their order.
    EXPECT_EQ(Journal(), (Strings{"first.initialise with device settings", "second.initialise",
                                  "third.initialise with device settings"}));
    EXPECT_EQ(Lines("a server interface has no server"), 1);
    Journal().clear();

    // A backend that throws does not stop the others; one whose plug-in went is passed over.
    second->throwing = true;
    // The component goes while the manager still has its registration, so both calls below have to
    // notice that the handle no longer leads anywhere.
    engine::Object::DestroyImmediate(third.get());
    manager.DoOnApplicationPause(true);
    manager.DoOnApplicationQuit();
    // The throw from second comes after its entry was made and does not cost it the quit call;
    // third appears in neither round.
    EXPECT_EQ(Journal(), (Strings{"first.pause true", "second.pause true", "first.quit", "second.quit"}));
    // The text of the exception ends up in the log, once for the single failing backend.
    EXPECT_EQ(Lines("DoOnApplicationPause() failed: backend down"), 1);
}

TEST_F(RegistryTest, MarketManagerStartsTheStoreAndForwardsUnchanged) {
    auto market = Host()->AddComponent<JournalMarket>();
    MarketManager manager;
    manager.Initialise(market);
    EXPECT_EQ(Journal(), Strings{"market.initialise"});
    Journal().clear();

    EXPECT_TRUE(manager.HasPurchasedNoAds());
    EXPECT_TRUE(manager.GetSubscriptionsEnabled());
    EXPECT_TRUE(manager.GetSubscribed());
    EXPECT_TRUE(manager.CanShowBannerCloseButton());
    EXPECT_FLOAT_EQ(manager.GetNoAdsPrice(), 2.99f);
    EXPECT_FLOAT_EQ(manager.GetPriceWithProductClientID("coins"), 0.5f);
    int succeeded = 0;
    int failed = 0;
    // The callbacks are handed through to the store, which reports success here and again for the
    // restore. That makes two successes and no failure.
    manager.BuyNoAds(MarketInterface::NoAdsType::BANNER_CLOSE, [&] { ++succeeded; }, [&] { ++failed; });
    manager.RestorePurchases([&] { ++succeeded; }, [&] { ++failed; });
    manager.DoOnApplicationPause(true);
    EXPECT_EQ(Journal(), (Strings{"market.buy 1", "market.restore", "market.pause true"}));
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(failed, 0);

    // The plug-in goes: an empty store whose purchases fail at once.
    engine::Object::DestroyImmediate(market.get());
    Journal().clear();
    EXPECT_FALSE(manager.HasPurchasedNoAds());
    EXPECT_FLOAT_EQ(manager.GetNoAdsPrice(), 0.0f);
    manager.BuyNoAds(MarketInterface::NoAdsType::NO_ADS_BUTTON, [&] { ++succeeded; }, [&] { ++failed; });
    manager.RestorePurchases([&] { ++succeeded; }, [&] { ++failed; });
    manager.DoOnApplicationPause(false);
    // Nothing reached the plug-in, so the two failures come from the manager itself. The success
    // count is still the 2 from before.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(failed, 2);
}

TEST_F(RegistryTest, TheBasePlugInsAnswerAsABackendAndStoreThatKnowNothing) {
    engine::Handle<engine::GameObject> host = Host();
    auto server = host->AddComponent<BareServer>();
    // Goes through the plug-in type, whose answers BareServer does not override, so the base class
    // replies.
    ServerInterface& base = *server;
    EXPECT_EQ(base.GetPlayerID(), "");
    EXPECT_EQ(base.GetGameSegmentId(), "");
    EXPECT_EQ(base.GetInstallID(), "");
    EXPECT_EQ(base.GetPlatformID(), "");
    EXPECT_EQ(base.GetPlayerGeoLocation(), "");
    EXPECT_FALSE(base.GetIsLiveEnvironment());
    EXPECT_FALSE(base.HasPlayer());
    EXPECT_TRUE(base.GetServerBuckets().empty());
    EXPECT_FALSE(base.HandlePlayer());
    // There is no result to compare; the call only has to return.
    base.UpdateGDPRConsentRecord("consent", true, 1);
}

TEST_F(RegistryTest, FacadeForwardsToTheRegisteredMarketAndPlayerServerAndIsNeutralWithout) {
    // Without registrations.
    Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {}, nullptr,
                                     {});
    Umbrella::CoreAccess* core = Umbrella::Core();
    ASSERT_NE(core, nullptr);
    int succeeded = 0;
    int failed = 0;
    core->BuyNoAds(MarketInterface::NoAdsType::NO_ADS_BUTTON, [&] { ++succeeded; }, [&] { ++failed; });
    core->RestorePurchases([&] { ++succeeded; }, [&] { ++failed; });
    // With no store registered the facade calls the failure callback itself, once for the purchase
    // and once for the restore, before either call returns.
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(core->HasPurchasedNoAds() || core->GetSubscriptionsEnabled() || core->GetSubscribed() ||
                 core->CanShowBannerCloseButton());
    EXPECT_FLOAT_EQ(core->GetNoAdsPrice() + core->GetPriceWithProductClientID("no_ads"), 0.0f);
    // The joined text is empty only if each of the four answers is empty, so one check covers
    // them.
    EXPECT_EQ(core->GetPlayerID() + core->GetGameSegmentId() + core->GetInstallID() + core->GetPlatformID(), "");
    EXPECT_FALSE(core->HasPlayer());
    // Empties the facade so that the second half does not build on the missing services set up
    // above.
    Umbrella::ResetForTests();

    // With them.
    engine::Handle<engine::GameObject> host = Host();
    auto server = host->AddComponent<JournalServer>("live");
    auto market = host->AddComponent<JournalMarket>();
    MarketManager first;
    first.Initialise(market);
    // Never given a store. If it took the place of the first, the purchase below would fail and
    // leave the journal empty.
    MarketManager second;
    Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, {}, nullptr,
                                     server);
    core = Umbrella::Core();
    core->InitialiseCoreMarket(&first);
    core->InitialiseCoreMarket(&second);  // the first stays
    // Drops the entry made when the first manager started the store.
    Journal().clear();
    core->BuyNoAds(MarketInterface::NoAdsType::BANNER_CLOSE, [&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_EQ(Journal(), Strings{"market.buy 1"});
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(core->HasPurchasedNoAds());
    EXPECT_TRUE(core->CanShowBannerCloseButton());
    EXPECT_FLOAT_EQ(core->GetPriceWithProductClientID("no_ads"), 2.99f);
    EXPECT_EQ(core->GetPlayerID(), "live-player");
    EXPECT_EQ(core->GetGameSegmentId(), "live-segment");
    EXPECT_EQ(core->GetInstallID(), "live-install");
    EXPECT_EQ(core->GetPlatformID(), "live-platform");
    EXPECT_TRUE(core->HasPlayer());

    // The player's backend goes: the identity queries answer empty again.
    engine::Object::DestroyImmediate(server.get());
    // The facade was given a handle to the plug-in, so it sees that the component is gone and
    // answers as if no backend had been registered.
    EXPECT_EQ(core->GetPlayerID(), "");
    EXPECT_FALSE(core->HasPlayer());
}

TEST_F(RegistryTest, StartUpRegistersThePlugInsAndPassesPauseAndQuitThroughThem) {
    // These four listeners mark the high and low priority events in the journal, which shows where
    // the plug-ins are called in relation to them.
    CoreEvents::highPriorityOnApplicationPause.Subscribe(
        [](bool paused) { Journal().push_back(std::string("high.pause ") + (paused ? "true" : "false")); });
    CoreEvents::lowPriorityOnApplicationPause.Subscribe(
        [](bool paused) { Journal().push_back(std::string("low.pause ") + (paused ? "true" : "false")); });
    CoreEvents::highPriorityOnApplicationQuit.Subscribe([] { Journal().push_back("high.quit"); });
    CoreEvents::lowPriorityOnApplicationQuit.Subscribe([] { Journal().push_back("low.quit"); });

    engine::Handle<JournalServer> backend;
    engine::Handle<Bootstrap> bootstrap = MakeBootstrap([&](engine::GameObject& go, Bootstrap& b) {
        auto identity = go.AddComponent<JournalServer>("identity");
        backend = go.AddComponent<JournalServer>("backend");
        auto later = go.AddComponent<JournalServer>("later");
        // The plug-in named identity comes first in the list but does not handle the player. Both
        // backend and later do, so position decides between those two.
        backend->SetHandlePlayer(true);
        later->SetHandlePlayer(true);
        b.SetServerInterfaces({identity, backend, later});
        b.SetMarketInterface(go.AddComponent<JournalMarket>());
    });
    ASSERT_NE(bootstrap->GetServerManager(), nullptr);
    ASSERT_NE(bootstrap->GetMarketManager(), nullptr);
    // Servers start in list order, and the store follows after the last of them.
    EXPECT_EQ(Journal(), (Strings{"identity.initialise with device settings", "backend.initialise with device settings",
                                  "later.initialise with device settings", "market.initialise"}));
    // The first plug-in that handles the player is the facade's backend.
    EXPECT_EQ(Umbrella::Core()->GetPlayerID(), "backend-player");
    EXPECT_TRUE(Umbrella::Core()->HasPurchasedNoAds());

    engine::Engine::Step(0.1);  // the initial focus gain
    // Drops whatever the start-up and the first focus gain journalled, so that only the pause is
    // compared.
    Journal().clear();
    engine::Engine::SetFocus(false);
    // On a pause the backends come ahead of the high priority event, and the store sits between
    // the high and the low priority event.
    EXPECT_EQ(Journal(), (Strings{"identity.pause true", "backend.pause true", "later.pause true", "high.pause true",
                                  "market.pause true", "low.pause true"}));
    Journal().clear();
    engine::Engine::Shutdown();
    // The quit runs in a different order: the high priority event now precedes the backends. The
    // store has no entry, as its plug-in is told about pauses but not about the quit.
    EXPECT_EQ(Journal(), (Strings{"high.quit", "identity.quit", "backend.quit", "later.quit", "low.quit"}));
}

TEST_F(RegistryTest, StartUpWithoutPlugInsHasNoRegistriesAndANeutralFacade) {
    engine::Handle<Bootstrap> bootstrap = MakeBootstrap([](engine::GameObject&, Bootstrap& b) {
        b.SetServerInterfaces({});
    });
    // With an empty list and no store set, start-up creates no managers at all, so code that asks
    // for them has to expect null.
    EXPECT_EQ(bootstrap->GetServerManager(), nullptr);
    EXPECT_EQ(bootstrap->GetMarketManager(), nullptr);
    ASSERT_NE(Umbrella::Core(), nullptr);
    EXPECT_EQ(Umbrella::Core()->GetPlayerID(), "");
    EXPECT_FALSE(Umbrella::Core()->HasPurchasedNoAds());
    // No assertion follows. The focus loss and the shutdown just have to run through while both
    // managers are null.
    engine::Engine::Step(0.1);
    engine::Engine::SetFocus(false);
    engine::Engine::Shutdown();
}
