#pragma once

#include <functional>
#include <string>

#include "core/utils/BaseBehaviour.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class Text;
}

namespace VLAds::UI {

// A shop-style button that sells the no-ads product; it hides itself once the
// product is owned or the remote settings hide it.
class NoAdsButton : public ZUDiru::Utils::BaseBehaviour {
public:
    NoAdsButton() = default;
    NoAdsButton(const NoAdsButton& other);
    ~NoAdsButton() override;

    void ConfigButton();
    void OnNoAdsPurchasePress();
    void UpdatePriceText(const std::string& priceText);
    void HandleNoAdsPurchased();

    void SetPriceLabels(engine::Handle<engine::UI::Text> plain, engine::Handle<engine::UI::Text> rich) {
        m_priceText = std::move(plain);
        m_priceRichText = std::move(rich);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UI::Text> m_priceText;
    engine::Handle<engine::UI::Text> m_priceRichText;
    engine::EventToken m_token = 0;
};

// Sizes its rectangle to the banner's height on its first frame.
class BannerBackgroundScaler : public engine::Behaviour {
public:
    BannerBackgroundScaler() = default;
    BannerBackgroundScaler(const BannerBackgroundScaler&) = default;
    void UpdateHeight();

protected:
    void Start() override { UpdateHeight(); }
};

// Marks an object as an ad's icon; no behaviour of its own.
class AndroidAdIcon : public engine::Behaviour {
public:
    AndroidAdIcon() = default;
    AndroidAdIcon(const AndroidAdIcon&) = default;
};

}  // namespace VLAds::UI

namespace VLAds {

// A retry timer with the delays 5, 15, 35, then 60 seconds for every later
// retry; its owner ticks it every frame.
class ExponentialRetry {
public:
    ExponentialRetry(std::function<void()> triggerCallback, int maxPow);

    void Tick(float deltaTime);
    void StartRetryTimer();
    void ResetPow();

    float RetryTimer() const { return m_retryTimer; }
    float RetryPow() const { return m_retryPow; }

private:
    std::function<void()> m_triggerCallback;
    int m_maxPow = 0;  // kept, not used
    float m_retryTimer = 0.0f;
    float m_retryPow = 0.0f;
};

}  // namespace VLAds
