#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/progress/MarketInterface.h"
#include "core/json/OrderedMap.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace ZUDiru {

class MarketManager;
namespace CoreRequests {
class CoreRequest;
}

// The core services: save data, the start-up step queue, usage statistics,
// device facts, notifications, core UI, tracking consent, connection and
// input gates, the player's backend and the market. A missing service
// answers its neutral value; a request with a callback that cannot be
// served calls its failure (or closed) callback at once, so no caller waits.
class Umbrella::CoreAccess {
public:
    CoreAccess(CoreRequests::CoreRequestsHandler* coreRequestsHandler, SaveData::SaveDataManager* saveDataManager,
               ZUDiru::EventsQueue* eventsQueue, Stats::UseStatsManager* useStatsManager,
               engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager,
               Utils::LocalPushNotificationManager* localPushNotificationManager, UI::CoreUI* coreUI,
               Network::NetworkSettingsManager* networkSettingsManager,
               engine::Handle<Input::VLInputController> inputController, IDFA::VLIDFAManager* idfaManager,
               engine::Handle<ServerInterface> playerServer);

    // Save data; without a store the getters answer the default and the setters do nothing.
    int32_t GetInt(const std::string& bucketKey, int32_t defaultValue = 0, const std::string& subKey = "") const;
    int64_t GetLong(const std::string& bucketKey, int64_t defaultValue = 0, const std::string& subKey = "") const;
    std::string GetString(const std::string& bucketKey, const std::string& defaultValue = "",
                          const std::string& subKey = "") const;
    bool GetBool(const std::string& bucketKey, bool defaultValue = false, const std::string& subKey = "") const;
    float GetFloat(const std::string& bucketKey, float defaultValue = 0.0f, const std::string& subKey = "") const;

