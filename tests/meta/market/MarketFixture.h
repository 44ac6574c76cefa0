/*
 * Prepares the conditions purchase tests run in, so that a test only has to call Buy, step frames
 * and look at the outcome. StartGameCore resets the static state first, then points the store at
 * the test's own folder, publishes analytics and texts, and initialises the plugin last, once
 * everything it may ask for is in place. Answers gather in one list, and the storeOnline flag lets
 * a test take the store platform away or bring it back.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsManager.h"
#include "engine/scene/Resources.h"
#include "meta/market/BalancyMarket.h"
#include "meta/market/BalancyMarketEvents.h"
#include "settings/server/BalancyBootstrapEvents.h"
#include "meta/market/BalancyMarketInterface.h"
#include "meta/market/LiveOpsStore.h"
#include "meta/market/StoreItemExtensions.h"
#include "meta/shop/StoreEvents.h"
#include "platform/files/Files.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextManager.h"
#include "platform/purchases/PurchaseStore.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/store/Product.h"
#include "tests/meta/MetaLiveOpsKit.h"

namespace markettest {

// The shipped store and items over the stand-in LiveOps client and the
// scripted store platform, with the platform's file in the data folder (kept
// across a restart, like everything on the device), an analytics journal,
// and the market started as the documents load.
class MarketTest : public metatest::MetaLiveOpsTest {
protected:
    // Prices and ids come from the shipped Store.json, so an edit there can change the numbers the
    // tests expect. A failed ASSERT leaves just this function: the test is marked failed and
    // "Store" is never shipped.
    void ShipDocuments() override {
        Ship("Inventory", metatest::kInventoryDocument);
        const auto store = platform::Files::ReadAll(std::filesystem::path(engine::Resources::ContentRoot()) / "LiveOps/Store.json");
        ASSERT_TRUE(store.has_value());
        Ship("Store", *store);
    }
    void StartGameCore() override {
        BalancyMarket::ResetForTests();
        BalancyMarketInterface::ResetForTests();
        StoreEvents::ResetForTests();
        platform::purchases::PurchaseStore::ResetInstanceForTests();
        Store().SetFolder(Data() / "store");
        // The callback reads storeOnline each time it is called, so a test can flip the flag later
        // without setting the host again.
        Store().SetHost({nullptr, [this] { return storeOnline; }});
        provider = engine::GameObject::Create("Provider")->AddComponent<liveopstest::JournalProvider>();
        hub = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
        hub->Initialize({}, provider);
        ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(hub.get());
        // The shipped texts, in English.
        text = std::make_shared<VLLocalisation::Localisation::TextManager>();
        text->Initialise();
        text->SetCurrentLanguage(std::string("en"));
        VLLocalisation::Localisation::InitialiseLocalisationUmbrella(text);
        // This plugin object is gone when the function returns. Tests make their own and still
        // reach the same market.
        BalancyMarketInterface plugin;
        plugin.Initialise(plugin);
    }
    void TearDown() override {
        BalancyMarketEvents::ResetForTests();
        BalancyBootstrapEvents::DocumentsLoaded.Clear();
        MetaLiveOpsTest::TearDown();
    }

    static platform::purchases::PurchaseStore& Store() { return platform::purchases::PurchaseStore::Instance(); }
    // Gives null once the market object is destroyed, without asking for an instance that is not
    // there.
    BalancyMarket* Market() const { return BalancyMarket::Exist() ? BalancyMarket::Instance() : nullptr; }
    // Takes the document's client id, such as "coins_small", not the store id
    // "timbertumble.coins_500". An unknown id gives null.
    static std::shared_ptr<const Balancy::Models::Store::Product> Product(const std::string& clientId) {
        for (const auto& product : Balancy::DataEditor::Store::Products())
            if (product->ClientId() == clientId) return product;
        return nullptr;
    }
    // Buys and counts the answers.
    void Buy(const std::string& clientId) {
        StoreItemExtensions::Purchase(Product(clientId), [this](bool paid) { answers.push_back(paid); }, "test", "");
    }
    static size_t Lines(const std::vector<std::string>& journal, const std::string& prefix) {
        // Searching backwards from position 0 can match only at the start, so a prefix found later
        // in a line is not counted.
        return static_cast<size_t>(std::count_if(journal.begin(), journal.end(),
                                                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    // Kept in order of arrival, not of request. The fixture does not clear it, so it also runs on
    // across a restart.
    std::vector<bool> answers;
    bool storeOnline = true;
    std::shared_ptr<VLLocalisation::Localisation::TextManager> text;
};

}  // namespace markettest
