#pragma once

#include "engine/scene/Behaviour.h"

namespace engine::UI {

// Fades a UI subtree as a whole and decides whether it takes pointer input.
// Groups combine down the hierarchy (alphas multiply, the flags must all
// allow) up to a group that ignores its parents' groups.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return m_alpha; }
    // Limited to [0, 1]; a value that is not a number is ignored.
    void SetAlpha(float alpha);

    // Controls below do not react (they still catch presses) when false.
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    // Graphics below are not hit by presses (presses go through) when false.
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_ignoreParentGroups = value; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace engine::UI
