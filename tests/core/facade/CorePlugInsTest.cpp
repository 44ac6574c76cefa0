#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ads/AdsInterface.h"
#include "core/ads/AdsManager.h"
#include "core/progress/BaseBank.h"
#include "core/debug/Debugger.h"
#include "core/facade/GameCoreInterface.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

using VLAds::Ads::AdsManager;
using VLAds::Interface::AdsInterface;
using VLGameCore::BankType;
using VLGameCore::Bank::BaseBank;
using VLGameCore::Interface::GameCoreInterface;
using ZUDiru::Debugging::Debugger;

namespace {

class CorePlugInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        // Subscribing has to come after the reset, and the lambda captures this fixture, so
        // TearDown resets the debugger again before the fixture goes away.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // The factory is static; left in place, one test's factory would build the managers of the
        // next.
        AdsManager::SetFactory(nullptr);
        engine::Engine::Reset();
        Debugger::ResetForTests();
    }
    std::vector<std::string> lines;
};

class ScriptedAds : public AdsManager {
public:
    // The base manager answers false here, so a true answer proves which class was built.
    bool CanShowInterstitial(const std::string&, bool) override { return true; }
};

class NullBank : public BaseBank {
public:
    void AddMoney(int64_t, const std::string&, const std::string&, const std::string&) override {}
    void OverrideMoney(int64_t, const std::string&) override {}
    bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
    int64_t FetchCurrentMoney(const std::string&) override { return 0; }
};

}  // namespace

TEST_F(CorePlugInsTest, BaseAdsManagerAnswersAsAdsNotSetUpAndGuardsCallbacks) {
    auto host = engine::GameObject::Create("AdsManager");
    auto ads = AdsManager::AddTo(*host);
    ASSERT_TRUE(ads);
    ads->Initialise(host->AddComponent<AdsInterface>());

    EXPECT_FALSE(ads->CanShowInterstitial("level_end", false));
    EXPECT_FALSE(ads->GetBannerAdsEnabled());
    EXPECT_EQ(ads->GetBannersHeight(), 0.0f);
    EXPECT_TRUE(ads->GetProvidersInProject().empty());

    std::vector<AdsManager::VideoResult> results;
    ads->ShowRewardAdAd("revive", [&](AdsManager::VideoResult r) { results.push_back(r); });
    // Comparing the whole vector checks two things at once: the result is Failed, and it came
    // exactly once, before the call returned.
    EXPECT_EQ(results, std::vector<AdsManager::VideoResult>{AdsManager::VideoResult::Failed});

    int finished = 0;
    ads->TryToShowInterstitial("level_end", [&] { ++finished; }, false);
    EXPECT_EQ(finished, 1) << "a caller waiting for the ad must not wait forever";

    EXPECT_NO_THROW(ads->TryToShowInterstitial("level_end", [] { throw std::runtime_error("caller"); }, false));
    // One line in total also shows that the earlier calls on this manager logged nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("caller"), std::string::npos);
    // A null callback must be accepted, so reaching the end without a crash is the check.
    ads->ShowNativeAd("home", 3, nullptr);
}

TEST_F(CorePlugInsTest, RegisteredFactoryMakesTheManagerTheStartUpAdds) {
    AdsManager::SetFactory([](engine::GameObject& host) -> engine::Handle<AdsManager> {
        return host.AddComponent<ScriptedAds>();
    });
    auto host = engine::GameObject::Create("AdsManager");
    EXPECT_TRUE(AdsManager::AddTo(*host)->CanShowInterstitial("x", false));

    // A factory that throws must not stop start-up: AddTo still returns a manager, and its false
    // answer shows it is not a ScriptedAds.
    AdsManager::SetFactory([](engine::GameObject&) -> engine::Handle<AdsManager> { throw std::runtime_error("f"); });
    auto fallback = AdsManager::AddTo(*engine::GameObject::Create("AdsManager"));
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->CanShowInterstitial("x", false));
}

TEST_F(CorePlugInsTest, GameCoreInterfaceAnswersTheBankUntilItIsDestroyed) {
    auto go = engine::GameObject::Create("Bootstrap");
    auto settings = go->AddComponent<GameCoreInterface>();
    EXPECT_EQ(settings->GetBankType(), BankType::LOCAL_BANK);
    EXPECT_EQ(settings->GetGameRewardCurrencyID(), "");
    settings->SetGameRewardCurrencyID("coin");
    settings->SetCurrencies({"coin"});

    NullBank bank;
    // The bank keeps asking this delegate rather than copying its answers, which is why destroying
    // the object below changes what the bank returns.
    bank.InitialiseBank(settings.get());
    EXPECT_EQ(bank.GetGameRewardCurrencyID(), std::optional<std::string>("coin"));
    EXPECT_EQ(bank.GetGameCurrenciesOrrin(), std::optional<std::vector<std::string>>({"coin"}));

    engine::Object::DestroyImmediate(go.get());
    EXPECT_FALSE(bank.GetGameRewardCurrencyID().has_value()) << "a destroyed delegate reads as none";
    bank.Dispose();
}
