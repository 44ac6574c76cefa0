/*
 * Declares the product cell and the two widgets it drives, the buy button and the price. Each is
 * wired once through its setters (SetParts, SetButton, SetTemplates) and then filled with data,
 * which may happen repeatedly. The parts are handles, and the code checks them before use, so a
 * cell template may leave some out. Data flows down from the cell to its widgets; only the
 * purchase result comes back up, through the callback given to the button.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::UI {
class Button;
class Text;
}  // namespace engine::UI
namespace Look {
class ShapeGraphic;
}
namespace Balancy::Models::SmartObjects {
class Price;
class StoreSlot;
class Item;
}  // namespace Balancy::Models::SmartObjects
namespace Balancy::Models::Store {
class Product;
}

class NotificationWidget;
class RewardWidget;

// The buy button of a product cell: pays through price payment and tells
// the shop of the start and the result.
class StorePurchaseButton : public engine::Behaviour {
public:
    using Product = std::shared_ptr<const Balancy::Models::Store::Product>;
    static constexpr const char* AD_CONTEXT = "RV_store_{0}_purchase";

    StorePurchaseButton() = default;
    StorePurchaseButton(const StorePurchaseButton&) = default;

    void SetButton(engine::Handle<engine::UI::Button> button) { m_button = button; }
    // May be called again for another product; the callback gets true for a successful purchase.
    void Initialise(const Product& product, std::function<void(bool)> purchased);
    void OnPressed();
    // The rewarded video's location for a product: "RV_store_" + client id + "_purchase".
    static std::string AdContextFor(const Product& product);

private:
    void OnResult(bool result);

    engine::Handle<engine::UI::Button> m_button;
    Product m_product;
    std::function<void(bool)> m_purchased;
    bool m_listening = false;
};

// A price: free, a number of videos, amounts of items, or the store's price text.
class PriceWidget : public engine::Behaviour {
public:
    using Price = std::shared_ptr<const Balancy::Models::SmartObjects::Price>;
    // In seconds: how long a missing store product is looked up before the fallback text appears.
    static constexpr float TIMEOUT = 1.0f;
    // A text key, localised before it is shown.
    static constexpr const char* NO_INTERNET_KEY = "Shop.NoInternet";

    struct Parts {
        engine::Handle<engine::UI::Text> nameText;
        engine::Handle<engine::GameObject> loader;
        engine::Handle<engine::GameObject> freeGroup;
        engine::Handle<engine::UI::Text> realMoneyText;
        engine::Handle<engine::GameObject> realMoneyGroup;
        engine::Handle<engine::GameObject> adsGroup;
        engine::Handle<engine::Transform> layout;  // the soft price's cells
    };

    PriceWidget() = default;
    PriceWidget(const PriceWidget&) = default;

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    void SetTemplates(std::string cell, std::string plus) {
        m_cellTemplate = std::move(cell);
        m_plusTemplate = std::move(plus);
    }
    // Chooses what to show from the price's kind; a real-money price may start a wait for the
    // store product.
    void Configure(const Price& price, const std::string& name);
    // Shows a single item with its amount as one cell in the layout, with no price behind it.
    void Configure(const std::shared_ptr<const Balancy::Models::SmartObjects::Item>& item, int32_t amount,
                   const std::string& name);
    bool ProductNotFound() const { return m_notFound; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowName(const std::string& name);
    void ClearLayout();
    std::string ProductId() const;

    Parts m_parts;
    std::string m_cellTemplate;
    std::string m_plusTemplate;
    // Null when the widget shows a plain item, and then ProductId is empty.
    Price m_price;
    // Set when the market has no product for a real-money price; it makes OnEnable start the wait.
    bool m_notFound = false;
    // True while Update polls the market.
    bool m_waiting = false;
    float m_waited = 0.0f;
};

// A product on a store page: title, picture, reward, price, slot badges, buy button.
class StoreProductCell : public engine::Behaviour {
public:
    using Product = std::shared_ptr<const Balancy::Models::Store::Product>;
    using Slot = std::shared_ptr<const Balancy::Models::SmartObjects::StoreSlot>;
    static constexpr size_t kBadgeCount = 8;  // by slot type; Default has none

    struct Parts {
        engine::Handle<engine::UI::Text> title;
        engine::Handle<StorePurchaseButton> purchaseButton;
        engine::Handle<Look::ShapeGraphic> featureImage;
        float featureSize = 200.0f;
        engine::Handle<RewardWidget> rewardWidget;
        engine::Handle<PriceWidget> priceWidget;
        // Indexed by the slot type's number; index 0 is never shown, so its handle may stay empty.
        std::array<engine::Handle<engine::GameObject>, kBadgeCount> badges;
        engine::Handle<NotificationWidget> notificationWidget;
    };

    StoreProductCell() = default;
    StoreProductCell(const StoreProductCell&) = default;

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }
    virtual void Setup(const Product& product, const Slot& slot);
    // Called by Setup once the product is stored; an override that skips the base version must
    // fill the parts itself.
    virtual void SetupWidgets();
    // Called with the result of this cell's own purchase, after the shop's listeners have heard
    // it.
    virtual void OnProductPurchased(bool) {}
    const Product& GetProduct() const { return m_product; }

protected:
    Parts m_parts;
    Product m_product;
};
