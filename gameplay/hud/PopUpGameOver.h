#pragma once

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

namespace engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace engine

class ScreenAnimator;

// The pop-up of a level whose moves ran out. Its first panel offers a revive
// for coins or for a rewarded video; giving up shows the second panel with
// replay and home. Once a choice is under way (a revive being paid or
// watched, the way home) every button is off, so a second press never buys
// a second revive.
class PopUpGameOver : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/PopUp-GameOver";
    static constexpr const char* REVIVE_PLACEMENT = "continue";
    static constexpr const char* INTERSTITIAL_PLACEMENT = "game_end_lost";
    static constexpr const char* MOVES_TEXT_KEY = "GameOver.ExtraMoves";
    static constexpr const char* PROGRESS_TEXT_KEY = "GameOver.Progress";
    // Real seconds the way home waits for an interstitial that never answers.
    static constexpr float INTERSTITIAL_WAIT_LIMIT = 8.0f;

    PopUpGameOver() = default;
    PopUpGameOver(const PopUpGameOver& other);

    // Template set-up.
    struct Controls {
        engine::Handle<engine::GameObject> outOfLivesPanel;
        engine::Handle<engine::GameObject> levelFailedPanel;
        engine::Handle<engine::GameObject> reviveRvButton;
        engine::Handle<engine::UI::Text> costText;
        engine::Handle<engine::UI::Text> movesText;
        engine::Handle<engine::UI::Text> progressText;
        // Optional bar filled with the cleared part of the board.
        engine::Handle<engine::UI::Image> progressFill;
        engine::Handle<engine::GameObject> shop;
        // Every button of the pop-up, switched off together while a choice runs.
        std::vector<engine::Handle<engine::UI::Button>> buttons;
    };
    void SetControls(Controls controls) { m_controls = std::move(controls); }
    const Controls& GetControls() const { return m_controls; }

    // Called by the level flow right after the pop-up is shown.
    void ConfigGameOverPopup(const std::string& context);

    // Buttons.
    void ReviveRv();
    void ReviveCoins();
    void OutOfMovesClose();
    void AreYouSureClose();
    void BackHome();
    void Replay();
    // The shop panel's own close (coins were short).
    void CloseShop();

    // The back button would leave the level without a revive or an end: refused.
    bool AllowHardBackButtonPress() override { return false; }

    const std::string& Context() const { return m_context; }
    // A revive or the way home is under way; the buttons are off.
    bool IsBusy() const { return m_busy; }

    // The progress text for a board fraction: "{0:N0}%" of fraction x 100.
    static std::string FormatProgress(float fraction);

    // The first game-over pop-up in the scene, or null.
    static PopUpGameOver* Find();

protected:
    void Awake() override;
    void Update() override;

private:
    void SetBusy(bool busy);
    // The player chose a revive: the loss closes with "revive" and the game
    // resumes in the funnel, before anything is paid; once per pop-up.
    void ReportReviveChosen();
    void FinishRevive();
    void FinishBackHome();

    Controls m_controls;
    std::string m_context;
    engine::Handle<ScreenAnimator> m_screenAnimator;
    bool m_busy = false;
    bool m_revived = false;
    bool m_reviveReported = false;
    bool m_wentHome = false;
    bool m_waitingForInterstitial = false;
    float m_interstitialWait = 0.0f;
};
