/*
 * Drives one plank: sets it up from its level record, lets the move rules decide what a swipe
 * does, and plays the answer as slides, bumps, gates and sounds. A swipe runs through TryMoveLeg,
 * which resolves the leg, holds a move from the budget and starts the slide; the slide's end then
 * leads to HitAnObject or ArriveAtShredder, where the held move is charged or given back. Cells
 * are updated when a slide starts, not when it ends, so the board sees planks on their
 * destinations. SetSize has to come before Configure, because the cells are laid out from the
 * size.
 */
#include "gameplay/board/Brick.h"

#include <algorithm>

#include "core/debug/Debugger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "gameplay/board/BoardConfig.h"
#include "gameplay/board/BoardFeedback.h"
#include "gameplay/board/BoardManager.h"
#include "gameplay/board/Key.h"
#include "gameplay/board/Lock.h"
#include "gameplay/board/MovesManager.h"
#include "gameplay/board/Shredder.h"
#include "gameplay/board/ShredderBlocker.h"
#include "gameplay/board/rules/MoveRules.h"
#include "gameplay/flow/GameplayEvents.h"
#include "gameplay/level/BrickObject.h"

using ZUDiru::Debugging::Debugger;
using Haptic = BoardFeedback::HapticType;
using Sounds = VLAudio::AudioSoundList;
namespace tw = engine::tween;

namespace {

MovesManager* Moves() { return MovesManager::Instance(); }
// Null when there is no board, so callers check the result before using it.
BoardManager* Board() { return BoardManager::Exist() ? BoardManager::Instance() : nullptr; }

}  // namespace

// Sizes outside 1 to 3 fall back to 1, so later divisions by the size and the cell loop have a
// usable value.
void Brick::SetSize(int32_t size) { m_size = (size >= 1 && size <= 3) ? size : 1; }

// --- Set-up -----------------------------------------------------------------

void Brick::Configure(std::shared_ptr<BrickObject> record) {
    // A null record still clears the motion flags but leaves direction, material and cells as they
    // were.
    m_data = std::move(record);
    m_isMoving = false;
    m_isShaking = false;
    if (!m_data) return;
    // Set before SetCoordinates, which reads the direction to lay out the cells.
    m_swipeDirection = m_data->Direction() == BrickObject::DirectionType::Vertical ? SwipeState::Vertical
                                                                                   : SwipeState::Horizontal;
    SetMaterial(m_data->ColorScheme().get());
    SetCoordinates(m_data->GridPos().x, m_data->GridPos().y);
    const int32_t flags = m_data->StateFlags();
    TrySetLock(flags);
    TrySetKey(flags);
    TrySetFrozen(flags);
}

// The anchor is stored first and the rest follow downwards or to the right. With size 3 at (2, 5),
// a vertical plank covers (2, 5), (2, 4), (2, 3) and a horizontal one (2, 5), (3, 5), (4, 5).
// Cells are not checked against the board's bounds.
void Brick::SetCoordinates(int32_t column, int32_t row) {
    m_coords.clear();
    for (int32_t i = 0; i < m_size; ++i) {
        if (m_swipeDirection == SwipeState::Vertical) m_coords.push_back({column, row - i});
        else m_coords.push_back({column + i, row});
    }
}

void Brick::SetMaterial(const ColorScheme* colorScheme) {
    // Gold wins over the colour scheme. The flags come from the record, so m_data must be set
    // before this call.
    if (TrySetGolden(StateFlags())) return;
    if (!colorScheme || !m_parts.meshRenderer) return;
    m_parts.meshRenderer->SetSharedMaterial(colorScheme->PlankMaterial());
    // Shredding eats the wood through the two fill properties: a material
    // without them gets its own copy that has them, so a shred always ends.
    std::shared_ptr<engine::Material> shared = m_parts.meshRenderer->sharedMaterial();
    if (shared && (!shared->HasProperty(FILL_DIRECTION_LEFT) || !shared->HasProperty(FILL_DIRECTION_RIGHT))) {
        std::shared_ptr<engine::Material> own = m_parts.meshRenderer->material();
        if (!own->HasProperty(FILL_DIRECTION_LEFT)) own->SetFloat(FILL_DIRECTION_LEFT, 1.0f);
        if (!own->HasProperty(FILL_DIRECTION_RIGHT)) own->SetFloat(FILL_DIRECTION_RIGHT, 1.0f);
    }
}

