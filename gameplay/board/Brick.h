#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "gameplay/board/SwipeState.h"
#include "gameplay/board/rules/MoveRules.h"

class BrickObject;
class ColorScheme;
class Key;
class Lock;
class Shredder;

namespace engine {
class BoxCollider;
class GameObject;
class MeshFilter;
class Renderer;
}  // namespace engine

// One plank on the board: one to three cells long, sliding only along its own
// axis. A swipe asks the move rules what happens (where the plank stops, what
// it meets, what it costs) and animates the answer: the slide, the stop, the
// bump and shake reactions, ice breaking and bouncing off a robot.
//
// Cells: the anchor first. Horizontal (x, y), (x+1, y), (x+2, y); vertical
// (x, y), (x, y-1), (x, y-2): the anchor is the left end or the top end.
// The object stands at its anchor cell; a vertical plank is turned 90° about
// the vertical axis so its mesh runs toward lower rows.
//
// Shredding and booster cuts live in BrickShredding.cpp.
class Brick : public engine::Behaviour {
public:
    // The physics layer mask of the blocker robots (layer 9).
    static constexpr int32_t SHREDDER_BLOCKER_LAYER = 512;
    static constexpr const char* FILL_DIRECTION_RIGHT = "_FillAmount_1";
    static constexpr const char* FILL_DIRECTION_LEFT = "_FillAmount";

    // Record state flags (BrickObject), read live.
    static constexpr int32_t FLAG_FROZEN = 1;
    static constexpr int32_t FLAG_LOCKED = 2;
    static constexpr int32_t FLAG_KEY = 4;
    static constexpr int32_t FLAG_GOLDEN = 8;

    // The pieces a template wires in.
    struct Parts {
        engine::Handle<engine::Renderer> meshRenderer;
        engine::Handle<engine::MeshFilter> meshFilter;
        engine::Handle<engine::BoxCollider> collider;
        // The child that holds the visible plank (shaken while shredding).
        engine::Handle<engine::GameObject> visual;
        engine::Handle<Key> key;
        engine::Handle<engine::GameObject> frozenVisual;
        engine::Handle<engine::GameObject> frozenBreakFX;
        std::vector<engine::Handle<Lock>> locks;
        // The sparkle a golden plank wears.
        engine::Handle<engine::GameObject> goldenMark;
    };

