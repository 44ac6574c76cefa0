/*
 * Defines the static events behind the toolbar's hub, shared by the whole program, and a reset
 * that clears them together.
 */
#include "meta/home/TabToolbarEvents.h"

engine::Event<int, bool> TabToolbarEvents::AddNotification;
engine::Event<int> TabToolbarEvents::ClearNotification;
engine::Event<int, bool> TabToolbarEvents::TabChange;
engine::Event<int> TabToolbarEvents::Swiped;
engine::Event<float> TabToolbarEvents::Dragged;
engine::Event<> TabToolbarEvents::SwipeCancelled;
engine::Event<int> TabToolbarEvents::LockedTabClicked;
engine::Event<int> TabToolbarEvents::TabLocked;
engine::Event<int> TabToolbarEvents::TabUnlocked;
engine::Event<bool> TabToolbarEvents::TabChangingEnabledChanged;

// An event added above needs its Clear here too, or its subscribers carry over from one test to
// the next.
void TabToolbarEvents::ResetForTests() {
    AddNotification.Clear();
    ClearNotification.Clear();
    TabChange.Clear();
    Swiped.Clear();
    Dragged.Clear();
    SwipeCancelled.Clear();
    LockedTabClicked.Clear();
    TabLocked.Clear();
    TabUnlocked.Clear();
    TabChangingEnabledChanged.Clear();
}
