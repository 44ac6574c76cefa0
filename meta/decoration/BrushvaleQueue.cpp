/*
 * Keeps one slot per room of the manager's play order, creates room objects for the slots near the
 * one in view, and shifts the whole row when the view changes. RefocusBrushvales walks to the
 * manager's active room with instant Moves and then creates missing neighbours; the two previews
 * make a single tweened Move and leave the manager's index alone. Slots, positions and
 * m_visibleIndex must change together, because a new room is placed by its distance from the
 * visible one.
 */
#include "meta/decoration/BrushvaleQueue.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DOTween.h"
#include "meta/decoration/Brushvale.h"
#include "meta/decoration/BrushvaleEvents.h"
#include "meta/decoration/BrushvaleManager.h"

int BrushvaleQueue::Count() const {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    return manager ? manager->BrushvaleCount() : 0;
}

engine::Vector3 BrushvaleQueue::StartPosition() const {
    return m_startingSpawnPoint ? m_startingSpawnPoint->position() : transform()->position();
}

engine::Handle<Brushvale> BrushvaleQueue::At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_spawnedBrushvales.size()) return {};
    return m_spawnedBrushvales[static_cast<size_t>(index)];
}

engine::Handle<Brushvale> BrushvaleQueue::VisibleBrushvale() const { return At(m_visibleIndex); }

void BrushvaleQueue::Config() { m_spawnedBrushvales.assign(static_cast<size_t>(std::max(0, Count())), {}); }

void BrushvaleQueue::RefocusBrushvales(int preSpawnNextBrushvale) {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    const int count = Count();
    if (!manager || count <= 0) return;
    const int target = std::clamp(manager->ActiveBrushvaleIndex(), 0, count - 1);
    if (m_visibleIndex != target) {
        // Walks one place at a time, because Move shows and hides rooms for a single step. Going
        // from 0 to 3 makes three calls with direction 1.
        const int steps = std::abs(m_visibleIndex - target);
        const int direction = m_visibleIndex < target ? 1 : -1;
        for (int i = 0; i < std::min(count - 1, steps); ++i) Move(direction, false);
    }
    const engine::Vector3 start = StartPosition();
    auto createAt = [&](int index) {
        if (index < 0 || index >= count || At(index)) return;
        CreateBrushvale(start + m_queueDirection * (m_spacing * static_cast<float>(index - m_visibleIndex)), index);
    };
    for (int k = -m_activeSides; k <= m_activeSides; ++k) createAt(m_visibleIndex + k);
    // createAt skips filled slots, so with two active sides a value of 1 or 2 normally adds
    // nothing, while 3 adds the room three places ahead if the order is that long.
    if (preSpawnNextBrushvale > 0) {
        for (int index = m_visibleIndex; index <= m_visibleIndex + preSpawnNextBrushvale; ++index) createAt(index);
    }
    SendBrushvaleUpdatedEvent();
}

engine::Handle<Brushvale> BrushvaleQueue::Move(int moveDirection, bool tween, std::function<void()> onMoveCompleteCallback) {
    const int count = Count();
    // Not clamped here: the caller passes 1 or -1 and keeps the result in range, as
    // RefocusBrushvales and the previews do.
    m_visibleIndex += moveDirection;
    // The slide is one move: its callback runs once, after the last room arrived.
    auto pending = std::make_shared<int>(0);
    auto done = std::make_shared<std::function<void()>>(std::move(onMoveCompleteCallback));
    auto arrived = [pending, done] {
        if (--*pending > 0 || !*done) return;
        auto callback = std::move(*done);
        *done = nullptr;
        callback();
    };
    // Hidden rooms are moved as well, so they stand in the right place when shown again. Looping
    // over copied handles stays valid even if a callback changes the slots.
    std::vector<engine::Handle<Brushvale>> moving;
    for (const auto& room : m_spawnedBrushvales) {
        if (room) moving.push_back(room);
    }
    *pending = static_cast<int>(moving.size());
    // The counter already holds the full total, since an instant move calls arrived() inside this
    // loop and would otherwise reach zero at the first room.
    for (const auto& room : moving) {
        engine::Transform* t = room->transform();
        // Finishes a slide still running, so the new target is measured from a resting place. A
        // room caught at 3 on its way from 0 to 7 must go on to 14, not 10.
        engine::tween::DOTween::Complete(t);
        const engine::Vector3 target = t->position() - m_queueDirection * (m_spacing * static_cast<float>(moveDirection));
        if (tween) {
            engine::tween::DOMove(t, target, m_moveTweenDuration).SetEase(m_moveTweenEase).OnComplete(arrived);
        } else {
            t->SetPosition(target);
            arrived();
        }
    }
    // With no rooms to move nothing would ever call arrived(), so the callback runs here.
    if (moving.empty() && *done) {
        auto callback = std::move(*done);
        callback();
    }
    const engine::Vector3 start = StartPosition();
    for (int k = 1; k <= m_activeSides; ++k) {
        const int index = m_visibleIndex + moveDirection * k;
        if (index < 0 || index >= count) continue;
        if (engine::Handle<Brushvale> room = At(index)) {
            if (!room->gameObject()->activeSelf()) room->gameObject()->SetActive(true);
        } else {
            CreateBrushvale(start + m_queueDirection * (m_spacing * static_cast<float>(moveDirection * k)), index);
        }
    }
    // One room drops out per step: going from 2 to 3 with two active sides hides room 0. It is
    // deactivated, not destroyed, and keeps its slot.
    const int hidden = m_visibleIndex - moveDirection * (m_activeSides + 1);
    if (engine::Handle<Brushvale> room = At(hidden)) room->gameObject()->SetActive(false);
    return At(m_visibleIndex);
}

engine::Handle<Brushvale> BrushvaleQueue::CreateBrushvale(engine::Vector3 spawnPosition, int index) {
    BrushvaleManager* manager = BrushvaleManager::Instance();
    if (!manager || index < 0 || static_cast<size_t>(index) >= manager->GetOrderedBrushvales().size()) return {};
    if (static_cast<size_t>(index) >= m_spawnedBrushvales.size()) m_spawnedBrushvales.resize(static_cast<size_t>(index) + 1);
    engine::Handle<engine::GameObject> object =
        engine::Object::Instantiate(manager->GetOrderedBrushvales()[static_cast<size_t>(index)].path, transform());
    if (!object) return {};
    engine::Handle<Brushvale> room = object->GetComponent<Brushvale>();
    if (!room) {
        engine::Object::Destroy(object.get());
        return {};
    }
    // The slot is filled only once the Brushvale component is found, so a failed creation leaves
    // it empty and can be tried again.
    m_spawnedBrushvales[static_cast<size_t>(index)] = room;
    object->transform()->SetPosition(spawnPosition);
    room->Config(index);
    return room;
}

void BrushvaleQueue::SendBrushvaleUpdatedEvent() { BrushvaleEvents::SendBrushvaleUpdated(At(m_visibleIndex)); }

engine::Handle<Brushvale> BrushvaleQueue::PreviewNext() {
    if (m_visibleIndex >= Count() - 1) return {};
    // The slide may outlast this queue, so the callback holds a handle and checks it instead of
    // using a bare this.
    engine::Handle<BrushvaleQueue> self(this);
    return Move(1, true, [self] {
        if (self) self->SendBrushvaleUpdatedEvent();
    });
}

engine::Handle<Brushvale> BrushvaleQueue::PreviewPrevious() {
    if (m_visibleIndex <= 0) return {};
    engine::Handle<BrushvaleQueue> self(this);
    return Move(-1, true, [self] {
        if (self) self->SendBrushvaleUpdatedEvent();
    });
}
