#pragma once

#include <array>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// Snapshots the UI and splits it into two half-screen images, for
// transitions that slide the screen apart.
//
// The snapshot camera, its object and the temporary render target live only
// during one split: they are released on every way out of SplitUI, and when
// the component goes while a split is under way.
class UISplitter : public engine::Behaviour {
public:
    // Left half first; both null when the split could not be made.
    using Halves = std::array<engine::Handle<engine::UI::RectTransform>, 2>;

    UISplitter() = default;
    // A copy starts without a split of its own.
    UISplitter(const UISplitter& other) : engine::Behaviour(other) {}
    ~UISplitter() override;

    // Two new half-screen images under parent ("LeftSplit", "RightSplit") that
    // together show what the UI looks like now. The UI is the canvas on the
    // parent of the core canvas the facade hands out.
    Halves SplitUI(engine::Transform* parent);
    // The same with the core canvas object given.
    Halves SplitUI(engine::Transform* parent, engine::GameObject* coreCanvas);

    // Whether a split holds its camera or render target (only inside SplitUI).
    bool isSplitting() const;

protected:
    void OnDestroy() override;

private:
    // Undoes whatever the running split has set up; safe to call at any time.
    void Cleanup();

    engine::Handle<engine::Camera> m_snapshotCamera;
    engine::Handle<engine::Camera> m_previousCanvasWorldCamera;
    std::shared_ptr<engine::RenderTexture> m_tempRenderTexture;
    engine::Handle<engine::UI::Canvas> m_coreCanvas;
    engine::Handle<engine::Transform> m_parentTransform;
    bool m_canvasCameraSwapped = false;
};
