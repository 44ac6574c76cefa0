#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json/OrderedMap.h"
#include "core/utils/objects/MonoSingleton.h"
#include "engine/runtime/Event.h"
#include "meta/market/AppStore.h"
#include "meta/market/LiveOpsStore.h"

namespace Balancy::Models::SmartObjects {
class StoreItem;
}

// The purchase service: the shop's real-money products by store product id,
// fetched from the store platform, bought one at a time and handed to the
// LiveOps store, which grants them. Every request is answered exactly once:
// a second request while one runs is refused at once, a purchase that fails
// or completes answers when the platform does. The platform keeps a purchase
// pending until its grant is in the written profile; one delivered again
// (after a restart, twice, or by a restore) is granted only once.
class BalancyMarket : public ZUDiru::Utils::MonoSingleton<BalancyMarket>, public AppStore::IDelegate {
public:
    static constexpr const char* TypeName = "BalancyMarket";
    static constexpr const char* ALREADY_IN_PROGRESS = "Purchase already in progress";

    using StoreItem = std::shared_ptr<const Balancy::Models::SmartObjects::StoreItem>;
    using Callback = LiveOpsStore::Callback;

    struct Entry {
        StoreItem storeItem;  // null for a custom price
        bool fetched = false;
        float referencePrice = 0.0f;
        int32_t liveOpsType = 0;
    };

    BalancyMarket();
    ~BalancyMarket() override;

    void PurchaseIAP(const std::string& productId, Callback callback);
    void PurchaseIAP(const std::string& productId, const std::string& offerGroup, Callback callback);
    // The fetched store product; null before the fetch or when unknown.
    const AppStore::Product* GetProduct(const std::string& productId) const;
    // Through the store platform; done (optional) hears whether it ran.
    void RestorePurchases(std::function<void(bool)> done = {});
    // From receipts: restores the items of the product-restore records not owned.
    void RestorePurchases(const std::vector<std::string>& productIds);
    void FetchAppstoreProducts();
    void AddCustomStoreItems(const std::vector<StoreItem>& items);
    void AddCustomPrices(const std::vector<std::string>& productIds);

    bool IsPurchaseInProgress() const { return m_inProgress; }
    const ZUDiru::Utils::OrderedMap<std::string, Entry>& Table() const { return m_table; }
    AppStore& Store() { return m_appStore; }

    static engine::Event<const std::string&> ItemRestored;

    // AppStore::IDelegate
    void OnFetchedAppStoreProducts(const std::vector<AppStore::Product>& products) override;
    void OnAppStorePurchasedComplete(const AppStore::Product& product) override;
    void OnAppStorePurchasedFailed(const std::string& reason, const std::string& productId) override;

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AddToTable(const StoreItem& item);
    void CheckReceipts();
    void Answer(Callback callback, const LiveOpsStore::Response& response);

    AppStore m_appStore;
    ZUDiru::Utils::OrderedMap<std::string, Entry> m_table;
    std::vector<std::string> m_fetchList;
    bool m_inProgress = false;
    std::string m_purchasing;
    Callback m_callback;
    std::string m_offerGroup;
    int32_t m_framesToFetch = -1;
};
