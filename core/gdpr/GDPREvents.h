#pragma once

#include "engine/runtime/Event.h"

namespace DEZEZO::GDPR {

// The consent state: whether tracking is allowed, announced when it is known.
class GDPREvents {
public:
    GDPREvents() = delete;

    static engine::Event<bool> GDPRCanTrackEvent;
    static void SendGDPRCanTrackEvent(bool canTrack);
    static void ResetForTests();
};

}  // namespace DEZEZO::GDPR
