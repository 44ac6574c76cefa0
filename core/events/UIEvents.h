#pragma once

#include <cstdint>
#include <functional>

#include "engine/runtime/Event.h"

namespace ZUDiru::UI {

// Pop-up count and subscription-screen announcements.
class UIEvents {
public:
    UIEvents() = delete;

    using BasicEvent = std::function<void()>;
    using BasicEvent1ArgInt = std::function<void(int32_t)>;

    // The number of pop-ups alive, the new one included.
    static engine::Event<int32_t> PopUpShown;
    // The number of pop-ups still alive.
    static engine::Event<int32_t> PopUpClosed;
    static engine::Event<> SubscriptionOpened;
    static engine::Event<> SubscriptionClosed;

    static void SendPopUpShownEvent(int32_t popupsAlive);
    static void SendPopUpClosedEvent(int32_t popupsAlive);
    static void SendSubscriptionOpenedEvent();
    static void SendSubscriptionClosedEvent();

    static void ResetForTests();
};

}  // namespace ZUDiru::UI

namespace ZUDiru::Events {
// The hub is also known under the events namespace.
using UIEvents = ZUDiru::UI::UIEvents;
}  // namespace ZUDiru::Events
