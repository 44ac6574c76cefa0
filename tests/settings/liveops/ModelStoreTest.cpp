/*
 * Parses small inline documents into a model store and checks how values, references and faulty
 * data come out. Parse builds typed models and collects problems instead of stopping at the first
 * one, and Get finds a model by id and type. References are kept as ids and looked up when they
 * are read, in the store that is current at that moment and not in the one that holds the model.
 * That is why Use both parses and installs a store, and why the fixture clears the current store
 * after each test.
 */
#include "settings/liveops/ModelStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/liveops/DataEditor.h"

namespace {

using namespace Balancy;
using namespace Balancy::Models;

// Makes the parsed documents the current store, as a preparation does.
std::shared_ptr<const ModelStore> Use(const std::string& models) {
    // Takes bare models separated by commas and wraps them into one document, so a test writes
    // only the entries that matter to it.
    auto store = ModelStore::Parse({{"Doc", "{\"models\": [" + models + "]}"}});
    ModelStore::SetCurrent(store);
    return store;
}

class ModelStoreTest : public ::testing::Test {
protected:
    // The current store is shared by the whole process; left in place, it would let a later test
    // resolve ids against this test's data.
    void TearDown() override { ModelStore::SetCurrent(nullptr); }
};

// The first order meets each outcome of an id lookup: found, not in the data, present under
// another type, empty, and found again after the failures. The second order has no list at all.
const char* kLevels = R"(
    {"$type": "LevelDataManager.Level", "$id": "l1", "ClientID": "level_1", "StartingMoves": 12,
     "StartingMovesPerVariant": [12, 10], "LevelModels": ["v1_easy", "v1_hard"], "IsHard": true},
    {"$type": "LevelDataManager.Level", "$id": "l2", "ClientID": "level_2"},
    {"$type": "BoosterData", "$id": "not_a_level", "ClientId": "hammer_booster"},
    {"$type": "LevelDataManager.LevelOrder", "$id": "order", "Levels": ["l1", "missing", "not_a_level", "", "l2"],
     "LoopLastXLevels": 2},
    {"$type": "LevelDataManager.LevelOrder", "$id": "order_without_list"}
)";

TEST_F(ModelStoreTest, ValuesAreReadWithTheirKinds) {
    auto store = Use(kLevels);
    auto level = store->Get<LevelDataManager::Level>("l1");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Id(), "l1");
    EXPECT_EQ(level->ClientID(), "level_1");
    EXPECT_EQ(level->StartingMoves(), 12);
    EXPECT_EQ(level->StartingMovesPerVariant(), (std::vector<int32_t>{12, 10}));
    EXPECT_EQ(level->LevelModels(), (std::vector<std::string>{"v1_easy", "v1_hard"}));
    EXPECT_TRUE(level->IsHard());
    EXPECT_FALSE(level->IsExtraHard());  // absent: default
    // Fields left out are no problem, and neither are the order's ids that lead nowhere; those are
    // the business of DanglingReferences.
    EXPECT_TRUE(store->Problems().empty());
}

TEST_F(ModelStoreTest, ReferenceListsResolveInOrderWithNullWhereAnIdDoesNot) {
    auto store = Use(kLevels);
    auto order = store->Get<LevelDataManager::LevelOrder>("order");
    ASSERT_TRUE(order);
    const auto levels = order->Levels();
    // Entries that fail to resolve are kept as null, so a position in this list matches the same
    // position in the list of ids.
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(levels[0], store->Get<LevelDataManager::Level>("l1"));
    EXPECT_EQ(levels[1], nullptr);  // not in the data
    EXPECT_EQ(levels[2], nullptr);  // another type
    EXPECT_EQ(levels[3], nullptr);  // empty id
    EXPECT_EQ(levels[4]->ClientID(), "level_2");

    // Each read is a new list with the same entries.
    auto again = order->Levels();
    EXPECT_NE(&again, &levels);
    // Entries compare by pointer, so equality means both reads found the same model objects.
    EXPECT_EQ(again, levels);

    EXPECT_TRUE(store->Get<LevelDataManager::LevelOrder>("order_without_list")->Levels().empty());
    // The ids accessor answers with nothing when the field is missing, a difference that the empty
    // resolved list does not show.
    EXPECT_FALSE(store->Get<LevelDataManager::LevelOrder>("order_without_list")->LevelsIds());
}