void Brick::TrySetLock(int32_t flags) {
    if ((flags & FLAG_LOCKED) == 0) return;
    BoardManager* board = Board();
    // The lock count follows the keys on the board, capped at 3: two keys give two locks, five
    // give three. With no keys the plank stays unlocked despite its flag, so the board's key count
    // must be known before planks are configured.
    m_lockCount = std::min(board ? board->KeyCountAtStart() : 0, 3);
    // The count may exceed the lock visuals the plank has; the loop then shows as many as exist.
    for (int32_t i = 0; i < m_lockCount && i < static_cast<int32_t>(m_parts.locks.size()); ++i)
        if (m_parts.locks[static_cast<size_t>(i)]) m_parts.locks[static_cast<size_t>(i)]->gameObject()->SetActive(true);
}

void Brick::TrySetKey(int32_t flags) {
    if ((flags & FLAG_KEY) == 0) return;
    m_isKey = true;
    if (m_parts.key) m_parts.key->gameObject()->SetActive(true);
}

void Brick::TrySetFrozen(int32_t flags) {
    if ((flags & FLAG_FROZEN) == 0) return;
    m_isFrozen = true;
    if (m_parts.frozenVisual) m_parts.frozenVisual->SetActive(true);
}

// The result tells SetMaterial whether the golden look has been applied, so that it skips the
// colour.
bool Brick::TrySetGolden(int32_t flags) {
    if ((flags & FLAG_GOLDEN) == 0) return false;
    if (m_parts.meshRenderer) m_parts.meshRenderer->SetSharedMaterial(BoardConfig::Get().GoldenMat());
    if (m_parts.goldenMark) m_parts.goldenMark->SetActive(true);
    m_isGolden = true;
    return true;
}

// --- Properties -------------------------------------------------------------

const ColorScheme* Brick::Color() const { return m_data ? m_data->ColorScheme().get() : nullptr; }
// Without a record no flag is set, which makes the plank an ordinary one.
int32_t Brick::StateFlags() const { return m_data ? m_data->StateFlags() : 0; }

engine::Vector2Int Brick::ClosestCoordToDirection(int32_t direction) const {
    if (m_coords.empty()) return {};
    // The front cell is the top of a vertical plank but the left end of a horizontal one, so the
    // test flips between the axes. Moving up or left leads with the front cell, moving down or
    // right with the back one.
    const bool first = m_swipeDirection == SwipeState::Vertical ? direction > 0 : direction <= 0;
    return first ? m_coords.front() : m_coords.back();
}

engine::Vector2Int Brick::CalculateNewPos(int32_t direction, int32_t moveCount) const {
    const engine::Vector2Int anchor = m_coords.empty() ? engine::Vector2Int{} : m_coords.front();
    // The sign of the direction alone counts, and zero is taken as negative. A horizontal plank
    // anchored at (4, 2) with direction -1 and 3 cells ends at (1, 2).
    const int32_t shift = (direction > 0 ? 1 : -1) * moveCount;
    if (m_swipeDirection == SwipeState::Vertical) return {anchor.x, anchor.y + shift};
    return {anchor.x + shift, anchor.y};
}

// --- Moves ------------------------------------------------------------------

void Brick::Swipe(SwipeState swipe, int32_t direction) { TryMove(swipe, direction); }

void Brick::TryMove(SwipeState swipe, int32_t direction) { TryMoveLeg(swipe, direction, false); }

