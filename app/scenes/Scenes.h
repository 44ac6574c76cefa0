#pragma once

namespace app {

inline constexpr const char* kFirstScene = "Bootstrap";  // Bootstrap::FIRST_SCENE_NAME

// Registers the program's scenes with the engine.
void RegisterScenes();

}  // namespace app
