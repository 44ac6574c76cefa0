#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class Paintable;
class BrushvaleRendererController;

// A decoration room on its template: its paintables, and once configured for
// a place in the play order, the paintables in LiveOps painting order.
class Brushvale : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Brushvale";

    void Awake() override;
    void OnEnable() override;

    // Set by the template that builds the room.
    void SetUp(std::string id, std::string name, std::vector<engine::Handle<Paintable>> paintables);

    const std::vector<engine::Handle<Paintable>>& Paintables() const { return m_paintables; }
    const std::vector<engine::Handle<Paintable>>& OrderedPaintables() const { return m_paintableOrder; }
    const std::string& BrushvaleID() const { return m_brushvaleID; }
    int BrushvaleIndex() const { return m_brushvaleIndex; }
    engine::Handle<::BrushvaleRendererController> BrushvaleRendererController() const {
        return m_brushvaleRendererController;
    }

    // Takes the room's place in the play order and its record.
    void Config(int index);
    // Rooms after the active one wear the locked look.
    void ToggleMaterial();
    bool IsComplete() const;
    const std::string& GetBrushvaleName() const { return m_brushvaleName; }
    // The first paintable in order that is not complete, or null.
    engine::Handle<Paintable> GetActivePaintable() const;

private:
    std::string m_brushvaleID;
    std::string m_brushvaleName;
    std::vector<engine::Handle<Paintable>> m_paintables;
    bool m_isComplete = false;
    int m_brushvaleIndex = 0;
    std::vector<engine::Handle<Paintable>> m_paintableOrder;
    engine::Handle<::BrushvaleRendererController> m_brushvaleRendererController;
};
