/*
 * Completes the consent step without showing a prompt: Initialise raises the completion event, and
 * both show calls run their callback before they return. The queries read stored answers through
 * the core access object and answer false until that is published.
 */
#include "core/idfa/VLIDFAManager.h"

#include <exception>
#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/sdk/BucketCore.h"
#include "core/debug/Guarded.h"

namespace ZUDiru::IDFA {

using Debugging::Debugger;
using SaveData::BucketCore;

namespace {

// A caller's callback that throws is logged; it must not unwind into the caller of the prompt.
void Finish(const char* what, const std::function<void()>& callback) {
    // The test matters because calling an empty std::function throws.
    if (callback) Debugging::RunGuarded(std::string("[IDFA] ") + what + " callback failed", callback);
}

}  // namespace

void VLIDFAManager::Initialise(engine::Handle<Interface::CoreUIInterface>, engine::Handle<Utils::DeviceSettingsManager>,
                               EventsQueue*) {
    Events::CoreEvents::SendOnIDFACompleted();
}

bool VLIDFAManager::IsIDFAAnswered() const {
    Umbrella::CoreAccess* core = Umbrella::Core();
    // Without a hard prompt on the device, a stored answer is not even looked at.
    if (!core || !core->IsIDFAHardPopUpAvailable()) return false;
    return core->GetBool(BucketCore::IDFA_HARD_ANSWERED, false);
}

bool VLIDFAManager::IsIDFARejected() const {
    if (!IsIDFAAnswered()) return false;
    Umbrella::CoreAccess* core = Umbrella::Core();
    // Acceptance defaults to true, so an answered prompt with no stored acceptance does not count
    // as rejected.
    return core && !core->GetBool(BucketCore::IDFA_HARD_ACCEPTED, true);
}

void VLIDFAManager::TryShowSoftIDFAPopUp(const std::function<void()>& finishedCallback) {
    Finish("TryShowSoftIDFAPopUp", finishedCallback);
}

void VLIDFAManager::TryShowHardIDFAPopUp(const std::function<void()>& finishedCallback) {
    Finish("TryShowHardIDFAPopUp", finishedCallback);
}

void VLIDFAManager::SetExistingTrackingEnabled() {}

}  // namespace ZUDiru::IDFA
