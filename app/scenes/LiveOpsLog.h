#pragma once

namespace app {

// Writes the LiveOps loading milestones to the log as they are raised.
// Call once per run, before boot.
void LogLiveOpsMilestones();

}  // namespace app