// Not a silent query: a refused move also plays its sound and animation. Nothing is moved or
// charged here.
bool Brick::MoveValid(SwipeState swipe, int32_t direction) {
    BoardManager* board = Board();
    if (!board) return false;
    BoardRules::Reaction reaction = BoardRules::Reaction::None;
    const BoardRules::Refusal refusal =
        BoardRules::CheckMove(board->RulesState(), board->IndexOfBrick(this), swipe, direction, &reaction);
    PlayRefusal(reaction, direction);
    return refusal == BoardRules::Refusal::None;
}

void Brick::PlayRefusal(BoardRules::Reaction reaction, int32_t direction) {
    // Every refused swipe is heard, however quickly the player tries again.
    if (reaction != BoardRules::Reaction::None) BoardFeedback::Sound(&Sounds::blockedTiles);
    switch (reaction) {
        case BoardRules::Reaction::Shake: Shake(direction); break;
        case BoardRules::Reaction::LockHits: AnimateCantMoveLocks(); break;
        case BoardRules::Reaction::None: break;
    }
}

// Returns true when the rules accept the leg, even if the plank has no cell to travel, and false
// when it is refused or nothing lies ahead. The way back from a robot comes through here as a
// second leg.
bool Brick::TryMoveLeg(SwipeState swipe, int32_t direction, bool isWayBack) {
    BoardManager* board = Board();
    if (!board) return false;
    // The rules decide what the swipe does; the robot in front of a shredder
    // is looked at when the plank gets there.
    BoardRules::LegOptions options;
    options.wayBack = isWayBack;
    // The leg is resolved as if no robot were there; ArriveAtShredder applies the real one, since
    // robots may step while the plank slides.
    options.robot = BoardRules::LegOptions::Robot::Absent;
    const BoardRules::BoardState state = board->RulesState();
    const BoardRules::Leg leg = BoardRules::ResolveLeg(state, board->IndexOfBrick(this), swipe, direction, options);
    if (!leg.Accepted()) {
        PlayRefusal(leg.reaction, direction);
        return false;
    }
    if (leg.outcome == BoardRules::Outcome::NothingAhead) {
        Debugger::Error("No object in the way, something is wrong");
        return false;
    }
    m_isMoving = true;
    m_legIsWayBack = isWayBack;
    // Holds a rim cell only for a leg expected to end in a shred; other legs clear what an earlier
    // one left.
    m_shredRimAhead = leg.outcome == BoardRules::Outcome::Shred ? std::optional(leg.rim) : std::nullopt;
    const int32_t sign = leg.step;
    BoardFeedback::Milestone("first_move_1", true);

    Shredder* shredder = leg.atShredder ? board->GetShredderAtPos(leg.rim.x, leg.rim.y) : nullptr;
    // The index fits the list the state was just built from. It is turned into a pointer now and a
    // handle below, because the list can change before the slide ends.
    Brick* hit = leg.hitPlank >= 0 ? board->RemainingBlocks()[static_cast<size_t>(leg.hitPlank)].get() : nullptr;
    if (shredder) {
        if (leg.shredderAccepts) {
            // Opened at the start of the slide so that it stands open on arrival; a bounce off a
            // robot closes it again.
            shredder->OpenGate();
        } else {
            BoardFeedback::CountMove("colour_miss");
            BoardFeedback::Sound(&Sounds::shredderTileBlocked, BoardFeedback::CHANNEL_BLOCKED);
        }
    }
    // The move is held while the plank slides, so planks in flight cannot
    // spend more than the budget.
    if (leg.holdsCharge) HoldCharge();

    if (leg.moveCount > 0) {
        BoardFeedback::Sound(&Sounds::selectedTiles);
        // Must come before MoveBrick: it ends the tweens running on this plank, and would end the
        // new slide too.
        CompleteAnimations();
        engine::Handle<Brick> self(this);
        engine::Handle<Shredder> shredderHandle(shredder);
        engine::Handle<Brick> hitHandle(hit);
        MoveBrick(leg.to, leg.moveCount, BoardConfig::Get().MoveDurPerTile(),
                  [self, shredderHandle, hitHandle, leg, swipe, sign] {
                      // Plank, shredder and hit plank may be gone by the time the slide ends, so
                      // they are held by handle and tested here.
                      if (!self) return;
                      if (leg.atShredder) {
                          self->ArriveAtShredder(leg, swipe, sign, shredderHandle.get());
                          return;
                      }
                      self->HitAnObject(sign, hitHandle.get());
                      if (leg.charge > 0) self->ChargeMove();
                      else self->ReleaseCharge();
                      // Ice is tested again on arrival, because another plank may have broken it
                      // during the slide. The hit then counts as an empty move.
                      if (leg.breaksIce && hitHandle && hitHandle->IsFrozen()) {
                          hitHandle->BreakIce();
                          BoardFeedback::CountMove("frozen_hit");
                      } else {
                          BoardFeedback::CountMove("empty_move");
                      }
                  });
        return true;
    }
    // Already next to the shredder: there is no slide to wait for, so the arrival is handled at
    // once.
    if (leg.atShredder) {
        ArriveAtShredder(leg, swipe, sign, shredder);
        return true;
    }
    // Accepted, but something is directly in the way. The plank stays put, the held move is given
    // back and the finished event is still sent, so listeners are not left waiting.
    m_isMoving = false;
    ReleaseCharge();
    GameplayEvents::SendFinishedMoveEvent();
    BoardFeedback::Sound(&Sounds::blockedTiles);
    AnimateCantMove(sign, hit);
    return true;
}

