/*
 * Checks the ad reporting code and some analytics packets against fakes, looking both at the
 * callbacks the game receives and at the events that reach the journal. HeldAds takes the place of
 * the ads service and parks each request's callback, so a test decides when, how often and with
 * what result an ad ends. The first fixture registers that service and loads level rules as JSON
 * models, then its tests request ads, answer them and read the "ad watch" events back. The second
 * fixture skips the ads service: it fills packets directly, encodes them to JSON and checks the
 * decoded table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/AdsManager.h"
#include "core/analytics/ShopScreenDataPacket.h"
#include "gameplay/analytics/AdsAnalytics.h"
#include "gameplay/analytics/GameStateDataPacket.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"
#include "tests/gameplay/analytics/AnalyticsTestKit.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::Sent;
using VLAnalytics::Analytics::AdsAnalytics;
using VideoResult = VLAds::Ads::AdsManager::VideoResult;

// An ads service that keeps each request's answer for the test to give, late, twice or never.
class HeldAds : public VLAds::Ads::AdsManager {
public:
    HeldAds() = default;
    HeldAds(const HeldAds&) = default;
    // Only the newest callback is kept: a second request overwrites the slot. The request itself
    // is always logged by location, which lets a test tell "not asked" from "asked and not
    // answered".
    void TryToShowInterstitial(const std::string& location, std::function<void()> onFinish, bool) override {
        interstitials.push_back(location);
        interstitialDone = std::move(onFinish);
    }
    // With answerAtOnce set, the callback runs before this method returns and rewardDone stays as
    // it was. Otherwise the callback waits in rewardDone, and a test that needs two open requests
    // must copy it out before making the next one.
    void ShowRewardAdAd(const std::string& location, std::function<void(VideoResult)> onFinish) override {
        rewards.push_back(location);
        // An offline service answers at once, inside the request.
        if (answerAtOnce) {
            onFinish(*answerAtOnce);
            return;
        }
        rewardDone = std::move(onFinish);
    }
    std::vector<std::string> interstitials;
    std::vector<std::string> rewards;
    std::function<void()> interstitialDone;
    std::function<void(VideoResult)> rewardDone;
    // Empty by default, so a reward request is held until the test answers it.
    std::optional<VideoResult> answerAtOnce;
};

class AdsAnalyticsTest : public AnalyticsTest {
protected:
    // The base set-up resets the umbrella, so the ads service has to be registered after it. The
    // default rules are start level 3 and every 2 levels, and tests that don't call Rules
    // themselves run under those.
    void SetUp() override {
        AnalyticsTest::SetUp();
        AdsAnalytics::ResetForTests();
        ads = engine::GameObject::Create("Ads")->AddComponent<HeldAds>();
        ZUDiru::Umbrella::InitialiseAdsUmbrella(engine::Handle<VLAds::Ads::AdsManager>(ads));
        Rules(3, 2);
    }
    // The models and the ad event listeners are static and would outlive the test, so they are
    // dropped here before the base fixture takes down the hub they report through.
    void TearDown() override {
        Balancy::ModelStore::SetCurrent(nullptr);
        VLAds::Ads::AdEvents::ResetForTests();
        AnalyticsTest::TearDown();
    }
    // Replaces the whole model set, so it can be called again in the middle of a test to switch
    // rules. PrepareGeneratedData has to follow SetCurrent, because the generated data is built
    // from the current store.
    static void Rules(int startLevel, int everyX) {
        const std::string doc = R"({"models": [{"$type": "Gameplay.AdSettings", "$id": "gameplay.ads",
            "InterstitialStartLevel": )" + std::to_string(startLevel) +
                                R"(, "InterstitialEveryXLevels": )" + std::to_string(everyX) + "}]}";
        Balancy::ModelStore::SetCurrent(Balancy::ModelStore::Parse({{"Gameplay", doc}}));
        Balancy::DataEditor::PrepareGeneratedData();
    }
    // Filtered by event name, so other events in the journal don't disturb the size checks.
    std::vector<Sent> AdWatch() { return Named(AdsAnalytics::EVENT_NAME); }

    engine::Handle<HeldAds> ads;
};

// The rows fit a level number of index + 1 that must reach startLevel and be divisible by everyX.
// With 3/2, index 2 is level 3, which is not even, so no ad; index 3 is level 4, so an ad is due.
// With everyX 0 the second condition falls away: index 2, level 3, is due, while index 1, level 2,
// is still too early.
TEST_F(AdsAnalyticsTest, InterstitialsFollowTheStartLevelAndEveryNthLevel) {
    struct Case {
        int startLevel, everyX, levelIndex;
        bool due;
    };
    for (const Case& c : {Case{3, 2, 1, false}, Case{3, 2, 2, false}, Case{3, 2, 3, true}, Case{3, 2, 5, true},
                          Case{3, 0, 2, true}, Case{3, 0, 1, false}, Case{1, 1, 0, true}, Case{4, 3, 5, true},
                          Case{4, 3, 6, false}}) {
        SCOPED_TRACE(std::to_string(c.startLevel) + "/" + std::to_string(c.everyX) + " at " + std::to_string(c.levelIndex));
        Rules(c.startLevel, c.everyX);
        progress->OverrideLevel(c.levelIndex);
        // The service is shared by all rows, so its log is emptied to count this row's request
        // alone.
        ads->interstitials.clear();
        int finished = 0;
        AdsAnalytics::ShowInterstitialAd("game_end_won", [&] { ++finished; });
        EXPECT_EQ(ads->interstitials.size(), c.due ? 1u : 0u);
        // When no ad is due the callback has already run by the time the call returns, so the
        // caller's flow goes on without an ad. When one is due it waits for the service.
        EXPECT_EQ(finished, c.due ? 0 : 1);
        // The stored callback may be run only on a due row. On the others it is empty or left over
        // from an earlier row, whose counter has gone out of scope.
        if (c.due) {
            ads->interstitialDone();
            ads->interstitialDone();  // a second answer is not passed on
            EXPECT_EQ(finished, 1);
        }
    }
}

TEST_F(AdsAnalyticsTest, TheInterstitialsAdWatchTellsWhetherTheAdReachedTheScreen) {
    // Index 3 is level 4, which is due under the default rules 3/2; otherwise no request would
    // reach the service and interstitialDone would be empty.
    progress->OverrideLevel(3);
    // Registers the inventory packet. Events carry only registered packets, so without this the
    // "inventory" lookup at the end would fail.
    VLAnalytics::Analytics::AnalyticsDataPacketManager::GetPacket<VLAnalytics::Analytics::BalancyInventoryDataPacket>();
    int finished = 0;
    AdsAnalytics::ShowInterstitialAd("game_end_lost", [&] { ++finished; });
    EXPECT_TRUE(AdWatch().empty());  // not reported on request
    // The fake never raises the shown event itself, so the test sends it between request and
    // answer. This is what turns the first event's flag to true.
    VLAds::Ads::AdEvents::SendInterstitialAdShownEvent("game_end_lost");
    ads->interstitialDone();
    // Refused or failed: it went nowhere.
    AdsAnalytics::ShowInterstitialAd("game_end_lost", [&] { ++finished; });
    // The second request is answered without a shown event. Its false flag also proves that the
    // first ad's "shown" mark does not carry over to the next one.
    ads->interstitialDone();
    EXPECT_EQ(finished, 2);
    std::vector<Sent> sent = AdWatch();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Bool("generic_bool_0"), true);
    EXPECT_EQ(sent[1].Bool("generic_bool_0"), false);
    for (const Sent& event : sent) {
        EXPECT_EQ(event.String("generic_string_0"), "interstitial");
        EXPECT_EQ(event.String("generic_string_1"), "game_end_lost");
        ZUDiru::Utils::JsonValue packets = event.Packets();
        // Fatal on purpose: the next line dereferences the table.
        ASSERT_TRUE(packets.AsTable());
        EXPECT_TRUE(packets.AsTable()->find("inventory") != packets.AsTable()->end());
    }
}

TEST_F(AdsAnalyticsTest, ARewardedVideosEventIsClosedWithItsOutcomeBeforeTheCallback) {
    struct Case {
        VideoResult result;
        bool success;
    };
    // Of the four results only Finished counts as a success; the others go to the failure callback
    // with the flag false.
    for (const Case& c : {Case{VideoResult::Finished, true}, Case{VideoResult::Skipped, false},
                          Case{VideoResult::Failed, false}, Case{VideoResult::FailedNoInternet, false}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // Emptied for each row, so that the single event expected below is this row's own.
        analyticstest::Journal().clear();
        int successes = 0;
        int failures = 0;
        // Three states: unset means that no callback ran, so the later comparison with true fails
        // for a missing callback as well as for one that ran before the event was sent.
        std::optional<bool> sentBeforeCallback;
        AdsAnalytics::ShowRewardAd(
            "continue",
            [&] {
                ++successes;
                sentBeforeCallback = !AdWatch().empty();
            },
            [&] {
                ++failures;
                sentBeforeCallback = !AdWatch().empty();
            });
        ASSERT_TRUE(ads->rewardDone);
        // Works on a copy, so both answers go to the same closure whatever happens to the
        // fixture's slot.
        auto answer = ads->rewardDone;
        answer(c.result);
        // Finished is the telling choice for the repeat: after a Skipped or Failed answer it would
        // raise successes to 1 and break the counts if it were heard.
        answer(VideoResult::Finished);  // late and twice: heard once
        EXPECT_EQ(successes + failures, 1);
        EXPECT_EQ(successes, c.success ? 1 : 0);
        EXPECT_EQ(sentBeforeCallback, true);
        std::vector<Sent> sent = AdWatch();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Bool("generic_bool_0"), c.success);
        EXPECT_EQ(sent[0].String("generic_string_0"), "reward");
        EXPECT_EQ(sent[0].String("generic_string_1"), "continue");
        // Clears the slot so that the assertion in the next row can pass only on a freshly stored
        // callback.
        ads->rewardDone = nullptr;
    }
}

// Here the answer arrives before ShowRewardAd returns, so the event must be open before the
// service is asked. The success callback is null, which must do no harm when the outcome is a
// failure.
TEST_F(AdsAnalyticsTest, AnAnswerThatComesAtOnceClosesItsOwnEvent) {
    ads->answerAtOnce = VideoResult::Failed;
    int failures = 0;
    AdsAnalytics::ShowRewardAd("continue", nullptr, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    std::vector<Sent> sent = AdWatch();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].String("generic_string_0"), "reward");
    EXPECT_EQ(sent[0].Bool("generic_bool_0"), false);
}

// Two requests are open at once and answered in reverse order. Each event must keep its own
// location and outcome, and the journal follows the order of the answers, so "second" comes first.
// The failed request was given no failure callback, so only one success is counted.
TEST_F(AdsAnalyticsTest, TwoRewardRequestsEachCloseTheirOwnEvent) {
    int successes = 0;
    AdsAnalytics::ShowRewardAd("first", [&] { ++successes; });
    auto first = ads->rewardDone;
    AdsAnalytics::ShowRewardAd("second", [&] { ++successes; });
    auto second = ads->rewardDone;
    second(VideoResult::Finished);
    first(VideoResult::Failed);
    std::vector<Sent> sent = AdWatch();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].String("generic_string_1"), "second");
    EXPECT_EQ(sent[0].Bool("generic_bool_0"), true);
    EXPECT_EQ(sent[1].String("generic_string_1"), "first");
    EXPECT_EQ(sent[1].Bool("generic_bool_0"), false);
    EXPECT_EQ(successes, 1);
}

}  // namespace

namespace {

using VLAnalytics::Analytics::AnalyticsDataPacketManager;
using VLAnalytics::Analytics::BrushvaleLevelEndDataPacket;
using VLAnalytics::Analytics::ShopScreenDataPacket;

// Adds the resets for the two packet types whose static sources the base fixture does not clear.
class AdPacketsTest : public AnalyticsTest {
protected:
    void TearDown() override {
        ShopScreenDataPacket::ResetForTests();
        BrushvaleLevelEndDataPacket::ResetForTests();
        AnalyticsTest::TearDown();
    }
    // Takes the packet through its JSON text and back. Unlike the helper in the data packet tests
    // it does not register the packet, so the test must call GetPacket or ResetPacket first. A
    // packet that wrote nothing comes back as a null value.
    template <class T>
    static ZUDiru::Utils::JsonValue Packet() {
        const std::string json = AnalyticsDataPacketManager::GetJsonFromKeys({T::TypeName});
        const ZUDiru::Utils::JsonValue decoded = ZUDiru::Utils::JsonSerializer::JsonDecode(json);
        const ZUDiru::Utils::JsonValue* own = decoded.Find(T::HASHTABLE_KEY);
        return own ? *own : ZUDiru::Utils::JsonValue();
    }
    // The marker -999 keeps a missing or non-integer entry from passing as a real 0.
    static int32_t IntAt(const ZUDiru::Utils::JsonValue& table, const std::string& key) {
        const ZUDiru::Utils::JsonValue* value = table.Find(key);
        return value && value->AsInt32() ? *value->AsInt32() : -999;
    }
    static std::optional<bool> BoolAt(const ZUDiru::Utils::JsonValue& table, const std::string& key) {
        const ZUDiru::Utils::JsonValue* value = table.Find(key);
        return value && value->AsBool() ? std::optional<bool>(*value->AsBool()) : std::nullopt;
    }
};

// Follows one shop packet through a visit, several purchases and a reset. ResetPacket hands back
// the same instance that GetPacket does, so the held pointer stays usable throughout.
TEST_F(AdPacketsTest, TheShopPacketIsOnePacketThatKeepsItsVisitAndPurchase) {
    auto packet = AnalyticsDataPacketManager::ResetPacket<ShopScreenDataPacket>();
    EXPECT_EQ(packet, AnalyticsDataPacketManager::GetPacket<ShopScreenDataPacket>());
    packet->IncrementTaps();
    packet->IncrementTaps();
    ShopScreenDataPacket::SetNoAdsOwned([] { return true; });
    Frames(10, 0.25);  // 2.5 s: halves to even
    ZUDiru::Utils::JsonValue shop = Packet<ShopScreenDataPacket>();
    EXPECT_EQ(IntAt(shop, "duration"), 2);
    EXPECT_EQ(IntAt(shop, "taps"), 2);
    EXPECT_EQ(BoolAt(shop, "no_ads_purchased"), true);
    EXPECT_EQ(BoolAt(shop, "player_purchase"), false);
    // Reading the packet did not restart its clock: 14 frames of 0.25 s make 3.5 s, which rounds
    // to the even 4.
    Frames(4, 0.25);
    EXPECT_EQ(IntAt(Packet<ShopScreenDataPacket>(), "duration"), 4);

    using Kind = ShopScreenDataPacket::PriceKind;
    struct Case {
        bool succeeded;
        Kind kind;
        bool counts;
    };
    // The rows run on one packet without a reset, so the false that follows a true shows that the
    // latest purchase decides. Free items, ad-paid items and failed purchases don't count.
    for (const Case& c : {Case{true, Kind::Money, true}, Case{true, Kind::SoftCurrency, true},
                          Case{true, Kind::Free, false}, Case{true, Kind::Ad, false}, Case{false, Kind::Money, false}}) {
        packet->OnItemPurchased(c.succeeded, c.kind);
        EXPECT_EQ(BoolAt(Packet<ShopScreenDataPacket>(), "player_purchase"), c.counts);
    }
    // Sets the flag to true first; after the false row before it, the check behind the reset would
    // prove nothing.
    packet->OnItemPurchased(true, Kind::Money);
    AnalyticsDataPacketManager::ResetPacket<ShopScreenDataPacket>();
    shop = Packet<ShopScreenDataPacket>();
    EXPECT_EQ(BoolAt(shop, "player_purchase"), false);
    EXPECT_EQ(IntAt(shop, "taps"), 0);
}

TEST_F(AdPacketsTest, TheDecorationPacketWritesTheActiveRoomAndCopesWithNone) {
    BrushvaleLevelEndDataPacket::Rooms rooms;
    rooms.enabled = true;
    rooms.orderedIds = {"cabin", "workshop", "porch"};
    rooms.activeIndex = 1;
    rooms.progress = 40;
    rooms.complete = 1;
    // Captures rooms by reference, so each later edit shows in the next packet without setting the
    // source again.
    BrushvaleLevelEndDataPacket::SetSource([&] { return rooms; });
    auto packet = AnalyticsDataPacketManager::ResetPacket<BrushvaleLevelEndDataPacket>();
    packet->IncrementTap();
    packet->SetPointsEarned(7);
    ZUDiru::Utils::JsonValue room = Packet<BrushvaleLevelEndDataPacket>();
    // The number is one-based while activeIndex is zero-based: index 1 gives number 2 and the id
    // "workshop".
    EXPECT_EQ(IntAt(room, "brushvale_number"), 2);
    ASSERT_TRUE(room.Find("brushvale_id") && room.Find("brushvale_id")->AsString());
    EXPECT_EQ(*room.Find("brushvale_id")->AsString(), "workshop");
    EXPECT_EQ(IntAt(room, "taps"), 1);
    EXPECT_EQ(IntAt(room, "points_increase"), 7);
    EXPECT_EQ(IntAt(room, "progress"), 40);
    EXPECT_EQ(IntAt(room, "brushvales_complete"), 1);
    // No active room, or one past the list: no index out of range.
    for (int32_t index : {-1, 3}) {
        rooms.activeIndex = index;
        room = Packet<BrushvaleLevelEndDataPacket>();
        EXPECT_EQ(IntAt(room, "brushvale_number"), 0);
        EXPECT_EQ(IntAt(room, "progress"), 0);
    }
    // With the feature disabled the packet adds no table at all, which differs from the zeros
    // written when no room is active.
    rooms.enabled = false;
    EXPECT_TRUE(Packet<BrushvaleLevelEndDataPacket>().IsNull());
}

// A name with no registered packet is skipped without leaving an empty entry, so the table's size
// equals the number of packets that wrote something.
TEST_F(AdPacketsTest, ATableFromKeysHoldsOnlyRegisteredPackets) {
    AnalyticsDataPacketManager::GetPacket<VLAnalytics::Analytics::BalancyInventoryDataPacket>();
    const auto table = AnalyticsDataPacketManager::GetHashTableFromKeys(
        {VLAnalytics::Analytics::BalancyInventoryDataPacket::TypeName, "NoSuchPacket"});
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.find("inventory") != table.end());
}

}  // namespace
