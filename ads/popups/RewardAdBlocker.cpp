/*
 * Retries a rewarded video while the player waits behind a blocker, and puts a limit on that wait.
 * Step advances the timers, RetryShow asks the delegate for another attempt, and AdLoaded or
 * AdShowFailed bring back its answer. The waiting flag stops Step from asking again while an
 * answer is due. The clear pop-up below uses a static pointer to keep one instance current.
 */
#include "ads/popups/RewardAdBlocker.h"

#include <algorithm>
#include <string>

#include "ads/systems/AdSystemSupport.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/settings/ads/Ads.h"
#include "core/settings/ads/AdsRewardAdBlockerSettings.h"
#include "core/settings/ads/AdsRewardAds.h"
#include "engine/time/Time.h"

namespace VLAds::UI {

namespace {

void Log(const std::string& line) { ZUDiru::Debugging::Debugger::Log(line, SharedSystems::ADS); }

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

void RewardAdBlocker::Initialise(IDelegate* del) {
    Log("RewardAdBlocker::Init()");
    // Held as a plain pointer and not owned, so it must stay valid for as long as this component
    // steps.
    m_delegate = del;
}

void RewardAdBlocker::Update() { Step(engine::Time::unscaledDeltaTime()); }

void RewardAdBlocker::Step(double unscaledDt) {
    std::shared_ptr<const VLGameSettings::Ads> ads = Ads::Support::AdsSettings();
    // Time does not count without settings or a delegate, nor once the blocker has finished.
    if (!ads || !m_delegate || m_finished) return;
    const double dt = std::max(0.0, unscaledDt);
    if (m_pendingFinish) {
        m_overtimeTimer += dt;
        std::shared_ptr<const VLGameSettings::AdsRewardAdBlockerSettings> blocker =
            ads->RewardAds() ? ads->RewardAds()->BlockerSettings() : nullptr;
        // The overtime is at least one second: a setting of 300 ms still waits 1.0 s, while 4000
        // ms waits 4.0 s.
        const int64_t overtime = std::max<int64_t>(1000, blocker ? blocker->OvertimeToKill() : 0);
        if (m_overtimeTimer >= static_cast<double>(overtime) / 1000.0) {
            Log(std::string("RewardAdBlocker::Update() - overtimeTimer above threshold. m_waitingOnShowAttemptCallback: ") +
                Flag(m_waitingOnShowAttemptCallback) + ", m_pendingRetry: " + Flag(m_pendingRetry) +
                ", m_pendingFinish: " + Flag(m_pendingFinish));
            m_delegate->KillRewardAdBlocker();
        }
        // Once the finish is pending, no further retries are started from here.
        return;
    }
    std::shared_ptr<const VLGameSettings::AdsRewardAdBlockerSettings> blocker =
        ads->RewardAds() ? ads->RewardAds()->BlockerSettings() : nullptr;
    if (!blocker) return;
    m_closeTimer += dt;
    m_pingTimer += dt;
    if (m_closeTimer >= static_cast<double>(blocker->Duration()) / 1000.0) {
        // An attempt still unanswered at the end of the duration counts as the last one, so the
        // queued retry is dropped.
        if (m_waitingOnShowAttemptCallback) m_pendingRetry = false;
        else RetryShow();
        m_pendingFinish = true;
    } else if (m_pingTimer >= static_cast<double>(blocker->RetryInterval()) / 1000.0) {
        // An interval that runs out during an attempt is only noted; Answered starts that retry
        // when the answer arrives.
        if (!m_waitingOnShowAttemptCallback) RetryShow();
        else m_pendingRetry = true;
    }
}

void RewardAdBlocker::RetryShow() {
    Log("RewardAdBlocker::RetryShow()");
    m_pendingRetry = false;
    // Set before the delegate is called, so an answer given from within that call clears it
    // correctly.
    m_waitingOnShowAttemptCallback = true;
    m_pingTimer = 0.0;
    if (m_delegate) m_delegate->RetryRewardVideo();
}

// Loaded and failed are handled alike: either answer finishes the blocker if its time is up, or
// else releases a queued retry.
void RewardAdBlocker::Answered(const char* what) {
    Log(std::string("RewardAdBlocker::") + what + "(): m_waitingOnShowAttemptCallback: " +
        Flag(m_waitingOnShowAttemptCallback) + ", m_pendingRetry: " + Flag(m_pendingRetry) +
        ", m_pendingFinish: " + Flag(m_pendingFinish));
    m_waitingOnShowAttemptCallback = false;
    if (m_pendingFinish) m_finished = true;
    else if (m_pendingRetry) RetryShow();
}

void RewardAdBlocker::AdLoaded() { Answered("AdLoaded"); }

void RewardAdBlocker::AdShowFailed() { Answered("AdShowFailed"); }

bool RewardAdBlocker::IsFinished() {
    Log(std::string("RewardAdBlocker::IsFinished(): m_finished: ") + Flag(m_finished));
    return m_finished;
}

// ------------------------------------------------------------- clear pop-up

ClearInterstitialPopUp* ClearInterstitialPopUp::s_thisPopup = nullptr;

ClearInterstitialPopUp::~ClearInterstitialPopUp() {
    // A newer pop-up may already hold the pointer, so only its current owner clears it.
    if (s_thisPopup == this) s_thisPopup = nullptr;
}

void ClearInterstitialPopUp::Awake() {
    // The previous pop-up is closed before the pointer moves; the other way round, this one would
    // close itself.
    ClosePopUp();
    s_thisPopup = this;
}

void ClearInterstitialPopUp::ClosePopUp() {
    if (ClearInterstitialPopUp* current = s_thisPopup) current->OnClosePressed();
}

void ClearInterstitialPopUp::OnClosePressed() {
    // Released before closing, so a ClosePopUp call made meanwhile does not reach this pop-up
    // again.
    if (s_thisPopup == this) s_thisPopup = nullptr;
    Close(true);
}

void ClearInterstitialPopUp::OnDestroy() {
    PopUpBase::OnDestroy();
    // Covers a pop-up destroyed without its close button, which would otherwise leave a dangling
    // pointer.
    if (s_thisPopup == this) s_thisPopup = nullptr;
}

}  // namespace VLAds::UI
