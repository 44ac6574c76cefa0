#include "gameplay/flow/ProjectBootstrap.h"

#include "settings/profiles/UserProfile.h"
#include "settings/profiles/records/VLBrushvaleData.h"

namespace {
// A second registration would make a second loader.
bool s_registered = false;
}  // namespace

void ProjectBootstrap::Start() {
    if (s_registered) return;
    s_registered = true;
    UserProfile::Register<Balancy::Data::VLBrushvaleData>();
}

void ProjectBootstrap::ResetForTests() { s_registered = false; }
