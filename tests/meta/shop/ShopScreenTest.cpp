/*
 * Builds the shop page on a test canvas and drives it as a player would, by switching tabs and
 * invoking purchase buttons, then checks cells, inventory counts and recorded analytics events.
 * The tabbed builder fills the page's content with rows of product cells, and a purchase goes from
 * a cell's button to the inventory and the event provider. Equipped items, notification badges,
 * grid sizing and the vertical builder are tested beside it. Product cells exist only for the page
 * on display, so tests switch to the right page before looking a product up.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "meta/rewards/RewardTemplates.h"
#include "meta/shop/EquippableItems.h"
#include "meta/shop/ShopAnalytics.h"
#include "meta/shop/StoreItemDynamicGrid.h"
#include "engine/ui/factory/UIFactory.h"
#include "meta/shop/ShopNotifications.h"
#include "meta/shop/ShopTemplates.h"
#include "meta/shop/StoreBuilder.h"
#include "meta/shop/StoreItemManager.h"
#include "meta/shop/StoreProductCell.h"
#include "meta/shop/StoreWidget.h"
#include "settings/models/smartobjects/StorePage.h"
#include "tests/meta/market/MarketFixture.h"

using engine::GameObject;
using engine::Handle;
using engine::Transform;

namespace markettest {
namespace {

class ShopScreenTest : public MarketTest {
protected:
    void RegisterTemplates() override {
        RewardTemplates::RegisterAll();
        ShopTemplates::RegisterAll();
    }
    void TearDown() override {
        // The manager is reached through a static Instance(), so without this reset an item
        // equipped in one test would still be equipped in the next.
        StoreItemManager::ResetForTests();
        MarketTest::TearDown();
    }

    // The shop page on the canvas, shown.
    Handle<GameObject> OpenShop() {
        Handle<engine::UI::RectTransform> page = ShopTemplates::BuildShopPage(canvas->transform());
        // Two frames run before the page is handed out, so tests start from a page that has
        // already been updated.
        Frames(2);
        return Handle<GameObject>(page->gameObject());
    }
    // The pointers do not own the cells. Switching pages or completing a purchase can replace the
    // cells, so collect them again afterwards.
    static std::vector<StoreProductCell*> Cells(GameObject* page) {
        std::vector<StoreProductCell*> cells;
        for (const auto& cell : page->GetComponentsInChildren<StoreProductCell>(false)) cells.push_back(cell.get());
        return cells;
    }
    // Finds a product on the displayed page only; nullptr means it is not offered there, which
    // some tests expect.
    static StoreProductCell* CellOf(GameObject* page, const std::string& clientId) {
        for (StoreProductCell* cell : Cells(page))
            if (cell->GetProduct() && cell->GetProduct()->ClientId() == clientId) return cell;
        return nullptr;
    }
    void Press(StoreProductCell* cell) {
        // A failed ASSERT in a helper leaves only the helper, so the calling test goes on after a
        // missing cell.
        ASSERT_NE(cell, nullptr);
        Handle<engine::UI::Button> button = cell->GetParts().purchaseButton->GetComponent<engine::UI::Button>();
        // Invokes the click handlers directly, with no pointer input or hit testing involved.
        button->onClick().Invoke();
    }
    StoreBuilderTabs* Builder(GameObject* page) { return page->GetComponent<StoreBuilderTabs>().get(); }
};

TEST_F(ShopScreenTest, TheShopListsTheShippedStoreWithLocalisedTextsAndPrices) {
    Handle<GameObject> page = OpenShop();
    StoreBuilderTabs* builder = Builder(page.get());
    ASSERT_EQ(builder->Tabs().size(), 3u);
    // Ids are gathered over the three pages, and a set counts a product once even if it were
    // listed on more than one page.
    std::set<std::string> seen;
    for (int index = 0; index < 3; ++index) {
        builder->DisplayPage(index);
        Frames(1);
        // The tab of the page on display cannot be pressed again.
        EXPECT_FALSE(builder->Tabs()[index]->GetButton()->interactable()) << "the shown page's tab";
        for (StoreProductCell* cell : Cells(page.get())) {
            seen.insert(cell->GetProduct()->ClientId());
            const std::string title = cell->GetParts().title->text();
            EXPECT_FALSE(title.empty());
            // Two ways a missing translation could show up: the not-found text here, and the raw
            // key with its Shop. prefix below.
            EXPECT_EQ(title.find("KEY NOT FOUND"), std::string::npos) << cell->GetProduct()->ClientId();
            EXPECT_EQ(title.find("Shop."), std::string::npos) << "a key shown instead of its text: " << title;
        }
    }
    EXPECT_EQ(seen.size(), Balancy::DataEditor::Store::Products().size());
    // The loop ends on page 2, and no_ads is offered on page 0.
    builder->DisplayPage(0);
    Frames(1);
    StoreProductCell* noAds = CellOf(page.get(), "no_ads");
    ASSERT_NE(noAds, nullptr);
    // The real-money price is the store's own text.
    std::vector<std::string> texts;
    for (const auto& text : noAds->gameObject()->GetComponentsInChildren<engine::UI::Text>(false))
        texts.push_back(text->text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$2.99"), texts.end());
    // Its slot badge ("Best value") shows, no other.
    int badges = 0;
    // Badge slots may be null, and a null slot counts as not shown.
    for (const auto& badge : noAds->GetParts().badges) badges += badge && badge->activeSelf() ? 1 : 0;
    EXPECT_EQ(badges, 1);
    EXPECT_TRUE(noAds->GetParts().badges[2]->activeSelf());
}

TEST_F(ShopScreenTest, ConsecutiveCellsOfOneTypeShareRowsUpToTheirLimit) {
    Handle<GameObject> page = OpenShop();
    StoreBuilderTabs* builder = Builder(page.get());
    Transform* content = page->transform()->Find("Products/Viewport/Content");
    ASSERT_NE(content, nullptr);
    // Reads the layout as the number of cells in each row, so {1, 1, 3} means three rows holding
    // five cells.
    auto rows = [&] {
        std::vector<int> cells;
        for (int i = 0; i < content->childCount(); ++i) cells.push_back(content->GetChild(i)->childCount());
        return cells;
    };
    // Offers: two full-size cells one a row, then three third-width ones in one row.
    EXPECT_EQ(rows(), (std::vector<int>{1, 1, 3}));
    // Coins: two half-width in a row; the full-size chest opens a new one.
    builder->DisplayPage(1);
    EXPECT_EQ(rows(), (std::vector<int>{2, 1}));
    // Pages can also be chosen by name; the check on DisplayedPage below confirms that the name
    // led to the right page.
    builder->DisplayPage(std::string("Boosters"));
    EXPECT_EQ(rows(), (std::vector<int>{2, 1}));
    EXPECT_EQ(LocalisedStoreText(builder->DisplayedPage()->Name()), "Boosters");

    StoreLayoutData data;
    // Only HALF_WIDTH gets a wrapper here. Its limit of -1 comes back unchanged, while MEGA, which
    // has none, falls back to one cell per row and an empty template name.
    data.SetWrappers({{Balancy::Models::Store::ContainerType::HALF_WIDTH, ShopTemplates::kRowHalf, "", -1}});
    EXPECT_EQ(data.GetMaxContainersPerLayoutForContainerType(Balancy::Models::Store::ContainerType::HALF_WIDTH), -1);
    EXPECT_EQ(data.GetMaxContainersPerLayoutForContainerType(Balancy::Models::Store::ContainerType::MEGA), 1);
    EXPECT_TRUE(data.GetCellForContainerType(Balancy::Models::Store::ContainerType::MEGA).empty());
}

TEST_F(ShopScreenTest, TheVideoLocationNamesTheProduct) {
    // The product's client id sits inside the ad location name, so each product's videos can be
    // told apart in reports.
    EXPECT_EQ(StorePurchaseButton::AdContextFor(Product("free_coins")), "RV_store_free_coins_purchase");
}

TEST_F(ShopScreenTest, BuyingASoftProductSpendsCoinsAndIsReported) {
    // The hammers cost 250 and the starting balance is 200, so coins are added first: 500 before
    // the purchase and 250 after it.
    inventory->AddItems("coin", 300);
    const int32_t coins = Count("coin");
    const int32_t axes = Count("hammer_booster");
    Handle<GameObject> page = OpenShop();
    Builder(page.get())->DisplayPage(2);
    Frames(1);
    // Drops the events sent while the shop was opening.
    provider->events.clear();
    Press(CellOf(page.get(), "hammer_pack"));
    EXPECT_EQ(Count("coin"), coins - 250);
    EXPECT_EQ(Count("hammer_booster"), axes + 3);
    // A coin purchase is finished within the press, so no spinner is left and no frames are needed
    // before checking.
    EXPECT_FALSE(page->GetComponent<StoreWidget>()->SpinnerShown());
    const auto purchases = provider->Named("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(liveopstest::TextOf(purchases[0], "generic_string_1"), "hammer_pack");
    // The price is reported as JSON keyed by currency, in the format PriceDescription gives.
    EXPECT_EQ(liveopstest::TextOf(purchases[0], "generic_string_2"), R"({"coin":250})");
    EXPECT_NE(liveopstest::TextOf(purchases[0], "very_long_string").find("store_screen"), std::string::npos);
    // Too few coins now for the chainsaws: nothing is taken, nothing reported.
    Press(CellOf(page.get(), "chainsaw_pack"));
    EXPECT_EQ(Count("coin"), coins - 250);
    // The count is still 1, left from the hammer purchase.
    EXPECT_EQ(provider->Named("purchase").size(), 1u);
}

TEST_F(ShopScreenTest, ARealMoneyPurchaseShowsTheSpinnerAndRebuildsTheStoreWithoutOwnedNoAds) {
    Handle<GameObject> page = OpenShop();
    ASSERT_NE(CellOf(page.get(), "no_ads"), nullptr);
    Press(CellOf(page.get(), "no_ads"));
    // Checked before any frame runs: unlike a coin purchase, a real-money one stays pending after
    // the press.
    EXPECT_TRUE(page->GetComponent<StoreWidget>()->SpinnerShown());
    // The purchase completes during these frames, and then the item is granted and the store
    // rebuilt.
    Frames(3);
    EXPECT_FALSE(page->GetComponent<StoreWidget>()->SpinnerShown());
    EXPECT_EQ(Count("no_ads"), 1);
    // Looked up afresh, because the cell that was pressed belongs to the store as it was before
    // the rebuild.
    EXPECT_EQ(CellOf(page.get(), "no_ads"), nullptr) << "bought: its offer is gone";
    EXPECT_NE(CellOf(page.get(), "starter_pack"), nullptr);
}

TEST_F(ShopScreenTest, PriceDescriptionsByKind) {
    // One price per kind: a number of videos, an amount of an item and a sum of money. The JSON
    // key tells them apart.
    EXPECT_EQ(ShopPurchaseAnalytics::PriceDescription(Product("free_axe")->Price()), R"({"RVs":2})");
    EXPECT_EQ(ShopPurchaseAnalytics::PriceDescription(Product("chainsaw_pack")->Price()), R"({"coin":350})");
    EXPECT_EQ(ShopPurchaseAnalytics::PriceDescription(Product("coins_small")->Price()), R"({"USD":0.99})");
}

TEST_F(ShopScreenTest, OpeningAndClosingTheShopSendOneStartAndOneEnd) {
    Handle<GameObject> page = OpenShop();
    Frames(1);
    EXPECT_EQ(provider->Named("store_start").size(), 1u);
    EXPECT_TRUE(provider->Named("store_end").empty());
    // Visibility drives the events: opening has already sent one start, hiding sends an end,
    // showing a second start and hiding again a second end, so two of each.
    page->SetActive(false);
    page->SetActive(true);
    page->SetActive(false);
    EXPECT_EQ(provider->Named("store_start").size(), 2u);
    EXPECT_EQ(provider->Named("store_end").size(), 2u);
    const auto end = provider->Named("store_end").back();
    EXPECT_NE(end.find("generic_bool_4"), end.end());
    EXPECT_NE(end.find("very_long_string"), end.end());
}

TEST_F(ShopScreenTest, EquippingKeepsTheLastItemPerCategoryAcrossARestart) {
    using Balancy::Models::Store::Category;
    // With nothing equipped yet the answer is "default" and not an empty id.
    EXPECT_EQ(StoreItemManager::Instance()->GetEquippedItem(Category::Default), "default");
    StoreEvents::SendItemEquippedEvent("a", Category::Default);
    StoreEvents::SendItemEquippedEvent("b", Category::Default);
    EXPECT_EQ(StoreItemManager::Instance()->GetEquippedItem(Category::Default), "b");
    // Equipping in one category leaves the others alone, so this one still gives the fallback.
    EXPECT_EQ(StoreItemManager::Instance()->GetEquippedItem(Category::NumOf), "default");
    // The instance is dropped before the restart so that "b" can only come from saved data, not
    // from memory.
    StoreItemManager::ResetForTests();
    Restart();
    EXPECT_EQ(StoreItemManager::Instance()->GetEquippedItem(Category::Default), "b");
}

TEST_F(ShopScreenTest, BadgesMarkWhatTheInventoryCanPayFor) {
    Handle<GameObject> page = OpenShop();
    Builder(page.get())->DisplayPage(2);
    Frames(1);
    ShopNotificationManager* manager = page->GetComponent<ShopNotificationManager>().get();
    NotificationWidget* hammer = CellOf(page.get(), "hammer_pack")->GetParts().notificationWidget.get();
    // Badges are brought up to date by this call, so it is repeated after each change to the
    // inventory or the locks.
    manager->CheckForNotifications();
    EXPECT_FALSE(hammer->gameObject()->activeSelf()) << "200 coins do not pay 250";
    // 200 + 100 = 300 coins, enough for the price of 250.
    inventory->AddItems("coin", 100);
    manager->CheckForNotifications();
    EXPECT_TRUE(hammer->gameObject()->activeSelf());
    // A lock overrides affordability: the coins are still there but the badge goes.
    manager->SetItemLocked("hammer_pack");
    manager->CheckForNotifications();
    EXPECT_FALSE(hammer->gameObject()->activeSelf());
    // A code is set once.
    hammer->SetCode("other");
    EXPECT_EQ(hammer->Code(), "hammer_pack");
}

TEST_F(ShopScreenTest, GridCellsFillTheWidthWithinTheirLimits) {
    const StoreItemDynamicGrid::Limits limits;  // 1 to 4 a row, 100 to 200 units
    // Six items are held to four a row: (1000 - 3 x 20) / 4 = 235, cut to the 200 maximum.
    EXPECT_EQ(StoreItemDynamicGrid::CellSize(limits, 6, 1000.0f, 20.0f, 0.0f), engine::Vector2(200.0f, 200.0f));
    // Two items share the row with one gap: (340 - 20) / 2 = 160, within the limits.
    EXPECT_EQ(StoreItemDynamicGrid::CellSize(limits, 2, 340.0f, 20.0f, 0.0f), engine::Vector2(160.0f, 160.0f));
    // No items still gives a usable size: one column of 50 is raised to the 100 minimum, and
    // nothing is divided by zero.
    EXPECT_EQ(StoreItemDynamicGrid::CellSize(limits, 0, 50.0f, 20.0f, 0.0f), engine::Vector2(100.0f, 100.0f));
    // The last argument is taken off the width before the gaps: (480 - 40 - 2 x 10) / 3 = 140.
    EXPECT_EQ(StoreItemDynamicGrid::CellSize(limits, 3, 480.0f, 10.0f, 40.0f), engine::Vector2(140.0f, 140.0f));
}

TEST_F(ShopScreenTest, TheEquippedItemShowsItsObjectOnlyInItsCategory) {
    using Balancy::Models::Store::Category;
    Handle<GameObject> a = GameObject::Create("A");
    Handle<GameObject> b = GameObject::Create("B");
    Handle<EquippableItem> itemA = a->AddComponent<EquippableItem>();
    Handle<EquippableItem> itemB = b->AddComponent<EquippableItem>();
    itemA->SetClientIDs({"hat_a"});
    // One object can stand for several ids; equipping either of these shows B.
    itemB->SetClientIDs({"hat_b", "hat_c"});
    Handle<EquippableItemManager> manager = GameObject::Create("Hats")->AddComponent<EquippableItemManager>();
    manager->SetItems({itemA, itemB});
    // The manager is never called directly; it reacts to the event, hiding A and showing B.
    StoreEvents::SendItemEquippedEvent("hat_c", Category::Default);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    StoreEvents::SendItemEquippedEvent("hat_a", Category::NumOf);  // another category: ignored
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(ShopScreenTest, TheVerticalBuilderListsEveryPageUnderItsName) {
    // Registered before Build, which creates a divider from it for each page. The text object must
    // be called Name, since the check below collects page titles by that name.
    engine::Templates::Register("Test/Divider", [] {
        Handle<engine::UI::RectTransform> divider = engine::UI::UIFactory::CreateRect("Divider", nullptr, {800.0f, 80.0f});
        engine::UI::UIFactory::CreateText("Name", divider->transform(), "", 40, engine::Color::white(), {800.0f, 80.0f});
        return Handle<GameObject>(divider->gameObject());
    });
    Handle<GameObject> root(engine::UI::UIFactory::CreateRect("Vertical", canvas->transform(), {1000.0f, 1000.0f})->gameObject());
    Handle<StoreBuilderVertical> builder = root->AddComponent<StoreBuilderVertical>();
    builder->SetLayoutData(ShopTemplates::LayoutData());
    builder->SetDividerTemplate("Test/Divider");
    builder->Build(Balancy::DataEditor::DefaultStore());
    std::vector<std::string> names;
    for (const auto& text : root->GetComponentsInChildren<engine::UI::Text>(false))
        if (text->gameObject()->name() == "Name") names.push_back(text->text());
    EXPECT_EQ(names, (std::vector<std::string>{"Offers", "Coins", "Boosters"}));
    // Unlike the tabbed shop, the pages are built together, so one count covers the whole store.
    EXPECT_EQ(root->GetComponentsInChildren<StoreProductCell>(false).size(), Balancy::DataEditor::Store::Products().size());
}

}  // namespace
}  // namespace markettest
