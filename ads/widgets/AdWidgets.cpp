/*
 * Drives the no-ads purchase button, fits a banner background to the banner height, and times ad
 * retries. The button works out its visibility and price again in ConfigButton, which runs when it
 * is enabled, after the purchase event and from the purchase callback. The retry timer is
 * independent of the widgets: StartRetryTimer arms it, Tick counts it down, and ResetPow returns
 * to the shortest delay.
 */
#include "ads/widgets/AdWidgets.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

#include "ads/systems/AdSystemSupport.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/facade/AdsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/progress/MarketInterface.h"
#include "core/settings/GameSettings.h"
#include "core/settings/game/GameCore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace VLAds::UI {

namespace {

// The plain decimal text of a price (2.99 -> "2.99", 3 -> "3").
std::string PriceText(float price) {
    std::ostringstream out;
    out << price;
    return out.str();
}

}  // namespace

// The event token is not copied: it belongs to the original's subscription, and the copy would
// otherwise end that one on destruction. The copy gets its own in Awake.
NoAdsButton::NoAdsButton(const NoAdsButton& other)
    : BaseBehaviour(other), m_priceText(other.m_priceText), m_priceRichText(other.m_priceRichText) {}

NoAdsButton::~NoAdsButton() { ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Unsubscribe(m_token); }

void NoAdsButton::Awake() {
    // The event callback holds a handle and checks it on each call instead of capturing a raw
    // pointer.
    engine::Handle<NoAdsButton> self(this);
    m_token = ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Subscribe([self] {
        if (NoAdsButton* button = self.get()) button->HandleNoAdsPurchased();
    });
}

void NoAdsButton::OnDestroy() {
    ZUDiru::Events::CoreEvents::OnNoAdsPurchased.Unsubscribe(m_token);
    m_token = 0;
}

void NoAdsButton::OnEnable() { ConfigButton(); }

void NoAdsButton::HandleNoAdsPurchased() { ConfigButton(); }

void NoAdsButton::ConfigButton() {
    std::shared_ptr<const VLGameSettings::GameSettings> settings = Ads::Support::Settings();
    std::shared_ptr<const VLGameSettings::GameCore> gameCore = settings ? settings->GameCore() : nullptr;
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    // Without the game settings the button is hidden and its price left alone.
    if (!gameCore) {
        gameObject()->SetActive(false);
        return;
    }
    const bool show = core && !core->HasPurchasedNoAds() && gameCore->ShowNoAds();
    // OnEnable runs this method again, so the state is touched only when it has to change.
    if (gameObject()->activeSelf() != show) gameObject()->SetActive(show);
    if (core) UpdatePriceText(PriceText(core->GetNoAdsPrice()));
}

// The rich label is a fallback, written only when there is no plain one.
void NoAdsButton::UpdatePriceText(const std::string& priceText) {
    if (engine::UI::Text* text = m_priceText.get()) text->SetText(priceText);
    else if (engine::UI::Text* rich = m_priceRichText.get()) rich->SetText(priceText);
}

void NoAdsButton::OnNoAdsPurchasePress() {
    ZUDiru::Umbrella::CoreAccess* core = ZUDiru::Umbrella::Core();
    if (!core) return;
    // In airplane mode the player gets the info pop-up and no purchase is started.
    if (core->IsAirplaneMode()) {
        core->ShowPopUpInfo();
        return;
    }
    engine::Handle<NoAdsButton> self(this);
    core->BuyNoAds(
        ZUDiru::MarketInterface::NoAdsType::NO_ADS_BUTTON,
        [self] {
            if (NoAdsButton* button = self.get()) button->ConfigButton();
        },
        nullptr);
}

void BannerBackgroundScaler::UpdateHeight() {
    engine::UI::RectTransform* rect = gameObject()->GetComponent<engine::UI::RectTransform>().get();
    ZUDiru::Umbrella::AdsAccess* ads = ZUDiru::Umbrella::Ads();
    if (!rect || !ads) return;
    // The width is kept; only the height follows the banners.
    const engine::Vector2 size = rect->sizeDelta();
    rect->SetSizeDelta({size.x, ads->GetBannersHeight()});
}

}  // namespace VLAds::UI

namespace VLAds {

namespace {
constexpr std::array<float, 4> kSequence = {5.0f, 15.0f, 35.0f, 60.0f};
void Log(const std::string& line) { ZUDiru::Debugging::Debugger::Log(line, SharedSystems::ADS); }
}  // namespace

ExponentialRetry::ExponentialRetry(std::function<void()> triggerCallback, int maxPow)
    : m_triggerCallback(std::move(triggerCallback)), m_maxPow(maxPow) {
    (void)m_maxPow;
}

// Each start moves one step along the sequence: m_retryPow 0, 1, 2 and 3 give 5, 15, 35 and 60
// seconds, and 4 or more is clamped to the last entry. Starting again while a delay runs replaces
// that delay.
void ExponentialRetry::StartRetryTimer() {
    const size_t index = std::min<size_t>(static_cast<size_t>(std::max(0.0f, m_retryPow)), kSequence.size() - 1);
    m_retryTimer = kSequence[index];
    Log("ExponentialRetry - retry in " + std::to_string(m_retryTimer) + " s, retry " + std::to_string(m_retryPow));
    m_retryPow += 1.0f;
}

void ExponentialRetry::Tick(float deltaTime) {
    // Zero or less means idle, so the callback fires once per start. Nothing is armed again here,
    // and since the timer is not touched after the callback, the callback may itself call
    // StartRetryTimer.
    if (m_retryTimer <= 0.0f) return;
    m_retryTimer -= deltaTime;
    if (m_retryTimer > 0.0f) return;
    Log("ExponentialRetry - retrying");
    if (m_triggerCallback) Ads::Support::RunCallback("ExponentialRetry", m_triggerCallback);
}

void ExponentialRetry::ResetPow() {
    Log("ExponentialRetry - reset");
    // A delay already running goes on; only the next start is back at 5 seconds.
    m_retryPow = 0.0f;
}

}  // namespace VLAds
