/*
 * Introduces the moves counter by taking it off the HUD and animating it back. StartFTUE stores
 * the counter's position, shrinks it to nothing at the bottom centre and opens the pop-up; the
 * claim runs ProgressFTUE, whose tweens enlarge the counter and bring it home. EndFTUE restores
 * the stored position and full scale itself, so an early end also leaves the counter in place.
 */
#include "gameplay/tutorial/MovesFTUEStage.h"

#include "core/events/GameCoreEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/MovesRemainingWidget.h"

using VLGameCore::Events::GameCoreEvents;
using engine::UI::RectTransform;

// The stored position and the animation state are not copied; StartFTUE sets the position anew.
MovesFTUEStage::MovesFTUEStage(const MovesFTUEStage& other) : GenericFTUEStage(other), m_movesPanel(other.m_movesPanel) {}

void MovesFTUEStage::Awake() {
    if (m_subscribed) return;
    m_subscribed = true;
    // The counter keeps the budget hidden until the lesson is done (it reads
    // the saved flag and the switches itself).
    GameCoreEvents::LevelGeneratedEvent.Subscribe(
        [this] {
            if (MovesRemainingWidget* widget = Widget()) widget->SetWaitForMovesTutorial(true);
        },
        this);
}

void MovesFTUEStage::OnDestroy() {
    GameCoreEvents::LevelGeneratedEvent.UnsubscribeOwner(this);
    m_subscribed = false;
}

MovesRemainingWidget* MovesFTUEStage::Widget() {
    if (RectTransform* panel = m_movesPanel.get())
        if (auto widget = panel->gameObject()->GetComponent<MovesRemainingWidget>()) return widget.get();
    // Reached when no panel is set, its object is gone or it carries no widget; the search result
    // then replaces the stored panel.
    engine::Handle<MovesRemainingWidget> found = engine::Object::FindObjectOfType<MovesRemainingWidget>(true);
    if (found) m_movesPanel = found->gameObject()->GetComponent<RectTransform>();
    return found.get();
}

RectTransform* MovesFTUEStage::MovesPanel() {
    // Called for its side effect of filling m_movesPanel, which stays empty when no counter is
    // found.
    if (!m_movesPanel) Widget();
    return m_movesPanel.get();
}

void MovesFTUEStage::StartFTUE() {
    // The counter leaves its place first: a claim may come at once.
    if (RectTransform* panel = MovesPanel()) {
        // Has to be read before the counter is moved below, as EndFTUE and the settling tween
        // return to it.
        m_defaultAnchored = panel->anchoredPosition();
        m_defaultPos = m_defaultAnchored.y;
        panel->gameObject()->SetActive(false);
        // The bottom centre of the counter's parent, in the counter's own anchoring.
        const engine::Rect parent = panel->parentRect();
        const engine::Vector2 anchor = panel->anchorMin();
        const engine::Vector2 size{panel->rect().width, panel->rect().height};
        // With a parent of 1000 by 600, anchor (1, 1) and a height of 80 this gives (-500, -560):
        // half the width to the left, and with a centred pivot the lower edge on the parent's
        // bottom.
        panel->SetAnchoredPosition({parent.width * (0.5f - anchor.x), size.y * 0.5f - parent.height * anchor.y});
        panel->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    }
    GenericFTUEStage::StartFTUE();
}

void MovesFTUEStage::PopUp_OnClaim() { ProgressFTUE(); }

void MovesFTUEStage::ProgressFTUE() {
    // Only the first call gets through, so a repeated claim cannot start the tweens twice.
    if (m_ftueIndex++ != 0) return;
    RectTransform* panel = MovesPanel();
    if (!panel) {
        EndFTUE();
        return;
    }
    panel->gameObject()->SetActive(true);
    if (MovesRemainingWidget* widget = Widget()) widget->OnMovesTutorialCompleted();
    // From here the tweens are to end the stage, and Update watches for the counter vanishing
    // under them.
    m_animating = true;
    engine::Handle<MovesFTUEStage> self(this);
    engine::Handle<RectTransform> moving(panel);
    // The counter grows for 0.2 s, waits 0.5 s, then moves and shrinks for 0.5 s, so the stage
    // ends about 1.2 s after the claim.
    engine::tween::DOScale(panel->transform(), POP_SCALE, POP_DURATION)
        .SetEase(engine::tween::Ease::OutBack)
        .OnComplete([self, moving] {
            MovesFTUEStage* stage = self.get();
            RectTransform* rect = moving.get();
            if (!stage || !rect) return;
            engine::tween::DOAnchorPos(rect, stage->m_defaultAnchored, SETTLE_DURATION)
                .SetDelay(SETTLE_DELAY)
                .OnComplete([self] {
                    if (MovesFTUEStage* s = self.get()) s->EndFTUE();
                });
            // Shares delay and duration with the move, so both finish together; only the move ends
            // the stage.
            engine::tween::DOScale(rect->transform(), 1.0f, SETTLE_DURATION).SetDelay(SETTLE_DELAY);
        });
}

void MovesFTUEStage::Update() {
    // The counter went (the level was left) mid-way: nothing would end the stage.
    if (m_isFtueActive && m_animating && !m_movesPanel) EndFTUE();
}

void MovesFTUEStage::EndFTUE() {
    // Both the last tween and Update can call this; once the stage is no longer active, a late
    // call leaves the counter alone.
    if (!m_isFtueActive) return;
    m_animating = false;
    if (RectTransform* panel = m_movesPanel.get()) {
        panel->SetAnchoredPosition(m_defaultAnchored);
        panel->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        panel->gameObject()->SetActive(true);
    }
    // Widget would search the scene if the panel were gone, so it is asked only while the panel
    // exists.
    if (MovesRemainingWidget* widget = m_movesPanel ? Widget() : nullptr) widget->OnMovesTutorialCompleted();
    GenericFTUEStage::EndFTUE();
}
