#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Balancy::Models {
class VorlenItem;
}
namespace Balancy::Models::SmartObjects {
class Item;
class ItemWithAmount;
}  // namespace Balancy::Models::SmartObjects
namespace engine::UI {
class Text;
}
namespace Look {
class ShapeGraphic;
}

// An item's icon with its amount: a reward, a price, a card. An amount of
// exactly 1 shows the item's name instead of a number.
class ItemWithAmountCell : public engine::Behaviour {
public:
    ItemWithAmountCell() = default;
    ItemWithAmountCell(const ItemWithAmountCell&) = default;

    // Groups of three digits, separated by a blank, no decimals: 12 345.
    static std::string DigitSpaceFormat(int64_t amount);
    // An item's name for the player: its localised text, else the model's name.
    static std::string LocalisedName(const Balancy::Models::SmartObjects::Item& item);

    void Initialise(const std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>& entry,
                    const std::string& sign = "");
    void Initialise(const std::shared_ptr<const Balancy::Models::SmartObjects::Item>& item, int32_t amount,
                    const std::string& sign = "");
    void SetAmountVisibilityTo(bool visible);

    void SetIcon(engine::Handle<Look::ShapeGraphic> icon) { m_icon = icon; }
    void SetAmountText(engine::Handle<engine::UI::Text> text) { m_amountText = text; }
    void SetDisplayAmount(bool value) { m_displayAmount = value; }
    void SetShowAmountIfMaxStack1(bool value) { m_showAmountIfMaxStack1 = value; }
    void SetAmountSign(std::string sign) { m_amountSign = std::move(sign); }
    void SetDisplayDigitSpace(bool value) { m_displayDigitSpace = value; }

    engine::Handle<engine::UI::Text> AmountText() const { return m_amountText; }
    engine::Handle<Look::ShapeGraphic> Icon() const { return m_icon; }
    const std::string& AmountSign() const { return m_amountSign; }

protected:
    std::string AmountString(int64_t amount) const;
    void ShowSprite(const Balancy::Models::VorlenItem& item);

    engine::Handle<Look::ShapeGraphic> m_icon;
    engine::Handle<engine::UI::Text> m_amountText;
    bool m_displayAmount = true;
    bool m_showAmountIfMaxStack1 = true;
    std::string m_amountSign;
    bool m_displayDigitSpace = false;
};
