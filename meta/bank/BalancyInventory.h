#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/json/OrderedMap.h"
#include "core/utils/objects/MonoSingleton.h"

namespace Balancy::Models {
class VorlenItem;
}
namespace Balancy::Data {
class ProfileData;
}
namespace VLGameCore::Bank {
class CurrencyInventory;
}

// The game's view of the player's LiveOps inventories: every item and
// currency of the game by client id, how many the player owns, adding,
// removing and replacing amounts, the no-ads item and the one-time
// registration gift. Currencies are counted in the currency inventory (the
// one the LiveOps bank uses), game items in the item inventory.
//
// It does its work when everything is loaded (and again after a profile
// reset): it registers the schema's items, binds both inventories to the
// player's profile record, sets the item slots, checks the no-ads item and
// gives the registration gift. Before that no client id is known.
//
// With the LiveOps bank running, coins and booster uses (currencies) live in
// the currency inventory only. What an older version kept apart is moved in
// once, in the profile's own write: counts of a model that is now a currency
// found in the item list, and the balances the local bank kept in save data
// (these leave save data only after the profile holding them was written).
//
// One-time grants (the registration gift, a chest) go through GrantOnce: the
// items and the grant's key are kept in the same profile record, so a process
// that dies anywhere in between pays the grant once after the restart.
class BalancyInventory : public ZUDiru::Utils::MonoSingleton<BalancyInventory> {
public:
    using Item = std::shared_ptr<const Balancy::Models::VorlenItem>;
    using Entries = std::vector<std::pair<Item, int32_t>>;

    static constexpr const char* TypeName = "BalancyInventory";
    static constexpr const char* NO_ADS_ID = "no_ads";
    static constexpr const char* REGISTRATION_GIFT_GRANT = "registration_gift";
    // The balances the local bank kept in save data, moved into the profile once.
    static constexpr const char* LOCAL_BANK_GRANT = "local_bank_balances";
    // How many grant keys the profile keeps (the newest).
    static constexpr size_t GRANT_HISTORY = 32;

    ~BalancyInventory() override;

    // Null when the client id is not registered.
    Item GetItemModel(const std::string& clientID) const;
    // 0 when not registered.
    int32_t GetItemCount(const std::string& clientID) const;
    int32_t GetItemCount(const Item& item) const;
    // Negative counts subtract (never below 0). The id form ignores unregistered ids.
    void AddItems(const std::string& clientID, int32_t count);
    void AddItems(const Item& item, int32_t count);
    // Removes count when at least that many are owned; false (nothing changed) otherwise.
    bool RemoveItems(const std::string& clientID, int32_t count);
    bool RemoveItems(const Item& item, int32_t count);
    // The whole owned amount out, then count in.
    void ReplaceItems(const std::string& clientID, int32_t count);
    void ReplaceItems(const Item& item, int32_t count);
    // A copy of the registration order.
    std::vector<std::string> GetItemIds() const { return m_registrationOrder; }
    bool HasPurchasedNoAds() const;

    // Adds the entries (in order) unless the key was granted already; false then.
    bool GrantOnce(const std::string& key, const Entries& entries);
    bool WasGranted(const std::string& key) const;
    // The newest kept grant key that begins with the prefix, or "".
    std::string FindGrant(const std::string& prefix) const;
    // Writes the player's profile now (after a grant, before a save-data
    // counter moves on); false when the write failed.
    static bool SaveProfileNow();

    // The load handler (everything loaded, profile reset).
    void OnEverythingLoaded();

    // The inventory holding the item's kind.
    static std::shared_ptr<VLGameCore::Bank::CurrencyInventory> InventoryFor(const Item& item);

protected:
    void Init() override;
    void OnDestroy() override;

private:
    void Register(const Item& item);
    void BindProfile(const std::shared_ptr<Balancy::Data::ProfileData>& profile);
    void GiveRegistrationGift(const std::shared_ptr<Balancy::Data::ProfileData>& profile);
    void MoveLocalBankBalances();
    void OnItemChanged(const Item& item, int32_t count);

    ZUDiru::Utils::OrderedMap<std::string, std::string> m_clientIds;
    std::vector<std::string> m_registrationOrder;
    std::shared_ptr<Balancy::Data::ProfileData> m_boundProfile;
    // Grant keys while no profile is bound.
    std::vector<std::string> m_memoryGrants;
    bool m_loaded = false;
};
