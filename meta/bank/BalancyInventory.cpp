/*
 * Answers for the player's items by client id, sending currencies to one inventory and other items
 * to another, and pays one-time grants. Init only subscribes and sets the item counter; the work
 * is in OnEverythingLoaded, which runs on loading, on a profile reset and when a different profile
 * record arrives. It registers the models, binds both inventories to the profile, and then checks
 * no-ads, gives the registration gift and takes over the local bank's balances. Grants leave their
 * key in the same profile record as the items, which is how a repeated run knows that they were
 * paid.
 */
#include "meta/bank/BalancyInventory.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/progress/LocalBank.h"
#include "meta/bank/BalancyBank.h"
#include "meta/bank/GameBank.h"
#include "meta/bank/CurrencyInventory.h"
#include "meta/bank/PlayerInventories.h"
#include "platform/liveops/LiveOpsClient.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/liveops/ModelStore.h"
#include "settings/models/VorlenItem.h"
#include "settings/models/inventory/Currency.h"
#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/InventoryData.h"
#include "settings/profiles/records/ProfileData.h"
#include "settings/server/BalancyBootstrapEvents.h"

using Balancy::Data::InventoryData;
using VLGameCore::Bank::CurrencyInventory;
using VLGameCore::Bank::PlayerInventories;
using ZUDiru::Debugging::Debugger;

BalancyInventory::~BalancyInventory() = default;

// The bootstrap handlers are removed before they are added, so calling this again does not double
// them.
void BalancyInventory::Init() {
    // The game facade's no-ads question is the inventory's.
    Vorlen::SetInventoryCounter([](const std::string& clientId) -> int64_t {
        // The counter can be asked while no inventory exists; the answer is then 0.
        return BalancyInventory::Exist() ? BalancyInventory::Instance()->GetItemCount(clientId) : 0;
    });
    BalancyBootstrapEvents::EverythingLoaded.UnsubscribeOwner(this);
    BalancyBootstrapEvents::ProfileWasReset.UnsubscribeOwner(this);
    BalancyBootstrapEvents::EverythingLoaded.Subscribe([this] { OnEverythingLoaded(); }, this);
    BalancyBootstrapEvents::ProfileWasReset.Subscribe([this] { OnEverythingLoaded(); }, this);
    // A reset delivers its fresh core record after the reset milestone: the inventories move to it.
    UserProfile::OnUserProfileLoaded.Subscribe(
        [this](const std::shared_ptr<Balancy::Data::ParentBaseData>& root) {
            auto profile = std::dynamic_pointer_cast<Balancy::Data::ProfileData>(root);
            // Before the first load the EverythingLoaded event does this work, and a record of
            // another type or the one already bound needs none.
            if (!m_loaded || !profile || profile == m_boundProfile) return;
            OnEverythingLoaded();
        },
        this);
}

// The counter and the handlers would otherwise reach a destroyed object: the events and the shared
// item inventory are not owned by this class.
void BalancyInventory::OnDestroy() {
    MonoSingleton::OnDestroy();
    Vorlen::SetInventoryCounter(nullptr);
    BalancyBootstrapEvents::EverythingLoaded.UnsubscribeOwner(this);
    BalancyBootstrapEvents::ProfileWasReset.UnsubscribeOwner(this);
    UserProfile::OnUserProfileLoaded.UnsubscribeOwner(this);
    PlayerInventories::Items()->OnItemAdded.UnsubscribeOwner(this);
    PlayerInventories::Items()->OnItemRemoved.UnsubscribeOwner(this);
}

// Can run again on the same object: handlers are replaced, registration skips known client ids,
// and the gift and the bank move are guarded by their grant keys. An exception is logged and the
// steps after it are skipped.
void BalancyInventory::OnEverythingLoaded() {
    try {
        // Set before the steps, so that even after a failed one the arrival of a new profile
        // record starts them again.
        m_loaded = true;
        // 1. The change handler, exactly once.
        const auto items = PlayerInventories::Items();
        items->OnItemAdded.UnsubscribeOwner(this);
        items->OnItemRemoved.UnsubscribeOwner(this);
        items->OnItemRemoved.Subscribe([this](const Item& item, int32_t count, int32_t) { OnItemChanged(item, count); },
                                       this);
        items->OnItemAdded.Subscribe([this](const Item& item, int32_t count, int32_t) { OnItemChanged(item, count); },
                                     this);
        // 2. Registration: game items, then currencies.
        for (const auto& model : Balancy::DataEditor::Inventory::GameItems()) Register(model);
        // Registered after the game items, so a client id found in both lists ends up with the
        // currency's model id.
        for (const auto& model : Balancy::DataEditor::Inventory::Currencies()) Register(model);
        // The counts come from the player's profile from here on.
        const auto profile = UserProfile::Get<Balancy::Data::ProfileData>();
        // Has to come before the no-ads check, the gift and the bank move, as these read counts
        // and grant keys from the bound profile.
        BindProfile(profile);
        // 3. No-ads check.
        if (HasPurchasedNoAds()) ZUDiru::Events::CoreEvents::SendNoAdsPurchased();
        // 4. Slots of the item inventory.
        for (size_t i = 0; i < m_registrationOrder.size(); ++i)
            items->SetSlotAccepts(static_cast<int32_t>(i), GetItemModel(m_registrationOrder[i]));
        // 5. Registration gift.
        GiveRegistrationGift(profile);
        // Comes last because it needs the registered client ids and the bound profile.
        MoveLocalBankBalances();
    } catch (const std::exception& e) {
        Debugger::Error(std::string("BalancyInventory: loading failed: ") + e.what());
    } catch (...) {
        Debugger::Error("BalancyInventory: loading failed");
    }
}