    void SetInt(const std::string& bucketKey, int32_t value, const std::string& subKey = "");
    void SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey = "");
    void SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey = "");
    void SetBool(const std::string& bucketKey, bool value, const std::string& subKey = "");
    void SetFloat(const std::string& bucketKey, float value, const std::string& subKey = "");

    template <typename T>
    std::vector<T> GetList(const std::string& bucketKey, const std::string& subKey = "") const {
        if (!m_saveDataManager) return {};
        return m_saveDataManager->GetList<T>(bucketKey, subKey);
    }
    template <typename K, typename V>
    Utils::OrderedMap<K, V> GetDictionary(const std::string& bucketKey, const std::string& subKey = "") const {
        if (!m_saveDataManager) return {};
        return m_saveDataManager->GetDictionary<K, V>(bucketKey, subKey);
    }
    template <typename T>
    void SetList(const std::string& bucketKey, const std::vector<T>& list, const std::string& subKey = "") {
        if (m_saveDataManager) m_saveDataManager->SetList<T>(bucketKey, subKey, list);
    }
    template <typename K, typename V>
    void SetDictionary(const std::string& bucketKey, const Utils::OrderedMap<K, V>& dictionary,
                       const std::string& subKey = "") {
        if (m_saveDataManager) m_saveDataManager->SetDictionary<K, V>(bucketKey, subKey, dictionary);
    }

    void DeleteKey(const std::string& bucketKey, const std::string& subKey);
    void DeleteKey(const std::string& bucketKey);
    void DeleteKeyAndSubkeys(const std::string& bucketKey);
    void TransferBucketKeyAndSubkeys(const std::string& oldKey, const std::string& newKey);
    // Writes every changed bucket now.
    void SaveBucketData();
    // Writes the bucket of this key now (when it changed); false when it could not be made durable.
    bool SaveBucketOfKey(const std::string& bucketKey);
    // Empties every bucket in memory and its stored entry (a full wipe of the player's save data).
    void DeleteAllSaveData();
    // Whether a bucket registered the key.
    bool BucketKeyExists(const std::string& key) const;

    ZUDiru::EventsQueue* EventsQueue() const { return m_eventsQueue; }
    bool HasSaveData() const { return m_saveDataManager != nullptr; }
    Stats::UseStatsManager* GetUseStats() const { return m_useStatsManager; }

    // Market. Without a market the purchase and the restore report failure at once.
    void BuyNoAds(MarketInterface::NoAdsType type, std::function<void()> purchaseSuccess,
                  std::function<void()> purchaseFailed);
    void RestorePurchases(std::function<void()> onSuccess, std::function<void()> onFailed = {});
    bool HasPurchasedNoAds() const;
    bool GetSubscriptionsEnabled() const;
    bool GetSubscribed() const;
    bool CanShowBannerCloseButton() const;
    float GetPriceWithProductClientID(const std::string& productCode) const;
    float GetNoAdsPrice() const;
    // Keeps the first market manager it is given.
    void InitialiseCoreMarket(MarketManager* marketManager);

    // Device facts; none without the device settings.
    std::optional<std::string> DeviceGetLanguageCode() const;
    std::optional<std::string> DeviceGetRegion() const;

    // The player's backend; "" and false without one.
    std::string GetPlayerID() const;
    std::string GetGameSegmentId() const;
    std::string GetInstallID() const;
    std::string GetPlatformID() const;
    bool HasPlayer() const;

    void CreateLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                     const std::string& messageBody, const std::string& customData);

    // Core UI. An info pop-up that cannot be shown (no core UI, delegate,
    // template or canvas) counts as closed at once.
    void ShowPopUpInfo(std::function<void()> closedCallback = {}, const std::string& overrideBodyText = "");
    // The object that carries the main UI canvas; none without core UI.
    engine::Handle<engine::GameObject> GetCanvas() const;
    void SetCanvas(engine::Handle<engine::GameObject> canvas);
    void SetCanvasDontDestroy();

    // Tracking consent. Without the manager there is no prompt to show: the
    // prompt counts as not answered and the callers are called back at once.
    bool IsIDFAHardPopUpAvailable() const;
    bool IsIDFASoftPopUpAvailable() const;
    bool IsIDFAAnswered() const;
    bool IsIDFARejected() const;
    void TryShowIDFASoftPopUp(std::function<void()> finished);
    void TryShowIDFAHardPopUp(std::function<void()> finished);

    // Connection gate. Without it play may always go on.
    bool CheckForConnectionToPlay(std::function<void()> closedCallback = {});
    bool IsAirplaneMode() const;

    // Input gate; false without it.
    bool GetMouseButtonDown(int32_t fingerIndex) const;
    bool GetMouseButtonUp(int32_t fingerIndex) const;
    bool GetMouseButton(int32_t fingerIndex) const;

    // Hands a backend request to the request queue. Without the queue the
    // request's error callback is called at once.
    void AddNewCoreServerRequest(std::shared_ptr<CoreRequests::CoreRequest> request);
    // A log-line helper of the request handler; the text comes back unchanged without it.
    std::string BeautifyJSONSubstring(const std::string& jsonData) const;

private:
    CoreRequests::CoreRequestsHandler* m_coreRequestsHandler = nullptr;
    SaveData::SaveDataManager* m_saveDataManager = nullptr;
    ZUDiru::EventsQueue* m_eventsQueue = nullptr;
    Stats::UseStatsManager* m_useStatsManager = nullptr;
    engine::Handle<Utils::DeviceSettingsManager> m_deviceSettingsManager;
    Utils::LocalPushNotificationManager* m_localPushNotificationManager = nullptr;
    UI::CoreUI* m_coreUI = nullptr;
    engine::Handle<Input::VLInputController> m_inputController;
    Network::NetworkSettingsManager* m_networkSettingsManager = nullptr;
    IDFA::VLIDFAManager* m_idfaManager = nullptr;
    engine::Handle<ServerInterface> m_playerServer;
    MarketManager* m_marketManager = nullptr;
};

}  // namespace ZUDiru
