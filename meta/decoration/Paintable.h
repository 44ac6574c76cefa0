#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Balancy::Models::VLBrushvale {
class PaintableData;
}
class BrushvaleRendererController;

// One paintable object of a room: its LiveOps id, and once configured its
// cost and the progress record it is painted by. An unpainted object wears
// the locked look; as paint lands its colours come through ("_Fill" from 0 to
// 1), it wobbles with each blob, pops into view when it becomes the object to
// paint, and jumps when it is complete.
class Paintable : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Paintable";
    static constexpr const char* FILL_VALUE = "_Fill";
    static constexpr const char* COMPLETE_VALUE = "_Complete";

    static constexpr float PUNCH_SCALE_MULTI = 0.25f;
    static constexpr float PUNCH_DURATION = 0.1f;
    static constexpr float COMPLETE_SQUASH_MULTIPLIER_Y = 0.5f;
    static constexpr float COMPLETE_SQUASH_MULTIPLIER_X = 0.75f;
    static constexpr float COMPLETE_SQUASH_JUMP_MULTIPLIER_Y = 1.25f;
    static constexpr float COMPLETE_SQUASH_DURATION = 0.2f;
    static constexpr float COMPLETE_JUMP_DURATION = 0.3f;
    static constexpr float COMPLETE_RESET_DURATION = 0.2f;
    static constexpr float COMPLETE_JUMP_AMOUNT = 1.0f;
    static constexpr float REVEAL_MAX_SCALE_MULTI = 1.3f;
    static constexpr float REVEAL_MAX_SCALE_TIME = 0.25f;
    static constexpr float REVEAL_ORIGINAL_SCALE_TIME = 0.5f;

    Paintable() = default;
    Paintable(const Paintable&) = default;

    void SetPaintableID(std::string id) { m_paintableID = std::move(id); }
    const std::string& PaintableID() const { return m_paintableID; }

    // Binds the object to its room and LiveOps entry.
    void Config(const std::string& brushvaleID,
                const std::shared_ptr<const Balancy::Models::VLBrushvale::PaintableData>& entry);
    bool IsConfigured() const { return m_configured; }

    int32_t Requirement() const { return m_requirement; }
    // Points shown on the object: launched at it, and arrived. Both start from
    // the record as it stood when the room was configured (never above the cost).
    int32_t Painted() const { return m_painted; }
    int32_t Received() const { return m_received; }
    void AddPainted(int32_t amount) { m_painted += amount; }
    // What the object still needs of what has landed.
    int32_t PaintPointsNeededToCompleteVisuals() const { return m_requirement - m_received; }
    // One paint object arrived.
    void OnParticleReached();
    bool IsComplete() const;
    // How much of the object is painted, 0 to 1; an object that costs nothing is fully painted.
    float PaintPercentage() const;
    // Shows the painted or the unpainted look as the record stands.
    void RefreshLook() { UpdateVisuals(); }
    void UpdateVisuals();

    // The object becomes the one to paint: it pops up, once, unless paint
    // was launched at it already.
    void TryShowWithIntro();
    bool IntroPlayed() const { return m_introPlayed; }
    void PlayPaintableComplete();
    void PlayBrushvaleComplete();

    // The fill as shown (0 to 1), and whether the completed look is on.
    float ShownFill() const { return m_shownFill; }
    bool ShownComplete() const { return m_shownComplete; }
    size_t RunningFills() const { return m_fills.size(); }
    int Punches() const { return m_punches; }
    bool IsTweening() const { return m_motion != Motion::None; }

    // Where the remaining-points display and the completion effect stand
    // (above the object), and where paint lands (its middle), in the world.
    engine::Vector3 PointerPosition() const;
    engine::Vector3 DestinationPosition() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Fill {
        float from = 0.0f;
        float to = 0.0f;
        float time = 0.0f;
        float elapsed = 0.0f;
    };
    enum class Motion { None, Punch, Reveal, Complete };

    void UpdateRenderersFill(float fill, float time, bool complete);
    void ApplyFill(float fill);
    void TryPunch();
    void PlayCompleteTween();
    void StartMotion(Motion motion);
    engine::Handle<BrushvaleRendererController> Look();

    std::string m_paintableID;
    std::string m_brushvaleID;
    int32_t m_requirement = 0;
    int32_t m_painted = 0;
    int32_t m_received = 0;
    bool m_recordComplete = false;
    bool m_configured = false;
    bool m_introPlayed = false;
    bool m_paintableTweenPlayed = false;
    bool m_brushvaleTweenPlayed = false;
    engine::Handle<BrushvaleRendererController> m_look;

    float m_shownFill = 0.0f;
    bool m_shownComplete = false;
    std::vector<Fill> m_fills;
    float m_lastPunchTime = -1.0f;
    int m_punches = 0;
    Motion m_motion = Motion::None;
    float m_motionTime = 0.0f;
    bool m_motionSpawnsEffect = false;
    engine::Vector3 m_restScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 m_restPosition{0.0f, 0.0f, 0.0f};
    bool m_restKnown = false;
};
