/*
 * Keeps one currency and one item inventory for the process, each created on first request and
 * shared with its callers.
 */
#include "meta/bank/PlayerInventories.h"

#include "meta/bank/CurrencyInventory.h"

namespace VLGameCore::Bank {

namespace {

struct Held {
    std::shared_ptr<CurrencyInventory> currencies;
    std::shared_ptr<CurrencyInventory> items;
};

Held& Slots() {
    static Held held;
    return held;
}

}  // namespace

std::shared_ptr<CurrencyInventory> PlayerInventories::Currencies() {
    auto& slot = Slots().currencies;
    if (!slot) slot = std::make_shared<CurrencyInventory>();
    return slot;
}

std::shared_ptr<CurrencyInventory> PlayerInventories::Items() {
    auto& slot = Slots().items;
    if (!slot) slot = std::make_shared<CurrencyInventory>();
    return slot;
}

void PlayerInventories::ResetForTests() {
    // Callers that kept a pointer still hold the old inventory; the next request creates a new
    // one.
    Slots().currencies.reset();
    Slots().items.reset();
}

}  // namespace VLGameCore::Bank
