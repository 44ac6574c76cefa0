#pragma once

#include <functional>

#include "engine/scene/Handle.h"
#include "meta/decoration/BrushvaleState.h"
#include "presentation/popups/PopUpBase.h"

namespace engine::UI {
class Button;
}

// The build pop-up after a won level: the decoration view in build mode, the
// paint button, and once nothing more can be painted the way on. It runs its
// callback (the next level, or the home screen) once when it closes, however
// often its button is pressed.
class PopUpBrushvale : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* TypeName = "PopUpBrushvale";
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/Popup-Brushvale";

    PopUpBrushvale() = default;
    PopUpBrushvale(const PopUpBrushvale&) = default;

    void Config(std::function<void()> onComplete);
    // With the next button the player goes on; without it the pop-up goes
    // by itself m_nextFlowDelay seconds after the view has nothing more to paint.
    void SetUseNextButton(bool use) { m_useNextButton = use; }
    void SetNextFlowButton(engine::Handle<engine::UI::Button> button) { m_nextFlowButton = button; }
    void NextFlowButton();
    void NextFlow();
    bool NextFlowStarted() const { return m_nextFlowStarted; }
    // Only its own button leads on (the back press would leave the player nowhere).
    bool AllowHardBackButtonPress() override { return false; }

    float m_nextFlowDelay = 1.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnViewState(BrushvaleState state);
    static void RunOnComplete(std::function<void()> next);

    bool m_useNextButton = true;
    engine::Handle<engine::UI::Button> m_nextFlowButton;
    std::function<void()> m_onComplete;
    bool m_nextFlowStarted = false;
    float m_nextFlowTimer = -1.0f;
};

// Shown over the build view while a finished room is celebrated; the
// decoration controller opens and closes it.
class PopUpBrushvaleComplete : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* TypeName = "PopUpBrushvaleComplete";
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/Popup-BrushvaleComplete";

    PopUpBrushvaleComplete() = default;
    PopUpBrushvaleComplete(const PopUpBrushvaleComplete&) = default;
};

// The rooms open: shown once, after the level before the unlock level. Its
// button offers the build flow (when there are points to spend), then the
// home screen.
class PopUpBrushvaleUnlocked : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* TypeName = "PopUpBrushvaleUnlocked";
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/Popup-BrushvaleUnlocked";

    PopUpBrushvaleUnlocked() = default;
    PopUpBrushvaleUnlocked(const PopUpBrushvaleUnlocked&) = default;

    void OnNextPressed();
    bool AllowHardBackButtonPress() override { return false; }

private:
    bool m_pressed = false;
};
