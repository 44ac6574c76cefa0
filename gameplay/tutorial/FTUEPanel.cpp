/*
 * Shows, places and hides the parts of the tutorial overlay. Callers convert screen points to
 * panel points, then position cut-outs, hands and the button with them. The veil is not drawn by
 * those calls: LateUpdate looks at which cut-out is shown and redraws the veil when the hole or
 * the panel size has changed. Each part is reached through a handle and skipped when it is null,
 * so a panel with only some parts still works.
 */
#include "gameplay/tutorial/FTUEPanel.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/tutorial/HandMotion.h"
#include "gameplay/tutorial/TutorialIcons.h"
#include "presentation/look/Kit.h"
#include "presentation/popups/PopUpBase.h"

using engine::Vector2;
using engine::UI::RectTransform;

namespace {

void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

bool Shown(const engine::Component* part) { return part && part->gameObject()->activeSelf(); }

}  // namespace

RectTransform* FTUEPanel::CircularCutout() const { return m_parts.circularCutout.get(); }
RectTransform* FTUEPanel::RectangleCutout() const { return m_parts.rectangleCutout.get(); }
RectTransform* FTUEPanel::TapHandFtue() const { return m_parts.tapHandFtue.get(); }
RectTransform* FTUEPanel::SwipeHandFtue() const { return m_parts.swipeHandFtue.get(); }
engine::GameObject* FTUEPanel::Background() const { return m_parts.background.get(); }
engine::UI::Button* FTUEPanel::Button() const { return m_parts.button.get(); }

void FTUEPanel::SetUpBoosterFTUE(const std::string& icon, const std::string& header, const std::string& description) {
    if (engine::GameObject* strip = m_parts.boostersPanel.get()) strip->SetActive(true);
    if (engine::GameObject* background = m_parts.background.get()) background->SetActive(true);
    if (Look::ShapeGraphic* picture = m_parts.boosterIcon.get()) {
        // Cleared first, so the picture of an earlier booster does not stay under the new one.
        picture->Clear();
        TutorialIcons::Draw(*picture, icon, 150.0f);
    }
    if (engine::UI::Text* text = m_parts.boosterHeaderText.get()) text->SetText(header);
    if (engine::UI::Text* text = m_parts.boosterDescriptionText.get()) text->SetText(description);
}

void FTUEPanel::DisableFTUE() {
    // Listeners go as well as the button, so an old action cannot fire when the button is shown
    // again.
    if (engine::UI::Button* button = m_parts.button.get()) button->onClick().RemoveAllListeners();
    if (engine::GameObject* strip = m_parts.boostersPanel.get()) strip->SetActive(false);
    SetShown(m_parts.descriptionText.get(), false);
    SetShown(m_parts.circularCutout.get(), false);
    SetShown(m_parts.rectangleCutout.get(), false);
    SetShown(m_parts.tapHandFtue.get(), false);
    if (RectTransform* swipe = m_parts.swipeHandFtue.get()) {
        swipe->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        swipe->gameObject()->SetActive(false);
    }
    if (engine::GameObject* background = m_parts.background.get()) background->SetActive(false);
    SetShown(m_parts.button.get(), false);
}

Vector2 FTUEPanel::Size() const {
    const RectTransform* rect = gameObject()->GetComponent<RectTransform>().get();
    return rect ? Vector2{rect->rect().width, rect->rect().height} : Vector2{};
}

Vector2 FTUEPanel::ScreenToPanel(Vector2 screenPoint) const {
    const RectTransform* rect = gameObject()->GetComponent<RectTransform>().get();
    Vector2 local;
    // Without a rectangle, or when the conversion fails, the result is the zero point, which is
    // the panel's centre.
    if (!rect || !engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, local))
        return {};
    // Local points are relative to the pivot; parts are placed from the centre.
    const engine::Rect r = rect->rect();
    // In a panel 1000 wide with its pivot on the left edge, the centre lies at local x 500, so a
    // local x of 700 becomes 200.
    return {local.x - r.center().x, local.y - r.center().y};
}

Vector2 FTUEPanel::ScreenCentreOf(const RectTransform* rect) {
    if (!rect) return {};
    return rect->screenRect().center();
}

void FTUEPanel::PlaceAtScreenPoint(RectTransform* part, Vector2 screenPoint) const {
    // A failed conversion is not told apart from a real point: the part then lands on the panel's
    // centre.
    if (part) part->SetAnchoredPosition(ScreenToPanel(screenPoint));
}

