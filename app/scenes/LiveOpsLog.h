#pragma once

namespace app {

// Writes the LiveOps loading milestones to the log as they are raised, and
// with each settings update which sections the settings tree holds.
// Call once per run, before boot.
void LogLiveOpsMilestones();

}  // namespace app