// A client id keeps its first place in the order, which also decides its slot, while its model id
// is replaced by the latest one.
void BalancyInventory::Register(const Item& item) {
    if (!item) return;
    const std::string& clientId = item->ClientID();
    if (std::find(m_registrationOrder.begin(), m_registrationOrder.end(), clientId) == m_registrationOrder.end())
        m_registrationOrder.push_back(clientId);
    m_clientIds.insert_or_assign(clientId, item->Id());
}

namespace {

// Adds in 64 bits and then clamps: 2147483600 + 100 gives 2147483647 instead of wrapping round to
// a negative count.
int32_t AddCounts(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, 0, std::numeric_limits<int32_t>::max()));
}

// Decided by the model's class, not by its id; null is not a currency.
bool IsCurrency(const BalancyInventory::Item& item) {
    return item && dynamic_cast<const Balancy::Models::Inventory::Currency*>(item.get());
}

// Counts of a model that the schema now lists as a currency, left in the item
// list by an older version, join the currency list (one record: written together).
void MoveCurrenciesOutOfItems(InventoryData& data) {
    auto& items = data.Slots(InventoryData::Kind::Items);
    auto& currencies = data.Slots(InventoryData::Kind::Currencies);
    // Runs from the end because RemoveAt shifts the entries behind it. The slot is held by value,
    // so the log line can still read it after the removal.
    for (size_t i = items.size(); i-- > 0;) {
        const auto slot = items[i];
        if (!slot || !slot->ItemId() || slot->ItemId()->empty()) continue;
        if (!IsCurrency(Balancy::ModelLookup::Find<Balancy::Models::VorlenItem>(*slot->ItemId()))) continue;
        std::shared_ptr<Balancy::Data::InventorySlotData> target;
        for (const auto& held : currencies)
            if (held && held->ItemId() && *held->ItemId() == *slot->ItemId()) target = held;
        // The currency list may have no slot for this model yet; one is made so that the count has
        // somewhere to go.
        if (!target) {
            target = Balancy::Data::InventorySlotData::Instantiate();
            target->SetItemId(*slot->ItemId());
            currencies.Add(target);
        }
        // Negative stored counts are taken as 0 on both sides: 30 in the currency list and 12
        // among the items give 42, while -5 and 12 give 12.
        target->SetCount(AddCounts(std::max(target->Count(), 0), std::max(slot->Count(), 0)));
        items.RemoveAt(i);
        Debugger::Log("BalancyInventory: " + *slot->ItemId() + " is counted as a currency now (" +
                          std::to_string(slot->Count()) + " moved)",
                      SharedSystems::GAME_CORE);
    }
}

}  // namespace

// The currencies are moved between the lists before binding, so the inventories start from the
// merged counts. The profile is remembered even when it has no inventory data; grant keys are then
// kept in memory.
void BalancyInventory::BindProfile(const std::shared_ptr<Balancy::Data::ProfileData>& profile) {
    m_boundProfile = profile;
    std::shared_ptr<InventoryData> data = profile ? profile->Inventories() : nullptr;
    if (profile && !data) Debugger::Warning("BalancyInventory: the profile holds no inventories", SharedSystems::GAME_CORE);
    if (data) MoveCurrenciesOutOfItems(*data);
    PlayerInventories::Currencies()->Bind(data, InventoryData::Kind::Currencies);
    PlayerInventories::Items()->Bind(data, InventoryData::Kind::Items);
}

