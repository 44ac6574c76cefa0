/*
 * Keeps the badges of one shop category in step with what the player can pay for. A widget
 * announces itself through StoreEvents when its code is set, and the manager files it under that
 * code. New widgets and purchases only set a dirty flag; LateUpdate then makes one pass over the
 * products, which switches their badges and the manager's own.
 */
#include "meta/shop/ShopNotifications.h"

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "meta/market/StoreItemExtensions.h"
#include "meta/shop/StoreEvents.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/store/Product.h"

void NotificationWidget::Awake() { gameObject()->SetActive(false); }

// The category has to be set before the code: the event sent here carries it, and a manager of
// another category ignores the widget.
void NotificationWidget::SetCode(const std::string& code) {
    if (!m_code.empty()) {
        ZUDiru::Debugging::Debugger::Error("code has already been set: " + m_code + " / " + code);
        return;
    }
    m_code = code;
    StoreEvents::SendNotificationWidgetCreatedEvent(this, m_category);
}

void ShopNotificationManager::Awake() {
    // Unsubscribing first keeps a single subscription per manager if Awake runs again.
    StoreEvents::NotificationWidgetCreated.UnsubscribeOwner(this);
    StoreEvents::NotificationWidgetCreated.Subscribe(
        [this](NotificationWidget* widget, Balancy::Models::Store::Category category) {
            if (!widget || category != m_category) return;
            // A cell rebuilt for the same product replaces the earlier entry.
            m_widgets.insert_or_assign(widget->Code(), engine::Handle<NotificationWidget>(widget));
            m_dirty = true;
        },
        this);
    StoreEvents::ItemPurchased.UnsubscribeOwner(this);
    StoreEvents::ItemPurchased.Subscribe([this](const StoreEvents::Product&, bool) { m_dirty = true; }, this);
}

void ShopNotificationManager::LateUpdate() {
    if (m_dirty) CheckForNotifications();
}

void ShopNotificationManager::Start() { CheckForNotifications(); }

void ShopNotificationManager::OnDestroy() {
    StoreEvents::NotificationWidgetCreated.UnsubscribeOwner(this);
    StoreEvents::ItemPurchased.UnsubscribeOwner(this);
}

void ShopNotificationManager::CheckForNotifications() {
    m_dirty = false;
    bool any = false;
    for (const auto& product : Balancy::DataEditor::Store::Products()) {
        if (!product || product->Category() != m_category) continue;
        // A real-money price has nothing to hold in the inventory: it never marks a product.
        const auto kind = StoreItemExtensions::KindOf(product->Price());
        const bool payable = kind != StoreItemExtensions::Kind::RealMoney && kind != StoreItemExtensions::Kind::NotPayable;
        const bool affordable = payable && StoreItemExtensions::CanAfford(product) && !m_locked.count(product->ClientId());
        // Products without a widget count too, so the tab's badge can show while their page is not
        // built.
        any = any || affordable;
        auto found = m_widgets.find(product->ClientId());
        if (found != m_widgets.end())
            if (NotificationWidget* widget = found->second.get()) widget->gameObject()->SetActive(affordable);
    }
    m_badgeShown = any;
    if (engine::GameObject* badge = m_badge.get()) badge->SetActive(any);
}
