#pragma once

#include "engine/runtime/Event.h"

namespace DEZEZO::GDPR {

// Whether tracking is allowed, raised at once and again two seconds (game
// time) later each time the consent manager evaluates its rule.
class GDPREvents {
public:
    GDPREvents() = delete;

    static engine::Event<bool> GDPRCanTrackEvent;
    static engine::Event<bool> DelayedGDPRCanTrackEvent;

    static void SendGDPRCanTrackEvent(bool canTrack);
    static void SendDelayedGDPRCanTrackEvent(bool canTrack);

    static void ResetForTests();
};

}  // namespace DEZEZO::GDPR
