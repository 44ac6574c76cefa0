/*
 * Feeds one pointer either to an armed booster or to a swipe on a plank, kept apart by
 * m_boosterEnabled: HandleBoosterTap needs it true, HandleSwipe false. Events subscribed in Init
 * switch input and booster mode, and Update runs both handlers. A swipe spans frames: the press
 * picks the plank and clears the measurements, held frames lock an axis and measure the drag, and
 * the release ends the touch. Fire, reached from the held or the release stage, empties
 * m_interactedBrick, so one touch cannot fire twice.
 */
#include "gameplay/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/events/GameCoreEvents.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "gameplay/board/Brick.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/flow/GameplayEvents.h"
#include "meta/home/TabToolbarConfig.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/vorlen/VLInput.h"

namespace {

using VLGameCore::Events::GameCoreEvents;
using ZUDiru::Debugging::Debugger;
constexpr int32_t kFinger = 0;
constexpr int32_t kChannel = SharedSystems::GAME_CORE;

// A function-local static is built on first use and belongs to no InputManager instance, so the
// handler can be set before one exists.
InputManager::BoosterTap& BoosterTapHandler() {
    static InputManager::BoosterTap handler;
    return handler;
}

InputManager::TutorialGate& TutorialBlock() {
    static InputManager::TutorialGate gate;
    return gate;
}

// These defaults apply when there is no TabToolbarConfig instance. The threshold is compared with
// pointer coordinates, the time with summed frame seconds.
struct Tuning {
    float ignoreThreshold = 20.0f;
    float fastSwipeTime = 0.25f;
};

// Reads the config afresh on each call, so changed values take effect at the next check, even in
// the middle of a touch.
Tuning ReadTuning() {
    Tuning tuning;
    if (const TabToolbarConfig* config = TabToolbarConfig::Instance()) {
        tuning.ignoreThreshold = config->swipeIgnoreThreshold;
        tuning.fastSwipeTime = config->fastSwipeTime;
    }
    return tuning;
}

Tuning SwipeTuning() { return ReadTuning(); }

// The first test matters: calling an empty std::function throws, so an unset gate has to count as
// not blocking.
bool TutorialBlocks() { return TutorialBlock() && TutorialBlock()(); }

// Looks on the collider's own object first, then up its parents, so a collider on a child part
// still finds its plank. Returns null for a hit on something else.
Brick* BrickOn(const engine::RaycastHit& hit) {
    engine::Collider* collider = hit.collider.get();
    if (!collider) return nullptr;
    if (engine::Handle<Brick> brick = collider->GetComponent<Brick>()) return brick.get();
    if (engine::Handle<Brick> brick = collider->GetComponentInParent<Brick>()) return brick.get();
    return nullptr;
}

// Any state but Horizontal reads as vertical, including None; Fire calls this only once an axis is
// locked.
const char* AxisName(SwipeState state) { return state == SwipeState::Horizontal ? "horizontal" : "vertical"; }

}  // namespace

void InputManager::SetBoosterTapHandler(BoosterTap handler) { BoosterTapHandler() = std::move(handler); }
void InputManager::SetTutorialGate(TutorialGate gate) { TutorialBlock() = std::move(gate); }
bool InputManager::IsTutorialBlocking() { return TutorialBlocks(); }

void InputManager::ResetForTests() {
    BoosterTapHandler() = nullptr;
    TutorialBlock() = nullptr;
    MonoSingleton::ResetForTests();
}

Brick* InputManager::InteractedBrick() const { return m_interactedBrick.get(); }

