#pragma once

#include "app/program/ProgramOptions.h"

namespace app {

// Sets up the data folder, preference store and logger, boots the engine on
// the first scene and runs frames in a window or headless until quit.
// Answers the process exit code.
int RunProgram(const ProgramOptions& options);

// Asks the running program to quit through its normal quit path (signal safe).
void RequestQuitFromSignal();

}  // namespace app