void Brick::ArriveAtShredder(BoardRules::Leg leg, SwipeState swipe, int32_t direction, Shredder* shredder) {
    // The shredder went away during the slide: the plank stops as against a wall and nothing is
    // charged.
    if (!shredder) {
        HitAnObject(direction, nullptr);
        ReleaseCharge();
        return;
    }
    // The planned outcome is revised with the robot as it stands now, so an expected shred can
    // become a bounce.
    leg = BoardRules::WithRobot(leg, IsBlockedByBlocker(direction, shredder));
    switch (leg.outcome) {
        case BoardRules::Outcome::Bounce:
            CompleteAnimations();
            // Cleared before the way back is resolved, because the rules read each plank's motion
            // from the live board.
            m_isMoving = false;
            shredder->CloseGate();
            // The bounce costs nothing; the way back is a move of its own.
            ReleaseCharge();
            BoardFeedback::CountMove("shredder_miss");
            // An accepted way back reports its own end. If it is refused, the event is sent here,
            // as nothing else would end the move.
            if (!TryMoveLeg(swipe, -direction, true)) GameplayEvents::SendFinishedMoveEvent();
            return;
        case BoardRules::Outcome::Shred:
            // Charged when the shred ends.
            StartShredding(shredder, direction);
            return;
        default:
            // The shredder does not take the plank: both show the hit, and the leg's charge
            // decides whether the held move is spent or returned.
            HitAnObject(direction, nullptr);
            shredder->GetHit();
            if (leg.charge > 0) ChargeMove();
            else ReleaseCharge();
            return;
    }
}

void Brick::MoveBrick(engine::Vector2Int newAnchor, int32_t cellCount, float secondsPerCell,
                      std::function<void()> onArrive) {
    // The plank takes its new cells before it starts to slide, so other swipes made meanwhile are
    // judged against its destination.
    SetCoordinates(newAnchor.x, newAnchor.y);
    BoardManager* board = Board();
    // Without a board the target is the present position: the plank stands still, but onArrive
    // still runs after the duration.
    const engine::Vector3 target = board ? board->GetBrickPosition(newAnchor.x, newAnchor.y) : transform()->position();
    // Time grows with distance, so speed stays the same: 3 cells at 0.1 seconds per cell take 0.3
    // seconds.
    tw::DOMove(transform(), target, static_cast<float>(cellCount) * secondsPerCell)
        .SetEase(tw::Ease::Linear)
        .OnComplete(std::move(onArrive));
}

