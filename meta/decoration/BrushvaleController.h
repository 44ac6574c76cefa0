#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "meta/decoration/BrushvaleState.h"

namespace engine {
class Camera;
}
class Brushvale;
class BrushvaleQueue;
class Paintable;

// The decoration scene's brain. When the scene is announced it commits the
// player's paint points to the progress records at once (so nothing is lost
// whatever the view does next), then lines the rooms up from the records.
class BrushvaleController : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "BrushvaleController";

    void Awake() override;
    void OnDestroy() override;

    void SetBrushvaleRenderCamera(engine::Handle<engine::Camera> camera) { m_brushvaleRenderCamera = camera; }
    engine::Handle<BrushvaleQueue> Queue() const { return m_brushvaleQueue; }

    void OnSceneLoaded(BrushvaleState state);
    void OnBrushvaleUpdated(engine::Handle<Brushvale> visible);
    // Spends the bank's paint points on the records, object after object.
    void PopulateProfileData();
    // The play-order index up to which the points reach (a dry run of the commit).
    int PreSpawnNextAmount();

    BrushvaleState State() const { return m_brushvaleControllerState; }
    int64_t RemainingPaintPoints() const { return m_remainingPaintPoints; }
    engine::Handle<Brushvale> VisibleBrushvale() const { return m_visibleBrushvale; }
    engine::Handle<Paintable> ActivePaintable() const { return m_activePaintable; }

private:
    engine::Handle<engine::Camera> m_brushvaleRenderCamera;
    engine::Handle<BrushvaleQueue> m_brushvaleQueue;
    engine::Handle<Brushvale> m_visibleBrushvale;
    engine::Handle<Paintable> m_activePaintable;
    BrushvaleState m_brushvaleControllerState = BrushvaleState::BLANK;
    int64_t m_remainingPaintPoints = 0;
};
