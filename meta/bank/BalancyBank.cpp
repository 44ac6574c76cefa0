/*
 * Keeps the player's money as item counts in a CurrencyInventory and announces changes on the
 * money event. InitialiseBank waits for the splash to complete; OnSplashCompleted then maps client
 * ids to model ids and sends the starting balances. The overloads taking an id look up the model
 * and pass it to the overloads taking an item, which check the mapping before they touch the
 * inventory. While m_changing is set the bank ignores the inventory's own events, so one operation
 * gives one money event.
 */
#include "meta/bank/BalancyBank.h"

#include <limits>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "meta/bank/CurrencyInventory.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"
#include "settings/models/VorlenItem.h"

namespace VLGameCore::Bank {

using Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;

namespace {

constexpr int64_t kCountLimit = std::numeric_limits<int32_t>::max();

// A 64-bit amount as an inventory count: clamped at the 32-bit limit, never cut to its low bits.
int32_t ToCount(int64_t amount, const char* operation) {
    // 3000000000 becomes 2147483647 here, where a plain cast would give -1294967296. Just the
    // upper end is checked: callers refuse negative amounts first.
    if (amount > kCountLimit) {
        Debugger::Warning(std::string("BalancyBank.") + operation + ": " + std::to_string(amount) +
                              " is beyond the inventory's limit; " + std::to_string(kCountLimit) + " used",
                          SharedSystems::GAME_CORE);
        return static_cast<int32_t>(kCountLimit);
    }
    return static_cast<int32_t>(amount);
}

// True means refused, so callers can use it directly in their early return. Zero is let through.
bool RefuseNegative(int64_t amount, const char* operation) {
    if (amount >= 0) return false;
    Debugger::Warning(std::string("BalancyBank.") + operation + " refused the negative amount " +
                          std::to_string(amount),
                      SharedSystems::GAME_CORE);
    return true;
}

}  // namespace

// m_inventory is non-null from here on, and the rest of the class uses it without checking.
BalancyBank::BalancyBank(std::shared_ptr<CurrencyInventory> inventory)
    : m_inventory(inventory ? std::move(inventory) : std::make_shared<CurrencyInventory>()) {}

// The handlers capture this, and the inventory is shared and may outlive the bank, so they must be
// removed here.
BalancyBank::~BalancyBank() {
    CoreEvents::OnSplashScreenCompleted.UnsubscribeOwner(this);
    m_inventory->OnItemAdded.UnsubscribeOwner(this);
    m_inventory->OnItemRemoved.UnsubscribeOwner(this);
}

void BalancyBank::InitialiseBank(IDelegate* del) {
    BaseBank::InitialiseBank(del);
    // Removing the old handler first leaves one subscription however often the bank is
    // initialised.
    CoreEvents::OnSplashScreenCompleted.UnsubscribeOwner(this);
    CoreEvents::OnSplashScreenCompleted.Subscribe([this](bool) { OnSplashCompleted(); }, this);
}

void BalancyBank::Dispose() {
    BaseBank::Dispose();
    // Only the splash handler is dropped; the inventory handlers stay until the destructor.
    CoreEvents::OnSplashScreenCompleted.UnsubscribeOwner(this);
}

void BalancyBank::OnSplashCompleted() {
    // The splash handler can run more than once, and a second pair of inventory handlers would
    // announce each outside change twice.
    if (!m_inventorySubscribed) {
        m_inventorySubscribed = true;
        m_inventory->OnItemRemoved.Subscribe(
            [this](const Item& item, int32_t count, int32_t) { OnInventoryChanged(item, count); }, this);
        m_inventory->OnItemAdded.Subscribe(
            [this](const Item& item, int32_t count, int32_t) { OnInventoryChanged(item, count); }, this);
    }
    const auto currencies = Balancy::DataEditor::Inventory::Currencies();
    for (size_t i = 0; i < currencies.size(); ++i) {
        const auto& currency = currencies[i];
        if (!currency) continue;
        const std::string clientId = currency->ClientID();
        // The first model id stored for a client id stays, both on a later run and when two listed
        // currencies share a client id.
        if (m_currencyIds.find(clientId) == m_currencyIds.end()) m_currencyIds.insert_or_assign(clientId, currency->Id());
        // The slot number is the position in the schema's list, so a null entry leaves its number
        // unused.
        m_inventory->SetSlotAccepts(static_cast<int32_t>(i), currency);
        // A difference of 0 tells listeners the balance without reporting a change. The id must be
        // in the map by now, or the balance sent would be -1.
        GameCoreEvents::SendMoneyValueChanged(FetchCurrentMoney(clientId), clientId, 0);
    }
}

// The map gives the model id and the model itself is looked up at each call, so null is also the
// answer when the id is mapped but its model cannot be found.
BalancyBank::Item BalancyBank::GetCurrencyModel(const std::string& currencyID) {
    std::string id = currencyID;
    if (id.empty()) id = GetGameRewardCurrencyID().value_or("");
    auto found = m_currencyIds.find(id);
    if (found == m_currencyIds.end()) return nullptr;
    return Balancy::ModelLookup::Find<Balancy::Models::VorlenItem>(found->second);
}

// Both ids must agree: an item with a known client id but a different model id is treated as
// unmapped.
bool BalancyBank::IsMapped(const Item& currency) const {
    if (!currency) return false;
    auto found = m_currencyIds.find(currency->ClientID());
    return found != m_currencyIds.end() && found->second == currency->Id();
}

int64_t BalancyBank::FetchCurrentMoney(const std::string& currencyID) { return FetchCurrentMoney(GetCurrencyModel(currencyID)); }

int64_t BalancyBank::FetchCurrentMoney(const Item& currency) {
    // -1 sets an unknown currency apart from an empty balance of 0.
    if (!IsMapped(currency)) return -1;
    return m_inventory->GetTotalAmount(currency);
}

bool BalancyBank::CanAfford(int64_t cost, const std::string& currencyID) { return CanAfford(cost, GetCurrencyModel(currencyID)); }

bool BalancyBank::CanAfford(int64_t cost, const Item& currency) {
    if (!IsMapped(currency)) return false;
    return m_inventory->GetTotalAmount(currency) >= cost;
}

void BalancyBank::AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                           const std::string& currencyID) {
    AddMoney(money, GetCurrencyModel(currencyID), context, rewardType);
}