// Here the duration covers the whole way, whatever its length, and the caller chooses the easing
// curve.
void Brick::MoveBrick(engine::Vector2Int newAnchor, float duration, const engine::AnimationCurve& ease,
                      std::function<void()> onArrive) {
    SetCoordinates(newAnchor.x, newAnchor.y);
    BoardManager* board = Board();
    const engine::Vector3 target = board ? board->GetBrickPosition(newAnchor.x, newAnchor.y) : transform()->position();
    tw::DOMove(transform(), target, duration).SetEase(ease).OnComplete(std::move(onArrive));
}

// True when the plank bounced back or began to shred, false when it stopped at the shredder or
// there was none.
bool Brick::TryInteractShredderBlocker(SwipeState swipe, int32_t direction, Shredder* shredder, bool tryShred) {
    if (!shredder) return false;
    if (IsBlockedByBlocker(direction, shredder)) {
        // Just the first leg may bounce; m_legIsWayBack is set by TryMoveLeg when a leg starts.
        if (!m_legIsWayBack) {
            CompleteAnimations();
            m_isMoving = false;
            shredder->CloseGate();
            // The bounce costs nothing; the way back is a move of its own.
            ReleaseCharge();
            BoardFeedback::CountMove("shredder_miss");
            if (!TryMoveLeg(swipe, -direction, true)) GameplayEvents::SendFinishedMoveEvent();
            return true;
        }
        // A robot at the other end too: the way back stops at it rather than
        // bouncing between the two for ever.
        HitAnObject(direction, nullptr);
        shredder->GetHit();
        return false;
    }
    if (tryShred && shredder->CanShred(*this)) {
        StartShredding(shredder, direction);
        return true;
    }
    HitAnObject(direction, nullptr);
    shredder->GetHit();
    return false;
}

bool Brick::IsBlockedByBlocker(int32_t, Shredder* shredder) const {
    BoardManager* board = Board();
    if (!board || !shredder) return false;
    // Robots are looked up by the shredder's rim cell, so the side the plank comes from does not
    // matter.
    const engine::Vector2Int rim = shredder->Coordinates();
    return board->GetBlockerAtPos(rim.x, rim.y) != nullptr;
}

// --- Charges ----------------------------------------------------------------

void Brick::HoldCharge() {
    // A plank holds at most one move; a repeated call must not take a second from the budget.
    if (m_holdsCharge) return;
    m_holdsCharge = true;
    Moves()->HoldMove();
}

void Brick::ReleaseCharge() {
    if (!m_holdsCharge) return;
    m_holdsCharge = false;
    // Also reached from OnDestroy, when the moves manager may already be gone.
    if (MovesManager::Exist()) MovesManager::Instance()->ReleaseMove();
}

void Brick::ChargeMove() {
    // The hold is returned before the charge, otherwise the same move would weigh on the budget
    // twice.
    ReleaseCharge();
    Moves()->Charge();
}

// A plank destroyed with a move still held gives it back, or the budget would stay short by one.
void Brick::OnDestroy() { ReleaseCharge(); }

// --- Reactions --------------------------------------------------------------

engine::Vector3 Brick::AxisVector(SwipeState axis) const {
    // Rows run along forward and columns along right, so bumps stay in the board plane.
    return axis == SwipeState::Vertical ? engine::Vector3::forward() : engine::Vector3::right();
}

engine::Vector3 Brick::AcrossVector() const {
    return m_swipeDirection == SwipeState::Vertical ? engine::Vector3::right() : engine::Vector3::forward();
}

engine::Vector3 Brick::RestPosition() const {
    // Taken from the cells rather than the transform, so an animation cut short still returns the
    // plank exactly to its place.
    BoardManager* board = Board();
    if (!board || m_coords.empty()) return transform()->position();
    return board->GetBrickPosition(m_coords.front().x, m_coords.front().y);
}

engine::Vector3 Brick::RestAngles() const {
    return {0.0f, m_swipeDirection == SwipeState::Vertical ? 90.0f : 0.0f, 0.0f};
}

