/*
 * Fills a cell with an item's picture and a text beside it. The overload for an entry shows the
 * localised name for a count of 1 and otherwise the sign and the number, while the overload for an
 * item and an amount always writes the number. Both draw through ShowSprite and format through
 * AmountString. The sign is kept in the cell between calls.
 */
#include "meta/shop/ItemWithAmountCell.h"

#include <algorithm>
#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "meta/shop/ItemIcons.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/ItemWithAmount.h"

namespace {
constexpr const char* kMissingKey = "-KEY NOT FOUND-";
}

std::string ItemWithAmountCell::DigitSpaceFormat(int64_t amount) {
    const bool negative = amount < 0;
    // Through the unsigned magnitude so the lowest value has a magnitude too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    // The first group takes the digits left over by threes, or a full three when none are: 12345
    // starts with 12 and gives 12 345, 123456 starts with 123.
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        grouped.push_back(' ');
        grouped.append(digits, i, 3);
    }
    return negative ? "-" + grouped : grouped;
}

std::string ItemWithAmountCell::LocalisedName(const Balancy::Models::SmartObjects::Item& item) {
    if (const auto* vorlen = dynamic_cast<const Balancy::Models::VorlenItem*>(&item)) {
        const std::string text = Vorlen::GetLocalisedText("Items." + vorlen->ClientID());
        // An empty text or the missing-key marker counts as no translation, so the player sees the
        // model's name instead of the marker.
        if (!text.empty() && text != kMissingKey) return text;
    }
    return item.Name();
}

std::string ItemWithAmountCell::AmountString(int64_t amount) const {
    return m_displayDigitSpace ? DigitSpaceFormat(amount) : std::to_string(amount);
}

void ItemWithAmountCell::ShowSprite(const Balancy::Models::VorlenItem& item) {
    Look::ShapeGraphic* icon = m_icon.get();
    if (!icon) return;
    float size = 100.0f;
    // The shorter side keeps the square icon inside its rectangle: 120 by 80 draws at 80. Without
    // a rectangle the size stays 100.
    if (auto rect = icon->rectTransform()) size = std::min(rect->sizeDelta().x, rect->sizeDelta().y);
    ItemIcons::SetSprite(item.Sprite().get(), icon, size);
}

void ItemWithAmountCell::Initialise(const std::shared_ptr<const Balancy::Models::SmartObjects::ItemWithAmount>& entry,
                                    const std::string& sign) {
    if (!entry) return;
    const auto model = entry->Item();
    if (!model) return;
    const auto* item = dynamic_cast<const Balancy::Models::VorlenItem*>(model.get());
    // An item that can't be drawn hides the whole cell, while a missing entry or model above
    // leaves the cell untouched.
    if (!item || !item->Sprite()) {
        gameObject()->SetActive(false);
        return;
    }
    ShowSprite(*item);
    engine::UI::Text* text = m_amountText.get();
    // The name is shown even when amounts are switched off, and the sign passed in is not stored
    // on this path.
    if (entry->Count() == 1) {
        if (text) {
            text->gameObject()->SetActive(true);
            text->SetText(LocalisedName(*item));
        }
        return;
    }
    bool show = m_displayAmount;
    if (item->MaxStack() == 1 && !m_showAmountIfMaxStack1) show = false;
    // An empty sign keeps the one set before.
    if (!sign.empty()) m_amountSign = sign;
    if (text) {
        text->gameObject()->SetActive(show);
        text->SetText(m_amountSign + AmountString(entry->Count()));
    }
}

void ItemWithAmountCell::Initialise(const std::shared_ptr<const Balancy::Models::SmartObjects::Item>& model,
                                    int32_t amount, const std::string& sign) {
    const auto* item = dynamic_cast<const Balancy::Models::VorlenItem*>(model.get());
    if (!sign.empty()) m_amountSign = sign;
    // Without a drawable item the old picture is cleared, but the amount below is still written.
    if (item) ShowSprite(*item);
    else if (m_icon) m_icon->Clear();
    if (engine::UI::Text* text = m_amountText.get()) {
        text->gameObject()->SetActive(m_displayAmount);
        text->SetText(m_amountSign + AmountString(amount));
    }
}

void ItemWithAmountCell::SetAmountVisibilityTo(bool visible) {
    if (engine::UI::Text* text = m_amountText.get()) text->gameObject()->SetActive(visible);
}
