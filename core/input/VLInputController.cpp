/*
 * Polls the pointer state of a fixed number of fingers each frame and answers button queries from
 * that snapshot. Event handlers for ads and pop-ups keep a separate blocked state, and Answer
 * combines the two at query time, so sampling carries on while input is hidden. Initialise sizes
 * the arrays, subscribes the handlers and starts the coroutine that wipes the one-frame flags;
 * until it runs, queries report an invalid finger. OnDestroy removes the subscriptions.
 */
#include "core/input/VLInputController.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/ads/AdEvents.h"
#include "core/ads/AdSystemBase.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreInputInterface.h"
#include "engine/input/Input.h"

namespace ZUDiru::Input {

using Debugging::Debugger;
using Events::CoreEvents;
using VLAds::Ads::AdEvents;

namespace {
// Built on first use, so the comparison can be set before a controller exists. Every controller
// shares it.
VLInputController::PopUpMatchesTemplate& Matcher() {
    static VLInputController::PopUpMatchesTemplate matches;
    return matches;
}
}  // namespace

void VLInputController::SetPopUpMatchesTemplate(PopUpMatchesTemplate matches) { Matcher() = std::move(matches); }

// May be called again: arrays, pop-up list and ad flag start afresh. With a null handle the
// settings already held stay in force.
void VLInputController::Initialise(engine::Handle<Interface::CoreInputInterface> inputInterface) {
    if (Interface::CoreInputInterface* settings = inputInterface.get()) {
        // A negative count would turn into a huge size_t in the assigns below.
        m_maxFingerCount = std::max(0, settings->GetMaxFingerCount());
        m_stopInputDuringAds = settings->GetStopInputDuringAds();
        m_popUpsToStopInput = settings->GetPopUpsToStopInput();
    }
    m_mouseDown.assign(static_cast<size_t>(m_maxFingerCount), false);
    m_mouseDownThisFrame.assign(static_cast<size_t>(m_maxFingerCount), false);
    m_mouseUpThisFrame.assign(static_cast<size_t>(m_maxFingerCount), false);
    m_showingPopUps.clear();
    m_interstitialShowing = false;

    // Drops the handlers of an earlier call before adding them again.
    Unsubscribe();
    m_subscribed = true;
    AdEvents::AdStartedShow.Subscribe(
        [this] {
            // The setting is read when the event fires; with it off, touches still pass during an
            // ad.
            if (m_stopInputDuringAds) m_interstitialShowing = true;
        },
        this);
    AdEvents::AdShown.Subscribe(
        [this](const std::string&) {
            // The touches of the ad must not reach the game once it has gone.
            engine::Input::ResetInputAxes();
            m_interstitialShowing = false;
        },
        this);
    AdEvents::AdFailedShow.Subscribe([this] { m_interstitialShowing = false; }, this);
    CoreEvents::PopupShown.Subscribe([this](UI::PopUpBase* popUp) { OnPopUpShown(popUp); }, this);
    CoreEvents::PopupClosed.Subscribe([this](UI::PopUpBase* popUp) { OnPopUpClosed(popUp); }, this);

    // A coroutine already running works on the member arrays themselves, so it serves the resized
    // ones too.
    if (!m_clearer.IsRunning()) m_clearer = StartCoroutine(ClearAtEndOfFrame());
}

void VLInputController::Update() {
    // Sized by Initialise; nothing to sample before it.
    for (size_t at = 0; at < m_mouseDown.size(); ++at) {
        const int32_t finger = static_cast<int32_t>(at);
        m_mouseDownThisFrame[at] = engine::Input::GetPointerDown(finger);
        // Stored even while blocked, so a finger still held when the block lifts is reported as
        // down.
        m_mouseDown[at] = engine::Input::GetPointer(finger);
        m_mouseUpThisFrame[at] = engine::Input::GetPointerUp(finger);
    }
}

// Went-down and went-up last one frame: cleared after the frame's other updates.
engine::Task VLInputController::ClearAtEndOfFrame() {
    while (true) {
        co_await engine::WaitForEndOfFrame();
        // The held state needs no wipe, since Update overwrites it.
        std::fill(m_mouseDownThisFrame.begin(), m_mouseDownThisFrame.end(), false);
        std::fill(m_mouseUpThisFrame.begin(), m_mouseUpThisFrame.end(), false);
    }
}

bool VLInputController::Answer(const std::vector<bool>& values, int32_t fingerIndex) const {
    // With two fingers, 0 and 1 pass while -1 and 2 log an error. The range is checked before the
    // block, so a bad index is logged even while input is hidden.
    if (fingerIndex < 0 || fingerIndex >= static_cast<int32_t>(values.size())) {
        Debugger::Error("Finger Index is not valid: " + std::to_string(fingerIndex));
        return false;
    }
    return values[static_cast<size_t>(fingerIndex)] && !IsBlocked();
}

bool VLInputController::GetMouseButtonDown(int32_t fingerIndex) const {
    return Answer(m_mouseDownThisFrame, fingerIndex);
}

bool VLInputController::GetMouseButtonUp(int32_t fingerIndex) const { return Answer(m_mouseUpThisFrame, fingerIndex); }

bool VLInputController::GetMouseButton(int32_t fingerIndex) const { return Answer(m_mouseDown, fingerIndex); }

void VLInputController::OnPopUpShown(UI::PopUpBase* popUp) {
    const PopUpMatchesTemplate& matches = Matcher();
    if (!popUp || !matches) return;
    for (const engine::Handle<engine::GameObject>& popUpTemplate : m_popUpsToStopInput) {
        bool same = false;
        try {
            // A comparison that throws counts as no match, and the next template is still tried.
            same = matches(popUp, popUpTemplate);
        } catch (const std::exception& e) {
            Debugger::Error(std::string("VLInputController: comparing a pop-up failed: ") + e.what());
        } catch (...) {
            Debugger::Error("VLInputController: comparing a pop-up failed");
        }
        if (same) {
            // Returning at the first match adds one entry per event, even if several templates
            // fit.
            m_showingPopUps.push_back(popUp);
            return;
        }
    }
}

void VLInputController::OnPopUpClosed(UI::PopUpBase* popUp) {
    auto found = std::find(m_showingPopUps.begin(), m_showingPopUps.end(), popUp);
    // Removes one entry, so a pop-up reported as shown twice blocks until it has closed twice. One
    // that never matched is not in the list.
    if (found != m_showingPopUps.end()) m_showingPopUps.erase(found);
    // A closing pop-up clears a flag left behind by an ad that never reported
    // back, but not while an ad is still on screen: its touches must stay hidden.
    if (!VLAds::Ads::AdSystemBase::IsAdShowing()) m_interstitialShowing = false;
}

// The handlers capture this, so they must be gone before the object is. The flag makes a repeated
// call do nothing.
void VLInputController::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    AdEvents::AdStartedShow.UnsubscribeOwner(this);
    AdEvents::AdShown.UnsubscribeOwner(this);
    AdEvents::AdFailedShow.UnsubscribeOwner(this);
    CoreEvents::PopupShown.UnsubscribeOwner(this);
    CoreEvents::PopupClosed.UnsubscribeOwner(this);
}

void VLInputController::OnDestroy() {
    BaseBehaviour::OnDestroy();
    Unsubscribe();
}

}  // namespace ZUDiru::Input