float Brick::BumpOffset() const {
    const BoardConfig& config = BoardConfig::Get();
    // A fraction of the slot spacing: spacing 2 with modifier 0.1 gives a bump of 0.2.
    return config.GridSettings().slotSpacing * config.BrickStopMoveDistanceModifier();
}

void Brick::CompleteAnimations() {
    // Completing first puts the plank at its end position; a kill alone would leave it wherever
    // the tween had got to.
    tw::DOTween::Complete(gameObject());
    tw::DOTween::Kill(gameObject());
}

void Brick::HitAnObject(int32_t direction, Brick* brick) {
    BoardFeedback::Haptic(Haptic::MEDIUM);
    // Cleared before the event, so a listener asking about motion finds this plank at rest.
    m_isMoving = false;
    GameplayEvents::SendFinishedMoveEvent();
    AnimateCantMove(direction, brick);
}

void Brick::AnimateCantMove(int32_t direction, Brick* brick) {
    BoardFeedback::Haptic(Haptic::WARNING);
    // Comes before the shaking test, so the plank that was hit reacts even when this one is still
    // bumping.
    if (brick) brick->GetHitByAnotherBrick(m_swipeDirection, direction);
    if (m_isShaking) return;
    m_isShaking = true;
    // Half the time goes out and half back, so the whole bump lasts BrickStopMoveDuration.
    const float half = BoardConfig::Get().BrickStopMoveDuration() * 0.5f;
    const engine::Vector3 rest = RestPosition();
    const engine::Vector3 bump = rest + AxisVector(m_swipeDirection) * (BumpOffset() * (direction > 0 ? 1.0f : -1.0f));
    engine::Handle<Brick> self(this);
    tw::Sequence sequence = tw::DOTween::Sequence();
    sequence.Append(tw::DOMove(transform(), bump, half).SetEase(tw::Ease::Linear))
        .Append(tw::DOMove(transform(), rest, half).SetEase(tw::Ease::Linear))
        .SetLink(gameObject());
    sequence.OnComplete([self] {
        if (self) self->m_isShaking = false;
    });
}

// Purely visual: the cells do not change. A frozen plank does not react, and a locked one only
// rattles its locks.
void Brick::GetHitByAnotherBrick(SwipeState hitterAxis, int32_t direction) {
    if (m_isFrozen) return;
    if (m_lockCount > 0) {
        AnimateCantMoveLocks();
        return;
    }
    CompleteAnimations();
    const BoardConfig& config = BoardConfig::Get();
    const float sign = direction > 0 ? 1.0f : -1.0f;
    const float half = config.BrickStopMoveDuration() * 0.5f;
    const engine::Vector3 rest = RestPosition();
    // The nudge follows the hitter's axis, not this plank's own, at half the hitter's bump
    // distance.
    const engine::Vector3 nudge = rest + AxisVector(hitterAxis) * (BumpOffset() * 0.5f * sign);
    tw::Sequence move = tw::DOTween::Sequence();
    move.Append(tw::DOMove(transform(), nudge, half).SetEase(tw::Ease::Linear))
        .Append(tw::DOMove(transform(), rest, half).SetEase(tw::Ease::Linear))
        .SetLink(gameObject());

    engine::Vector3 tilt;
    if (hitterAxis != m_swipeDirection) {
        // Hit from the side, longer planks tilt less: 15 degrees for size 1, 7.5 for size 2 and 5
        // for size 3.
        tilt = {15.0f * sign / static_cast<float>(m_size), 0.0f, 0.0f};
    } else if (m_size == 1) {
        const float s = m_swipeDirection == SwipeState::Vertical ? sign : -sign;
        tilt = {0.0f, 0.0f, 15.0f * s};
    } else {
        // A longer plank hit along its length is nudged without tilting.
        return;
    }
    const float tiltHalf = config.BrickHitRotateDuration() * 0.5f;
    // Both turns aim at absolute angles built from the direction, so repeated hits cannot add up
    // to a lasting tilt.
    const engine::Vector3 restAngles = RestAngles();
    tw::Sequence turn = tw::DOTween::Sequence();
    turn.Append(tw::DOLocalRotate(transform(), restAngles + tilt, tiltHalf).SetEase(tw::Ease::Linear))
        .Append(tw::DOLocalRotate(transform(), restAngles, tiltHalf).SetEase(tw::Ease::Linear))
        .SetLink(gameObject());
}

