#pragma once

#include "ads/systems/AdPopUpContracts.h"

namespace VLAds::UI {

// Covers the screen while a rewarded video is asked for and keeps asking the
// rewarded-video system to try again, one attempt at a time, at most every
// RetryInterval; after Duration one last attempt may start, and the blocker
// finishes with that attempt's answer or is killed when none comes within
// max(1 s, OvertimeToKill). All on real time.
class RewardAdBlocker : public RewardAdBlockerBase {
public:
    RewardAdBlocker() = default;
    RewardAdBlocker(const RewardAdBlocker&) = default;

    void Initialise(IDelegate* del) override;
    void AdLoaded() override;
    void AdShowFailed() override;
    bool IsFinished() override;
    void RetryShow();

    // One frame of real time; Update calls it with the unscaled frame time.
    void Step(double unscaledDt);

    bool IsWaitingOnShowAttempt() const { return m_waitingOnShowAttemptCallback; }
    bool IsRetryPending() const { return m_pendingRetry; }
    bool IsFinishPending() const { return m_pendingFinish; }

protected:
    void Update() override;

private:
    void Answered(const char* what);

    double m_closeTimer = 0.0;
    double m_pingTimer = 0.0;
    double m_overtimeTimer = 0.0;
    bool m_finished = false;
    bool m_pendingRetry = false;
    bool m_pendingFinish = false;
    bool m_waitingOnShowAttemptCallback = true;
    IDelegate* m_delegate = nullptr;
};

// The veil over the screen while an interstitial is on its way; closing it
// lets the interstitial system end the request. At most one at a time.
class ClearInterstitialPopUp : public ZUDiru::UI::PopUpBase {
public:
    ClearInterstitialPopUp() = default;
    ClearInterstitialPopUp(const ClearInterstitialPopUp&) = default;
    ~ClearInterstitialPopUp() override;

    static void ClosePopUp();
    static ClearInterstitialPopUp* Current() { return s_thisPopup; }
    void OnClosePressed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static ClearInterstitialPopUp* s_thisPopup;
};

}  // namespace VLAds::UI
