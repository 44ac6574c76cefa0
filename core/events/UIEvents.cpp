/*
 * Holds the pop-up and subscription-screen events and the functions that raise them. The pop-up
 * count comes from the caller; nothing here keeps or checks it.
 */
#include "core/events/UIEvents.h"

namespace ZUDiru::UI {

engine::Event<int32_t> UIEvents::PopUpShown;
engine::Event<int32_t> UIEvents::PopUpClosed;
engine::Event<> UIEvents::SubscriptionOpened;
engine::Event<> UIEvents::SubscriptionClosed;

void UIEvents::SendPopUpShownEvent(int32_t popupsAlive) { PopUpShown.Invoke(popupsAlive); }
void UIEvents::SendPopUpClosedEvent(int32_t popupsAlive) { PopUpClosed.Invoke(popupsAlive); }
void UIEvents::SendSubscriptionOpenedEvent() { SubscriptionOpened.Invoke(); }
void UIEvents::SendSubscriptionClosedEvent() { SubscriptionClosed.Invoke(); }

// Subscriber lists are static, so they would otherwise last from test to test.
void UIEvents::ResetForTests() {
    PopUpShown.Clear();
    PopUpClosed.Clear();
    SubscriptionOpened.Clear();
    SubscriptionClosed.Clear();
}

}  // namespace ZUDiru::UI
