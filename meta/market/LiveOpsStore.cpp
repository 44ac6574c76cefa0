/*
 * Settles store items against the player's inventories: it checks the request, takes any soft
 * price, grants the reward and saves the profile. The purchase methods all end in Grant, which
 * adds the reward, either freely or once per key, and reports separately whether the grant
 * succeeded and whether the profile was written. Real-money payments are also listed by product id
 * in the profile, which is what HasPayment reads. Watched videos are counted per item id in memory
 * until the item is bought with them.
 */
#include "meta/market/LiveOpsStore.h"

#include <algorithm>
#include <map>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "meta/bank/BalancyInventory.h"
#include "meta/market/StoreItemExtensions.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/smartobjects/Price.h"
#include "settings/models/smartobjects/StoreItem.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/InventoryData.h"
#include "settings/profiles/records/ProfileData.h"

using Balancy::Models::SmartObjects::ItemWithAmount;
using ZUDiru::Debugging::Debugger;

namespace {

// The counts live in process memory and are not part of the profile, so a restart begins again
// from zero.
std::map<std::string, int32_t>& AdCounts() {
    static std::map<std::string, int32_t> counts;
    return counts;
}

// Leaves success and saved at false. The message is moved into the response first, so the log has
// to read it from there.
LiveOpsStore::Response Failure(LiveOpsStore::ErrorCode code, std::string message) {
    LiveOpsStore::Response response;
    response.error = {code, std::move(message)};
    Debugger::Warning("LiveOpsStore: " + response.error.message, SharedSystems::MARKET);
    return response;
}

// Keeps only what the inventory can hold: null entries, items that are not a VorlenItem and counts
// of zero or less are dropped. For example, counts 5, 0 and -1 of valid items leave one entry of
// 5.
BalancyInventory::Entries EntriesOf(const std::vector<std::shared_ptr<const ItemWithAmount>>& list) {
    BalancyInventory::Entries entries;
    for (const auto& entry : list) {
        if (!entry) continue;
        auto item = std::dynamic_pointer_cast<const Balancy::Models::VorlenItem>(entry->Item());
        if (item && entry->Count() > 0) entries.emplace_back(item, entry->Count());
    }
    return entries;
}

// An item without a reward gives an empty list, and granting it still counts as a success.
BalancyInventory::Entries RewardOf(const LiveOpsStore::StoreItem& item) {
    return item->Reward() ? EntriesOf(item->Reward()->Items()) : BalancyInventory::Entries{};
}

std::shared_ptr<Balancy::Data::InventoryData> ProfileInventories() {
    const auto profile = UserProfile::Get<Balancy::Data::ProfileData>();
    return profile ? profile->Inventories() : nullptr;
}

// Grants the reward (once, when a key is given) and writes the profile.
LiveOpsStore::Response Grant(const LiveOpsStore::StoreItem& item, const std::string& key) {
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    if (!inventory) return Failure(LiveOpsStore::ErrorCode::NotLoaded, "the inventories are not loaded");
    // An empty key means no memory of the grant: every call adds the reward again.
    if (key.empty()) {
        for (const auto& [model, count] : RewardOf(item)) inventory->AddItems(model, count);
    } else if (!inventory->GrantOnce(key, RewardOf(item))) {
        Debugger::Log("LiveOpsStore: " + key + " was granted already; nothing more is paid", SharedSystems::MARKET);
    }
    LiveOpsStore::Response response;
    response.success = true;
    // A failed write does not undo the grant: success stays true and only saved is false. Callers
    // that need the grant on disk must look at saved.
    response.saved = BalancyInventory::SaveProfileNow();
    if (!response.saved) Debugger::Warning("LiveOpsStore: the profile was not written", SharedSystems::MARKET);
    return response;
}

}  // namespace

std::string LiveOpsStore::ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::None: return "None";
        case ErrorCode::NotLoaded: return "NotLoaded";
        case ErrorCode::NoStoreItem: return "NoStoreItem";
        case ErrorCode::NotEnoughResources: return "NotEnoughResources";
        case ErrorCode::SaveFailed: return "SaveFailed";
    }
    return "Unknown";
}

