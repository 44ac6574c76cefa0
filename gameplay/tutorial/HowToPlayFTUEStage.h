#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "gameplay/tutorial/GenericFTUEStage.h"

class Brick;

// The first level's lesson: a pop-up, then a swipe hand over one plank after
// another, moving on each time a plank leaves the board; it completes when
// the board is empty or the level is won. The player swipes freely meanwhile
// (the stage does not stop input). A player who reaches the game past its
// level completes it at once, without showing anything.
class HowToPlayFTUEStage : public GenericFTUEStage {
public:
    // Where the hand points and how it stands: euler.z turns the swipe
    // (0 toward higher columns, 90 toward higher rows, 180, 270 the other
    // ways); scale sizes the hand.
    struct HandTutorialData {
        engine::Vector2Int brickCoord;
        engine::Vector3 euler;
        engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    };

    HowToPlayFTUEStage() = default;
    HowToPlayFTUEStage(const HowToPlayFTUEStage& other);

    void SetTutorialDatas(std::vector<HandTutorialData> datas) { m_tutorialDatas = std::move(datas); }
    const std::vector<HandTutorialData>& TutorialDatas() const { return m_tutorialDatas; }

    void StartFTUE() override;
    void PopUp_OnClaim() override;
    void ProgressFTUE() override;
    void OnLevelLaidOut() override;
    void HighlightBrick(const HandTutorialData& data);

    // The plank the hand points at now (null when hidden).
    Brick* HighlightedBrick() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    // Keeps the hand on its plank when the board is framed anew (a resized window).
    void LateUpdate() override;

private:
    // The hand settings for a plank: the first entry naming one of its cells,
    // else a hand along the plank's own axis.
    HandTutorialData DataForBrick(const Brick& brick) const;
    void HideHand();

    std::vector<HandTutorialData> m_tutorialDatas;
    engine::Handle<Brick> m_highlighted;
    // Where the hand was put, on screen, and the screen it was put on.
    engine::Vector2 m_handAt;
    engine::Vector2 m_handScreen;
    bool m_handShown = false;
    bool m_subscribed = false;
};
