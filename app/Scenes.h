#pragma once

namespace app {

inline constexpr const char* kFirstScene = "Bootstrap";

// Registers the program's scenes with the engine.
void RegisterScenes();

}  // namespace app
