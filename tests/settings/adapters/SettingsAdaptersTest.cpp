/*
 * Checks the settings tree that BalancySettingsAdapter builds from JSON model documents. Most
 * tests parse a "Settings.Core" text into a ModelStore, make that store current, have DataEditor
 * prepare its data and only then construct a tree, whose getters are compared with the values in
 * the JSON. The current store and the prepared data are shared static state, so this order
 * matters, and the fixture resets the editor after each test. Two conversions, colour to text and
 * provider flags to names, are also called directly without a tree. The last test reads the
 * shipped content folder in place of inline JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/loading/VLLoadGameSettings.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/game/Audio.h"
#include "core/settings/game/Connectivity.h"
#include "core/settings/game/GameCore.h"
#include "core/settings/game/Rating.h"
#include "core/settings/game/Survey.h"
#include "core/settings/game/XPromo.h"
#include "core/settings/mediation/AdMediatorIronsource.h"
#include "core/settings/mediation/AdsMediatorMAX.h"
#include "core/settings/mediation/AdsMediatorOstrel.h"
#include "core/settings/services/Analytics.h"
#include "core/settings/services/AppsFlyer.h"
#include "core/settings/services/Huq.h"
#include "core/settings/services/PushNotifications.h"
#include "core/settings/services/UserConsentForms.h"
#include "engine/scene/Resources.h"
#include "platform/files/Files.h"
#include "settings/adapters/BalancySettingsAdapter.h"
#include "settings/adapters/ads/AdsBreakPopupAdapter.h"
#include "settings/adapters/mediation/AdsPlacementProviderWaterfallAdapter.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"

namespace {

using namespace VLGameSettings;
using Balancy::DataEditor;
using Balancy::ModelStore;

// A null list and an empty list both come out as an empty vector, so a test that must tell them
// apart has to check the pointer itself, as is done for the Playable list. A null entry turns into
// "<null>", which makes a comparison fail with a readable value.
std::vector<std::string> Texts(const List<Text>& list) {
    std::vector<std::string> out;
    if (!list) return out;
    for (const Text& text : *list) out.push_back(text.value_or("<null>"));
    return out;
}

// Trees over models parsed from documents given in each test.
class SettingsAdaptersTest : public ::testing::Test {
protected:
    // The editor's data is static, so without this reset what one test prepared would still be
    // there when the next one starts.
    void TearDown() override { DataEditor::ResetForTests(); }

    // Parse takes pairs of document name and text, here a single one. The store has to be current
    // before PrepareGeneratedData, which takes no argument and so can only work from shared state.
    // A second call within one test replaces the models for trees built afterwards.
    static void Prepare(const std::string& settingsCore) {
        ModelStore::SetCurrent(ModelStore::Parse({{"Settings.Core", settingsCore}}));
        DataEditor::PrepareGeneratedData();
    }
    // The adapter takes no arguments either, so a tree shows whatever was prepared last. Each call
    // builds a new one. A test that writes Tree()->Ads() keeps only the section, which has to stay
    // usable after the temporary tree is gone.
    static std::shared_ptr<const GameSettings> Tree() { return std::make_shared<const BalancySettingsAdapter>(); }
};

// With no models at all the top-level getters still return objects, so a caller can go one level
// down without a null check, while nested sections such as Ads()->Interstitials() are null. Once
// the parent model exists this changes:
// MissingSubModelsGivePresentSectionsWithDefaultsAndEmptyLists expects nested sections to be there
// as well.
TEST_F(SettingsAdaptersTest, WithoutModelsEverySectionIsThereWithDefaultsAndNoNestedSections) {
    Prepare(R"({"models": []})");
    auto tree = Tree();
    // An ASSERT and not an EXPECT, because every line below dereferences one of these sections and
    // a null would crash the test program instead of failing this test.
    ASSERT_TRUE(tree->Ads() && tree->AdSettingsIronSource() && tree->AdsMediatorMAX() && tree->AdsMediatorOstrel() &&
                tree->Audio() && tree->Analytics() && tree->AppsFlyer() && tree->Connectivity() && tree->GameCore() &&
                tree->UserConsentForms() && tree->PushNotifications() && tree->Rating() && tree->Survey() &&
                tree->Huq() && tree->XPromo());

    EXPECT_FALSE(tree->Ads()->Interstitials());
    EXPECT_FALSE(tree->Ads()->BreakPopup());
    EXPECT_FALSE(tree->Ads()->PlacementProviderWaterfall());
    EXPECT_FALSE(tree->Ads()->EnableMetricAdaptiveAdSystem());
    EXPECT_FALSE(tree->AdSettingsIronSource()->APS());
    EXPECT_FALSE(tree->AdSettingsIronSource()->AppKeyIos());
    EXPECT_FALSE(tree->AdsMediatorMAX()->WaterfallData());
    EXPECT_FALSE(tree->Connectivity()->ForceConnectionPopup());
    EXPECT_FALSE(tree->UserConsentForms()->GDPR());
    EXPECT_FALSE(tree->PushNotifications()->Messages());
    EXPECT_FALSE(tree->AppsFlyer()->CustomEvents());
    // A text without a model is null, not an empty text; numbers fall back to 0 and flags to
    // false.
    EXPECT_FALSE(tree->Analytics()->ApiEndPoint());
    EXPECT_EQ(tree->Analytics()->CountToSend(), 0);
    EXPECT_FALSE(tree->Rating()->Enabled());
    EXPECT_FALSE(tree->XPromo()->Enable());
    EXPECT_FALSE(tree->Huq()->HuqCountries());

    // Except where a default of nothing would break the game: sound stays on
    // and the loading gate keeps a real wait.
    EXPECT_TRUE(tree->Audio()->EnableMusic());
    EXPECT_TRUE(tree->Audio()->EnableSFX());
    // The expected wait comes from the loading code's own constant, so the test keeps holding when
    // that constant is tuned.
    EXPECT_EQ(tree->GameCore()->TimeoutOnSubsequentBoots(),
              VLGameCore::LoadGame::VLLoadGameSettings::TIME_WAIT_MS_OTHER_BOOT);
}

TEST_F(SettingsAdaptersTest, AudioAndGameCoreWithoutTheirGeneralPartKeepTheSafeDefaults) {
    // Two ways of lacking the general part: the audio model has no General key, and the core model
    // names the id "missing", which no model in the document has. Both must end in the same
    // defaults as having no model.
    Prepare(R"({"models": [{"$type": "Settings.Core.Audio", "$id": "audio"},
                           {"$type": "Settings.Core.GameCore", "$id": "core", "General": "missing"}]})");
    auto tree = Tree();
    EXPECT_TRUE(tree->Audio()->EnableMusic());
    EXPECT_TRUE(tree->Audio()->EnableSFX());
    EXPECT_EQ(tree->GameCore()->TimeoutOnSubsequentBoots(),
              VLGameCore::LoadGame::VLLoadGameSettings::TIME_WAIT_MS_OTHER_BOOT);

    // General is accepted in two forms, as an inline object for audio and as the id of a separate
    // model for the game core. The explicit false for MusicEnabled must win over the default of
    // true, and 4500 must replace the default wait. The tree is then built anew, since the earlier
    // one was made from the first models.
    Prepare(R"({"models": [{"$type": "Settings.Core.Audio", "$id": "audio",
                            "General": {"MusicEnabled": false, "SFXEnabled": true}},
                           {"$type": "Settings.Core.GameCore", "$id": "core", "General": "core_general"},
                           {"$type": "Settings.Core.GameCoreGeneral", "$id": "core_general",
                            "TimeoutOnSubsequentBoots": 4500, "ShowNoAds": true}]})");
    tree = Tree();
    EXPECT_FALSE(tree->Audio()->EnableMusic());
    EXPECT_TRUE(tree->Audio()->EnableSFX());
    EXPECT_EQ(tree->GameCore()->TimeoutOnSubsequentBoots(), 4500);
    EXPECT_TRUE(tree->GameCore()->ShowNoAds());
}

TEST_F(SettingsAdaptersTest, TheAdsSectionCopiesWithItsConversions) {
    // The keys must be written exactly as here, even where they differ from the getter that
    // returns the value: "Insterstitials" is read back through Interstitials(),
    // "PlacementProvideWaterfall" through PlacementProviderWaterfall(). Ids such as "ints" link
    // the models, while RewardAds, PlayerAdScore and the waterfall are inline objects.
    Prepare(R"({"models": [
        {"$type": "Settings.Core.Ads", "$id": "ads", "General": "ads_general", "Insterstitials": "ints",
         "BreakPopupSettings": "break",
         "PlacementProvideWaterfall": {"Banner": 3, "Interstitial": 2, "Reward": 1, "Playable": 0, "Native": 3},
         "RewardAds": {"InterstitialCoolDown": 30000,
                       "BlockerSettings": {"OvertimeToKill": 9000000000, "Duration": 1500, "Enabled": true,
                                           "RetryInterval": 250}},
         "PlayerAdScore": {"MaxAdTimeCompensation": 70000, "NoFillThresholdScaleFactor": 3,
                           "Coefficients": [{"RelativeWeight": 0.5, "TimeInterval": 60, "Weight": 2, "Metric": "ctr"}]}},
        {"$type": "Settings.Core.AdsGeneral", "$id": "ads_general", "ShiftBannerCloseButtonPosition": true,
         "EnableMetricAdaptativeSystem": true, "MediatorJsonMaxCount": 12},
        {"$type": "Settings.Core.AdsInterstitial", "$id": "ints", "Locations": ["loc_a", "nowhere", "loc_b"],
         "SplashSettings": "splash", "EnableDoubleIntSystem": true, "StartDelay": 5, "GlobalCooldown": 6,
         "StartDelayFirst": 7},
        {"$type": "Settings.Core.AdsInterstitialLocation", "$id": "loc_a", "Cooldown": 100, "CanShow": true,
         "ImpressionsThreshold": [1.5, 2.5], "Location": "level_end", "Probability": 0.25},
        {"$type": "Settings.Core.AdsInterstitialLocation", "$id": "loc_b", "Location": "home"},
        {"$type": "Settings.Core.AdsInterstitialSplashSettings", "$id": "splash", "ShowEveryXBoots": 3,
         "StartShowingAfterBoots": 2},
        {"$type": "Settings.Core.AdsBreakPopup", "$id": "break", "RewardPercentageInt": 15, "RewardPercentageRV": 40,
         "AutoPlayIntAfterMS": 3000, "DelayUntilNoThanksMS": 1200, "BackgroundColor": {"r": 1, "g": 0.5, "b": 0, "a": 1},
         "EnableCollectButton": true}]})");
    auto ads = Tree()->Ads();
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->EnableMetricAdaptiveAdSystem());
    EXPECT_EQ(ads->MediatorJsonMaxCount(), 12);
    EXPECT_TRUE(ads->ShiftBannerCloseButtonPosition());

    auto interstitials = ads->Interstitials();
    ASSERT_TRUE(interstitials && interstitials->Locations() && interstitials->SplashSettings());
    EXPECT_EQ(interstitials->StartDelay(), 5);
    EXPECT_EQ(interstitials->StartDelayFirst(), 7);
    EXPECT_EQ(interstitials->SplashSettings()->ShowEveryXBoots(), 3);
    // An id that resolves to nothing keeps its place, with default values.
    const auto& locations = *interstitials->Locations();
    // Three ids are listed and "nowhere" has no model. If unresolved ids were dropped, the size
    // would be 2 and loc_b would move to index 1. The size is asserted first because the lines
    // below index up to 2.
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0]->Location(), Text("level_end"));
    EXPECT_EQ(locations[0]->Cooldown(), 100);
    EXPECT_FLOAT_EQ(locations[0]->Probability(), 0.25f);
    // Exact comparison of floats is fine here, since 1.5 and 2.5 have exact binary forms.
    EXPECT_EQ(*locations[0]->ImpressionsThreshold(), (std::vector<float>{1.5f, 2.5f}));
    // The filled-in entry has no location text, but its threshold list exists and is empty, so
    // code that walks the list needs no null check for such an entry.
    EXPECT_FALSE(locations[1]->Location());
    ASSERT_TRUE(locations[1]->ImpressionsThreshold());
    EXPECT_TRUE(locations[1]->ImpressionsThreshold()->empty());
    EXPECT_EQ(locations[2]->Location(), Text("home"));

    auto breakPopup = ads->BreakPopup();
    ASSERT_TRUE(breakPopup);
    // The whole numbers of the JSON arrive as floats on the same scale: 15 stays 15.0 and is not
    // turned into a fraction such as 0.15.
    EXPECT_FLOAT_EQ(breakPopup->RewardPercentageInt(), 15.0f);
    EXPECT_FLOAT_EQ(breakPopup->RewardPercentageRV(), 40.0f);
    EXPECT_EQ(breakPopup->AutoplayIntAfterMs(), 3000);
    EXPECT_EQ(breakPopup->DelayUntilNoThanksMs(), 1200);
    // The channels are written as red, green, blue, alpha with two hex digits each. Green 0.5
    // gives 0.5 * 255 = 127.5, which rounds to 128, hex 80; the ones give FF and the zero gives
    // 00.
    EXPECT_EQ(breakPopup->BackgroundColorHexCode(), Text("#FF8000FF"));

    auto waterfall = ads->PlacementProviderWaterfall();
    ASSERT_TRUE(waterfall);
    // Each placement holds a sum of flags, 1 for IronSource and 2 for MAX. So Banner 3 = 1 + 2
    // gives both names, Interstitial 2 only MAX and Reward 1 only IronSource. Playable 0 gives a
    // list that exists but is empty, hence the separate pointer check below.
    EXPECT_EQ(Texts(waterfall->Banner()), (std::vector<std::string>{"IronSource", "MAX"}));
    EXPECT_EQ(Texts(waterfall->Interstitial()), (std::vector<std::string>{"MAX"}));
    EXPECT_EQ(Texts(waterfall->Reward()), (std::vector<std::string>{"IronSource"}));
    ASSERT_TRUE(waterfall->Playable());
    EXPECT_TRUE(waterfall->Playable()->empty());

    auto reward = ads->RewardAds();
    ASSERT_TRUE(reward && reward->BlockerSettings());
    EXPECT_EQ(reward->InterstitialCoolDown(), 30000);
    // This value lies above 2147483647, the largest 32-bit signed number, so it only survives if
    // each step carries 64 bits. Cut down to 32 bits it would come out as 410065408.
    EXPECT_EQ(reward->BlockerSettings()->OvertimeToKill(), 9000000000LL);
    EXPECT_EQ(reward->BlockerSettings()->Duration(), 1500);
    EXPECT_EQ(reward->BlockerSettings()->RetryInterval(), 250);

    auto score = ads->PlayerAdScore();
    ASSERT_TRUE(score && score->Coefficients());
    EXPECT_EQ(score->MaxAdTimeCompensationMs(), 70000);
    EXPECT_FLOAT_EQ(score->NoFillThresholdScaleFactor(), 3.0f);
    // The size is checked before the first entry is taken by reference, as indexing an empty
    // vector is undefined behaviour.
    ASSERT_EQ(score->Coefficients()->size(), 1u);
    const auto& coefficient = (*score->Coefficients())[0];
    EXPECT_EQ(coefficient->Metric(), Text("ctr"));
    EXPECT_FLOAT_EQ(coefficient->Weight(), 2.0f);
    EXPECT_FLOAT_EQ(coefficient->RelativeWeight(), 0.5f);
    EXPECT_EQ(coefficient->TimeInterval(), 60);
}

// Here the parent models exist but parts below them do not: "Insterstitials" names an unknown id,
// BreakPopupSettings and RewardAds have no key, and the waterfall and APS models lack their
// Android side. In each case the nested section must be an object with defaults, and its lists
// empty and not null.
TEST_F(SettingsAdaptersTest, MissingSubModelsGivePresentSectionsWithDefaultsAndEmptyLists) {
    Prepare(R"({"models": [
        {"$type": "Settings.Core.Ads", "$id": "ads", "Insterstitials": "missing"},
        {"$type": "Settings.Core.AdsMediatorMAX", "$id": "max", "WaterfallData": "waterfall"},
        {"$type": "Settings.Core.AdsMAXWaterfallData", "$id": "waterfall", "EnableWaterfallShuffle": true,
         "IOS": {"Banner": ["unit"]}},
        {"$type": "Settings.Core.AdsMAXPlatformAdUnity", "$id": "unit", "AdUnit": "abc", "Enabled": true},
        {"$type": "Settings.Core.AdsMediatorIronsource", "$id": "iron", "APS": "aps"},
        {"$type": "Settings.Core.AdsIronsourceAPSSettings", "$id": "aps", "IOS": "aps_ios"},
        {"$type": "Settings.Core.AdsIronsourceAPSPlatform", "$id": "aps_ios", "AppKey": "key"},
        {"$type": "Settings.Core.UserConsentForms", "$id": "consent"},
        {"$type": "Settings.Core.AppsFlyer", "$id": "af"}]})");
    auto tree = Tree();

    auto interstitials = tree->Ads()->Interstitials();
    ASSERT_TRUE(interstitials);
    EXPECT_EQ(interstitials->StartDelay(), 0);
    ASSERT_TRUE(interstitials->Locations());
    EXPECT_TRUE(interstitials->Locations()->empty());
    ASSERT_TRUE(interstitials->SplashSettings());
    ASSERT_TRUE(tree->Ads()->BreakPopup());
    // With no popup model there is no colour to convert, so the text stays null instead of
    // becoming "#00000000", which would look like a chosen transparent black.
    EXPECT_FALSE(tree->Ads()->BreakPopup()->BackgroundColorHexCode());
    ASSERT_TRUE(tree->Ads()->RewardAds() && tree->Ads()->RewardAds()->BlockerSettings());
    ASSERT_TRUE(tree->Ads()->PlayerAdScore() && tree->Ads()->PlayerAdScore()->Coefficients());
    EXPECT_TRUE(tree->Ads()->PlayerAdScore()->Coefficients()->empty());

    auto waterfall = tree->AdsMediatorMAX()->WaterfallData();
    // Only the IOS side is in the JSON. Android must be there too, so that callers can pick a
    // platform without a null check.
    ASSERT_TRUE(waterfall && waterfall->IOS() && waterfall->Android());
    EXPECT_TRUE(waterfall->EnableWaterfallsShuffle());
    ASSERT_EQ(waterfall->IOS()->Banner()->size(), 1u);
    // "unit" in the Banner list is an id; the entry returned is the model behind it, with its own
    // AdUnit "abc".
    EXPECT_EQ((*waterfall->IOS()->Banner())[0]->AdUnit(), Text("abc"));
    EXPECT_TRUE(waterfall->IOS()->Interstitial()->empty());
    EXPECT_TRUE(waterfall->Android()->Reward()->empty());

    auto aps = tree->AdSettingsIronSource()->APS();
    ASSERT_TRUE(aps && aps->IOS() && aps->Android());
    EXPECT_EQ(aps->IOS()->AppKey(), Text("key"));
    EXPECT_FALSE(aps->Android()->AppKey());
    // The key "key" belongs to the nested APS platform model. It must not show through the
    // section's own AppKeyIos, for which the JSON has no value.
    EXPECT_FALSE(tree->AdSettingsIronSource()->AppKeyIos());

    ASSERT_TRUE(tree->UserConsentForms()->GDPR() && tree->UserConsentForms()->IDFA());
    ASSERT_TRUE(tree->UserConsentForms()->GDPR()->EuCountries());
    EXPECT_TRUE(tree->UserConsentForms()->GDPR()->EuCountries()->empty());
    ASSERT_TRUE(tree->AppsFlyer()->CustomEvents());
    EXPECT_TRUE(tree->AppsFlyer()->CustomEvents()->empty());

    // An explicitly empty Locations array must give the same empty list as a missing model.
    // StartDelay 4 proves that the model was really read and not replaced by defaults, which would
    // give 0.
    Prepare(R"({"models": [{"$type": "Settings.Core.Ads", "$id": "ads", "Insterstitials": "ints"},
                           {"$type": "Settings.Core.AdsInterstitial", "$id": "ints", "Locations": [],
                            "StartDelay": 4}]})");
    interstitials = Tree()->Ads()->Interstitials();
    ASSERT_TRUE(interstitials && interstitials->Locations());
    EXPECT_TRUE(interstitials->Locations()->empty());
    EXPECT_EQ(interstitials->StartDelay(), 4);
}

// The getters sit directly on the section although the JSON keeps the values one level down, in
// General. Analytics and PushNotifications refer to that part by id, AppsFlyer, Huq and XPromo
// hold it inline, and both forms must read the same way.
TEST_F(SettingsAdaptersTest, ServiceSectionsReadTheirGeneralParts) {
    Prepare(R"({"models": [
        {"$type": "Settings.Core.Analytics", "$id": "an", "General": "an_general"},
        {"$type": "Settings.Core.AnalyticsGeneral", "$id": "an_general", "CountToSend": 25,
         "ApiEndPoint": "https://collector.invalid/events", "DebugMode": true},
        {"$type": "Settings.Core.AppsFlyer", "$id": "af",
         "General": {"ConversionTable": [0.5, 1.5], "ConversionTableWithStrings": ["a", "b"], "IdleThresholdSeconds": 9},
         "CustomEvents": [{"EventName": "af_level_achieved", "Enabled": true, "EventValues": [5, 10]}]},
        {"$type": "Settings.Core.PushNotifications", "$id": "push", "General": "push_general",
         "Messages": ["m1", "m2"]},
        {"$type": "Settings.Core.PushNotificationsGeneral", "$id": "push_general", "RegisterForNotifications": true,
         "BootsRequired": 2},
        {"$type": "Settings.Core.PushNotificationsMessage", "$id": "m1", "TimeMS": 86400000, "Title": "Come back",
         "Message": "Planks are waiting", "MessageId": "day1"},
        {"$type": "Settings.Core.PushNotificationsMessage", "$id": "m2", "TimeMS": 172800000, "MessageId": "day2"},
        {"$type": "Settings.Core.Huq", "$id": "huq", "General": {"HuqCountries": ["GB", "US"], "Enabled": true}},
        {"$type": "Settings.Core.XPromo", "$id": "xp", "General": {"Enabled": true, "NoFillCooldown": 45000,
         "EnableLowEndDeviceSupportTest": true, "SimulationMode": true}},
        {"$type": "Settings.Core.Connectivity", "$id": "conn", "ForceConnectionPopup": "fcp"},
        {"$type": "Settings.Core.ForceConnectionPopup", "$id": "fcp", "Enabled": true, "ShowAfterXBoots": 4}]})");
    auto tree = Tree();
    EXPECT_EQ(tree->Analytics()->CountToSend(), 25);
    EXPECT_EQ(tree->Analytics()->ApiEndPoint(), Text("https://collector.invalid/events"));
    EXPECT_TRUE(tree->Analytics()->DebugMode());

    EXPECT_EQ(*tree->AppsFlyer()->ConversionTable(), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(Texts(tree->AppsFlyer()->ConversionTableWithStrings()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tree->AppsFlyer()->IdleThresholdSeconds(), 9);
    ASSERT_EQ(tree->AppsFlyer()->CustomEvents()->size(), 1u);
    const auto& custom = (*tree->AppsFlyer()->CustomEvents())[0];
    EXPECT_EQ(custom->EventName(), Text("af_level_achieved"));
    EXPECT_EQ(*custom->EventValues(), (std::vector<int32_t>{5, 10}));

    auto push = tree->PushNotifications();
    EXPECT_TRUE(push->RegisterForNotifications());
    EXPECT_EQ(push->BootsRequired(), 2);
    ASSERT_EQ(push->Messages()->size(), 2u);
    EXPECT_EQ((*push->Messages())[0]->Title(), Text("Come back"));
    // Two days in milliseconds, 2 * 24 * 60 * 60 * 1000 = 172800000. The messages must also keep
    // the order of the id list, m1 and then m2.
    EXPECT_EQ((*push->Messages())[1]->TimeMS(), 172800000);
    EXPECT_EQ((*push->Messages())[1]->MessageId(), Text("day2"));

    EXPECT_TRUE(tree->Huq()->Enabled());
    EXPECT_EQ(Texts(tree->Huq()->HuqCountries()), (std::vector<std::string>{"GB", "US"}));
    // The JSON key is "Enabled" while the getter is called Enable().
    EXPECT_TRUE(tree->XPromo()->Enable());
    EXPECT_TRUE(tree->XPromo()->SimulationMode());
    EXPECT_EQ(tree->XPromo()->NoFillCooldown(), 45000);
    ASSERT_TRUE(tree->Connectivity()->ForceConnectionPopup());
    EXPECT_EQ(tree->Connectivity()->ForceConnectionPopup()->ShowAfterXBoots(), 4);
}

TEST_F(SettingsAdaptersTest, TreesFromTheSameModelsAreEqualButShareNothing) {
    Prepare(R"({"models": [
        {"$type": "Settings.Core.AppsFlyer", "$id": "af", "General": {"ConversionTable": [0.5, 1.5]}},
        {"$type": "Settings.Core.UserConsentForms", "$id": "consent", "GDPR": "gdpr"},
        {"$type": "Settings.Core.GDPR", "$id": "gdpr", "EuCountries": ["DE", "FR"]}]})");
    auto first = Tree();
    auto second = Tree();
    // Identity and content are checked apart: get() compares addresses, which must differ, and the
    // dereferenced lists compare values, which must match.
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->AppsFlyer().get(), second->AppsFlyer().get());
    EXPECT_EQ(*first->AppsFlyer()->ConversionTable(), *second->AppsFlyer()->ConversionTable());
    // Each tree has its own arrays: a later tree never reaches into an earlier one.
    EXPECT_NE(first->AppsFlyer()->ConversionTable().get(), second->AppsFlyer()->ConversionTable().get());
    EXPECT_NE(first->UserConsentForms()->GDPR()->EuCountries().get(),
              second->UserConsentForms()->GDPR()->EuCountries().get());

    // A tree is a snapshot: new models make new trees, the old one keeps its values.
    Prepare(R"({"models": [{"$type": "Settings.Core.AppsFlyer", "$id": "af", "General": {"ConversionTable": [9]}}]})");
    // The first tree is read again after the models were replaced. A getter that looked up the
    // current store on each call, instead of keeping its own values, would return 9 here.
    EXPECT_EQ(*first->AppsFlyer()->ConversionTable(), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(*Tree()->AppsFlyer()->ConversionTable(), (std::vector<float>{9.0f}));
}

TEST_F(SettingsAdaptersTest, ColoursBecomeHtmlTextsWithHalvesToEven) {
    struct Case {
        float r, g, b, a;
        const char* text;
    };
    // Every comparison with NaN is false, so a clamp written with less-than and greater-than can
    // let it through, and converting it to an integer is undefined in C++. It therefore gets a
    // case of its own, with 00 as the result.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each channel is clamped to 0..1, multiplied by 255 and rounded. 0.25 gives 63.75, so 64, hex
    // 40. 0.5 gives 127.5, a tie that goes to the even 128, hex 80. 0.1 gives 25.5, which ends at
    // 26, hex 1A. Out of range, -1 becomes 00 and 2 becomes FF.
    for (const Case& c : {Case{1, 0.5f, 0, 1, "#FF8000FF"}, Case{0, 0, 0, 0, "#00000000"},
                          Case{0.25f, 1, 1, 1, "#40FFFFFF"}, Case{0.5f, 0.5f, 0.5f, 0.5f, "#80808080"},
                          Case{-1, 2, 0.1f, 1, "#00FF1AFF"}, Case{nan, 1, 1, 1, "#00FFFFFF"}}) {
        EXPECT_EQ(AdsBreakPopupAdapter::ToHtml(c.r, c.g, c.b, c.a), c.text) << c.r << "," << c.g << "," << c.b;
    }
}

TEST_F(SettingsAdaptersTest, FlagsBecomeMediatorNamesInValueOrder) {
    using Balancy::Models::AdsPlacementProviders;
    struct Case {
        int32_t flags;
        std::vector<std::string> names;
    };
    // 3 = 1 + 2 names both providers, the lower value first. 4 is a bit without a name and yields
    // nothing instead of an error or a null entry, just as 0 does.
    for (const Case& c : {Case{3, {"IronSource", "MAX"}}, Case{2, {"MAX"}}, Case{1, {"IronSource"}}, Case{0, {}},
                          Case{4, {}}}) {
        EXPECT_EQ(Texts(AdsPlacementProviderWaterfallAdapter::GetSelectedEnumValues(
                      static_cast<AdsPlacementProviders>(c.flags))),
                  c.names)
            << c.flags;
    }
}

TEST_F(SettingsAdaptersTest, TheShippedContentFillsEverySectionAndItsNestedSections) {
    const std::filesystem::path folder = std::filesystem::path(engine::Resources::ContentRoot()) / "LiveOps";
    ModelStore::Documents documents;
    // A document that cannot be read is left out without failing here. Sections whose models it
    // held would then lack their nested parts, which the checks below notice.
    for (const std::string& name : DataEditor::DocumentNames())
        if (auto text = platform::Files::ReadAll(folder / (name + ".json"))) documents.emplace_back(name, *text);
    ModelStore::SetCurrent(ModelStore::Parse(documents));
    DataEditor::PrepareGeneratedData();
    auto tree = Tree();
    ASSERT_TRUE(tree->Ads() && tree->Ads()->Interstitials() && tree->Ads()->BreakPopup() &&
                tree->Ads()->RewardAds() && tree->Ads()->PlacementProviderWaterfall() && tree->Ads()->PlayerAdScore());
    EXPECT_TRUE(tree->AdSettingsIronSource()->APS());
    EXPECT_TRUE(tree->AdsMediatorMAX()->WaterfallData());
    EXPECT_TRUE(tree->Connectivity()->ForceConnectionPopup());
    EXPECT_TRUE(tree->UserConsentForms()->GDPR() && tree->UserConsentForms()->IDFA());
    EXPECT_TRUE(tree->PushNotifications()->Messages());
    EXPECT_TRUE(tree->Audio()->EnableMusic() && tree->Audio()->EnableSFX());
    // Only the sign is checked, so the shipped wait can be tuned without touching this test.
    EXPECT_GT(tree->GameCore()->TimeoutOnSubsequentBoots(), 0);
    EXPECT_EQ(tree->Analytics()->ApiEndPoint(), Text(""));
    // The game's own rating pop-up after ten games, to a https store page; no survey is hosted.
    EXPECT_TRUE(tree->Rating()->Enabled());
    EXPECT_FALSE(tree->Rating()->Native());
    EXPECT_EQ(tree->Rating()->ShowAfterXGames(), 10);
    ASSERT_TRUE(tree->Rating()->AppstoreAndroidURL());
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means "starts with". Any other text gives npos.
    EXPECT_EQ(tree->Rating()->AppstoreAndroidURL()->rfind("https://", 0), 0u);
    EXPECT_FALSE(tree->Survey()->Enabled());
}

}  // namespace
