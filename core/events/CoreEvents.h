#pragma once

#include "engine/runtime/Event.h"

namespace ZUDiru::UI {
class PopUpBase;
}

namespace ZUDiru::Events {

// What happens to the application: pause and quit fan-outs, pop-ups, splash,
// canvas, player and no-ads news. Holds nothing but the subscriber lists.
// A pop-up pointer is valid only during the send; keep a handle to hold on to it.
class CoreEvents {
public:
    CoreEvents() = delete;

    static engine::Event<> SystemBackPressed;
    static engine::Event<UI::PopUpBase*> PopupShown;
    static engine::Event<UI::PopUpBase*> PopupClosed;
    static engine::Event<bool> highPriorityOnApplicationPause;
    static engine::Event<bool> lowPriorityOnApplicationPause;
    static engine::Event<> highPriorityOnApplicationQuit;
    static engine::Event<> lowPriorityOnApplicationQuit;
    static engine::Event<> newPlayRecorded;
    static engine::Event<> OnIDFACompleted;
    // Delivered once: its subscribers are dropped after the send.
    static engine::Event<bool> OnSplashScreenCompleted;
    static engine::Event<> OnCanvasChanged;
    static engine::Event<> PlayerCreated;
    static engine::Event<> PlayerUpdated;
    static engine::Event<> OnNoAdsPurchased;

    static void SendSystemBackPressedEvent();
    static void SendPopupShownEvent(UI::PopUpBase* popup);
    static void SendPopupClosedEvent(UI::PopUpBase* popup);
    static void SendHighPriorityOnApplicationPauseEvent(bool pause);
    static void SendLowPriorityOnApplicationPauseEvent(bool pause);
    static void SendHighPriorityOnApplicationQuitEvent();
    static void SendLowPriorityOnApplicationQuitEvent();
    static void SendNewPlayRecordedEvent();
    static void SendOnIDFACompleted();
    static void SendOnSplashScreenCompleted(bool comingFromSplash);
    static void SendOnCanvasChangedEvent();
    static void SendPlayerCreated();
    static void SendPlayerUpdated();
    static void SendNoAdsPurchased();

    // Drops every subscriber of every event.
    static void ResetForTests();
};

}  // namespace ZUDiru::Events
