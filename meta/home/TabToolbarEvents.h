#pragma once

#include "engine/runtime/Event.h"

// The home toolbar's hub: the toolbar, its buttons, the swipe detector, the
// sub-screen row, the selection bar, the badges and the locked message talk
// only through it.
class TabToolbarEvents {
public:
    TabToolbarEvents() = delete;

    static engine::Event<int, bool> AddNotification;       // tab, sticky
    static engine::Event<int> ClearNotification;           // tab
    static engine::Event<int, bool> TabChange;             // tab, immediately
    static engine::Event<int> Swiped;                      // +1 next tab, -1 previous
    static engine::Event<float> Dragged;                   // screen widths, + towards the next tab
    static engine::Event<> SwipeCancelled;
    static engine::Event<int> LockedTabClicked;
    static engine::Event<int> TabLocked;
    static engine::Event<int> TabUnlocked;
    static engine::Event<bool> TabChangingEnabledChanged;

    static void SendAddNotification(int tab, bool sticky) { AddNotification.Invoke(tab, sticky); }
    static void SendClearNotification(int tab) { ClearNotification.Invoke(tab); }
    static void SendTabChange(int tab, bool immediately) { TabChange.Invoke(tab, immediately); }
    static void SendSwiped(int dir) { Swiped.Invoke(dir); }
    static void SendDragged(float amount) { Dragged.Invoke(amount); }
    static void SendSwipeCancelled() { SwipeCancelled.Invoke(); }
    static void SendLockedTabClicked(int tab) { LockedTabClicked.Invoke(tab); }
    static void SendTabLocked(int tab) { TabLocked.Invoke(tab); }
    static void SendTabUnlocked(int tab) { TabUnlocked.Invoke(tab); }
    static void SendTabChangingEnabledChanged(bool enabled) { TabChangingEnabledChanged.Invoke(enabled); }

    static void ResetForTests();
};