void FTUEPanel::ShowTapHand(Vector2 panelPoint) {
    RectTransform* hand = m_parts.tapHandFtue.get();
    if (!hand) return;
    hand->SetAnchoredPosition(panelPoint);
    // The hand hangs below its fingertip; near the bottom edge it points down from above instead.
    const float room = panelPoint.y + Size().y * 0.5f;
    // On a panel 1920 high, a point at y -800 has 160 units below it, less than HAND_REACH, so the
    // hand is mirrored. At y -700 there are 260 and it stays upright.
    const float flip = room < HAND_REACH ? -1.0f : 1.0f;
    hand->transform()->SetLocalScale({1.0f, flip, 1.0f});
    hand->gameObject()->SetActive(true);
    // Comes after position, scale and activation, so the motion restarts with the hand already in
    // its new state.
    if (HandMotion* motion = hand->gameObject()->GetComponent<HandMotion>().get()) motion->Restart();
}

void FTUEPanel::PlaceButton(Vector2 panelPoint, Vector2 size, std::function<void()> action) {
    engine::UI::Button* button = m_parts.button.get();
    if (!button) return;
    // Removed even when the new action is empty; the button then covers its rectangle but does
    // nothing when clicked.
    button->onClick().RemoveAllListeners();
    if (action) button->onClick().AddListener(std::move(action));
    if (RectTransform* rect = button->rectTransform().get()) {
        rect->SetAnchoredPosition(panelPoint);
        rect->SetSizeDelta(size);
    }
    button->gameObject()->SetActive(true);
}

void FTUEPanel::LateUpdate() {
    // Pop-ups draw under the overlay: it steps aside while one is shown.
    if (engine::UI::CanvasGroup* group = m_parts.group.get()) {
        // Alpha and raycasts change together, as an invisible group could still catch the presses
        // meant for the pop-up. The parts' own active states stay untouched, so the overlay
        // returns as it was.
        const bool popUp = ZUDiru::UI::PopUpBase::IsTherePopupActive();
        group->SetAlpha(popUp ? 0.0f : 1.0f);
        group->SetBlocksRaycasts(!popUp);
    }
    RedrawVeil();
}

void FTUEPanel::RedrawVeil() {
    Look::ShapeGraphic* veil = m_parts.veil.get();
    engine::GameObject* background = m_parts.background.get();
    // The remembered values stay as they are while the veil is hidden, so showing it again with
    // the same hole needs no redraw.
    if (!veil || !background || !background->activeSelf()) return;
    const RectTransform* hole = nullptr;
    // 0 is a veil without a hole, 1 a round hole, 2 a rectangular one. The round cut-out wins when
    // both are shown.
    int32_t kind = 0;
    if (Shown(m_parts.circularCutout.get())) {
        hole = m_parts.circularCutout.get();
        kind = 1;
    } else if (Shown(m_parts.rectangleCutout.get())) {
        hole = m_parts.rectangleCutout.get();
        kind = 2;
    }
    const Vector2 at = hole ? hole->anchoredPosition() : Vector2{};
    const Vector2 size = hole ? hole->sizeDelta() : Vector2{};
    const engine::Vector4 drawn{at.x, at.y, size.x, size.y};
    const Vector2 area = Size();
    // Runs each frame, so an unchanged veil stops here. The remembered kind starts at -1, which
    // matches no real kind, so the first pass always draws.
    if (kind == m_drawnKind && drawn == m_drawnHole && area == m_drawnSize) return;
    m_drawnKind = kind;
    m_drawnHole = drawn;
    m_drawnSize = area;
    veil->Clear();
    // Reaches 4 units past each edge: a panel of 1000 by 2000 gives half sizes of 504 and 1004.
    const Vector2 half{area.x * 0.5f + 4.0f, area.y * 0.5f + 4.0f};
    if (kind == 0) {
        veil->AddShape(Look::ShapeGraphic::RoundedRect({0.0f, 0.0f}, {half.x * 2.0f, half.y * 2.0f}, 0.0f),
                       Look::Theme::kDimmer);
        return;
    }
    // The last argument asks for a round hole; corners, centre and size are all in panel units.
    Look::Kit::AddVeilWithHole(*veil, {-half.x, -half.y}, half, at, size, kind == 1);
}