TEST_F(ModelStoreTest, SingleReferencesResolveOnlyToTheirType) {
    // The restores differ in what ItemToRestore names: a currency, a game item, nothing, an absent
    // id, and a model of an unrelated type.
    auto store = Use(R"(
        {"$type": "Inventory.Currency", "$id": "coin", "ClientID": "coin"},
        {"$type": "Inventory.GameItem", "$id": "no_ads", "ClientID": "no_ads"},
        {"$type": "SmartObjects.InAppProduct", "$id": "iap", "ProductId": "p"},
        {"$type": "Store.ProductRestore", "$id": "r_currency", "ItemToRestore": "coin", "IAPs": ["iap", "coin"]},
        {"$type": "Store.ProductRestore", "$id": "r_item", "ItemToRestore": "no_ads"},
        {"$type": "Store.ProductRestore", "$id": "r_empty", "ItemToRestore": ""},
        {"$type": "Store.ProductRestore", "$id": "r_missing", "ItemToRestore": "gone"},
        {"$type": "Store.ProductRestore", "$id": "r_wrong", "ItemToRestore": "iap"}
    )");
    auto restore = [&](const char* id) { return store->Get<Store::ProductRestore>(id); };
    // Both item kinds are VorlenItems.
    EXPECT_EQ(restore("r_currency")->ItemToRestore()->ClientID(), "coin");
    EXPECT_EQ(restore("r_item")->ItemToRestore()->ClientID(), "no_ads");
    EXPECT_EQ(restore("r_empty")->ItemToRestore(), nullptr);
    EXPECT_EQ(restore("r_missing")->ItemToRestore(), nullptr);
    EXPECT_EQ(restore("r_wrong")->ItemToRestore(), nullptr);
    // The raw id stays readable when it resolves to nothing, so a caller can still tell which
    // model was meant.
    EXPECT_EQ(restore("r_missing")->ItemToRestoreId(), "gone");

    const auto iaps = restore("r_currency")->IAPs();
    // "coin" exists but is no InAppProduct, so its place in the list is kept and holds null.
    ASSERT_EQ(iaps.size(), 2u);
    EXPECT_EQ(iaps[0]->ProductId(), "p");
    EXPECT_EQ(iaps[1], nullptr);
    EXPECT_TRUE(restore("r_item")->IAPs().empty());

    // Lookups by id, as the registry offers them, follow the same rules.
    EXPECT_EQ(DataEditor::GetModelByUnnyId<VorlenItem>("coin"), store->Get<VorlenItem>("coin"));
    // A currency is a VorlenItem but not a GameItem: the requested type has to fit the model, and
    // a sibling type does not.
    EXPECT_EQ(DataEditor::GetModelByUnnyId<Inventory::GameItem>("coin"), nullptr);
    EXPECT_EQ(DataEditor::GetModelByUnnyId<VorlenItem>(""), nullptr);
}

