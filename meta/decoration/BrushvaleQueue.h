#pragma once

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}
class Brushvale;

// Lines the rooms up along one direction, the visible one on the focus point,
// a few created on each side, and slides between them.
class BrushvaleQueue : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BrushvaleQueue";

    void SetStartingSpawnPoint(engine::Handle<engine::Transform> point) { m_startingSpawnPoint = point; }
    void SetQueueDirection(engine::Vector3 direction) { m_queueDirection = direction; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    void SetMoveTweenDuration(float seconds) { m_moveTweenDuration = seconds; }

    // One empty slot per room of the play order.
    void Config();
    // Puts the active room in view and prepares the rooms around it, and the
    // next preSpawnNextBrushvale rooms beyond it.
    void RefocusBrushvales(int preSpawnNextBrushvale);
    // Slides every room by one place; the callback runs once, when the slide is done.
    engine::Handle<Brushvale> Move(int moveDirection, bool tween, std::function<void()> onMoveCompleteCallback = {});
    engine::Handle<Brushvale> CreateBrushvale(engine::Vector3 spawnPosition, int index);
    void SendBrushvaleUpdatedEvent();
    engine::Handle<Brushvale> PreviewNext();
    engine::Handle<Brushvale> PreviewPrevious();

    int VisibleIndex() const { return m_visibleIndex; }
    engine::Handle<Brushvale> VisibleBrushvale() const;
    const std::vector<engine::Handle<Brushvale>>& SpawnedBrushvales() const { return m_spawnedBrushvales; }

private:
    engine::Vector3 StartPosition() const;
    engine::Handle<Brushvale> At(int index) const;
    int Count() const;

    engine::Handle<engine::Transform> m_startingSpawnPoint;
    engine::Vector3 m_queueDirection{1.0f, 0.0f, 0.0f};
    float m_spacing = 1.0f;
    int m_activeSides = 2;
    engine::tween::Ease m_moveTweenEase = engine::tween::Ease::Linear;
    float m_moveTweenDuration = 1.0f;
    std::vector<engine::Handle<Brushvale>> m_spawnedBrushvales;
    int m_visibleIndex = 0;
};