void BalancyInventory::GiveRegistrationGift(const std::shared_ptr<Balancy::Data::ProfileData>& profile) {
    const auto core = profile ? profile->CoreData() : nullptr;
    // The profile's own flag is checked first, so a player who already has the gift causes no
    // grant and no save.
    if (!core || core->GiftedAtRegistration()) return;
    Entries gifts;
    for (const std::string& clientId : m_registrationOrder) {
        Item model = GetItemModel(clientId);
        // Only models with a gift count set in the schema take part; the gift list may end up
        // empty, and the flag is set all the same.
        if (model && model->GiftedAtRegistration() != 0) gifts.emplace_back(model, model->GiftedAtRegistration());
    }
    // The flag and the gift's key are written with the items; a gift found paid only sets the flag.
    GrantOnce(REGISTRATION_GIFT_GRANT, gifts);
    core->SetGiftedAtRegistration(true);
    SaveProfileNow();
}

// The order keeps money from being lost or paid twice: balances are read, granted together with
// their key, written to the profile, and only then deleted locally. If the app stops between the
// write and the deletion, the next run finds the key, pays nothing and just clears the local
// entries.
void BalancyInventory::MoveLocalBankBalances() {
    // Only while the LiveOps bank runs: a local bank still counts its own balances.
    auto* bank = dynamic_cast<VLGameCore::Bank::BalancyBank*>(GameBank::Bank());
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    const std::shared_ptr<InventoryData> data = m_boundProfile ? m_boundProfile->Inventories() : nullptr;
    if (!bank || !core || !data) return;
    const std::string rewardCurrency = bank->GetGameRewardCurrencyID().value_or("");
    constexpr const char* kKey = VLGameCore::Bank::LocalBank::SIMPLE_BANK_MONEY_CORE;
    Entries entries;
    std::vector<std::string> moved;
    for (const std::string& clientId : m_registrationOrder) {
        Item model = GetItemModel(clientId);
        if (!IsCurrency(model)) continue;
        // A currency is read under its client id, and the reward currency also under the bare key.
        // With 300 under one and 200 under the other, 500 is moved.
        std::vector<std::string> subKeys{clientId};
        // The local bank's bare key is its default currency: the reward currency.
        if (clientId == rewardCurrency) subKeys.emplace_back();
        int64_t amount = 0;
        for (const std::string& subKey : subKeys) {
            const int64_t held = core->GetLong(kKey, 0, subKey);
            if (held == 0) continue;
            // Noted for deletion even when the balance is negative, which adds nothing to the
            // amount.
            moved.push_back(subKey);
            if (held > 0) amount = std::min<int64_t>(amount + held, std::numeric_limits<int32_t>::max());
        }
        if (amount > 0) entries.emplace_back(model, static_cast<int32_t>(amount));
    }
    // Returning before GrantOnce leaves the move's key unused, so balances found on a later run
    // can still be moved.
    if (moved.empty()) return;
    // The balances and the move's key in one profile write; found paid, only save data is cleared.
    if (GrantOnce(LOCAL_BANK_GRANT, entries))
        Debugger::Log("BalancyInventory: the local bank's balances moved to the LiveOps inventory",
                      SharedSystems::GAME_CORE);
    // The local entries must outlast a failed write, since they may then be the only stored copy
    // of the balances.
    if (!SaveProfileNow()) {
        Debugger::Warning("BalancyInventory: the profile was not written; the local balances stay until it is",
                          SharedSystems::GAME_CORE);
        return;
    }
    // Deleting alone is not enough: SaveBucketData writes the deletions to the save data.
    for (const std::string& subKey : moved) core->DeleteKey(kKey, subKey);
    core->SaveBucketData();
}

// Two lookups, client id to model id and model id to model; null when either finds nothing.
BalancyInventory::Item BalancyInventory::GetItemModel(const std::string& clientID) const {
    auto found = m_clientIds.find(clientID);
    if (found == m_clientIds.end()) return nullptr;
    return Balancy::ModelLookup::Find<Balancy::Models::VorlenItem>(found->second);
}

// Currencies go by their model class; anything else, null included, gets the item inventory.
std::shared_ptr<CurrencyInventory> BalancyInventory::InventoryFor(const Item& item) {
    if (item && dynamic_cast<const Balancy::Models::Inventory::Currency*>(item.get())) return PlayerInventories::Currencies();
    return PlayerInventories::Items();
}

// An unknown client id counts as 0 owned, the same answer as for a known item the player lacks.
int32_t BalancyInventory::GetItemCount(const std::string& clientID) const {
    Item model = GetItemModel(clientID);
    return model ? GetItemCount(model) : 0;
}

int32_t BalancyInventory::GetItemCount(const Item& item) const {
    if (!item) return 0;
    return InventoryFor(item)->GetTotalAmount(item);
}

void BalancyInventory::AddItems(const std::string& clientID, int32_t count) {
    if (Item model = GetItemModel(clientID)) AddItems(model, count);
}

