/*
 * Defines the four static shop events and clears them together, so that listeners left by one test
 * are not called in the next.
 */
#include "meta/shop/StoreEvents.h"

engine::Event<const std::string&, StoreEvents::Category> StoreEvents::ItemEquipped;
engine::Event<const StoreEvents::Product&, bool> StoreEvents::ItemPurchased;
engine::Event<const StoreEvents::Product&> StoreEvents::StartedItemPurchase;
engine::Event<NotificationWidget*, StoreEvents::Category> StoreEvents::NotificationWidgetCreated;

void StoreEvents::ResetForTests() {
    ItemEquipped.Clear();
    ItemPurchased.Clear();
    StartedItemPurchase.Clear();
    NotificationWidgetCreated.Clear();
}
