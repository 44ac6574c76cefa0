/*
 * Holds the process-wide state behind the UserProfile templates: the latest root by type, the
 * loaders, and a flag that is set once the objects-initialised event has fired. Each lives in a
 * function-local static, built on first use. Registration starts the tracking before it reads the
 * flag, so a loader registered late can load at once.
 */
#include "settings/profiles/UserProfile.h"

namespace {

struct Tracking {
    engine::EventToken token = 0;
    bool initialised = false;
};

Tracking& ObjectsTracking() {
    static Tracking tracking;
    return tracking;
}

}  // namespace

std::map<std::type_index, std::shared_ptr<Balancy::Data::ParentBaseData>>& UserProfile::TypeUserProfileInstances() {
    static std::map<std::type_index, std::shared_ptr<Balancy::Data::ParentBaseData>> instances;
    return instances;
}

std::vector<std::shared_ptr<ITemplatedUserProfile>>& UserProfile::TemplateReferences() {
    static std::vector<std::shared_ptr<ITemplatedUserProfile>> references;
    return references;
}

void UserProfile::TrackObjectsInitialised() {
    Tracking& tracking = ObjectsTracking();
    // Token 0 means not subscribed, so repeated registrations share one handler.
    if (tracking.token != 0) return;
    tracking.token = Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Subscribe(
        [] { ObjectsTracking().initialised = true; });
}

bool UserProfile::ObjectsInitialised() { return ObjectsTracking().initialised; }

void UserProfile::ResetForTests() {
    Tracking& tracking = ObjectsTracking();
    Balancy::MySmartObjectsEvents::OnSmartObjectsInitializedEvent.Unsubscribe(tracking.token);
    tracking = Tracking{};
    TemplateReferences().clear();
    TypeUserProfileInstances().clear();
    OnUserProfileLoaded.Clear();
}

