/*
 * Fills a product cell from a store product and runs the purchase its button starts. Setup stores
 * the product, then SetupWidgets hands it to the title, picture, reward, price, notification badge
 * and buy button. A press goes to StoreItemExtensions::Purchase, and the result comes back two
 * ways: StoreEvents tells the shop, and a callback reaches the cell's OnProductPurchased. The
 * price widget shows the group for the price's kind and polls the market briefly when a real-money
 * product is not known yet.
 */
#include "meta/shop/StoreProductCell.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/utils/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/hud/HudSounds.h"
#include "meta/market/BalancyMarket.h"
#include "meta/market/StoreItemExtensions.h"
#include "meta/shop/ItemIcons.h"
#include "meta/shop/ItemWithAmountCell.h"
#include "meta/shop/RewardWidget.h"
#include "meta/shop/ShopNotifications.h"
#include "meta/shop/StoreBuilder.h"
#include "meta/shop/StoreEvents.h"
#include "platform/system/Reachability.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/models/smartobjects/InAppProduct.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/smartobjects/StoreSlot.h"
#include "settings/models/store/Product.h"

using engine::Handle;
using ZUDiru::Debugging::Debugger;

// --- The buy button ---

std::string StorePurchaseButton::AdContextFor(const Product& product) {
    // A null product gives an empty id, so the context is still well formed: "RV_store__purchase".
    const std::string clientId = product ? product->ClientId() : std::string();
    return ZUDiru::Utils::TextFormat::Format(AD_CONTEXT, clientId);
}

void StorePurchaseButton::Initialise(const Product& product, std::function<void(bool)> purchased) {
    if (!product) Debugger::Log("Product is NULL!", SharedSystems::MARKET);
    m_product = product;
    m_purchased = std::move(purchased);
    // The click listener is added once. Later calls only replace the product and the callback,
    // which the listener reads at press time; adding it again would start several purchases per
    // press.
    if (engine::UI::Button* button = m_button.get(); button && !m_listening) {
        m_listening = true;
        Handle<StorePurchaseButton> self(this);
        button->onClick().AddListener([self] {
            if (StorePurchaseButton* me = self.get()) me->OnPressed();
        });
    }
}

void StorePurchaseButton::OnPressed() {
    if (!m_product) return;
    // The check comes before the start event, so an offline press shows the pop-up and leaves the
    // shop's spinner alone. It applies to every kind of price.
    if (!platform::Reachability::IsInternetReachable()) {
        Vorlen::ShowPopUpInfo();
        return;
    }
    // The callback keeps this copy, so the result is reported for the product that was pressed
    // even if the button is given another one meanwhile.
    const Product product = m_product;
    // Sent before the purchase begins, because a result arriving during the call would otherwise
    // be announced ahead of its start and leave the spinner on.
    StoreEvents::SendStartedItemPurchaseEvent(product);
    Handle<StorePurchaseButton> self(this);
    StoreItemExtensions::Purchase(
        product,
        [self, product](bool result) {
            Debugger::Log(std::string("Purchase result: ") + (result ? "True" : "False"), SharedSystems::MARKET);
            // The shop hears the result even when the button is gone. Listeners may rebuild the
            // store here, as StoreWidget does, so the handle is resolved only afterwards.
            StoreEvents::SendItemPurchased(product, result);
            if (StorePurchaseButton* me = self.get()) me->OnResult(result);
        },
        AdContextFor(product), "");
    HudSounds::PlayOneShot(&VLAudio::AudioSoundList::buttonShopBuy, VLAudio::AudioManager::CHANNEL_SFX);
}

void StorePurchaseButton::OnResult(bool result) {
    if (m_purchased) m_purchased(result);
}

// --- The price ---

void PriceWidget::ShowName(const std::string& name) {
    if (engine::UI::Text* text = m_parts.nameText.get()) {
        text->gameObject()->SetActive(!name.empty());
        if (!name.empty()) text->SetText(Vorlen::GetLocalisedText(name));
    }
}

void PriceWidget::ClearLayout() {
    engine::Transform* layout = m_parts.layout.get();
    if (!layout) return;
    // Detaching a child shifts the indices behind it, so the loop runs from the last to the first.
    for (int i = layout->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = layout->GetChild(i);
        // Detached at once, the old cell no longer counts in the layout, whenever the destruction
        // itself takes effect.
        child->SetParent(nullptr, false);
        engine::Object::Destroy(child->gameObject());
    }
}

std::string PriceWidget::ProductId() const {
    const auto iap = m_price ? m_price->Product() : nullptr;
    return iap ? iap->ProductId() : std::string();
}

