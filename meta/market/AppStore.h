#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/purchases/PurchaseStore.h"

// The client of the store platform's purchasing service, owned by the
// market. Every purchase it hands on stays pending at the platform until
// Confirm is called, which the market does once the grant is saved.
class AppStore : public platform::purchases::IStoreListener {
public:
    using Product = platform::purchases::Product;

    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnFetchedAppStoreProducts(const std::vector<Product>& products) = 0;
        virtual void OnAppStorePurchasedComplete(const Product& product) = 0;
        // The product id names the purchase that failed (empty: not known).
        virtual void OnAppStorePurchasedFailed(const std::string& reason, const std::string& productId) = 0;
    };

    // The definitions the game's documents give a store product id.
    struct Definition {
        std::string id;
        int32_t liveOpsType = 0;  // Consumable 1, NonConsumable 2, Subscription 3
        float referencePrice = 0.0f;
        std::string title;
    };

    explicit AppStore(platform::purchases::PurchaseStore& store) : m_store(store) {}
    ~AppStore() override;

    void Initialise(IDelegate* delegate) { m_delegate = delegate; }
    void FetchProducts(const std::vector<Definition>& definitions);
    bool IsInitialized() const;
    // Null when not initialised or not found.
    const Product* GetProduct(const std::string& productId) const;
    void BuyProductID(const std::string& productId);
    void RestorePurchases(std::function<void(bool)> onComplete);
    void Confirm(const std::string& productId);
    // Lets the platform deliver its answers; once per frame.
    void Update() { m_store.Update(); }

    static platform::purchases::ProductType TypeFor(int32_t liveOpsType);

    // IStoreListener
    void OnInitialized() override;
    void OnInitializeFailed(platform::purchases::InitializationFailureReason reason, const std::string& message) override;
    platform::purchases::ProcessingResult ProcessPurchase(const Product& product) override;
    void OnPurchaseFailed(const Product& product, platform::purchases::PurchaseFailureReason reason,
                          const std::string& message) override;

private:
    platform::purchases::PurchaseStore& m_store;
    IDelegate* m_delegate = nullptr;
    bool m_initialising = false;
    bool m_initialised = false;
};
