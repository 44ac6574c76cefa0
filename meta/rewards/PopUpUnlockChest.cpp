/*
 * Shows a 3D chest inside a pop-up by filming it with its own camera into a texture on a raw
 * image, and turns a tap into its opening. Config stores the callbacks and spawns the chest;
 * TapToOpen starts the opening, and the chest's report leads to OnChestOpened, which tells the
 * caller and starts the delayed outro. The caller then lays out the cards, fades the background
 * and closes the pop-up. The chest, camera and texture live together and go together in
 * DestroyChest.
 */
#include "meta/rewards/PopUpUnlockChest.h"

#include <algorithm>
#include <cmath>

#include "core/debug/Debugger.h"
#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "meta/rewards/ChestSequenceConfig.h"
#include "meta/rewards/ChestUnlockAnimation.h"
#include "presentation/animation/AnimatorHelper.h"
#include "presentation/vorlen/VLInput.h"

using engine::Handle;
using engine::Vector3;
using ZUDiru::Debugging::Debugger;

namespace {

// Handles rather than pointers, since the pop-up that published the points can be destroyed while
// others still ask for them.
struct PublishedPoints {
    Handle<engine::Transform> coinWidget;
    Handle<engine::Transform> autocorrectWidget;
};

// One instance shared by all the pop-ups. The latest Config wins, and before the first one both
// handles are empty.
PublishedPoints& Points() {
    static PublishedPoints points;
    return points;
}

// The chest camera stands this far in front of and above the chest, looking at it.
constexpr Vector3 kCameraOffset{0.0f, 2.5f, -4.6f};

}  // namespace

// Copies the setup but not the chest, camera, texture or callbacks, so two pop-ups do not share or
// destroy the same chest.
PopUpUnlockChest::PopUpUnlockChest(const PopUpUnlockChest& other)
    : PopUpBase(other),
      m_parts(other.m_parts),
      m_chestTemplate(other.m_chestTemplate),
      m_cardPatternAnimations(other.m_cardPatternAnimations) {}

Handle<engine::Transform> PopUpUnlockChest::CoinWidgetPoint() { return Points().coinWidget; }
Handle<engine::Transform> PopUpUnlockChest::AutocorrectWidgetPoint() { return Points().autocorrectWidget; }

// The unnamed last argument is ignored.
void PopUpUnlockChest::Config(int32_t cardCount, std::function<void()> chestOpened, float outroDelayOverride,
                              std::function<void()> chestDestroyed, bool) {
    Points().coinWidget = m_parts.coinWidgetPoint;
    Points().autocorrectWidget = m_parts.autocorrectWidgetPoint;
    m_chestOpened = std::move(chestOpened);
    m_chestDestroyed = std::move(chestDestroyed);
    m_cardCount = cardCount;
    m_chestOutroDelayOverride = outroDelayOverride;
    // Comes last because a missing template calls chestOpened before this returns, and that needs
    // the fields above in place.
    SpawnChest();
}

// The card count itself is the index, so entry 0 belongs to zero cards. A count outside the list
// gives an empty name, which PlaySpawnPattern takes as no animation.
std::string PopUpUnlockChest::GetAnimation(int32_t cardCount) const {
    if (cardCount < 0 || cardCount >= static_cast<int32_t>(m_cardPatternAnimations.size())) return "";
    return m_cardPatternAnimations[static_cast<size_t>(cardCount)];
}

void PopUpUnlockChest::SpawnChest() {
    // Clears the chest of an earlier Config, so its camera and texture are not left behind.
    DestroyChest();
    m_opened = false;
    Handle<engine::GameObject> model = engine::Object::Instantiate(m_chestTemplate);
    if (!model) {
        Debugger::Error("The chest model template " + m_chestTemplate + " is missing; the chest opens at once");
        OnChestOpened();
        return;
    }
    // The chest gets no parent and stands at this offset on all three axes, apart from the
    // pop-up's own hierarchy.
    const Vector3 at{SPAWN_OFFSET, SPAWN_OFFSET, SPAWN_OFFSET};
    model->transform()->SetPosition(at);
    model->transform()->SetRotation(engine::Quaternion::identity());
    m_spawnedChest = model->GetComponent<ChestUnlockAnimation>();
    // An added component has no chest model set, so its Init searches this object and its
    // children.
    if (!m_spawnedChest) m_spawnedChest = model->AddComponent<ChestUnlockAnimation>();

    // The chest's own camera draws into the texture the pop-up's raw image shows.
    m_renderTexture = std::make_shared<engine::RenderTexture>(RENDER_TEXTURE_SIZE, RENDER_TEXTURE_SIZE, 16);
    Handle<engine::GameObject> cameraObject = engine::GameObject::Create("ChestCamera");
    const Vector3 eye = at + kCameraOffset;
    // Aims 0.6 above the chest's origin. From 2.5 up and 4.6 back, the camera looks down by about
    // 22 degrees.
    const Vector3 look = at + Vector3{0.0f, 0.6f, 0.0f};
    cameraObject->transform()->SetPosition(eye);
    cameraObject->transform()->SetRotation(engine::Quaternion::LookRotation(look - eye, Vector3::up()));
    m_camera = cameraObject->AddComponent<engine::Camera>();
    m_camera->SetFieldOfView(34.0f);
    m_camera->SetClearFlags(engine::CameraClearFlags::Nothing);
    m_camera->SetTargetTexture(m_renderTexture);
    if (engine::UI::RawImage* image = m_parts.chestImage.get()) {
        image->SetTexture(m_renderTexture);
        image->gameObject()->SetActive(true);
    }
    if (engine::GameObject* hint = m_parts.tapToUnlock.get()) hint->SetActive(true);

    Handle<PopUpUnlockChest> self(this);
    // The handle turns the callback into a no-op if the pop-up is gone when the chest reports.
    m_spawnedChest->Init([self] {
        if (self) self->OnChestOpened();
    });
    m_waitingForTap = true;
}

