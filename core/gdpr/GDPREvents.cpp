/*
 * Defines the one process-wide consent event; sending passes the flag to it, and this class keeps
 * no copy.
 */
#include "core/gdpr/GDPREvents.h"

namespace DEZEZO::GDPR {

engine::Event<bool> GDPREvents::GDPRCanTrackEvent;

void GDPREvents::SendGDPRCanTrackEvent(bool canTrack) { GDPRCanTrackEvent.Invoke(canTrack); }

void GDPREvents::ResetForTests() { GDPRCanTrackEvent.Clear(); }

}  // namespace DEZEZO::GDPR
