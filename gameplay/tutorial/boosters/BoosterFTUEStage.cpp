/*
 * Drives a booster's lesson as numbered steps held in m_ftueIndex: the unlock pop-up, then the bar
 * button (1), then a target on the board (2). StartFTUE opens the pop-up, and its claim, like the
 * tap on the bar button, moves on through ProgressFTUE. Derived stages override HighlightStage and
 * call EndFTUE when their target has been used. Positions are read in screen pixels and converted
 * to panel units before anything is placed. OnLevelLaidOut repeats the current step without
 * advancing it.
 */
#include "gameplay/tutorial/boosters/BoosterFTUEStage.h"

#include <cmath>

#include "core/debug/Debugger.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "gameplay/boosters/BoosterData.h"
#include "gameplay/boosters/BoosterManager.h"
#include "gameplay/boosters/BoostersConfig.h"
#include "gameplay/boosters/UIBoosterWidget.h"
#include "gameplay/tutorial/FTUEPanel.h"
#include "gameplay/tutorial/boosters/PopUpBoosterUnlocked.h"
#include "presentation/vorlen/Vorlen.h"

using engine::Vector2;
using engine::UI::RectTransform;
using ZUDiru::Debugging::Debugger;

// The open pop-up and the strip's remembered position are left out, since they belong to one
// running lesson.
BoosterFTUEStage::BoosterFTUEStage(const BoosterFTUEStage& other)
    : FTUEStage(other),
      m_boosterId(other.m_boosterId),
      m_boosterButton(other.m_boosterButton),
      m_popUpHeader(other.m_popUpHeader),
      m_tutorialHeader(other.m_tutorialHeader) {}

BoosterData* BoosterFTUEStage::Booster() const { return BoostersConfig::Get().Find(m_boosterId); }

// A button set explicitly wins over the search; otherwise the first widget with this booster's id
// decides. Null means there is no bar to point at.
RectTransform* BoosterFTUEStage::BoosterButton() const {
    if (RectTransform* button = m_boosterButton.get()) return button;
    for (const engine::Handle<UIBoosterWidget>& widget : UIBoosterWidget::Widgets()) {
        if (!widget || widget->BoosterId() != m_boosterId) continue;
        // The face the player presses, else the whole widget.
        if (engine::GameObject* unlocked = widget->GetParts().unlocked.get())
            if (engine::Handle<engine::UI::Button> face = unlocked->GetComponentInChildren<engine::UI::Button>())
                if (RectTransform* rect = face->rectTransform().get()) return rect;
        return widget->gameObject()->GetComponent<RectTransform>().get();
    }
    return nullptr;
}

void BoosterFTUEStage::SyncLevel() {
    // The booster's own data decides the level; when it is missing, the current value stays.
    if (const BoosterData* data = Booster()) m_ftueLevel = data->UnlockLevel();
}

void BoosterFTUEStage::Update() { SyncLevel(); }

bool BoosterFTUEStage::CanStartFTUE() const {
    if (m_isFtueActive || IsFTUEComplete()) return false;
    const BoosterData* data = Booster();
    if (!data) return false;
    // Starts from one below the unlock level: with an unlock level of 10, a current level of 9 or
    // more passes, so a player already further on still gets the lesson.
    return Vorlen::CurrentLevel() >= data->UnlockLevel() - 1;
}

void BoosterFTUEStage::StartFTUE() {
    // Done before the base start so that it works with the current level.
    SyncLevel();
    FTUEStage::StartFTUE();
    BoosterData* data = Booster();
    // Unlocks and grants the first uses once: a lesson started again after
    // the game was ended mid-way grants nothing more.
    BoosterManager::IntroduceBooster(m_boosterId);
    // After the introduction, so the bar shows the booster unlocked before the next step looks for
    // its button.
    UIBoosterWidget::UpdateCanvasAll();

    m_popUp = ZUDiru::UI::PopUpBase::ShowPopup<PopUpBoosterUnlocked>(PopUpBoosterUnlocked::PREFAB_PATH);
    PopUpBoosterUnlocked* popUp = m_popUp.get();
    // Without a pop-up there would be no claim to wait for, so the lesson moves straight to the
    // button step.
    if (!popUp || !data) {
        Debugger::Error("BoosterFTUEStage: no booster pop-up for " + m_ftueID);
        ProgressFTUE();
        return;
    }
    popUp->Configure(*data, Text(m_popUpHeader));
    engine::Handle<BoosterFTUEStage> self(this);
    popUp->OnClaim = [self] {
        if (BoosterFTUEStage* stage = self.get()) stage->ProgressFTUE();
    };
}

