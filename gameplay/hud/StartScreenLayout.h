#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine::UI {
class RectTransform;
}

// Places the start screen's pieces for the canvas they stand on, so none
// covers another at any aspect: on an upright screen the title, the preview
// board, the level label (with its hard tag) and Play stack from top to
// bottom, shrinking the title and the board when the height is short; on a
// wide screen the board stands on the left and the rest in a column on the
// right. Runs again whenever the canvas changes size.
class StartScreenLayout : public engine::Behaviour {
public:
    struct Parts {
        engine::Handle<engine::UI::RectTransform> logo;
        engine::Handle<engine::UI::RectTransform> board;
        engine::Handle<engine::UI::RectTransform> levelPill;
        engine::Handle<engine::UI::RectTransform> hardTag;
        engine::Handle<engine::UI::RectTransform> superHardTag;
        engine::Handle<engine::UI::RectTransform> play;
    };

    // What the coin pill and the settings cog take along the top.
    static constexpr float TOP_BAND = 220.0f;
    static constexpr float MARGIN = 60.0f;
    static constexpr float GAP = 36.0f;
    // The hard tag's rise over the level label's centre.
    static constexpr float TAG_RISE = 96.0f;

    StartScreenLayout() = default;
    StartScreenLayout(const StartScreenLayout&) = default;

    void SetParts(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }
    // Lays the pieces out for the current size of the canvas.
    void Apply();

protected:
    void Start() override { Apply(); }
    void LateUpdate() override;

private:
    Parts m_parts;
    engine::Vector2 m_laidOutFor;
};
