#pragma once

#include <functional>

#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"
#include "presentation/popups/PopUpBase.h"

namespace engine::UI {
class Text;
}

// The short celebration of a won level. After its duration (game time), or
// when the player taps Next, it calls the completion callback once (which
// leads on) and closes.
class PopUpLevelComplete : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/PopUp-LevelComplete";
    static constexpr const char* TITLE_KEY = "LevelComplete.Title";
    static constexpr const char* LEVEL_TEXT_KEY = "LevelComplete.Level";

    PopUpLevelComplete() = default;
    PopUpLevelComplete(const PopUpLevelComplete& other);

    void SetPopupDuration(float seconds) { m_popupDuration = seconds; }
    float PopupDuration() const { return m_popupDuration; }
    void SetLevelText(engine::Handle<engine::UI::Text> text) { m_levelText = text; }

    // Keeps the callback and starts the timer.
    void ConfigLevelCompletePopup(std::function<void()> callback);
    // The timer's end and the Next button: the callback (once), then close.
    void CloseLevelCompletePopup();
    // Closing by the back button would skip the lead-on: refused (the timer leads on).
    bool AllowHardBackButtonPress() override { return false; }

protected:
    void Awake() override;

private:
    float m_popupDuration = 2.0f;
    std::function<void()> m_callback;
    engine::Handle<engine::UI::Text> m_levelText;
    engine::Coroutine m_timer;
    bool m_done = false;
};
