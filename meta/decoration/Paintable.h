#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Balancy::Models::VLBrushvale {
class PaintableData;
}
class BrushvaleRendererController;

// One paintable object of a room: its LiveOps id, and once configured its
// cost and the progress record it is painted by. An unpainted object wears
// the locked look until it is complete.
class Paintable : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Paintable";

    void SetPaintableID(std::string id) { m_paintableID = std::move(id); }
    const std::string& PaintableID() const { return m_paintableID; }

    // Binds the object to its room and LiveOps entry.
    void Config(const std::string& brushvaleID,
                const std::shared_ptr<const Balancy::Models::VLBrushvale::PaintableData>& entry);
    bool IsConfigured() const { return m_configured; }

    int32_t Requirement() const { return m_requirement; }
    // Points shown on the object: launched at it, and arrived. Both start from
    // the record as it stood when the room was configured.
    int32_t Painted() const { return m_painted; }
    int32_t Received() const { return m_received; }
    void AddPainted(int32_t amount) { m_painted += amount; }
    // One paint object arrived.
    void OnParticleReached();
    bool IsComplete() const;
    // How much of the object is painted, 0 to 1; an object that costs nothing is fully painted.
    float PaintPercentage() const;
    // Shows the painted or the unpainted look as the record stands.
    void RefreshLook();

private:
    std::string m_paintableID;
    std::string m_brushvaleID;
    int32_t m_requirement = 0;
    int32_t m_painted = 0;
    int32_t m_received = 0;
    bool m_recordComplete = false;
    bool m_configured = false;
    engine::Handle<BrushvaleRendererController> m_look;
};
