#pragma once

#include <functional>

#include "presentation/popups/PopUpBase.h"

namespace VLAds::UI {

// What the interstitial system needs of the ad-break pop-up on its template.
class AdBreakPopupBase : public ZUDiru::UI::PopUpBase {
public:
    // show runs the interstitial; endRequest ends the request without one
    // (the player took the pop-up's other offer). Either may run, once.
    virtual void Initialize(std::function<void()> show, std::function<void()> endRequest) = 0;

protected:
    AdBreakPopupBase() = default;
    AdBreakPopupBase(const AdBreakPopupBase&) = default;
};

// What the rewarded-video system needs of the reward-ad blocker on its template.
class RewardAdBlockerBase : public ZUDiru::UI::PopUpBase {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void RetryRewardVideo() = 0;
        virtual void KillRewardAdBlocker() = 0;
    };

    virtual void Initialise(IDelegate* del) = 0;
    virtual void AdLoaded() = 0;
    virtual void AdShowFailed() = 0;
    virtual bool IsFinished() = 0;

protected:
    RewardAdBlockerBase() = default;
    RewardAdBlockerBase(const RewardAdBlockerBase&) = default;
};

}  // namespace VLAds::UI