void BoosterFTUEStage::ProgressFTUE() {
    if (!m_isFtueActive) return;
    // Raised before the step is shown, because a step that cannot be shown calls ProgressFTUE
    // again from inside. Past 2 nothing more is shown.
    ++m_ftueIndex;
    if (m_ftueIndex == 1) ButtonStage(Panel());
    else if (m_ftueIndex == 2) HighlightStage(Panel());
}

void BoosterFTUEStage::OnLevelLaidOut() {
    // A restart lays new planks out: show the current step again over them.
    if (!m_isFtueActive) return;
    // At index 0 nothing is redrawn, as the pop-up is still the current step.
    if (m_ftueIndex == 1) ButtonStage(Panel());
    else if (m_ftueIndex == 2) HighlightStage(Panel());
}

void BoosterFTUEStage::ButtonStage(FTUEPanel* panel) {
    if (!panel) {
        // Nothing to press: the lesson must not hold the board's input.
        Debugger::Error("BoosterFTUEStage: no tutorial panel for " + m_ftueID);
        EndFTUE();
        return;
    }
    if (const BoosterData* data = Booster())
        panel->SetUpBoosterFTUE(data->Icon(), Text(m_tutorialHeader), data->Description());
    // No hole is passed, so the strip returns to its home position and is shown.
    KeepStripClear(*panel, nullptr);
    RectTransform* button = BoosterButton();
    RectTransform* cutout = panel->CircularCutout();
    if (!button || !cutout) {
        // No bar on screen: go straight to the board's target.
        ProgressFTUE();
        return;
    }
    const engine::Rect screen = button->screenRect();
    const Vector2 at = panel->ScreenToPanel(screen.center());
    const Vector2 size = PanelSize(*panel, {screen.xMin(), screen.yMin()}, {screen.xMax(), screen.yMax()});
    // The longer side sets the circle: a face of 160 by 120 gives 160 times the scale. The button
    // below gets the same square, so touch area and hole agree.
    const float diameter = std::max(size.x, size.y) * BUTTON_CUTOUT_SCALE;
    cutout->SetAnchoredPosition(at);
    cutout->SetSizeDelta({diameter, diameter});
    cutout->gameObject()->SetActive(true);
    engine::Handle<BoosterFTUEStage> self(this);
    panel->PlaceButton(at, {diameter, diameter}, [self] {
        if (BoosterFTUEStage* stage = self.get()) stage->OnClickedBooster();
    });
    panel->ShowTapHand(at);
}

void BoosterFTUEStage::OnClickedBooster() {
    // Leaves out late or repeated taps, which would otherwise skip a step.
    if (!m_isFtueActive || m_ftueIndex != 1) return;
    if (FTUEPanel* panel = Panel()) {
        // The round hole is closed before the next step opens its own.
        if (RectTransform* cutout = panel->CircularCutout()) cutout->gameObject()->SetActive(false);
        if (engine::UI::Button* button = panel->Button()) button->onClick().RemoveAllListeners();
    }
    ProgressFTUE();
}

// This basic version only points the hand at the bar button. It sets no tap action, so a stage
// with a board target has to override it.
void BoosterFTUEStage::HighlightStage(FTUEPanel* panel) {
    if (!panel) return;
    if (RectTransform* button = BoosterButton()) panel->ShowTapHand(panel->ScreenToPanel(button->screenRect().center()));
}

