/*
 * Gives callers one entry point to services that may each be absent: a method looks up its
 * service, then forwards the call or answers a fallback. Most services arrive in the constructor,
 * some as raw pointers and some as engine handles that are resolved again on each call. The market
 * manager comes later through InitialiseCoreMarket, so market answers can change during the
 * object's life. Fallback callbacks run synchronously, inside the call that could not be served,
 * and go through a guarded runner.
 */
#include "core/facade/CoreAccess.h"

#include <exception>
#include <string>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/facade/ServerInterface.h"
#include "core/idfa/VLIDFAManager.h"
#include "core/input/VLInputController.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/notifications/LocalPushNotification.h"
#include "core/notifications/LocalPushNotificationManager.h"
#include "core/registry/MarketManager.h"
#include "core/requests/CoreRequest.h"
#include "core/requests/CoreRequestsHandler.h"
#include "core/ui/CoreUI.h"
#include "core/debug/Guarded.h"

namespace ZUDiru {

using CoreAccess = Umbrella::CoreAccess;

namespace {

// A caller's callback that throws is logged; it must not unwind through the facade.
void CallBack(const char* what, const std::function<void()>& callback) {
    // An empty callback is skipped, which lets callers leave out optional ones such as onFailed in
    // RestorePurchases. The name ends up in the log text: "BuyNoAds" gives "Umbrella BuyNoAds
    // callback failed".
    if (callback) Debugging::RunGuarded(std::string("Umbrella ") + what + " callback failed", callback);
}

}  // namespace

// The initialisers follow the member order in the class, which is the order C++ builds them in;
// that is why the input controller precedes the network settings here, though the parameters come
// the other way round. m_marketManager is not set here and stays null until InitialiseCoreMarket.
CoreAccess::CoreAccess(CoreRequests::CoreRequestsHandler* coreRequestsHandler,
                       SaveData::SaveDataManager* saveDataManager, ZUDiru::EventsQueue* eventsQueue,
                       Stats::UseStatsManager* useStatsManager,
                       engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager,
                       Utils::LocalPushNotificationManager* localPushNotificationManager, UI::CoreUI* coreUI,
                       Network::NetworkSettingsManager* networkSettingsManager,
                       engine::Handle<Input::VLInputController> inputController, IDFA::VLIDFAManager* idfaManager,
                       engine::Handle<ServerInterface> playerServer)
    : m_coreRequestsHandler(coreRequestsHandler),
      m_saveDataManager(saveDataManager),
      m_eventsQueue(eventsQueue),
      m_useStatsManager(useStatsManager),
      m_deviceSettingsManager(std::move(deviceSettingsManager)),
      m_localPushNotificationManager(localPushNotificationManager),
      m_coreUI(coreUI),
      m_inputController(std::move(inputController)),
      m_networkSettingsManager(networkSettingsManager),
      m_idfaManager(idfaManager),
      m_playerServer(std::move(playerServer)) {}

// Save data.

int32_t CoreAccess::GetInt(const std::string& bucketKey, int32_t defaultValue, const std::string& subKey) const {
    // The store takes the sub key before the default, the reverse of this method: GetInt("coins",
    // 5, "eu") becomes GetInt("coins", "eu", 5) on the store, and answers 5 when there is no
    // store.
    return m_saveDataManager ? m_saveDataManager->GetInt(bucketKey, subKey, defaultValue) : defaultValue;
}

int64_t CoreAccess::GetLong(const std::string& bucketKey, int64_t defaultValue, const std::string& subKey) const {
    return m_saveDataManager ? m_saveDataManager->GetLong(bucketKey, subKey, defaultValue) : defaultValue;
}

std::string CoreAccess::GetString(const std::string& bucketKey, const std::string& defaultValue,
                                  const std::string& subKey) const {
    // The default and the sub key are both strings, so swapping them would still compile; keep the
    // sub key second in the store call.
    return m_saveDataManager ? m_saveDataManager->GetString(bucketKey, subKey, defaultValue) : defaultValue;
}

bool CoreAccess::GetBool(const std::string& bucketKey, bool defaultValue, const std::string& subKey) const {
    return m_saveDataManager ? m_saveDataManager->GetBool(bucketKey, subKey, defaultValue) : defaultValue;
}

float CoreAccess::GetFloat(const std::string& bucketKey, float defaultValue, const std::string& subKey) const {
    return m_saveDataManager ? m_saveDataManager->GetFloat(bucketKey, subKey, defaultValue) : defaultValue;
}

void CoreAccess::SetInt(const std::string& bucketKey, int32_t value, const std::string& subKey) {
    // As with the getters, the sub key moves ahead of the value on the way to the store.
    if (m_saveDataManager) m_saveDataManager->SetInt(bucketKey, subKey, value);
}

void CoreAccess::SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey) {
    if (m_saveDataManager) m_saveDataManager->SetLong(bucketKey, subKey, value);
}