// Each subscription is made with this as its owner, the key by which Unsubscribe removes it. The
// handlers capture this, so they must not outlive the object.
void InputManager::Init() {
    GameCoreEvents::GameStarted.Subscribe([this] { SetEnabled(true, false); }, this);
    GameCoreEvents::GameOver.Subscribe([this] { SetEnabled(false, false); }, this);
    GameCoreEvents::LevelCompleted.Subscribe([this] { SetEnabled(false, false); }, this);
    GameplayEvents::BoosterPressed.Subscribe(
        [this](BoosterData* booster, UIBoosterWidget*) {
            // A later press simply replaces the armed booster. The pointer is held, not owned.
            m_activatedBooster = booster;
            m_boosterEnabled = true;
        },
        this);
    GameplayEvents::BoosterCancelled.Subscribe(
        [this](BoosterData*, UIBoosterWidget*) {
            m_boosterEnabled = false;
            m_activatedBooster = nullptr;
        },
        this);
    // The booster's record is not readable here; any use ends the armed booster
    // (only one can be armed at a time).
    GameplayEvents::BoosterUsed.Subscribe(
        [this](const std::string&) {
            if (!m_boosterEnabled) return;
            m_boosterEnabled = false;
            m_activatedBooster = nullptr;
        },
        this);
}

// Must cover every event that Init subscribes to; one added there needs its line here as well.
void InputManager::Unsubscribe() {
    GameCoreEvents::GameStarted.UnsubscribeOwner(this);
    GameCoreEvents::GameOver.UnsubscribeOwner(this);
    GameCoreEvents::LevelCompleted.UnsubscribeOwner(this);
    GameplayEvents::BoosterPressed.UnsubscribeOwner(this);
    GameplayEvents::BoosterCancelled.UnsubscribeOwner(this);
    GameplayEvents::BoosterUsed.UnsubscribeOwner(this);
}

void InputManager::OnDestroy() {
    Unsubscribe();
    MonoSingleton::OnDestroy();
}

// Turning the booster off also drops the armed one, so m_activatedBooster is not left set while
// booster mode is off.
void InputManager::SetEnabled(bool input, bool booster) {
    m_inputEnabled = input;
    m_boosterEnabled = booster;
    if (!booster) m_activatedBooster = nullptr;
    // A touch under way does not carry over into another level.
    m_isSwiping = false;
    m_interactedBrick = {};
    m_swipeState = SwipeState::None;
}

engine::Camera* InputManager::ActiveCamera() {
    // The camera is looked up only while the handle is empty, so one given through SetCamera takes
    // precedence over the main camera.
    if (!m_camera) m_camera = engine::Camera::main();
    return m_camera.get();
}

void InputManager::Update() {
    HandleBoosterTap();
    HandleSwipe();
}

void InputManager::HandleBoosterTap() {
    if (MovesManager::Lives() <= 0 || !m_inputEnabled || !m_boosterEnabled) return;
    if (ZUDiru::UI::PopUpBase::IsTherePopupActive() || !m_activatedBooster || TutorialBlocks()) return;
    if (!VLInput::GetMouseButtonDown(kFinger)) return;
    engine::Camera* camera = ActiveCamera();
    // An empty handler is ruled out here, before the call below. The tap is then ignored and the
    // booster stays armed.
    if (!camera || !BoosterTapHandler()) return;
    const engine::Vector2 touch = engine::Input::PointerPosition(kFinger);
    const engine::Ray ray = camera->ScreenPointToRay({touch.x, touch.y, 0.0f});
    // Booster mode stays on (blocking swipes) until the booster reports itself used or cancelled.
    if (BoosterTapHandler()(m_activatedBooster, ray)) m_activatedBooster = nullptr;
}