void BoosterFTUEStage::EndFTUE() {
    // Keeps a second call from taking another use.
    if (!m_isFtueActive) return;
    FTUEStage::EndFTUE();
    // The use made during the lesson (a booster introduced with no uses stays at 0).
    BoosterManager::AddBoosterUses(m_boosterId, -1);
    // Saved after the use is taken so the stored count includes it, then the widgets show the new
    // number.
    Vorlen::Save();
    UIBoosterWidget::UpdateCanvasAll();
}

// Converts both corners and subtracts, so the panel's offset drops out. Corners landing at (-50,
// -20) and (50, 10) give 100 by 30; the absolute value covers a flipped axis.
Vector2 BoosterFTUEStage::PanelSize(const FTUEPanel& panel, Vector2 screenMin, Vector2 screenMax) {
    const Vector2 a = panel.ScreenToPanel(screenMin);
    const Vector2 b = panel.ScreenToPanel(screenMax);
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Places the hole, the button and the hand on one spot. With no cutout the button and hand still
// work, so the step can be finished.
void BoosterFTUEStage::HighlightRect(FTUEPanel& panel, Vector2 at, Vector2 size, std::function<void()> action) {
    RectTransform* cutout = panel.RectangleCutout();
    if (cutout) {
        cutout->SetAnchoredPosition(at);
        cutout->SetSizeDelta(size);
        cutout->gameObject()->SetActive(true);
    }
    panel.PlaceButton(at, size, std::move(action));
    panel.ShowTapHand(at);
    if (const BoosterData* data = Booster()) {
        // The first authored description is preferred, with the tutorial header standing in when
        // there is none.
        const std::string step = m_ftueDescriptions.empty() ? Text(m_tutorialHeader) : Text(m_ftueDescriptions.front());
        panel.SetUpBoosterFTUE(data->Icon(), step, data->Description());
    }
    // Last, because it measures the hole on screen and needs its final position and size.
    KeepStripClear(panel, cutout);
}

void BoosterFTUEStage::KeepStripClear(FTUEPanel& panel, const RectTransform* hole) {
    engine::GameObject* strip = panel.GetParts().boostersPanel.get();
    RectTransform* rect = strip ? strip->GetComponent<RectTransform>().get() : nullptr;
    if (!rect) return;
    // Home is recorded once, before any shift; reading it again later would make the shifts add
    // up.
    if (!m_stripHomeKnown) {
        m_stripHome = rect->anchoredPosition();
        m_stripHomeKnown = true;
    }
    // Back home before measuring, so the shift is counted from there, and switched on again in
    // case an earlier call hid the strip.
    rect->SetAnchoredPosition(m_stripHome);
    strip->SetActive(true);
    if (!hole) return;
    const engine::Rect covered = hole->screenRect();
    const engine::Rect shown = rect->screenRect();
    if (!shown.Overlaps(covered)) return;
    // Screen pixels per panel unit, to move the strip by a screen distance.
    const float unitsPerPixel = PanelSize(panel, {0.0f, 0.0f}, {0.0f, 100.0f}).y / 100.0f;
    const float margin = 12.0f;
    const float screenTop = static_cast<float>(engine::Screen::height());
    // Screen y grows upwards. On a 1920 screen with the strip at 1300 to 1600 and the hole at 1500
    // to 1700, up is 412 and would end at 2012, too high; down is -112 and ends at 1188, which
    // fits.
    const float up = covered.yMax() + margin - shown.yMin();      // strip just above the hole
    const float down = covered.yMin() - margin - shown.yMax();    // strip just below it
    const bool upFits = shown.yMax() + up <= screenTop;
    const bool downFits = shown.yMin() + down >= 0.0f;
    float shift = 0.0f;
    // The shorter move wins when both fit, and a tie goes up.
    if (upFits && (!downFits || std::fabs(up) <= std::fabs(down))) shift = up;
    else if (downFits) shift = down;
    else {
        // With no room on either side the strip gives way, because the target must stay visible.
        strip->SetActive(false);
        return;
    }
    // Only y moves. The example's -112 pixels at 1.5 units each lower the strip by 168 units.
    rect->SetAnchoredPosition({m_stripHome.x, m_stripHome.y + shift * unitsPerPixel});
}
