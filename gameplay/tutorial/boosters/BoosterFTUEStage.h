#pragma once

#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "gameplay/tutorial/FTUEStage.h"

class BoosterData;
class PopUpBoosterUnlocked;
namespace engine::UI {
class RectTransform;
}

// A booster's lesson, at the booster's unlock level: the booster is
// introduced (unlocked, its first uses granted, once) and a pop-up shows it;
// on its claim the booster's bar button is circled with the tap hand on it;
// pressing it highlights a target on the board (the kinds decide which);
// tapping the target makes the booster act and the stage completes, taking
// the one use made meanwhile (never below 0).
class BoosterFTUEStage : public FTUEStage {
public:
    // The circle around the bar button, relative to the button.
    static constexpr float BUTTON_CUTOUT_SCALE = 1.1f;

    BoosterFTUEStage() = default;
    BoosterFTUEStage(const BoosterFTUEStage& other);

    // The booster by client id; its definition is looked up in the live config.
    void SetBoosterId(std::string clientId) { m_boosterId = std::move(clientId); }
    const std::string& BoosterId() const { return m_boosterId; }
    BoosterData* Booster() const;
    // The booster's bar button; found among the bar's buttons when unset.
    void SetBoosterButton(engine::Handle<engine::UI::RectTransform> button) { m_boosterButton = button; }
    engine::UI::RectTransform* BoosterButton() const;
    // Localisation keys of the pop-up's header and the strip's header.
    void SetHeaders(std::string popUpHeader, std::string tutorialHeader) {
        m_popUpHeader = std::move(popUpHeader);
        m_tutorialHeader = std::move(tutorialHeader);
    }

    void StartFTUE() override;
    void ProgressFTUE() override;
    void EndFTUE() override;
    bool CanStartFTUE() const override;
    void OnLevelLaidOut() override;

    // The bar button circled; pressing it goes on.
    void ButtonStage(FTUEPanel* panel);
    void OnClickedBooster();
    // The board's target highlighted; here only the hand moves to the button.
    virtual void HighlightStage(FTUEPanel* panel);

    engine::Handle<PopUpBoosterUnlocked> OpenPopUp() const { return m_popUp; }

protected:
    void Update() override;

    // The level follows the booster's unlock level (it may be tuned remotely).
    void SyncLevel();
    // Panel size of a screen rectangle given by two corners (pixels).
    static engine::Vector2 PanelSize(const FTUEPanel& panel, engine::Vector2 screenMin, engine::Vector2 screenMax);
    // Lays the rectangular cut-out, the button (to action) and the tap hand
    // over a panel rectangle; the strip names the step (the first
    // description) and moves off the rectangle.
    void HighlightRect(FTUEPanel& panel, engine::Vector2 at, engine::Vector2 size, std::function<void()> action);
    // The booster strip moved above or below the cut-out when it covers it
    // (hidden when neither side has room); back home otherwise.
    void KeepStripClear(FTUEPanel& panel, const engine::UI::RectTransform* hole);

    std::string m_boosterId;
    engine::Handle<engine::UI::RectTransform> m_boosterButton;
    std::string m_popUpHeader;
    std::string m_tutorialHeader;
    engine::Handle<PopUpBoosterUnlocked> m_popUp;
    // Where the panel's strip stands by default.
    engine::Vector2 m_stripHome;
    bool m_stripHomeKnown = false;
};
