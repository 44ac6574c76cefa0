/*
 * Holds the two consent events and the functions that raise them; AppsFlyerProvider listens to the
 * first and rechecks consent whenever it is raised.
 */
#include "core/consent/GDPREvents.h"

namespace DEZEZO::GDPR {

engine::Event<bool> GDPREvents::GDPRCanTrackEvent;
engine::Event<bool> GDPREvents::DelayedGDPRCanTrackEvent;

void GDPREvents::SendGDPRCanTrackEvent(bool canTrack) { GDPRCanTrackEvent.Invoke(canTrack); }
void GDPREvents::SendDelayedGDPRCanTrackEvent(bool canTrack) { DelayedGDPRCanTrackEvent.Invoke(canTrack); }

void GDPREvents::ResetForTests() {
    GDPRCanTrackEvent.Clear();
    DelayedGDPRCanTrackEvent.Clear();
}

}  // namespace DEZEZO::GDPR
