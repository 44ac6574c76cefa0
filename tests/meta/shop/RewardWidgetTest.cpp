/*
 * Turns a shipped reward document into item cells and checks the amount text, the icon and the row
 * of children a widget builds. The document goes through the settings loader, so cells and widget
 * are fed real Reward entries instead of hand-built ones. Cells are made from the widget's own
 * template, which is why the reward templates are registered for the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIText.h"
#include "meta/rewards/RewardTemplates.h"
#include "meta/shop/ItemWithAmountCell.h"
#include "meta/shop/RewardWidget.h"
#include "presentation/look/ShapeGraphic.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/reward/RewardOrder.h"
#include "settings/models/smartobjects/Reward.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace {

using engine::Handle;

// Three entries, each for a different display path: a single coin, an amount long enough to need
// grouping, and an item whose maximum stack is 1.
constexpr const char* kRewards = R"({"models": [{"$type": "VLReward.RewardOrder", "$id": "reward.order",
  "LoopLastX": 1, "OrderList": [
    {"Items": [{"Item": "item.coin", "Count": 1}, {"Item": "item.paint_point", "Count": 1500},
               {"Item": "item.no_ads", "Count": 2}]}]}]})";

class RewardWidgetTest : public metatest::MetaLiveOpsTest {
protected:
    void ShipDocuments() override {
        // The base documents are shipped as well, since the rewards refer to items such as
        // item.coin that are not defined here.
        MetaLiveOpsTest::ShipDocuments();
        Ship("VLReward", kRewards);
    }
    void RegisterTemplates() override { RewardTemplates::RegisterAll(); }

    // The first entry of the order list, which holds the three items above.
    static const Balancy::Models::SmartObjects::Reward& Reward() {
        return *Balancy::DataEditor::VLReward::RewardOrder()->OrderList()[0];
    }
    Handle<ItemWithAmountCell> Cell() {
        Handle<engine::GameObject> object = engine::Object::Instantiate(RewardWidget::CELL_TEMPLATE);
        return object->GetComponent<ItemWithAmountCell>();
    }
};

TEST_F(RewardWidgetTest, AmountsShowNamesForOneDigitGroupsAndHideForSingleStacks) {
    const auto& entries = Reward().Items();
    Handle<ItemWithAmountCell> one = Cell();
    one->Initialise(entries[0]);
    EXPECT_EQ(one->AmountText()->text(), "Coins") << "one coin shows the coin's name";
    EXPECT_FALSE(one->Icon()->shapes().empty()) << "the coin's picture is drawn";

    Handle<ItemWithAmountCell> many = Cell();
    many->Initialise(entries[1]);
    EXPECT_EQ(many->AmountText()->text(), "1 500");
    many->SetDisplayDigitSpace(false);
    // The same entry without grouping and with a prefix: 1500 becomes x1500. The switch is set
    // before Initialise, which writes the text.
    many->Initialise(entries[1], "x");
    EXPECT_EQ(many->AmountText()->text(), "x1500");

    Handle<ItemWithAmountCell> single = Cell();
    single->SetShowAmountIfMaxStack1(false);
    single->Initialise(entries[2]);
    // The entry's count is 2, so the amount is hidden because of the item's stack limit and not
    // because of the number. Only the text object is switched off; the cell stays active.
    EXPECT_FALSE(single->AmountText()->gameObject()->activeSelf()) << "a single-stack item shows its icon alone";
    EXPECT_TRUE(single->gameObject()->activeSelf());

    EXPECT_EQ(ItemWithAmountCell::DigitSpaceFormat(12345), "12 345");
    EXPECT_EQ(ItemWithAmountCell::DigitSpaceFormat(999), "999");
    // Groups of three are counted from the right and the minus sign takes no part in them, so no
    // space follows it.
    EXPECT_EQ(ItemWithAmountCell::DigitSpaceFormat(-1234567), "-1 234 567");
}

TEST_F(RewardWidgetTest, AWidgetMakesOneCellPerEntryWithPlusSignsBetween) {
    Handle<engine::GameObject> host = engine::GameObject::Create("Widget");
    Handle<RewardWidget> widget = host->AddComponent<RewardWidget>();
    widget->Configure(Reward());
    auto names = [&] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < host->transform()->childCount(); ++i) out.push_back(host->transform()->GetChild(i)->name());
        return out;
    };
    // Three entries give three cells and two plus signs, five children in order.
    const std::vector<std::string> row = {"ItemWithAmountCell(Clone)", "RewardPlus(Clone)", "ItemWithAmountCell(Clone)",
                                          "RewardPlus(Clone)", "ItemWithAmountCell(Clone)"};
    EXPECT_EQ(names(), row);
    widget->Configure(Reward());
    EXPECT_EQ(names(), row) << "configuring again replaces the cells";

    RewardWidget::Table table;
    table.insert_or_assign(inventory->GetItemModel("coin"), 50);
    widget->Configure(table);
    // Configuring from a Reward replaces the children, but configuring from a table appends. One
    // table entry adds one child and no plus sign, so 5 becomes 6.
    EXPECT_EQ(names().size(), row.size() + 1) << "a table adds to what the layout holds";
}

}  // namespace
