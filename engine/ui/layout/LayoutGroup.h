#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/UIText.h"

namespace engine::UI {

class RectTransform;

// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
};

// Base of the components that place their children. The engine runs them in
// its layout pass, parents before children. Children that take part: active,
// with a RectTransform, not ignoring layout. A placed child is anchored to
// the group's upper-left corner; its pivot is kept.
class LayoutGroup : public Behaviour {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    const RectOffset& padding() const { return m_padding; }
    void SetPadding(RectOffset padding) { m_padding = padding; }
    // Where the children sit when they need less room than there is.
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { m_childAlignment = alignment; }

    // The group's own sizes for the layout of its parent (axis 0 horizontal, 1 vertical).
    virtual float GetMinSize(int axis) const = 0;
    virtual float GetPreferredSize(int axis) const = 0;
    virtual float GetFlexibleSize(int axis) const = 0;
    // Places the children in the group's rectangle.
    virtual void SetLayout() = 0;

    std::vector<RectTransform*> rectChildren() const;

protected:
    // Fraction of the free room put before the children on an axis (0 start, 0.5 centre, 1 end).
    float AlignmentOnAxis(int axis) const;
    // Offset from the start edge (left, top) of a block of that size, with the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float OwnSize(int axis) const;
    // pos is measured from the left (axis 0) or top (axis 1) edge.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

private:
    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
};

}  // namespace engine::UI