void CoreAccess::SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey) {
    // Value and sub key are both strings here too, so the compiler would not notice a wrong order.
    if (m_saveDataManager) m_saveDataManager->SetString(bucketKey, subKey, value);
}

void CoreAccess::SetBool(const std::string& bucketKey, bool value, const std::string& subKey) {
    if (m_saveDataManager) m_saveDataManager->SetBool(bucketKey, subKey, value);
}

void CoreAccess::SetFloat(const std::string& bucketKey, float value, const std::string& subKey) {
    if (m_saveDataManager) m_saveDataManager->SetFloat(bucketKey, subKey, value);
}

void CoreAccess::DeleteKey(const std::string& bucketKey, const std::string& subKey) {
    if (m_saveDataManager) m_saveDataManager->DeleteKey(bucketKey, subKey);
}

// The overload with a sub key declares no default for it, unlike the setters; a default would make
// a call with one key ambiguous.
void CoreAccess::DeleteKey(const std::string& bucketKey) {
    if (m_saveDataManager) m_saveDataManager->DeleteKey(bucketKey);
}

void CoreAccess::DeleteKeyAndSubkeys(const std::string& bucketKey) {
    if (m_saveDataManager) m_saveDataManager->DeleteKeyAndSubkeys(bucketKey);
}

void CoreAccess::TransferBucketKeyAndSubkeys(const std::string& oldKey, const std::string& newKey) {
    if (m_saveDataManager) m_saveDataManager->TransferBucketKeyAndSubkeys(oldKey, newKey);
}

void CoreAccess::SaveBucketData() {
    if (m_saveDataManager) m_saveDataManager->Save();
}

bool CoreAccess::SaveBucketOfKey(const std::string& bucketKey) {
    // False also covers a missing store, in which case no write was tried.
    return m_saveDataManager && m_saveDataManager->SaveBucketOfKey(bucketKey);
}

void CoreAccess::DeleteAllSaveData() {
    if (m_saveDataManager) m_saveDataManager->DeleteAll();
}

bool CoreAccess::BucketKeyExists(const std::string& key) const {
    return m_saveDataManager && m_saveDataManager->KeyExists(key);
}

// Market: with no market manager the market answers as an empty store, and
// failures are reported so callers do not wait.

void CoreAccess::BuyNoAds(MarketInterface::NoAdsType type, std::function<void()> purchaseSuccess,
                          std::function<void()> purchaseFailed) {
    // The callbacks are moved only on the branch that has a market, so purchaseFailed is still
    // intact for the fallback. The success callback is then dropped without being called.
    if (m_marketManager) m_marketManager->BuyNoAds(type, std::move(purchaseSuccess), std::move(purchaseFailed));
    else CallBack("BuyNoAds", purchaseFailed);
}

void CoreAccess::RestorePurchases(std::function<void()> onSuccess, std::function<void()> onFailed) {
    if (m_marketManager) m_marketManager->RestorePurchases(std::move(onSuccess), std::move(onFailed));
    else CallBack("RestorePurchases", onFailed);
}

