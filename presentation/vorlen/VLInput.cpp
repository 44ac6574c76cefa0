/*
 * Passes each finger query on to the core access, which is looked up anew every time, so one that
 * appears later is picked up at the next query.
 */
#include "presentation/vorlen/VLInput.h"

#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"

using ZUDiru::Umbrella;

// Asked every frame: a missing gate answers false without a log line.

bool VLInput::GetMouseButtonDown(int32_t fingerIndex) {
    Umbrella::CoreAccess* core = Umbrella::Core();
    return core && core->GetMouseButtonDown(fingerIndex);
}

bool VLInput::GetMouseButton(int32_t fingerIndex) {
    Umbrella::CoreAccess* core = Umbrella::Core();
    return core && core->GetMouseButton(fingerIndex);
}

bool VLInput::GetMouseButtonUp(int32_t fingerIndex) {
    Umbrella::CoreAccess* core = Umbrella::Core();
    return core && core->GetMouseButtonUp(fingerIndex);
}