void Brick::Shake(int32_t direction) {
    BoardFeedback::Haptic(Haptic::FAIL);
    // A plank still sliding jumps to the end of its slide first, and a shake
    // still running ends, so every refused swipe shakes anew from rest.
    CompleteAnimations();
    // Set after CompleteAnimations, because finishing an earlier shake clears the flag.
    m_isShaking = true;
    // Three steps of a quarter each: with a duration of 0.4 seconds, 0.1 to one side, 0.1 to the
    // other and 0.1 home, 0.3 in all.
    const float quarter = BoardConfig::Get().BrickStopMoveDuration() * 0.25f;
    const engine::Vector3 rest = RestPosition();
    const engine::Vector3 side = AcrossVector() * (BumpOffset() * 0.5f * (direction > 0 ? 1.0f : -1.0f));
    engine::Handle<Brick> self(this);
    tw::Sequence sequence = tw::DOTween::Sequence();
    sequence.Append(tw::DOMove(transform(), rest + side, quarter).SetEase(tw::Ease::Linear))
        .Append(tw::DOMove(transform(), rest - side, quarter).SetEase(tw::Ease::Linear))
        .Append(tw::DOMove(transform(), rest, quarter).SetEase(tw::Ease::Linear))
        .SetLink(gameObject());
    sequence.OnComplete([self] {
        if (self) self->m_isShaking = false;
    });
}

void Brick::AnimateCantMoveLocks() {
    for (const engine::Handle<Lock>& lock : m_parts.locks)
        if (lock && lock->gameObject()->activeSelf()) lock->AnimateCantMove();
}

void Brick::BreakIce() {
    // The state changes at once, before any effect, so the plank is free even if it has no
    // visuals.
    m_isFrozen = false;
    if (m_parts.frozenVisual) m_parts.frozenVisual->SetActive(false);
    BoardFeedback::Sound(&Sounds::iceBreaker);
    engine::GameObject* fx = m_parts.frozenBreakFX.get();
    if (!fx) return;
    fx->SetActive(true);
    // The shards fly up and shrink away.
    fx->transform()->SetLocalScale(engine::Vector3::one());
    // Remembered so the effect can be put back where it began once the burst ends.
    const engine::Vector3 start = fx->transform()->localPosition();
    engine::Handle<engine::GameObject> fxHandle(fx);
    tw::Sequence burst = tw::DOTween::Sequence();
    burst.Append(tw::DOLocalMove(fx->transform(), start + engine::Vector3{0.0f, 0.8f, 0.0f}, 0.45f)
                     .SetEase(tw::Ease::OutQuad))
        .Join(tw::DOScale(fx->transform(), 0.0f, 0.45f).SetEase(tw::Ease::InQuad))
        .SetLink(fx);
    // Hides the effect and restores its place and scale, which the burst left raised and shrunk to
    // zero.
    burst.OnComplete([fxHandle, start] {
        if (!fxHandle) return;
        fxHandle->SetActive(false);
        fxHandle->transform()->SetLocalPosition(start);
        fxHandle->transform()->SetLocalScale(engine::Vector3::one());
    });
}

// --- Keys and locks ---------------------------------------------------------

void Brick::RemoveLock() {
    // Lowers the count and never below zero; the lock's visual is not touched here. At zero the
    // plank reacts to hits as an unlocked one.
    if (m_lockCount > 0) --m_lockCount;
}

// Locks already opening are skipped, so a second key arriving meanwhile gets a different one. The
// handle is empty when no lock is left.
engine::Handle<Lock> Brick::GetAvailableLock() const {
    for (const engine::Handle<Lock>& lock : m_parts.locks)
        if (lock && lock->gameObject()->activeSelf() && !lock->IsUnlocking()) return lock;
    return {};
}
