/*
 * Lets the shop's parts tell each other of events without holding references: a sender calls a
 * Send method, which invokes the matching static event. The events outlive the objects that
 * listen, so a subscriber passes itself as owner and unsubscribes before it goes.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/runtime/Event.h"
#include "settings/models/store/Category.h"

namespace Balancy::Models::Store {
class Product;
}

class NotificationWidget;

// The shop's event hub: equipping, purchases and their start, new badges.
class StoreEvents {
public:
    using Product = std::shared_ptr<const Balancy::Models::Store::Product>;
    using Category = Balancy::Models::Store::Category;

    StoreEvents() = delete;

    static engine::Event<const std::string&, Category> ItemEquipped;
    // The flag is the purchase's result. Failures are sent too, so listeners must check it.
    static engine::Event<const Product&, bool> ItemPurchased;
    static engine::Event<const Product&> StartedItemPurchase;
    static engine::Event<NotificationWidget*, Category> NotificationWidgetCreated;

    static void SendItemEquippedEvent(const std::string& clientId, Category category) {
        ItemEquipped.Invoke(clientId, category);
    }
    static void SendItemPurchased(const Product& product, bool wasSuccess) { ItemPurchased.Invoke(product, wasSuccess); }
    static void SendStartedItemPurchaseEvent(const Product& product) { StartedItemPurchase.Invoke(product); }
    static void SendNotificationWidgetCreatedEvent(NotificationWidget* widget, Category category) {
        NotificationWidgetCreated.Invoke(widget, category);
    }
    static void ResetForTests();
};