    Brick() = default;
    Brick(const Brick& other) = default;

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }
    // Set on the template: 1 to 3 (anything else reads as 1).
    void SetSize(int32_t size);

    // Called once by the board after creating the plank, with its row-flipped record.
    void Configure(std::shared_ptr<BrickObject> record);
    void SetCoordinates(int32_t column, int32_t row);
    void SetMaterial(const ColorScheme* colorScheme);
    void TrySetLock(int32_t flags);
    void TrySetKey(int32_t flags);
    void TrySetFrozen(int32_t flags);
    bool TrySetGolden(int32_t flags);

    // A move: the swipe's axis and its sign (+1 toward higher columns or rows).
    void Swipe(SwipeState swipe, int32_t direction);
    void TryMove(SwipeState swipe, int32_t direction);
    // The move check; a refusal plays its reaction (shake, lock hits) itself.
    bool MoveValid(SwipeState swipe, int32_t direction);

    // The cell that leads in the direction along the plank's axis.
    engine::Vector2Int ClosestCoordToDirection(int32_t direction) const;
    // The anchor shifted by moveCount cells along the axis in the sign of direction.
    engine::Vector2Int CalculateNewPos(int32_t direction, int32_t moveCount) const;
    // Sets the cells from the new anchor at once (the board treats the plank
    // as arrived while it slides) and slides the object there; onArrive runs
    // when the slide ends.
    void MoveBrick(engine::Vector2Int newAnchor, int32_t cellCount, float secondsPerCell,
                   std::function<void()> onArrive);
    // The same over a total duration with an easing curve (shredding).
    void MoveBrick(engine::Vector2Int newAnchor, float duration, const engine::AnimationCurve& ease,
                   std::function<void()> onArrive);

    // On arrival at a shredder: bounce off a robot in front of it (true), shred
    // (tryShred and it accepts: true), or stop against it (false).
    bool TryInteractShredderBlocker(SwipeState swipe, int32_t direction, Shredder* shredder, bool tryShred);
    // A robot stands in front of the shredder (or is stepping to it).
    bool IsBlockedByBlocker(int32_t direction, Shredder* shredder) const;

    // Reactions.
    void HitAnObject(int32_t direction, Brick* brick);
    void AnimateCantMove(int32_t direction, Brick* brick);
    void GetHitByAnotherBrick(SwipeState hitterAxis, int32_t direction);
    void Shake(int32_t direction);
    void AnimateCantMoveLocks();
    void BreakIce();

    // Keys and locks.
    void RemoveLock();
    engine::Handle<Lock> GetAvailableLock() const;

    // One move off the budget for this plank's leg (a stop on arrival or a
    // shred). Settles the charge the plank held while in flight.
    void ChargeMove();
    // Drops the charge held for the leg under way without charging it.
    void ReleaseCharge();
    bool HoldsCharge() const { return m_holdsCharge; }

    // Shredding and booster cuts (BrickShredding.cpp).
    void StartShredding(Shredder* shredder, int32_t direction);
    void OnShredded(Shredder* shredder);
    void Shred();
    void Explode();
    // A booster may take the plank: it has no closed lock, is not sliding and
    // is not on its way off the board already.
    bool CanUseAxe() const;
    bool CanChainsawCut(int32_t row) const;
    // The plank is on its way off the board (shredding, or taken by a
    // booster): nothing may take it again.
    bool IsRemoved() const { return m_isRemoved; }
    void MarkRemoved() { m_isRemoved = true; }
    void ChainsawCut(int32_t row, int32_t direction, float shredSpeedModifier);
    std::string GetShaderProperty(int32_t direction) const;

    bool IsFrozen() const { return m_isFrozen; }
    bool IsGolden() const { return m_isGolden; }
    bool IsMoving() const { return m_isMoving; }
    bool IsShaking() const { return m_isShaking; }
    bool IsKey() const { return m_isKey; }
    bool IsLocked() const { return m_lockCount > 0; }
    int32_t LockCount() const { return m_lockCount; }
    int32_t Size() const { return m_size; }
    SwipeState SwipeDirection() const { return m_swipeDirection; }
    const std::vector<engine::Vector2Int>& Coordinates() const { return m_coords; }
    engine::Handle<engine::BoxCollider> Collider() const { return m_parts.collider; }
    const ColorScheme* Color() const;
    const std::shared_ptr<BrickObject>& Data() const { return m_data; }
    int32_t StateFlags() const;

protected:
    void OnDestroy() override;

private:
    // One leg of a move; a way back (after a robot's bounce) never bounces again.
    bool TryMoveLeg(SwipeState swipe, int32_t direction, bool isWayBack);
    // The end of a leg at the rim: the robot there now decides a bounce.
    void ArriveAtShredder(BoardRules::Leg leg, SwipeState swipe, int32_t direction, Shredder* shredder);
    void PlayRefusal(BoardRules::Reaction reaction, int32_t direction);
    void HoldCharge();
    engine::Vector3 AxisVector(SwipeState axis) const;
    engine::Vector3 AcrossVector() const;
    engine::Vector3 RestPosition() const;
    engine::Vector3 RestAngles() const;
    float BumpOffset() const;
    void CompleteAnimations();
    // Shred and Explode: off the board, reward, key, events, destroyed (BrickShredding.cpp).
    void LeaveBoard(bool chargeMove);

    Parts m_parts;
    int32_t m_size = 1;
    SwipeState m_swipeDirection = SwipeState::Horizontal;
    std::vector<engine::Vector2Int> m_coords;
    bool m_isMoving = false;
    bool m_isShaking = false;
    bool m_isFrozen = false;
    bool m_isKey = false;
    bool m_isGolden = false;
    bool m_holdsCharge = false;
    bool m_legIsWayBack = false;
    bool m_isRemoved = false;
    // LeaveBoard has run: a second call (a late booster effect) does nothing.
    bool m_hasLeft = false;
    int32_t m_lockCount = 0;
    std::shared_ptr<BrickObject> m_data;
};
