#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/utils/objects/MonoSingleton.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class Canvas;
class CanvasScaler;
}  // namespace engine::UI

namespace VLUserInterface {

class Screen;

// The single stack of full-screen views. Every change runs one swap: the new
// top screen is switched on and loads (intro toward the screen it comes
// from); the screens taken off the stack unload (outro toward the new one)
// and are then destroyed.
//
// Screens are made from templates (engine Templates, by resource path) under
// the root canvas; call SetRootCanvas before showing the first one. A
// template whose name (without "(Clone)") is already on the stack is refused
// by push and replace; replacing at a stack level refuses only a template
// that is among the screens it keeps (the screens it takes off may be
// replaced by a new copy of themselves). Refusals and missing templates give
// null and change nothing. Destroyed screens drop out of the stack.
class ScreenManager : public ZUDiru::Utils::MonoSingleton<ScreenManager> {
public:
    static constexpr const char* TypeName = "VLUserInterface.ScreenManager";

    ScreenManager() = default;
    ScreenManager(const ScreenManager&) = default;

    // The canvas screens are created under; its scaler is taken from its object.
    void SetRootCanvas(engine::UI::Canvas* canvas);
    engine::UI::Canvas* GetCanvas() const;
    // The scaler's reference resolution (zero without a scaler).
    engine::Vector2 GetCanvasRefResolution() const;
    // Width and height of the canvas's rectangle (zero without a canvas).
    engine::Vector2 GetCanvasResolution() const;

    // Bottom first; the last entry is the current screen.
    std::vector<engine::Handle<Screen>> GetScreenStack();
    int32_t GetScreenStackCount();
    engine::Handle<Screen> GetCurrentScreen();
    // Screens taken off the stack whose swap has not run yet (normally none between calls).
    int32_t GetScreensToDestroyCount() const { return static_cast<int32_t>(m_screensToDestory.size()); }

    // The Screen of the template at that resource path; null (error line) when none.
    engine::Handle<Screen> GetScreenModel(const std::string& prefabName);
    // Whether a screen made from the template is on the stack.
    bool IsScreenAlreadyPresent(const Screen* screenTemplate);

    engine::Handle<Screen> PushScreen(const std::string& screenDir, bool pushBehind = false,
                                      bool disablePreviousScreen = false);
    engine::Handle<Screen> PushScreen(Screen* screenTemplate, bool pushBehind = false,
                                      bool disablePreviousScreen = false);
    engine::Handle<Screen> ReplaceScreen(const std::string& screenDir, bool pushBehind = false);
    engine::Handle<Screen> ReplaceScreen(Screen* screenTemplate, bool pushBehind = false);
    // Takes every screen above stackLevel off the stack and puts the new one on top.
    void ReplaceScreenAtStackLevel(const std::string& screenDir, int32_t stackLevel);
    engine::Handle<Screen> ReplaceScreenAtStackLevel(Screen* screenTemplate, int32_t stackLevel);
    engine::Handle<Screen> ReplaceAllScreens(const std::string& screenDir);
    engine::Handle<Screen> ReplaceAllScreens(Screen* screenTemplate);
    // The new top screen, or null when the stack is (or becomes) empty.
    engine::Handle<Screen> PopScreen();

protected:
    void Init() override {}

private:
    engine::Handle<Screen> CreateScreen(Screen* screenTemplate);
    void Swap(Screen* previousScreen, Screen* newScreen, bool disablePreviousScreen);
    void PruneDestroyed();
    static bool MatchesTemplate(const Screen* screen, const std::string& templateName);

    engine::Handle<engine::UI::Canvas> m_canvas;
    engine::Handle<engine::UI::CanvasScaler> m_canvasScaler;
    std::vector<engine::Handle<Screen>> m_screenStack;
    std::vector<engine::Handle<Screen>> m_screensToDestory;
};

}  // namespace VLUserInterface