// The context and the reward type are not used here.
void BalancyBank::AddMoney(int64_t money, const Item& currency, const std::string&, const std::string&) {
    if (!IsMapped(currency) || RefuseNegative(money, "AddMoney")) return;
    m_changing = true;
    // The event carries the count AddItems returned, which can be less than the money asked for,
    // as when the amount was clamped.
    const int32_t added = m_inventory->AddItems(currency, ToCount(money, "AddMoney"));
    m_changing = false;
    GameCoreEvents::SendMoneyValueChanged(m_inventory->GetTotalAmount(currency), currency->ClientID(), added);
}

void BalancyBank::OverrideMoney(int64_t money, const std::string& currencyId) {
    OverrideMoney(money, GetCurrencyModel(currencyId));
}

// Empties the balance and then fills it, with one event for the net change: from 500 to 200 it
// sends 200 with a difference of -300. The passing zero is hidden by m_changing.
void BalancyBank::OverrideMoney(int64_t money, const Item& currency) {
    if (!IsMapped(currency) || RefuseNegative(money, "OverrideMoney")) return;
    const int32_t old = m_inventory->GetTotalAmount(currency);
    m_changing = true;
    m_inventory->RemoveItems(currency, old);
    m_inventory->AddItems(currency, ToCount(money, "OverrideMoney"));
    m_changing = false;
    const int64_t now = m_inventory->GetTotalAmount(currency);
    GameCoreEvents::SendMoneyValueChanged(now, currency->ClientID(), now - old);
}

bool BalancyBank::Purchase(int64_t cost, const std::string& description, const std::string& currencyID) {
    return Purchase(cost, GetCurrencyModel(currencyID), description);
}

// Negative costs are refused before the affordability test, which they would pass. When the
// inventory refuses the removal, the purchase fails and no event is sent.
bool BalancyBank::Purchase(int64_t cost, const Item& currency, const std::string&) {
    if (!IsMapped(currency) || RefuseNegative(cost, "Purchase")) return false;
    if (!CanAfford(cost, currency)) return false;
    // Affordable means the cost fits the 32-bit count.
    m_changing = true;
    const bool removed = m_inventory->RemoveItems(currency, static_cast<int32_t>(cost));
    m_changing = false;
    if (!removed) return false;
    GameCoreEvents::SendMoneyValueChanged(m_inventory->GetTotalAmount(currency), currency->ClientID(), -cost);
    return true;
}

// Reports changes that other code makes on the inventory, with the count from the inventory's
// event as the difference.
void BalancyBank::OnInventoryChanged(const Item& item, int32_t count) {
    // The bank's own changes are announced by the operation itself, once.
    if (m_changing || !IsMapped(item)) return;
    GameCoreEvents::SendMoneyValueChanged(m_inventory->GetTotalAmount(item), item->ClientID(), count);
}

}  // namespace VLGameCore::Bank
