#pragma once

#include "engine/runtime/Event.h"

namespace VLGameCore::Events {

// Loading-gate news.
class VLLoadEvents {
public:
    VLLoadEvents() = delete;

    // The loading gate has closed its loading screen.
    static engine::Event<> LoadScreenClosedEvent;

    static void SendLoadScreenClosedEvent();

    static void ResetForTests();
};

}  // namespace VLGameCore::Events
