#include "app/scenes/LiveOpsLog.h"

#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "settings/server/BalancyBootstrapEvents.h"

namespace app {

namespace {

void Milestone(const std::string& what) {
    ZUDiru::Debugging::Debugger::Log("LiveOps milestone: " + what, SharedSystems::SERVER);
}

}  // namespace

void LogLiveOpsMilestones() {
    BalancyBootstrapEvents::LoadingInternalStatus.Subscribe(
        [](int32_t status) { Milestone("loading status " + std::to_string(status)); });
    BalancyBootstrapEvents::DocumentsLoaded.Subscribe([] { Milestone("documents loaded"); });
    BalancyBootstrapEvents::ProfileDataLoaded.Subscribe([] { Milestone("profile data loaded"); });
    BalancyBootstrapEvents::EverythingLoaded.Subscribe([] { Milestone("everything loaded"); });
    BalancyBootstrapEvents::ProfileWasReset.Subscribe([] { Milestone("profile was reset"); });
}

}  // namespace app