TEST_F(ModelStoreTest, HeldModelsAndListsAreReadInPlace) {
    auto store = Use(R"(
        {"$type": "Inventory.Currency", "$id": "coin", "ClientID": "coin"},
        {"$type": "Store.Product", "$id": "p", "Name": "Pile", "ClientId": "coins_small", "ContainerType": 2,
         "Sprite": {"Name": "coins_small"},
         "Price": {"Type": 1, "Items": [{"Item": "coin", "Count": 250}]},
         "Reward": {"Items": [{"Item": "coin", "Count": 500}, {"Item": "gone", "Count": 1}]}},
        {"$type": "Settings.Core.AdsBreakPopup", "$id": "popup", "BackgroundColor": {"r": 1, "g": 0.5, "b": 0, "a": 1}}
    )");
    auto product = store->Get<Store::Product>("p");
    ASSERT_TRUE(product && product->Price() && product->Reward());
    // Enums are written as numbers: 2 reads as HALF_WIDTH, and the price's 1 as Soft. Renumbering
    // an enum would change what existing documents mean.
    EXPECT_EQ(product->ContainerType(), Store::ContainerType::HALF_WIDTH);
    EXPECT_EQ(product->Sprite()->Name(), "coins_small");
    EXPECT_EQ(product->Price()->Type(), SmartObjects::PriceType::Soft);
    EXPECT_EQ(product->Price()->Items()[0]->Count(), 250);
    const auto& reward = product->Reward()->Items();
    ASSERT_EQ(reward.size(), 2u);
    EXPECT_EQ(reward[0]->Item(), store->Get<SmartObjects::Item>("coin"));
    // A held entry can itself carry a reference. The reward entry for "gone" exists, and only its
    // Item is null.
    EXPECT_EQ(reward[1]->Item(), nullptr);
    // Held models have no id of their own and are not in the store.
    EXPECT_EQ(product->Price()->Id(), "");
    // The three are coin, p and popup; the sprite, price, reward and their entries are not
    // counted.
    EXPECT_EQ(store->Count(), 3u);

    const Color colour = store->Get<Settings::Core::AdsBreakPopup>("popup")->BackgroundColor();
    // 1, 0.5 and 0 are exact in binary floating point, so no tolerance is needed.
    EXPECT_EQ(colour, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
}

TEST_F(ModelStoreTest, EveryParsedModelResolvesWhetherOrNotSomethingNamesIt) {
    // 5000000000 does not fit into 32 bits, so this also shows that the field is read at 64-bit
    // width.
    auto store = Use(R"({"$type": "Settings.Core.AdsGeneral", "$id": "lonely", "MediatorJsonMaxCount": 5000000000})");
    auto general = DataEditor::GetModelByUnnyId<Settings::Core::AdsGeneral>("lonely");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->MediatorJsonMaxCount(), 5000000000);
}

TEST_F(ModelStoreTest, WrongKindsKeepTheDefaultAndAreReported) {
    // The first model has a text for a number, a fraction for a whole number, 3000000000 where
    // 2147483647 is the largest value that fits, and an unknown field.
    auto store = Use(R"(
        {"$type": "Gameplay.ContinueSettings", "$id": "c", "CostOfRevive": "100", "ReviveExtraMovesGiven": 2.5,
         "ReviveLimit": 3000000000, "Surprise": 1},
        {"$type": "LevelDataManager.Level", "$id": "l", "StartingMovesPerVariant": [1, "two", 3], "IsHard": 1,
         "LevelModels": "v1"},
        {"$type": "LevelDataManager.LevelOrder", "$id": "o", "Levels": ["l", 7], "LoopLastXLevels": null}
    )");
    auto settings = store->Get<Gameplay::ContinueSettings>("c");
    EXPECT_EQ(settings->CostOfRevive(), 0);
    EXPECT_EQ(settings->ReviveExtraMovesGiven(), 0);
    EXPECT_EQ(settings->ReviveLimit(), 0);
    auto level = store->Get<LevelDataManager::Level>("l");
    // A wrong number is dropped and later ones move up: [1, "two", 3] becomes two entries with 3
    // at index 1. Reference lists differ, as shown below, by keeping the place.
    EXPECT_EQ(level->StartingMovesPerVariant(), (std::vector<int32_t>{1, 3}));
    // The number 1 is not taken for true.
    EXPECT_FALSE(level->IsHard());
    // A lone text is not turned into a list of one.
    EXPECT_TRUE(level->LevelModels().empty());
    // A wrong id keeps its place in the list, as an entry that resolves to nothing.
    auto levels = store->Get<LevelDataManager::LevelOrder>("o")->Levels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1], nullptr);

    const auto& problems = store->Problems();
    // Matches part of a message, so the order of the problems does not matter. The first check
    // below spells out the form: type, id, field, then the complaint.
    auto mentioned = [&](const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentioned("Gameplay.ContinueSettings c: field \"CostOfRevive\" is not a 32-bit integer"));
    EXPECT_TRUE(mentioned("\"ReviveExtraMovesGiven\""));
    EXPECT_TRUE(mentioned("\"ReviveLimit\""));
    EXPECT_TRUE(mentioned("unknown field \"Surprise\""));
    EXPECT_TRUE(mentioned("\"StartingMovesPerVariant\""));
    EXPECT_TRUE(mentioned("\"IsHard\" is not a flag"));
    EXPECT_TRUE(mentioned("\"LevelModels\" is not a list"));
    EXPECT_TRUE(mentioned("\"Levels\" is not a list of id texts"));
    EXPECT_FALSE(mentioned("LoopLastXLevels"));  // null counts as absent
}

