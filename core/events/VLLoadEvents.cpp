/*
 * Defines one static event, raised by its Send function and emptied by ResetForTests.
 */
#include "core/events/VLLoadEvents.h"

namespace VLGameCore::Events {

engine::Event<> VLLoadEvents::LoadScreenClosedEvent;

void VLLoadEvents::SendLoadScreenClosedEvent() { LoadScreenClosedEvent.Invoke(); }

void VLLoadEvents::ResetForTests() { LoadScreenClosedEvent.Clear(); }

}  // namespace VLGameCore::Events
