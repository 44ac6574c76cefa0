/*
 * Checks the shipped content against what the game expects to find in it. The declared documents
 * are read and parsed once for the suite into one store; before each test that store becomes
 * current and the registry's sections are generated from it. The first test asks the store itself
 * for problems and dangling references, and the others read through DataEditor. Expectations name
 * concrete ids, counts and switches, so an edit to a shipped document may need a matching edit
 * here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/scene/Resources.h"
#include "platform/files/Files.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"

namespace {

using namespace Balancy;
namespace Core = Balancy::Models::Settings::Core;

// The documents the game ships, parsed as a start would.
class ShippedContentTest : public ::testing::Test {
protected:
    // Runs once for the suite. The tests can share the result because the store is held as const.
    static void SetUpTestSuite() {
        const std::filesystem::path folder = std::filesystem::path(engine::Resources::ContentRoot()) / "LiveOps";
        ModelStore::Documents documents;
        for (const std::string& name : DataEditor::DocumentNames()) {
            auto text = platform::Files::ReadAll(folder / (name + ".json"));
            // A missing file is left out here without a failure; the first test notices it by
            // comparing s_documents with the number of declared names.
            if (text) documents.emplace_back(name, *text);
        }
        s_documents = documents.size();
        s_store = ModelStore::Parse(documents);
    }
    void SetUp() override {
        // The store has to be current first: PrepareGeneratedData is given no store, and
        // references resolve through the current one.
        ModelStore::SetCurrent(s_store);
        DataEditor::PrepareGeneratedData();
    }
    // Only the registry is reset; s_store keeps the parsed models for the next test.
    void TearDown() override { DataEditor::ResetForTests(); }

    static inline std::size_t s_documents = 0;
    static inline std::shared_ptr<const ModelStore> s_store;
};

TEST_F(ShippedContentTest, EveryDeclaredDocumentIsShippedAndReadsCleanly) {
    EXPECT_EQ(s_documents, DataEditor::DocumentNames().size());
    // ADD_FAILURE does not end the test, so one run lists all problems and dangling references
    // together.
    for (const auto& problem : s_store->Problems()) ADD_FAILURE() << problem;
    for (const auto& dangling : s_store->DanglingReferences()) ADD_FAILURE() << dangling;
}

TEST_F(ShippedContentTest, EverySettingsSectionHasItsModelAndSubModels) {
    using C = DataEditor::Settings::Core;
    // Asserted up front because the lines below dereference these sections without asking again.
    // The sub-models get the same treatment before they are used.
    ASSERT_TRUE(C::Ads() && C::AdsMediatorMAX() && C::AdsMediatorIronsource() && C::AdsOstrel() && C::Analytics() &&
                C::Audio() && C::PushNotifications() && C::Connectivity() && C::GameCore() && C::Rating() &&
                C::AppsFlyer() && C::XPromo() && C::Huq() && C::Survey() && C::UserConsentForms());

    ASSERT_TRUE(C::Audio()->General());
    EXPECT_TRUE(C::Audio()->General()->MusicEnabled());
    EXPECT_TRUE(C::Audio()->General()->SFXEnabled());
    ASSERT_TRUE(C::GameCore()->General());
    EXPECT_GT(C::GameCore()->General()->TimeoutOnSubsequentBoots(), 0);
    ASSERT_TRUE(C::Analytics()->General());
    EXPECT_EQ(C::Analytics()->General()->ApiEndPoint(), "");
    EXPECT_GT(C::Analytics()->General()->CountToSend(), 0);
    ASSERT_TRUE(C::Rating()->General() && C::Survey()->General());
    EXPECT_TRUE(C::Rating()->General()->Enabled());
    // Rating is shipped switched on and Survey switched off; turning either one over in the
    // document has to be repeated here.
    EXPECT_FALSE(C::Survey()->General()->Enabled());

    auto ads = C::Ads();
    ASSERT_TRUE(ads->General() && ads->Insterstitials() && ads->BreakPopupSettings() && ads->RewardAds() &&
                ads->PlacementProvideWaterfall() && ads->PlayerAdScore());
    EXPECT_TRUE(ads->RewardAds()->BlockerSettings());
    std::set<std::string> locations;
    for (const auto& location : ads->Insterstitials()->Locations()) {
        ASSERT_TRUE(location);
        locations.insert(location->Location());
    }
    // Compared as a set: the order in the document is free, but a missing or an additional
    // location fails.
    EXPECT_EQ(locations, (std::set<std::string>{"game_end_won", "game_end_lost", "splash_interstitial"}));
    ASSERT_TRUE(C::AdsMediatorMAX()->WaterfallData());
    // This section needs only its Android part, while APS below must have both platforms.
    EXPECT_TRUE(C::AdsMediatorMAX()->WaterfallData()->Android());
    ASSERT_TRUE(C::AdsMediatorIronsource()->APS());
    EXPECT_TRUE(C::AdsMediatorIronsource()->APS()->Android() && C::AdsMediatorIronsource()->APS()->IOS());
    EXPECT_TRUE(C::Connectivity()->ForceConnectionPopup());
    EXPECT_TRUE(C::UserConsentForms()->GDPR() && C::UserConsentForms()->IDFA());
    EXPECT_EQ(C::PushNotifications()->Messages().size(), 2u);
}

TEST_F(ShippedContentTest, TheGameSectionsHoldWhatTheGameReads) {
    ASSERT_TRUE(DataEditor::Gameplay::ChestReward() && DataEditor::Gameplay::RewardSettings() &&
                DataEditor::Gameplay::ContinueSettings() && DataEditor::Gameplay::FTUE() &&
                DataEditor::Gameplay::Boosters() && DataEditor::Gameplay::AdSettings());
    EXPECT_GT(DataEditor::Gameplay::RewardSettings()->RewardPerLevelEasy(), 0);
    EXPECT_TRUE(DataEditor::Gameplay::RewardSettings()->RewardPerLevel());
    std::set<std::string> boosters;
    // Reading each booster directly relies on all ids in BoosterDatas resolving, which the first
    // test of this suite checks.
    for (const auto& booster : DataEditor::Gameplay::Boosters()->BoosterDatas()) boosters.insert(booster->ClientId());
    EXPECT_EQ(boosters, (std::set<std::string>{"hammer_booster", "chainsaw_booster"}));

    std::set<std::string> items;
    // Summed over the currencies, so it does not matter which of them a new player is given, as
    // long as the total is above zero.
    int32_t gifted = 0;
    for (const auto& currency : DataEditor::Inventory::Currencies()) {
        items.insert(currency->ClientID());
        gifted += currency->GiftedAtRegistration();
    }
    for (const auto& item : DataEditor::Inventory::GameItems()) items.insert(item->ClientID());
    // Currencies and game items land in one set. The two booster ids match the ClientIds of
    // BoosterDatas above, so each booster also exists as an inventory item.
    EXPECT_EQ(items, (std::set<std::string>{"coin", "paint_point", "no_ads", "hammer_booster", "chainsaw_booster"}));
    EXPECT_GT(gifted, 0);

    bool noAdsProduct = false;
    // One product with this id is enough. It has its counterpart in the single restore below,
    // which gives back the item of the same id.
    for (const auto& product : DataEditor::Store::Products()) noAdsProduct |= product->ClientId() == "no_ads";
    EXPECT_TRUE(noAdsProduct);
    ASSERT_EQ(DataEditor::Store::ProductRestores().size(), 1u);
    EXPECT_EQ(DataEditor::Store::ProductRestores()[0]->ItemToRestore()->ClientID(), "no_ads");

    auto store = DataEditor::DefaultStore();
    ASSERT_TRUE(store);
    ASSERT_FALSE(store->Pages().empty());
    for (const auto& page : store->Pages()) {
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->Name().empty());
        for (const auto& slot : page->Slots()) {
            ASSERT_TRUE(slot);
            // The cast gives null both for a reference that does not resolve and for an item that
            // is no Product, so one check covers the two cases.
            EXPECT_TRUE(std::dynamic_pointer_cast<const Models::Store::Product>(slot->StoreItem()));
        }
    }

    auto order = DataEditor::VLReward::RewardOrder();
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->OrderList().empty());
    // An upper bound: with 10 entries a value of 10 still fits and 11 would not. Zero passes here,
    // unlike for the level order below, which needs at least 1.
    EXPECT_LE(order->LoopLastX(), static_cast<int32_t>(order->OrderList().size()));

    auto rooms = DataEditor::VLBrushvale::BrushvaleSettings();
    ASSERT_TRUE(rooms);
    EXPECT_TRUE(rooms->IsBrushvaleEnabled());
    // Equal counts tie the two together: a room added to the data also needs a place in the order.
    EXPECT_EQ(rooms->BrushvaleOrder().size(), DataEditor::VLBrushvale::BrushvaleData().size());
    for (const auto& room : rooms->BrushvaleOrder()) EXPECT_FALSE(room->PaintableConfiguration().empty());

    ASSERT_TRUE(DataEditor::VLDataSheets::QualityDataSheetSettings());
    EXPECT_FALSE(DataEditor::VLDataSheets::QualityDataSheetSettings()->Version().empty());
    EXPECT_TRUE(DataEditor::VLLeaderboard::Settings() && DataEditor::VLLeaderboard::LeagueSettings());

    // The level order names every level once, loops over at least the last one,
    // and gives each level a variant and a move budget.
    auto levelOrder = DataEditor::LevelDataManager::LevelOrder();
    ASSERT_TRUE(levelOrder);
    EXPECT_GE(levelOrder->LoopLastXLevels(), 1);
    const auto played = levelOrder->Levels();
    EXPECT_FALSE(played.empty());
    // Together with the null check in the loop, equal counts mean that a level added to the data
    // has to be put into the order as well.
    EXPECT_EQ(played.size(), DataEditor::LevelDataManager::Levels().size());
    for (const auto& level : played) {
        ASSERT_TRUE(level);
        EXPECT_FALSE(level->LevelModels().empty()) << level->ClientID();
        // Asserted, not merely expected, because the next line reads element 0, which an empty
        // vector does not have. The ClientID in the message tells which level is at fault.
        ASSERT_FALSE(level->StartingMovesPerVariant().empty()) << level->ClientID();
        EXPECT_GT(level->StartingMovesPerVariant()[0], 0) << level->ClientID();
    }
}

}  // namespace