void PopUpUnlockChest::Update() {
    if (m_waitingForTap && VLInput::GetMouseButtonUp(0)) TapToOpen();
}

// A tap before the chest may open returns false and leaves m_waitingForTap set, so the player can
// simply tap again.
bool PopUpUnlockChest::TapToOpen() {
    ChestUnlockAnimation* chest = m_spawnedChest.get();
    if (!m_waitingForTap || !chest || !chest->CanOpenChest()) return false;
    // Cleared before OpenChest, which reports the opening within the call when its animation
    // cannot play.
    m_waitingForTap = false;
    HideTapToUnlock();
    chest->OpenChest();
    return true;
}

void PopUpUnlockChest::HideTapToUnlock() {
    if (engine::GameObject* hint = m_parts.tapToUnlock.get()) hint->SetActive(false);
}

void PopUpUnlockChest::OnChestOpened() {
    // Lets one opening through per spawned chest; a second report would start another outro.
    if (m_opened) return;
    m_opened = true;
    m_waitingForTap = false;
    HideTapToUnlock();
    if (m_chestOpened) m_chestOpened();
    // An override of zero or less means none, so the 0.0f passed by ChestRewardVisualHandler
    // selects the configured delay.
    const float delay = m_chestOutroDelayOverride > 0.0f ? m_chestOutroDelayOverride : ChestSequenceConfig::Get().chestOutroDelay;
    StartCoroutine(Outro(delay));
}

// The delay runs from the opening, alongside whatever chestOpened has started, so the chest can
// leave while cards are still being dealt.
engine::Task PopUpUnlockChest::Outro(float delay) {
    co_await engine::WaitForSeconds(delay);
    Handle<PopUpUnlockChest> self(this);
    // Runs when the outro ends, or at once without a chest or a playable outro. It goes through
    // the handle because the pop-up may have been destroyed by then.
    auto gone = [self] {
        PopUpUnlockChest* popUp = self.get();
        if (!popUp) return;
        popUp->DestroyChest();
        if (engine::UI::RawImage* image = popUp->m_parts.chestImage.get()) image->gameObject()->SetActive(false);
        if (popUp->m_chestDestroyed) popUp->m_chestDestroyed();
    };
    if (ChestUnlockAnimation* chest = m_spawnedChest.get()) chest->PlayOutro(gone);
    else gone();
}

void PopUpUnlockChest::PlaySpawnPattern(int32_t cardCount) {
    // Cards in rows of three at most, centred, the rows stacked downwards.
    const int32_t shown = std::min<int32_t>(cardCount, static_cast<int32_t>(m_parts.cardSpawnPoints.size()));
    // Up to three cards share one row; more are split over two, with the odd card in the first, so
    // 5 cards make rows of 3 and 2. The minimum of 1 avoids dividing by zero when there are no
    // cards.
    const int32_t perRow = shown <= 3 ? std::max(1, shown) : (shown + 1) / 2;
    const float spacingX = 300.0f, spacingY = 380.0f;
    const int32_t rows = (shown + perRow - 1) / std::max(1, perRow);
    for (int32_t i = 0; i < shown; ++i) {
        engine::Transform* point = m_parts.cardSpawnPoints[static_cast<size_t>(i)].get();
        if (!point) continue;
        const int32_t row = i / perRow, column = i % perRow;
        // The last row may be shorter and is centred on its own count. With 5 cards the first row
        // has x -300, 0 and 300 at y 190, the second x -150 and 150 at y -190.
        const int32_t inRow = std::min(perRow, shown - row * perRow);
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * spacingX;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * spacingY;
        point->SetLocalPosition({x, y, 0.0f});
    }
    // Looked up by the full card count, not the capped one. Without a pattern the cards keep the
    // positions set above.
    const std::string pattern = GetAnimation(cardCount);
    if (AnimatorHelper* helper = m_parts.spawnPointsAnimator.get(); helper && !pattern.empty()) helper->Play(pattern);
}

void PopUpUnlockChest::FadeBackground(float duration) {
    engine::UI::CanvasGroup* group = m_parts.background.get();
    if (!group) return;
    // A zero duration takes effect immediately instead of starting a tween.
    if (duration <= 0.0f) {
        group->SetAlpha(0.0f);
        return;
    }
    engine::tween::DOFade(group, 0.0f, duration);
}

void PopUpUnlockChest::ClosePopUp() { Close(true); }

// Can be called repeatedly, and is: on spawning, after the outro and on destruction. Each handle
// is emptied after use, so a second call finds nothing to destroy.
void PopUpUnlockChest::DestroyChest() {
    if (ChestUnlockAnimation* chest = m_spawnedChest.get()) engine::Object::Destroy(chest->gameObject());
    m_spawnedChest = Handle<ChestUnlockAnimation>();
    if (engine::Camera* camera = m_camera.get()) engine::Object::Destroy(camera->gameObject());
    m_camera = Handle<engine::Camera>();
    // The image lets go of the texture before it is released, so it is not left drawing from a
    // released one.
    if (engine::UI::RawImage* image = m_parts.chestImage.get()) image->SetTexture(nullptr);
    if (m_renderTexture) m_renderTexture->Release();
    m_renderTexture.reset();
}

void PopUpUnlockChest::OnDestroy() {
    // The chest and its camera are not children of the pop-up and would otherwise stay in the
    // scene after it.
    DestroyChest();
    PopUpBase::OnDestroy();
}
