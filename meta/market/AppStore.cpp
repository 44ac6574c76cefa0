/*
 * Stands between the market and the platform's purchase store: requests go down to the store, and
 * the store's listener calls come back up as delegate calls. FetchProducts has to succeed first,
 * since lookups, purchases and restores are refused until OnInitialized has set its flag. A
 * purchase then runs from BuyProductID to ProcessPurchase or OnPurchaseFailed, and a delivered one
 * stays pending until Confirm. The delegate may be null, so it is checked before each call.
 */
#include "meta/market/AppStore.h"

#include <cmath>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/runtime/Application.h"

using platform::purchases::ProductType;
using ZUDiru::Debugging::Debugger;

namespace {

void Log(const std::string& text) { Debugger::Log(text, SharedSystems::MARKET); }

std::string PlatformName(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case engine::RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case engine::RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case engine::RuntimePlatform::Android: return "Android";
        case engine::RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    // Reached for a platform not listed above; the name only goes into a log line.
    return "Unknown";
}

}  // namespace

AppStore::~AppStore() {
    // m_store is a reference, so it is touched only while its address still names the live store.
    // Removing the listener keeps that store from calling into a destroyed object.
    if (platform::purchases::PurchaseStore::IsInstance(&m_store)) m_store.RemoveListener(this);
}

ProductType AppStore::TypeFor(int32_t liveOpsType) {
    switch (liveOpsType) {
        case 1: return ProductType::Consumable;
        case 3: return ProductType::Subscription;
        // Takes in 2 as well as unknown values, such as the 0 a definition has by default.
        default: return ProductType::NonConsumable;
    }
}

bool AppStore::IsInitialized() const { return m_initialised && m_store.IsInitialized(); }

void AppStore::FetchProducts(const std::vector<Definition>& definitions) {
    // Once the store is up, a repeated fetch is answered inside this call from the products
    // already known; the definitions passed in are not read.
    if (IsInitialized()) {
        if (m_delegate) m_delegate->OnFetchedAppStoreProducts(m_store.Products());
        return;
    }
    // The running initialisation will answer for this call too. After a failure the flag is down
    // again, so a later fetch can retry.
    if (m_initialising) return;
    std::vector<platform::purchases::ProductDefinition> products;
    for (const Definition& definition : definitions) {
        Log("FetchProducts: " + definition.id);
        if (definition.id.empty()) continue;
        platform::purchases::ProductDefinition product;
        product.id = definition.id;
        product.type = TypeFor(definition.liveOpsType);
        // The catalogue's float price as the decimal it stands for.
        product.referencePrice = std::round(static_cast<double>(definition.referencePrice) * 100.0) / 100.0;
        product.title = definition.title;
        products.push_back(product);
    }
    Log("AppStore: initialising the purchasing service");
    // Raised before the call, so an answer given from inside Initialize can lower it without being
    // overwritten afterwards.
    m_initialising = true;
    m_store.Initialize(std::move(products), this);
}

const AppStore::Product* AppStore::GetProduct(const std::string& productId) const {
    return IsInitialized() ? m_store.GetProduct(productId) : nullptr;
}

void AppStore::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        const std::string reason = "AppStore BuyProductID FAIL. Not initialized.";
        Log(reason);
        // The failure reaches the delegate before BuyProductID returns, so the caller must have
        // its own purchase state in place beforehand.
        if (m_delegate) m_delegate->OnAppStorePurchasedFailed(reason, productId);
        return;
    }
    const Product* product = m_store.GetProduct(productId);
    if (!product || !product->availableToPurchase) {
        const std::string reason =
            "AppStore BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase";
        Log(reason);
        if (m_delegate) m_delegate->OnAppStorePurchasedFailed(reason, productId);
        return;
    }
    Log("AppStore Purchasing product asychronously: '" + product->definition.id + "'");
    m_store.InitiatePurchase(productId);
}

void AppStore::RestorePurchases(std::function<void(bool)> onComplete) {
    // Holds onComplete by reference and serves only the early exits. Further down onComplete is
    // moved into the store's callback, so finish must not be used after that.
    auto finish = [&onComplete](bool result) {
        if (onComplete) onComplete(result);
    };
    if (!IsInitialized()) {
        Log("RestorePurchases FAIL. Not initialized.");
        finish(false);
        return;
    }
    const engine::RuntimePlatform platform = engine::Application::platform();
    // On these two platforms the restore is tried without asking SupportsRestore; elsewhere the
    // store has to report support.
    const bool apple = platform == engine::RuntimePlatform::IPhonePlayer || platform == engine::RuntimePlatform::OSXPlayer;
    if (!apple && !m_store.SupportsRestore()) {
        Log("AppStore RestorePurchases FAIL. Not supported on this platform. Current = " + PlatformName(platform));
        finish(false);
        return;
    }
    Log("AppStore RestorePurchases started ...");
    m_store.RestoreTransactions([onComplete = std::move(onComplete)](bool result, const std::string& error) {
        Log(std::string("AppStore RestorePurchases continuing: ") + (result ? "True" : "False") +
            ". If no further messages, no purchases available to restore.");
        if (!result) Debugger::Warning("restore purchase error: - " + error, SharedSystems::MARKET);
        if (onComplete) onComplete(result);
    });
}

void AppStore::Confirm(const std::string& productId) { m_store.ConfirmPendingPurchase(productId); }

void AppStore::OnInitialized() {
    Log("AppStore OnInitialized: PASS");
    m_initialising = false;
    // Both flags are settled before the delegate is called, because its handler may look products
    // up through GetProduct, which returns null until then.
    m_initialised = true;
    if (m_delegate) m_delegate->OnFetchedAppStoreProducts(m_store.Products());
}

void AppStore::OnInitializeFailed(platform::purchases::InitializationFailureReason reason, const std::string& message) {
    // Lets a later FetchProducts start over. The delegate is not told; purchases asked for
    // meanwhile are refused in BuyProductID.
    m_initialising = false;
    Log("AppStore OnInitializeFailed InitializationFailureReason:" +
        std::string(platform::purchases::InitializationFailureReasonName(reason)) +
        (message.empty() ? std::string() : " " + message));
}

platform::purchases::ProcessingResult AppStore::ProcessPurchase(const Product& product) {
    Log("AppStore ProcessPurchase:" + product.storeSpecificId);
    if (m_delegate) m_delegate->OnAppStorePurchasedComplete(product);
    // Confirmed by the market once the grant is saved; until then the platform keeps it.
    return platform::purchases::ProcessingResult::Pending;
}

void AppStore::OnPurchaseFailed(const Product& product, platform::purchases::PurchaseFailureReason reason,
                                const std::string& message) {
    const std::string why(platform::purchases::PurchaseFailureReasonName(reason));
    Log("AppStore OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId + "', PurchaseFailureReason: " + why +
        (message.empty() ? std::string() : " (" + message + ")"));
    // The definition id is handed on, as the market compares it with the id it asked to buy.
    if (m_delegate) m_delegate->OnAppStorePurchasedFailed(why, product.definition.id);
}
