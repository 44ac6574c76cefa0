#pragma once

namespace engine {

class Application {
public:
    // Asks the program to quit; the loop sees Engine::QuitRequested() and calls Engine::Shutdown().
    static void Quit();
    // True from the start of Engine::Shutdown (before OnApplicationQuit is sent).
    static bool isQuitting();
    static bool isFocused();
    static bool isPaused();
};

}  // namespace engine