// False also stands for a market that has not been handed over yet, so an answer read before
// InitialiseCoreMarket says nothing about what the player owns.
bool CoreAccess::HasPurchasedNoAds() const { return m_marketManager && m_marketManager->HasPurchasedNoAds(); }
bool CoreAccess::GetSubscriptionsEnabled() const {
    return m_marketManager && m_marketManager->GetSubscriptionsEnabled();
}
bool CoreAccess::GetSubscribed() const { return m_marketManager && m_marketManager->GetSubscribed(); }
bool CoreAccess::CanShowBannerCloseButton() const {
    return m_marketManager && m_marketManager->CanShowBannerCloseButton();
}
float CoreAccess::GetPriceWithProductClientID(const std::string& productCode) const {
    // 0.0f can mean that there is no market, so it should not be read as a free product.
    return m_marketManager ? m_marketManager->GetPriceWithProductClientID(productCode) : 0.0f;
}
float CoreAccess::GetNoAdsPrice() const { return m_marketManager ? m_marketManager->GetNoAdsPrice() : 0.0f; }

void CoreAccess::InitialiseCoreMarket(MarketManager* marketManager) {
    // A null argument leaves the slot open for a later call: after null, A and B in that order, A
    // is kept.
    if (!m_marketManager) m_marketManager = marketManager;
}

// Device facts.

std::optional<std::string> CoreAccess::DeviceGetLanguageCode() const {
    // The handle is resolved and checked in the same statement, so no raw pointer is kept between
    // calls.
    if (Utils::DeviceSettingsManager* manager = m_deviceSettingsManager.get()) return manager->Settings().GetLanguageCode();
    return std::nullopt;
}

std::optional<std::string> CoreAccess::DeviceGetRegion() const {
    if (Utils::DeviceSettingsManager* manager = m_deviceSettingsManager.get()) return manager->Settings().GetRegion();
    return std::nullopt;
}

// The player's backend: the first server plug-in that handles the player.

std::string CoreAccess::GetPlayerID() const {
    ServerInterface* server = m_playerServer.get();
    // An empty ID can simply mean that no server is behind the handle at the time of this call.
    return server ? server->GetPlayerID() : "";
}
std::string CoreAccess::GetGameSegmentId() const {
    ServerInterface* server = m_playerServer.get();
    return server ? server->GetGameSegmentId() : "";
}
std::string CoreAccess::GetInstallID() const {
    ServerInterface* server = m_playerServer.get();
    return server ? server->GetInstallID() : "";
}
std::string CoreAccess::GetPlatformID() const {
    ServerInterface* server = m_playerServer.get();
    return server ? server->GetPlatformID() : "";
}
bool CoreAccess::HasPlayer() const {
    ServerInterface* server = m_playerServer.get();
    // Two cases share one false: no server behind the handle, or a server that reports no player.
    return server && server->HasPlayer();
}

void CoreAccess::CreateLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                             const std::string& messageBody, const std::string& customData) {
    // Both the manager and the notification object it hands out can be null. Either way the
    // request is dropped and the caller is not told, as there is no return value or callback.
    if (!m_localPushNotificationManager) return;
    if (Utils::LocalPushNotification* notification = m_localPushNotificationManager->Settings())
        notification->SendLocalPushNotification(inMilliseconds, title, messageBody, customData);
}

// Core UI.

// A pop-up that cannot be shown counts as closed at once, so the caller goes on.
void CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText) {
    // The callback is passed without std::move because the next line still needs it when
    // ShowInfoPopUp answers false. The early return keeps it from being run here for a pop-up that
    // was shown.
    if (m_coreUI && m_coreUI->ShowInfoPopUp(closedCallback, overrideBodyText)) return;
    CallBack("ShowPopUpInfo", closedCallback);
}

engine::Handle<engine::GameObject> CoreAccess::GetCanvas() const {
    return m_coreUI ? m_coreUI->GetCanvas() : engine::Handle<engine::GameObject>();
}
void CoreAccess::SetCanvas(engine::Handle<engine::GameObject> canvas) {
    if (m_coreUI) m_coreUI->SetCanvas(std::move(canvas));
}
void CoreAccess::SetCanvasDontDestroy() {
    if (m_coreUI) m_coreUI->SetCanvasDontDestroy();
}

// Tracking consent.

