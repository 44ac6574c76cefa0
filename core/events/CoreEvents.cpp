/*
 * Defines the static events and the Send functions that raise them. Subscribers attach to the
 * public event objects, and a sender calls the matching Send function, which passes its arguments
 * on unchanged through Invoke. The splash event differs in that its subscriber list is emptied
 * after the send. High and low priority are separate events with no link between them here, so
 * their order is simply the order in which the caller runs the two Send functions.
 */
#include "core/events/CoreEvents.h"

namespace ZUDiru::Events {

engine::Event<> CoreEvents::SystemBackPressed;
engine::Event<UI::PopUpBase*> CoreEvents::PopupShown;
engine::Event<UI::PopUpBase*> CoreEvents::PopupClosed;
engine::Event<bool> CoreEvents::highPriorityOnApplicationPause;
engine::Event<bool> CoreEvents::lowPriorityOnApplicationPause;
engine::Event<> CoreEvents::highPriorityOnApplicationQuit;
engine::Event<> CoreEvents::lowPriorityOnApplicationQuit;
engine::Event<> CoreEvents::newPlayRecorded;
engine::Event<> CoreEvents::OnIDFACompleted;
engine::Event<bool> CoreEvents::OnSplashScreenCompleted;
engine::Event<> CoreEvents::OnCanvasChanged;
engine::Event<> CoreEvents::PlayerCreated;
engine::Event<> CoreEvents::PlayerUpdated;
engine::Event<> CoreEvents::OnNoAdsPurchased;

void CoreEvents::SendSystemBackPressedEvent() { SystemBackPressed.Invoke(); }
// The pointer is passed on without a null check, so subscribers receive exactly what the caller
// gave.
void CoreEvents::SendPopupShownEvent(UI::PopUpBase* popup) { PopupShown.Invoke(popup); }
void CoreEvents::SendPopupClosedEvent(UI::PopUpBase* popup) { PopupClosed.Invoke(popup); }
void CoreEvents::SendHighPriorityOnApplicationPauseEvent(bool pause) {
    highPriorityOnApplicationPause.Invoke(pause);
}
void CoreEvents::SendLowPriorityOnApplicationPauseEvent(bool pause) {
    lowPriorityOnApplicationPause.Invoke(pause);
}
void CoreEvents::SendHighPriorityOnApplicationQuitEvent() { highPriorityOnApplicationQuit.Invoke(); }
void CoreEvents::SendLowPriorityOnApplicationQuitEvent() { lowPriorityOnApplicationQuit.Invoke(); }
void CoreEvents::SendNewPlayRecordedEvent() { newPlayRecorded.Invoke(); }
void CoreEvents::SendOnIDFACompleted() { OnIDFACompleted.Invoke(); }

void CoreEvents::SendOnSplashScreenCompleted(bool comingFromSplash) {
    // Invoke has to come before Clear, or the subscribers would be dropped without being told. A
    // second send reaches only those who subscribed after the first.
    OnSplashScreenCompleted.Invoke(comingFromSplash);
    // The splash completes once per process; late subscribers wait for nothing.
    OnSplashScreenCompleted.Clear();
}

void CoreEvents::SendOnCanvasChangedEvent() { OnCanvasChanged.Invoke(); }
void CoreEvents::SendPlayerCreated() { PlayerCreated.Invoke(); }
void CoreEvents::SendPlayerUpdated() { PlayerUpdated.Invoke(); }
void CoreEvents::SendNoAdsPurchased() { OnNoAdsPurchased.Invoke(); }

// The lists are static and outlive a single test. An event added to this class needs its Clear
// here too, or its subscribers carry over into the next test.
void CoreEvents::ResetForTests() {
    SystemBackPressed.Clear();
    PopupShown.Clear();
    PopupClosed.Clear();
    highPriorityOnApplicationPause.Clear();
    lowPriorityOnApplicationPause.Clear();
    highPriorityOnApplicationQuit.Clear();
    lowPriorityOnApplicationQuit.Clear();
    newPlayRecorded.Clear();
    OnIDFACompleted.Clear();
    OnSplashScreenCompleted.Clear();
    OnCanvasChanged.Clear();
    PlayerCreated.Clear();
    PlayerUpdated.Clear();
    OnNoAdsPurchased.Clear();
}

}  // namespace ZUDiru::Events
