#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/attribution/ProviderBase.h"
#include "engine/runtime/Event.h"

namespace VLAttribution::Attribution {

class AppsFlyerConversionValueManager;
class AppsFlyerCrossPromoManager;
class AppsFlyerEventsManager;

// The attribution SDK's provider. It decides once whether this install may use
// the SDK at all (new installs only, within the settings' hours after the
// install), and starts the SDK only when the consent rules do not apply or the
// player has given consent; it stops it again when consent is withdrawn.
// Without a developer key (a setting) the SDK never starts. Main thread.
class AppsFlyerProvider : public ProviderBase {
public:
    static constexpr int32_t DISABLE_AFTER_HOURS_DEFAULT = 2500;
    static constexpr int64_t HOURS_TO_MILLIS_COEFF = 3600000;

    AppsFlyerProvider();
    ~AppsFlyerProvider() override;

    // The SDK's developer key and where recorded events are sent; neither is built in.
    static void SetDevKey(std::string devKey);
    static bool HasDevKey();
    static void SetEventEndpoint(std::string url);
    static void ResetForTests();

    void Initialise() override;
    void DoOnApplicationPause(bool pause) override;
    void SendPurchaseEvent(const std::string& productId, float price, bool isRestored, int32_t quantity,
                           const std::string& productCategory, const std::string& currencyCode) override;
    void SendLevelAchievedEvent(int32_t level, std::optional<float> score) override;
    void SendEvent(const std::string& eventName, const EventParameters& parameters, int32_t value) override;
    void AttributeCrossPromoClick(const std::optional<CrossPromoAttributionInfo>& info, ClickCallback callback) override;
    void AttributeCrossPromoImpression(const std::optional<CrossPromoAttributionInfo>& info) override;

    // The conversion-value manager that gets the pause notifications.
    void SetConversionValueManager(AppsFlyerConversionValueManager* manager) { m_appsFlyerConversionValueManager = manager; }

    bool ShouldInitialise() const;
    bool IsStarted() const { return m_appsFlyerStarted; }
    bool HasReportedStart() const { return m_appsFlyerStartCallbackCalled; }
    bool IsUserDeclined() const { return m_userDeclined; }
    AppsFlyerEventsManager* GetEventsManager() const { return m_appsFlyerEventsManager.get(); }
    AppsFlyerConversionValueManager* GetConversionValueManager() const { return m_appsFlyerConversionValueManager; }

    // The customer user id: pretty JSON of the player's ids, keys in ordinal order.
    static std::string BuildCustomerUserId();

private:
    void SetCustomerUserID();
    void CheckGDPRState(bool canTrack);
    void StartAppsFlyer();
    void CheckUserDeclined();
    void OnAppsFlyerStarted(int32_t status);
    void InstallSender();

    AppsFlyerConversionValueManager* m_appsFlyerConversionValueManager = nullptr;
    // Made when the SDK has reported its start.
    std::unique_ptr<AppsFlyerConversionValueManager> m_ownedConversionValueManager;
    std::unique_ptr<AppsFlyerEventsManager> m_appsFlyerEventsManager;
    std::unique_ptr<AppsFlyerCrossPromoManager> m_appsFlyerCrossPromoManager;
    bool m_userDeclined = false;
    bool m_appsFlyerStarted = false;
    bool m_appsFlyerStartCallbackCalled = false;
    bool m_stopped = false;
    bool m_initialised = false;
    std::string m_appID;
    bool m_enableAppsFlyerRevenueSdk = false;
    std::vector<std::pair<engine::Event<>*, engine::EventToken>> m_plainTokens;
    std::vector<std::pair<engine::Event<const std::string&>*, engine::EventToken>> m_textTokens;
    engine::EventToken m_startedToken = 0;
    engine::EventToken m_consentToken = 0;
    engine::EventToken m_frameToken = 0;
};

}  // namespace VLAttribution::Attribution
