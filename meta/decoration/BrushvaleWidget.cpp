/*
 * Shows the decoration camera's picture on the UI and turns presses into decoration events. Start
 * sets up the visuals and asks the manager for the scene; the camera turns up later, so Update
 * keeps trying to point it at the widget's own texture. Widgets share that camera, and the one
 * that set its target last has it, which is why a release checks the target first. Room updates
 * and view states arrive as events and set the title, buttons and counts. The scene request and
 * the subscriptions last until OnDestroy.
 */
#include "meta/decoration/BrushvaleWidget.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "meta/decoration/Brushvale.h"
#include "meta/decoration/BrushvaleAnalytics.h"
#include "meta/decoration/BrushvaleController.h"
#include "meta/decoration/BrushvaleEvents.h"
#include "meta/decoration/BrushvaleManager.h"
#include "meta/decoration/Paintable.h"
#include "presentation/vorlen/Vorlen.h"
#include "settings/liveops/DataEditor.h"
#include "settings/models/brushvale/BrushvaleSettings.h"

namespace {

constexpr const char* kMissingText = "-KEY NOT FOUND-";

// Also false while the settings are missing, so TryLoad must test for them first, or it would
// destroy a widget that only had to wait.
bool DecorationEnabled() {
    auto settings = Balancy::DataEditor::VLBrushvale::BrushvaleSettings();
    return settings && settings->IsBrushvaleEnabled();
}

BrushvaleController* Controller() {
    BrushvaleManager* manager = BrushvaleManager::Exist() ? BrushvaleManager::Instance() : nullptr;
    return manager ? manager->BrushvaleController().get() : nullptr;
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// Skips an empty handle, which lets SetupVisuals treat both modes alike: a build widget has no
// arrows and a preview has no paint button.
template <class T>
void ShowOf(const engine::Handle<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject()->SetActive(shown);
}

}  // namespace

// --- Paint button ---

void BrushvalePaintButton::Awake() {
    // The second argument marks this button as the owner, which is how OnDestroy removes the
    // callback; left in place, it would call into a destroyed object.
    BrushvaleEvents::OnBrushvaleUpdated.Subscribe([this](engine::Handle<Brushvale>) { UpdatePaintPointCurrency(); }, this);
}

void BrushvalePaintButton::OnDestroy() { BrushvaleEvents::OnBrushvaleUpdated.UnsubscribeOwner(this); }

void BrushvalePaintButton::OnPointerDown(engine::UI::PointerEventData&) { Press(); }
void BrushvalePaintButton::OnPointerUp(engine::UI::PointerEventData&) { Release(); }

// Sends the start event once per hold: a second press is ignored until Release clears the flag.
void BrushvalePaintButton::Press() {
    if (m_buttonPressed) return;
    m_buttonPressed = true;
    BrushvaleEvents::SendBrushvaleBuildEvent(true);
}

// Reached from both pointer-up and OnDisable. Whichever comes first sends the stop event, and a
// release without a press sends nothing.
void BrushvalePaintButton::Release() {
    if (!m_buttonPressed) return;
    m_buttonPressed = false;
    BrushvaleEvents::SendBrushvaleBuildEvent(false);
}

// A button hidden or taken away while held lets go of the paint.
void BrushvalePaintButton::OnDisable() { Release(); }

void BrushvalePaintButton::Update() {
    if (m_buttonPressed) UpdatePaintPointCurrency();
}

void BrushvalePaintButton::UpdatePaintPointCurrency() {
    BrushvaleController* controller = Controller();
    engine::UI::Text* text = m_paintPointsCurrencyText.get();
    if (!controller || !text) return;
    text->SetText(std::to_string(std::max<int64_t>(0, controller->RemainingPaintPoints())));
}

// --- Widget ---

void BrushvaleWidget::Awake() {
    m_subscribed = true;
    BrushvaleEvents::OnBrushvaleUpdated.Subscribe([this](engine::Handle<Brushvale> room) { OnBrushvaleUpdated(room); }, this);
    // The view states come from painting: a preview beside a build view keeps its own.
    BrushvaleEvents::OnBrushvaleViewState.Subscribe(
        [this](BrushvaleState state) {
            if (!m_isPreview) SetupVisuals(state);
        },
        this);
}

// Adds listeners without removing earlier ones, so set the arrows only once. The listeners hold a
// handle, not the bare pointer, and do nothing once the widget is gone.
void BrushvaleWidget::SetParts(Parts parts) {
    m_parts = std::move(parts);
    engine::Handle<BrushvaleWidget> self(this);
    if (engine::UI::Button* next = m_parts.next.get()) {
        next->onClick().AddListener([self] {
            if (self) self->NextBrushvale();
        });
    }
    if (engine::UI::Button* previous = m_parts.previous.get()) {
        previous->onClick().AddListener([self] {
            if (self) self->PreviousBrushvale();
        });
    }
}

// Start calls this before TryLoad, so the manager has the button and picture before the scene is
// requested; either handle may be empty. Only a build widget opens the analytics, matching the end
// sent in OnDestroy.
void BrushvaleWidget::Config() {
    if (BrushvaleManager* manager = BrushvaleManager::Instance()) {
        engine::Handle<engine::Transform> button;
        if (BrushvalePaintButton* paint = m_parts.paintButton.get()) button = engine::Handle<engine::Transform>(paint->transform());
        engine::Handle<engine::UI::RectTransform> picture;
        if (engine::UI::RawImage* image = m_parts.picture.get()) picture = image->rectTransform();
        manager->CacheBrushvaleWidgetProperties(button, picture);
    }
    SetupVisuals(m_isPreview ? BrushvaleState::PREVIEW : BrushvaleState::BUILD);
    if (!m_isPreview) {
        BrushvaleAnalytics::PopulateDataPacket();
        BrushvaleAnalytics::SendBrushvaleStartAnalytic();
    }
}

// PREVIEW shows the arrows and title, BUILD the title and paint button, NEXT only the continue
// button, BLANK none of them. m_shownState is set first because OnBrushvaleUpdated, called last in
// preview, reads it when it hides an arrow that leads nowhere.
void BrushvaleWidget::SetupVisuals(BrushvaleState state) {
    m_shownState = state;
    const bool preview = state == BrushvaleState::PREVIEW;
    ShowOf(m_parts.previous, preview);
    ShowOf(m_parts.next, preview);
    Show(m_parts.title, preview || state == BrushvaleState::BUILD);
    ShowOf(m_parts.paintButton, state == BrushvaleState::BUILD);
    ToggleNextFlowButton(state == BrushvaleState::NEXT);
    if (BrushvaleController* controller = Controller()) {
        if (preview) OnBrushvaleUpdated(controller->VisibleBrushvale());
    }
}

void BrushvaleWidget::ToggleNextFlowButton(bool enable) { ShowOf(m_parts.nextFlow, enable); }

void BrushvaleWidget::NextBrushvale() { BrushvaleEvents::SendBrushvaleQueuePreviewEvent(false); }
void BrushvaleWidget::PreviousBrushvale() { BrushvaleEvents::SendBrushvaleQueuePreviewEvent(true); }

void BrushvaleWidget::OnBrushvaleUpdated(engine::Handle<Brushvale> room) {
    if (!room) return;
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (!manager) return;
    const int index = room->BrushvaleIndex();
    // Rooms up to the active index count as reached: with index 2 active, 0 to 2 show their names
    // and 3 shows m_lockedBrushvaleName.
    const bool reached = manager->ActiveBrushvaleIndex() >= index;
    if (engine::UI::Text* title = m_parts.titleText.get()) {
        std::string name = m_lockedBrushvaleName;
        if (reached) {
            name = Vorlen::GetLocalisedText(TITLE_KEY_PREFIX + room->BrushvaleID());
            if (name.empty() || name == kMissingText) name = room->GetBrushvaleName();
        }
        title->SetText(name);
    }
    // With a count of 5, index 4 loses the title and the next arrow, and index 0 loses the
    // previous arrow.
    const bool last = index >= manager->BrushvaleCount() - 1;
    const bool preview = m_shownState == BrushvaleState::PREVIEW;
    Show(m_parts.title, !last && (preview || m_shownState == BrushvaleState::BUILD));
    ShowOf(m_parts.next, !last && preview);
    ShowOf(m_parts.previous, index > 0 && preview);
}

void BrushvaleWidget::Start() {
    Config();
    TryLoad();
}

// Without settings it returns and Update calls it again on the next frame; with decoration
// switched off it removes the widget's whole object; otherwise it requests the scene.
void BrushvaleWidget::TryLoad() {
    // A view made before the LiveOps data came waits for them.
    if (!Balancy::DataEditor::VLBrushvale::BrushvaleSettings()) {
        m_waitingForSettings = true;
        return;
    }
    m_waitingForSettings = false;
    if (!DecorationEnabled()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (BrushvaleManager* manager = BrushvaleManager::Instance()) {
        manager->SetupOrderedBrushvales();
        // Marks the request that this widget must give back in OnDestroy; TakeCamera does nothing
        // until it is set.
        m_holdsScene = true;
        manager->LoadBrushvaleScene(m_isPreview ? BrushvaleState::PREVIEW : BrushvaleState::BUILD);
    }
    TakeCamera();
}

void BrushvaleWidget::OnEnable() { TakeCamera(); }
void BrushvaleWidget::OnDisable() { ReleaseCamera(); }

void BrushvaleWidget::TakeCamera() {
    if (!m_holdsScene) return;
    BrushvaleManager* manager = BrushvaleManager::Exist() ? BrushvaleManager::Instance() : nullptr;
    engine::Camera* camera = manager ? manager->BrushvaleCamera().get() : nullptr;
    engine::UI::RawImage* picture = m_parts.picture.get();
    if (!camera || !picture) return;
    if (!m_texture) {
        // The picture's shape at a size that stays sharp on a phone.
        const engine::Vector2 size = picture->rectTransform()->sizeDelta();
        // Scales the longer side to 720: a picture of 860 x 780 gives a texture of about 720 x
        // 653. The limits of 1 and 64 keep a zero size from dividing by zero or making an empty
        // texture.
        const float scale = 720.0f / std::max(1.0f, std::max(size.x, size.y));
        m_texture = std::make_shared<engine::RenderTexture>(std::max(64, static_cast<int>(size.x * scale)),
                                                            std::max(64, static_cast<int>(size.y * scale)), 16);
    }
    if (camera->targetTexture() != m_texture) camera->SetTargetTexture(m_texture);
    camera->SetEnabled(true);
    picture->SetTexture(m_texture);
}

void BrushvaleWidget::ReleaseCamera() {
    BrushvaleManager* manager = BrushvaleManager::Exist() ? BrushvaleManager::Instance() : nullptr;
    engine::Camera* camera = manager ? manager->BrushvaleCamera().get() : nullptr;
    // Disables the camera only while it still draws into this texture, so a widget being hidden
    // can't switch it off for another that has taken it over. The target stays set, and Update
    // later sees the disabled camera and turns it on again.
    if (camera && m_texture && camera->targetTexture() == m_texture) camera->SetEnabled(false);
}

void BrushvaleWidget::Update() {
    if (m_waitingForSettings) TryLoad();
    // The camera comes with the scene, a few frames after the request; a
    // widget shown again over another takes it back.
    if (m_holdsScene) {
        BrushvaleManager* manager = BrushvaleManager::Instance();
        engine::Camera* camera = manager ? manager->BrushvaleCamera().get() : nullptr;
        // A page slid off screen costs no drawing of the rooms.
        const bool onScreen = OnScreen();
        if (!onScreen) {
            ReleaseCamera();
        } else if (camera && (camera->targetTexture() != m_texture || !camera->enabled())) {
            TakeCamera();
        }
    }
    if (!m_isPreview && engine::Input::GetPointerDown(0)) BrushvaleAnalytics::IncrementTap();
    PlaceDisplay();
}

// Tests for overlap using corner 0 (lowest x and y) and corner 2 (highest). Touching edges don't
// count: with a screen from 0 to 1080, a picture starting at x = 1080 is off it. No picture gives
// false, and no canvas to measure against gives true.
bool BrushvaleWidget::OnScreen() const {
    engine::UI::RawImage* picture = m_parts.picture.get();
    if (!picture) return false;
    engine::Handle<engine::UI::Canvas> canvas = picture->canvas();
    if (canvas && canvas->rootCanvas()) canvas = canvas->rootCanvas();
    engine::Handle<engine::UI::RectTransform> screen =
        canvas ? canvas->gameObject()->GetComponent<engine::UI::RectTransform>() : engine::Handle<engine::UI::RectTransform>();
    if (!screen) return true;
    const auto a = picture->rectTransform()->GetWorldCorners();
    const auto b = screen->GetWorldCorners();
    return a[2].x > b[0].x && a[0].x < b[2].x && a[2].y > b[0].y && a[0].y < b[2].y;
}

void BrushvaleWidget::PlaceDisplay() {
    engine::UI::RectTransform* display = m_parts.display.get();
    if (!display) return;
    BrushvaleController* controller = Controller();
    BrushvaleManager* manager = BrushvaleManager::Instance();
    engine::Camera* camera = manager ? manager->BrushvaleCamera().get() : nullptr;
    Paintable* paintable = controller ? controller->DisplayedPaintable().get() : nullptr;
    engine::UI::RawImage* picture = m_parts.picture.get();
    const bool shown = paintable && camera && picture && m_shownState != BrushvaleState::BLANK &&
                       m_shownState != BrushvaleState::NEXT;
    if (display->gameObject()->activeSelf() != shown) display->gameObject()->SetActive(shown);
    if (!shown) return;
    // The point above the object, as the camera sees it, on the picture.
    const engine::Vector3 v = camera->WorldToViewportPoint(paintable->PointerPosition());
    const engine::Vector2 size = picture->rectTransform()->sizeDelta();
    // Viewport positions run from 0 to 1 across the picture, so taking off a half gives an offset
    // from its centre. The clamp holds the display inside the edges: x = 1.2 becomes 0.92, and on
    // an 880-wide picture 0.42 x 880 = 369.6.
    const float x = std::clamp(v.x, 0.08f, 0.92f), y = std::clamp(v.y, 0.08f, 0.92f);
    display->SetAnchoredPosition({(x - 0.5f) * size.x, (y - 0.5f) * size.y});
    if (engine::UI::Text* text = m_parts.displayText.get()) {
        text->SetText(std::to_string(std::max(0, paintable->PaintPointsNeededToCompleteVisuals())));
    }
}

void BrushvaleWidget::OnDestroy() {
    if (m_subscribed) {
        BrushvaleEvents::OnBrushvaleUpdated.UnsubscribeOwner(this);
        BrushvaleEvents::OnBrushvaleViewState.UnsubscribeOwner(this);
    }
    // Comes before the unload below, while the manager can still hand out the camera.
    ReleaseCamera();
    if (engine::UI::RawImage* picture = m_parts.picture.get()) picture->SetTexture(nullptr);
    // Only a widget that asked for the scene gives a request back: another
    // widget's hold on it stays.
    if (m_holdsScene && BrushvaleManager::Exist()) {
        BrushvaleManager* manager = BrushvaleManager::Instance();
        // This widget's own request goes first, so a count above zero afterwards means another
        // holder remains.
        manager->UnLoadBrushvaleScene();
        // A preview still holds the scene: it looks at the rooms again as painted now.
        if (!m_isPreview && manager->SceneRequests() > 0 && manager->BrushvaleController()) {
            BrushvaleEvents::SendBrushvaleSceneLoaded(BrushvaleState::PREVIEW);
        }
    }
    m_holdsScene = false;
    if (!m_isPreview) BrushvaleAnalytics::SendBrushvaleEndAnalytic();
}