// Whether the system offers a tracking prompt is a device fact.
bool CoreAccess::IsIDFAHardPopUpAvailable() const {
    // This asks the device settings and not the IDFA manager, so it can be true while
    // m_idfaManager is null; TryShowIDFAHardPopUp then only runs its callback.
    Utils::DeviceSettingsManager* manager = m_deviceSettingsManager.get();
    return manager && manager->Settings().IsHardIDFAAvailable();
}

bool CoreAccess::IsIDFASoftPopUpAvailable() const {
    Utils::DeviceSettingsManager* manager = m_deviceSettingsManager.get();
    return manager && manager->Settings().IsSoftIDFAAvailable();
}
bool CoreAccess::IsIDFAAnswered() const { return m_idfaManager && m_idfaManager->IsIDFAAnswered(); }
// Without the manager this and IsIDFAAnswered are both false, so "not rejected" alone does not
// mean that the player agreed.
bool CoreAccess::IsIDFARejected() const { return m_idfaManager && m_idfaManager->IsIDFARejected(); }

void CoreAccess::TryShowIDFASoftPopUp(std::function<void()> finished) {
    // Without the manager the callback runs before this method returns, so any state it reads must
    // be set before the call.
    if (m_idfaManager) m_idfaManager->TryShowSoftIDFAPopUp(finished);
    else CallBack("TryShowIDFASoftPopUp", finished);
}

void CoreAccess::TryShowIDFAHardPopUp(std::function<void()> finished) {
    if (m_idfaManager) m_idfaManager->TryShowHardIDFAPopUp(finished);
    else CallBack("TryShowIDFAHardPopUp", finished);
}

// Connection and input gates.

bool CoreAccess::CheckForConnectionToPlay(std::function<void()> closedCallback) {
    // A missing gate answers true, the reverse of the null checks that answer false elsewhere; the
    // same pattern here would block play for good. In that case closedCallback is not called,
    // because no pop-up was opened.
    return !m_networkSettingsManager || m_networkSettingsManager->CheckCanPlay(std::move(closedCallback));
}
bool CoreAccess::IsAirplaneMode() const {
    return m_networkSettingsManager && m_networkSettingsManager->IsInAirplaneMode();
}

bool CoreAccess::GetMouseButtonDown(int32_t fingerIndex) const {
    Input::VLInputController* input = m_inputController.get();
    // The finger index is passed on as it comes, with no range applied at this level.
    return input && input->GetMouseButtonDown(fingerIndex);
}
bool CoreAccess::GetMouseButtonUp(int32_t fingerIndex) const {
    Input::VLInputController* input = m_inputController.get();
    return input && input->GetMouseButtonUp(fingerIndex);
}
bool CoreAccess::GetMouseButton(int32_t fingerIndex) const {
    Input::VLInputController* input = m_inputController.get();
    return input && input->GetMouseButton(fingerIndex);
}

void CoreAccess::AddNewCoreServerRequest(std::shared_ptr<CoreRequests::CoreRequest> request) {
    // A null request has no error callback to report through, and the code below would dereference
    // it.
    if (!request) return;
    if (m_coreRequestsHandler) {
        // After the move the local pointer is empty, so the method must return before it reaches
        // errorCallback().
        m_coreRequestsHandler->AddNewCoreRequest(std::move(request));
        return;
    }
    // The local shared pointer keeps the request, and with it the callback, alive while the
    // callback runs. CallBack does not fit here because this callback takes the failure text as an
    // argument.
    if (const CoreRequests::CoreRequest::Callback& failed = request->errorCallback()) {
        Debugging::RunGuarded("Umbrella request error callback failed",
                              [&] { failed("AddNewCoreServerRequest() - there is no request queue"); });
    }
}

std::string CoreAccess::BeautifyJSONSubstring(const std::string& jsonData) const {
    // The helper is static, so the handler pointer only decides whether the text is formatted and
    // is not used for the call itself.
    return m_coreRequestsHandler ? CoreRequests::CoreRequestsHandler::BeautifyJsonSubstring(jsonData) : jsonData;
}

}  // namespace ZUDiru