LiveOpsStore::Response LiveOpsStore::ItemWasPurchased(const StoreItem& item, const PaymentInfo& payment) {
    if (!item) return Failure(ErrorCode::NoStoreItem, "no store item for " + payment.productId);
    // The order id makes the grant key, so "A1" becomes "iap.A1". With an empty id all such
    // payments would share the key "iap.", and only the first would be granted.
    if (payment.orderId.empty()) return Failure(ErrorCode::NoStoreItem, "a payment without an order id");
    // Checked before the payment is recorded; otherwise HasPayment could report a purchase whose
    // reward was never granted.
    if (!BalancyInventory::Exist()) return Failure(ErrorCode::NotLoaded, "the inventories are not loaded");
    // The payment joins the record the grant is written in.
    if (const auto data = ProfileInventories()) {
        // Each product id is listed once, so buying the same product again under a new order id
        // grants again but adds no second entry.
        const auto& payments = data->Payments().Items();
        if (!payment.productId.empty() &&
            std::find(payments.begin(), payments.end(), payment.productId) == payments.end())
            data->Payments().Add(payment.productId);
    }
    return Grant(item, GrantKey(payment));
}

// The callback runs before this returns, not at a later time.
void LiveOpsStore::ItemWasPurchased(const StoreItem& item, const PaymentInfo& payment, const Callback& callback) {
    const Response response = ItemWasPurchased(item, payment);
    if (callback) callback(response);
}

LiveOpsStore::Response LiveOpsStore::PurchaseFree(const StoreItem& item) {
    if (!item) return Failure(ErrorCode::NoStoreItem, "no store item");
    return Grant(item, "");
}

LiveOpsStore::Response LiveOpsStore::PurchaseWithSoft(const StoreItem& item) {
    if (!item || !item->Price()) return Failure(ErrorCode::NoStoreItem, "no store item");
    BalancyInventory* inventory = BalancyInventory::Exist() ? BalancyInventory::Instance() : nullptr;
    if (!inventory) return Failure(ErrorCode::NotLoaded, "the inventories are not loaded");
    const BalancyInventory::Entries price = EntriesOf(item->Price()->Items());
    // A price with nothing payable left in it is refused here rather than treated as free.
    // CanAfford reads the unfiltered list, so it also refuses when an entry is not a VorlenItem.
    if (price.empty() || !StoreItemExtensions::CanAfford(item->Price()))
        return Failure(ErrorCode::NotEnoughResources, "not enough to pay for " + item->Name());
    // Nothing is taken until all checks have passed. Grant then saves once, with both the removal
    // and the reward in place.
    for (const auto& [model, count] : price) inventory->RemoveItems(model, count);
    return Grant(item, "");
}

void LiveOpsStore::AdWasWatched(const StoreItem& item) {
    // A first video creates the entry at zero and raises it to 1.
    if (item) ++AdCounts()[item->Id()];
}

int32_t LiveOpsStore::AdsWatched(const StoreItem& item) {
    if (!item) return 0;
    auto found = AdCounts().find(item->Id());
    return found == AdCounts().end() ? 0 : found->second;
}

bool LiveOpsStore::HasEnoughResources(const StoreItem& item) {
    if (!item || !item->Price()) return false;
    // At least one video is needed even when the price says 0. With a price of 3, two videos are
    // not enough and the third is.
    return AdsWatched(item) >= std::max(1, item->Price()->Ads());
}

LiveOpsStore::Response LiveOpsStore::PurchaseWithAds(const StoreItem& item) {
    if (!item || !item->Price()) return Failure(ErrorCode::NoStoreItem, "no store item");
    if (!HasEnoughResources(item)) return Failure(ErrorCode::NotEnoughResources, "more videos are needed");
    Response response = Grant(item, "");
    // The count is cleared only after a grant, so a failed one keeps the videos watched. Extra
    // videos are not carried over: 4 watched for a price of 3 leaves 0.
    if (response.success) AdCounts().erase(item->Id());
    return response;
}

// Also false while the profile is not loaded, so false alone does not prove that nothing was
// bought.
bool LiveOpsStore::HasPayment(const std::string& productId) {
    if (productId.empty()) return false;
    const auto data = ProfileInventories();
    if (!data) return false;
    const auto& payments = data->Payments().Items();
    return std::find(payments.begin(), payments.end(), productId) != payments.end();
}

void LiveOpsStore::ResetForTests() { AdCounts().clear(); }
