#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/scene/Handle.h"
#include "presentation/screens/Screen.h"

class AnimatorHelper;
class BoosterData;
class UIBoosterWidget;

// The view of a running level: the top bar (level number, moves counter,
// settings) over the board. Plays the gameplay music and asks for banners
// while it is on; while a booster is aimed the top bar leaves the screen.
class GameScreen : public VLUserInterface::Screen {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Screens/Screen-GameScreen";
    static constexpr const char* SCREEN_ID = "gameplay_screen";
    static constexpr const char* ANIM_ANIM_TOPUI_ENTER01 = "Anim-TopUI-Enter01";
    static constexpr const char* ANIM_ANIM_TOPUI_EXIT01 = "Anim-TopUI-Exit01";
    static constexpr const char* ANIM_IDLE = "Idle";

    GameScreen() = default;
    GameScreen(const GameScreen& other);

    std::string GetScreenTypeName() const override { return "GameScreen"; }

    void SetTopUIAnimatorHelper(engine::Handle<AnimatorHelper> helper) { m_topUIAnimatorHelper = helper; }
    bool IsBoosterModeActive() const { return m_isBoosterModeActive; }

    // The first game screen in the loaded scenes, or null.
    static GameScreen* Find();

    // The part of the screen between the top bar (with the moves counter) at
    // rest and the booster bar, in viewport units: where the board goes.
    engine::Rect FreeViewport() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnBoosterPressed(BoosterData* booster, UIBoosterWidget* widget);
    void OnBoosterCancelled(BoosterData* booster, UIBoosterWidget* widget);
    void OnBoosterUsed(const std::string& boosterId);
    void LeaveBoosterMode();
    void LiftAboveBanner();

    engine::Handle<AnimatorHelper> m_topUIAnimatorHelper;
    bool m_isBoosterModeActive = false;
    bool m_subscribed = false;
};
