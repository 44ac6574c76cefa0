#pragma once

#include <string>

namespace app {

inline constexpr const char* kFirstScene = "Bootstrap";  // Bootstrap::FIRST_SCENE_NAME

// Registers the program's scenes with the engine.
void RegisterScenes();

// The main scene becomes the named grid mini-game ("dots" or "merge"); false for another name.
bool RegisterMiniGameScene(const std::string& name);

}  // namespace app
