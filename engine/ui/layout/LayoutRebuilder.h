#pragma once

namespace engine::UI {

class RectTransform;

// Runs the layout of a subtree at once instead of waiting for the engine's
// pass (before the UI events and after LateUpdate).
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine::UI
