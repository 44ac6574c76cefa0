#pragma once

#include <functional>

#include "app/program/ProgramOptions.h"
#include "engine/render/DisplayList.h"

namespace app {

// Sets up the data folder, preference store and logger, boots the engine on
// the first scene and runs frames in a window or headless until quit.
// Answers the process exit code.
int RunProgram(const ProgramOptions& options);

// Where the window gets what to draw after each engine step. The list must
// stay valid until the next step. Without a source (or an empty function)
// the window shows StandInDisplayList().
using DisplayListSource = std::function<const engine::render::DisplayList&()>;
void SetDisplayListSource(DisplayListSource source);

// Nothing but the game's background, at the screen's size.
const engine::render::DisplayList& StandInDisplayList();

// Asks the running program to quit through its normal quit path (signal safe).
void RequestQuitFromSignal();

}  // namespace app