namespace {

void Show(const Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void PriceWidget::Configure(const Price& price, const std::string& name) {
    using Kind = StoreItemExtensions::Kind;
    m_price = price;
    ShowName(name);
    ClearLayout();
    const Kind kind = StoreItemExtensions::KindOf(price);
    // Each group is set on every call, so a widget configured again with another kind hides the
    // group it showed before.
    Show(m_parts.freeGroup, kind == Kind::Free);
    Show(m_parts.realMoneyGroup, kind == Kind::RealMoney);
    Show(m_parts.adsGroup, kind == Kind::RewardedVideo);
    if (m_parts.layout) m_parts.layout->gameObject()->SetActive(kind == Kind::Soft);
    if (kind == Kind::Soft && m_parts.layout) {
        const auto& entries = price->Items();
        for (size_t i = 0; i < entries.size(); ++i) {
            Handle<engine::GameObject> cell = engine::Object::Instantiate(m_cellTemplate, m_parts.layout.get());
            if (cell)
                if (Handle<ItemWithAmountCell> component = cell->GetComponent<ItemWithAmountCell>())
                    component->Initialise(entries[i]);
            // The plus goes between entries only: three items make three cells and two pluses.
            if (i + 1 < entries.size() && !m_plusTemplate.empty())
                engine::Object::Instantiate(m_plusTemplate, m_parts.layout.get());
        }
    }
    if (kind == Kind::RealMoney && m_parts.realMoneyGroup) {
        const AppStore::Product* product =
            BalancyMarket::Exist() ? BalancyMarket::Instance()->GetProduct(ProductId()) : nullptr;
        if (product) {
            if (engine::UI::Text* text = m_parts.realMoneyText.get()) text->SetText(product->metadata.localizedPriceString);
        } else {
            m_notFound = true;
            // An active widget starts waiting now, as its OnEnable has already run. An inactive
            // one starts when it is next enabled, because m_notFound stays set.
            if (isActiveAndEnabled()) OnEnable();
        }
    }
}

void PriceWidget::Configure(const std::shared_ptr<const Balancy::Models::SmartObjects::Item>& item, int32_t amount,
                            const std::string& name) {
    m_price = nullptr;
    ShowName(name);
    ClearLayout();
    if (!m_parts.layout) return;
    Handle<engine::GameObject> cell = engine::Object::Instantiate(m_cellTemplate, m_parts.layout.get());
    if (cell)
        if (Handle<ItemWithAmountCell> component = cell->GetComponent<ItemWithAmountCell>())
            component->Initialise(item, amount);
}

void PriceWidget::OnEnable() {
    // Does nothing unless a product is missing, and a wait already running keeps its elapsed time.
    if (!m_notFound || m_waiting) return;
    if (engine::UI::Text* text = m_parts.realMoneyText.get()) text->SetText("");
    Show(m_parts.loader, true);
    m_waiting = true;
    m_waited = 0.0f;
}

void PriceWidget::OnDisable() {
    if (m_notFound) Show(m_parts.loader, false);
    // m_notFound is kept, so enabling the widget again starts a new, full wait.
    m_waiting = false;
}

void PriceWidget::Update() {
    if (!m_waiting) return;
    m_waited += engine::Time::deltaTime();
    const AppStore::Product* product =
        BalancyMarket::Exist() ? BalancyMarket::Instance()->GetProduct(ProductId()) : nullptr;
    // The product is looked up each frame, and before the time is judged, so one that turns up on
    // the last frame still shows its price.
    if (!product && m_waited < TIMEOUT) return;
    Show(m_parts.loader, false);
    std::string text;
    if (product) {
        text = product->metadata.localizedPriceString;
    } else {
        text = Vorlen::GetLocalisedText(NO_INTERNET_KEY);
        Debugger::Log("Product not found within the timeout period.", SharedSystems::MARKET);
    }
    if (engine::UI::Text* label = m_parts.realMoneyText.get()) label->SetText(text);
    m_waiting = false;
    // With both flags cleared the polling ends, and enabling the widget later does not restart it.
    m_notFound = false;
}

// --- The cell ---

void StoreProductCell::Setup(const Product& product, const Slot& slot) {
    // Must be set before SetupWidgets, which reads it and does nothing without a product.
    m_product = product;
    SetupWidgets();
    // The slot type's number picks the badge: type 3 shows badges[3] and hides the others. Type 0,
    // a missing slot or a number from 8 up shows none.
    const int32_t type = slot ? static_cast<int32_t>(slot->Type()) : 0;
    for (size_t i = 0; i < kBadgeCount; ++i)
        if (engine::GameObject* badge = m_parts.badges[i].get()) badge->SetActive(i != 0 && static_cast<int32_t>(i) == type);
}

void StoreProductCell::SetupWidgets() {
    if (!m_product) return;
    if (engine::UI::Text* title = m_parts.title.get()) title->SetText(LocalisedStoreText(m_product->Name()));
    Handle<StoreProductCell> self(this);
    if (StorePurchaseButton* button = m_parts.purchaseButton.get())
        button->Initialise(m_product, [self](bool result) {
            if (StoreProductCell* cell = self.get()) cell->OnProductPurchased(result);
        });
    if (Look::ShapeGraphic* image = m_parts.featureImage.get()) {
        const auto sprite = m_product->Sprite();
        // The picture's object is hidden when the product has no sprite, and the old drawing is
        // cleared.
        image->gameObject()->SetActive(sprite != nullptr);
        if (sprite) ItemIcons::Draw(*image, sprite->Name(), m_parts.featureSize);
        else image->Clear();
    }
    if (RewardWidget* reward = m_parts.rewardWidget.get())
        if (m_product->Reward()) reward->Configure(*m_product->Reward());
    if (PriceWidget* price = m_parts.priceWidget.get()) price->Configure(m_product->Price(), "");
    if (NotificationWidget* badge = m_parts.notificationWidget.get()) badge->SetCode(m_product->ClientId());
}