// When a guard returns early the touch is neither measured nor ended, so m_swipeTime counts only
// the frames that get past the guards.
void InputManager::HandleSwipe() {
    if (MovesManager::Lives() <= 0 || !m_inputEnabled || m_boosterEnabled) return;
    if (ZUDiru::UI::PopUpBase::IsTherePopupActive() || TutorialBlocks()) return;
    const engine::Vector2 touch = engine::Input::PointerPosition(kFinger);

    if (VLInput::GetMouseButtonDown(kFinger)) {
        // Cleared before the camera and ray checks, so a press that misses every plank leaves none
        // selected and the held branch has nothing to drag.
        m_interactedBrick = {};
        engine::Camera* camera = ActiveCamera();
        if (!camera) return;
        const engine::Ray ray = camera->ScreenPointToRay({touch.x, touch.y, 0.0f});
        std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(ray);
        Brick* brick = hit ? BrickOn(*hit) : nullptr;
        if (!brick) return;
        m_interactedBrick = brick;
        m_startPos = touch;
        m_diff = {};
        m_swipeState = SwipeState::None;
        m_swipeTime = 0.0f;
        m_normalizedSwipeLength = 0.0f;
        m_isValidSwipe = false;
        m_isSwiping = true;
        return;
    }

    if (VLInput::GetMouseButton(kFinger) && m_isSwiping && m_interactedBrick) {
        // Unscaled time keeps the fast-swipe test in real seconds whatever the game's time scale.
        m_swipeTime += engine::Time::unscaledDeltaTime();
        m_diff = {touch.x - m_startPos.x, touch.y - m_startPos.y};
        const float adx = std::fabs(m_diff.x);
        const float ady = std::fabs(m_diff.y);
        const float threshold = SwipeTuning().ignoreThreshold;
        // Once an axis is set, the other branch can no longer win. With a threshold of 20, a drag
        // of (30, 5) locks Horizontal, and a later (30, 80) leaves it so. An exact diagonal such
        // as (40, 40) changes nothing.
        if (adx > ady && adx > threshold && m_swipeState != SwipeState::Vertical) m_swipeState = SwipeState::Horizontal;
        else if (ady > adx && ady > threshold && m_swipeState != SwipeState::Horizontal)
            m_swipeState = SwipeState::Vertical;
        m_isValidSwipe = m_swipeState == SwipeState::Horizontal || m_swipeState == SwipeState::Vertical;
        // At least 1, so a screen reporting zero size cannot cause a division by zero below.
        const float width = static_cast<float>(std::max(1, engine::Screen::width()));
        const float height = static_cast<float>(std::max(1, engine::Screen::height()));
        if (m_swipeState == SwipeState::Vertical)
            m_normalizedSwipeLength = std::clamp(m_diff.y / height, -1.0f, 1.0f);
        else if (m_swipeState == SwipeState::Horizontal)
            m_normalizedSwipeLength = std::clamp(m_diff.x / width, -1.0f, 1.0f);
        if (m_isValidSwipe && ShouldFire()) Fire();
        return;
    }

    // Nothing is measured here: the test uses the figures of the last held frame. After a swipe
    // has already fired m_interactedBrick is empty, so only the state is reset.
    if (VLInput::GetMouseButtonUp(kFinger) && m_isSwiping) {
        m_isSwiping = false;
        if (m_isValidSwipe && m_interactedBrick) {
            if (ShouldFire()) Fire();
            else m_interactedBrick = {};
        }
        m_swipeState = SwipeState::None;
    }
}

// With a fast-swipe time of 0.25, a drag that locks its axis after 0.1 seconds fires at once. One
// that locks after 0.4 seconds on a screen 1000 wide must go beyond 500 along that axis; exactly
// 500 gives 0.5 and does not fire.
bool InputManager::ShouldFire() const {
    return m_swipeTime < SwipeTuning().fastSwipeTime || std::fabs(m_normalizedSwipeLength) > 0.5f;
}

// The plank is released before Swipe is called, so the touch is already spent whatever that call
// sets off. The sign comes from the drag at this moment along the locked axis: a diff of (-60, 10)
// locked Horizontal gives -1.
void InputManager::Fire() {
    Brick* brick = m_interactedBrick.get();
    m_interactedBrick = {};
    if (!brick) return;
    const float along = m_swipeState == SwipeState::Horizontal ? m_diff.x : m_diff.y;
    const int32_t sign = along > 0.0f ? 1 : -1;
    std::string cell;
    // Calling front() on an empty list is undefined, so a plank without coordinates is logged
    // without a cell.
    if (!brick->Coordinates().empty())
        cell = " at " + std::to_string(brick->Coordinates().front().x) + "," +
               std::to_string(brick->Coordinates().front().y);
    Debugger::Log(std::string("Swipe: ") + AxisName(m_swipeState) + (sign > 0 ? " +1" : " -1") + cell, kChannel);
    brick->Swipe(m_swipeState, sign);
}