TEST_F(ModelStoreTest, BrokenEntriesAndDocumentsAreLeftOutAndReported) {
    // Get works on the store it is called on, so nothing has to be made current here.
    auto store = ModelStore::Parse({
        {"Good", R"({"models": [{"$type": "Gameplay.FTUE", "$id": "f", "GameplayFTUE": true},
                                 {"$type": "Gameplay.FTUE", "$id": "f", "GameplayFTUE": false},
                                 {"$type": "Gameplay.Nothing", "$id": "n"},
                                 {"$type": "Gameplay.FTUE"},
                                 {"$id": "no_type"},
                                 [1, 2]]})"},
        {"NotJson", "{\"models\": [ {"},
        {"NoModels", "{\"items\": []}"},
    });
    EXPECT_EQ(store->Count(), 1u);
    EXPECT_TRUE(store->Get<Gameplay::FTUE>("f")->GameplayFTUE());  // the first of a taken id stays
    // Five come from the first document: the repeated id, the unknown type, the missing id, the
    // missing type and the entry that is a list. The two unreadable documents add one each.
    EXPECT_EQ(store->Problems().size(), 7u);
}

TEST_F(ModelStoreTest, DanglingReferencesAreFoundAlsoInHeldModels) {
    auto store = Use(R"(
        {"$type": "Inventory.Currency", "$id": "coin"},
        {"$type": "VLReward.RewardOrder", "$id": "r", "OrderList": [{"Items": [{"Item": "coin"}, {"Item": "ghost"}]}]},
        {"$type": "Gameplay.Boosters", "$id": "b", "BoosterDatas": ["coin"]},
        {"$type": "Store.ProductRestore", "$id": "pr", "ItemToRestore": ""}
    )");
    const auto dangling = store->DanglingReferences();
    // "ghost" is in no document, and "coin" exists but has the wrong type for BoosterDatas. The
    // empty ItemToRestore counts as no reference, and "coin" is fine as a reward item.
    ASSERT_EQ(dangling.size(), 2u);
    // The path joins the field names through the held models and leaves out list positions:
    // "ghost" is the second item of the first order entry.
    EXPECT_NE(dangling[0].find("OrderList.Items.Item -> \"ghost\""), std::string::npos) << dangling[0];
    EXPECT_NE(dangling[1].find("BoosterDatas -> \"coin\" is no BoosterData"), std::string::npos) << dangling[1];
}

TEST_F(ModelStoreTest, WithoutAStoreReferencesResolveToNothing) {
    auto store = ModelStore::Parse({{"D", R"({"models": [
        {"$type": "Gameplay.Boosters", "$id": "b", "BoosterDatas": ["x", "y"]},
        {"$type": "BoosterData", "$id": "x"}]})"}});
    ModelStore::SetCurrent(nullptr);
    // "x" is in the store that holds these boosters, yet it resolves to null like the absent "y":
    // lookups use the current store alone. The list still has one entry per id.
    auto boosters = store->Get<Gameplay::Boosters>("b")->BoosterDatas();
    EXPECT_EQ(boosters, (std::vector<std::shared_ptr<const BoosterData>>{nullptr, nullptr}));
}

}  // namespace