// A negative count takes away, up to what is owned: -5 with 3 owned removes 3. Zero does nothing.
void BalancyInventory::AddItems(const Item& item, int32_t count) {
    if (!item || count == 0) return;
    const auto inventory = InventoryFor(item);
    if (count > 0) {
        inventory->AddItems(item, count);
        return;
    }
    // Taking away more than is owned empties the slot; counts never go below 0.
    const int32_t owned = inventory->GetTotalAmount(item);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow; it is taken
    // as everything owned.
    const int32_t take = count == INT32_MIN ? owned : std::min(owned, -count);
    if (take > 0) inventory->RemoveItems(item, take);
}

bool BalancyInventory::RemoveItems(const std::string& clientID, int32_t count) {
    Item model = GetItemModel(clientID);
    return model && RemoveItems(model, count);
}

// Unlike a negative AddItems, the count is not cut down to what is owned: it goes to the inventory
// as given and the caller gets its answer. Negative counts are refused.
bool BalancyInventory::RemoveItems(const Item& item, int32_t count) {
    if (!item || count < 0) return false;
    return InventoryFor(item)->RemoveItems(item, count);
}

void BalancyInventory::ReplaceItems(const std::string& clientID, int32_t count) {
    if (Item model = GetItemModel(clientID)) ReplaceItems(model, count);
}

// Takes out the whole count and then adds the new one, so the inventory's listeners can see both
// steps. A count of 0 or less leaves the item empty.
void BalancyInventory::ReplaceItems(const Item& item, int32_t count) {
    if (!item) return;
    const auto inventory = InventoryFor(item);
    inventory->RemoveItems(item, inventory->GetTotalAmount(item));
    if (count > 0) inventory->AddItems(item, count);
}

bool BalancyInventory::HasPurchasedNoAds() const { return GetItemCount(NO_ADS_ID) > 0; }

// Looks in the profile's list when there is one and in the memory list otherwise; the two are not
// combined.
bool BalancyInventory::WasGranted(const std::string& key) const {
    const std::shared_ptr<InventoryData> data = m_boundProfile ? m_boundProfile->Inventories() : nullptr;
    if (data) {
        const auto& grants = data->Grants().Items();
        return std::find(grants.begin(), grants.end(), key) != grants.end();
    }
    return std::find(m_memoryGrants.begin(), m_memoryGrants.end(), key) != m_memoryGrants.end();
}

// New keys are added at the end, so searching backwards finds the latest grant with this prefix.
// The empty string means that none matched.
std::string BalancyInventory::FindGrant(const std::string& prefix) const {
    const std::shared_ptr<InventoryData> data = m_boundProfile ? m_boundProfile->Inventories() : nullptr;
    const std::vector<std::string>& keys = data ? data->Grants().Items() : m_memoryGrants;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) return *it;
    }
    return "";
}

// True means that the items were added by this call; an empty key or one already paid gives false
// and changes nothing. It does not save: callers that need the grant on record follow up with
// SaveProfileNow.
bool BalancyInventory::GrantOnce(const std::string& key, const Entries& entries) {
    if (key.empty()) {
        Debugger::Error("BalancyInventory.GrantOnce: a grant needs a key");
        return false;
    }
    if (WasGranted(key)) {
        Debugger::Log("BalancyInventory: the grant " + key + " was paid already", SharedSystems::GAME_CORE);
        return false;
    }
    // Entries go through AddItems, so a negative count in a grant takes items away, down to 0 at
    // most.
    for (const auto& [item, count] : entries) AddItems(item, count);
    const std::shared_ptr<InventoryData> data = m_boundProfile ? m_boundProfile->Inventories() : nullptr;
    if (data) {
        // Makes room for the new key by dropping the oldest, so the list holds at most
        // GRANT_HISTORY keys. The profile's list is trimmed in a loop because it may arrive longer
        // than that.
        auto& grants = data->Grants();
        while (grants.size() >= GRANT_HISTORY) grants.RemoveAt(0);
        grants.Add(key);
    } else {
        // One removal is enough here, as this list starts empty and grows by one key at a time.
        if (m_memoryGrants.size() >= GRANT_HISTORY) m_memoryGrants.erase(m_memoryGrants.begin());
        m_memoryGrants.push_back(key);
    }
    return true;
}

// Success is read from the state after the flush: true means that the profiles have no unsaved
// changes left.
bool BalancyInventory::SaveProfileNow() {
    platform::liveops::LiveOpsClient& client = platform::liveops::LiveOpsClient::Instance();
    client.Flush();
    return !client.Profiles().HasUnsavedChanges();
}

// Receives both the added and the removed events of the item inventory, but not those of the
// currencies. A positive count of the no-ads item announces the purchase at once, without waiting
// for the check made on loading.
void BalancyInventory::OnItemChanged(const Item& item, int32_t count) {
    if (!item) return;
    if (count > 0 && item->ClientID() == NO_ADS_ID) ZUDiru::Events::CoreEvents::SendNoAdsPurchased();
    Debugger::Log("item was modified " + item->ClientID() + " with amount " + std::to_string(count));
}
