#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"

namespace Look {

// Small helpers the code-built templates share.

// Calls the handler on the target while it exists.
template <class T>
void OnClick(const engine::Handle<engine::UI::Button>& button, const engine::Handle<T>& target,
             void (T::*handler)()) {
    if (!button) return;
    button->onClick().AddListener([target, handler] {
        if (T* t = target.get()) (t->*handler)();
    });
}

// Anchors the rectangle at one point of its parent, at an offset from it.
inline void Pin(const engine::Handle<engine::UI::RectTransform>& rect, engine::Vector2 anchor,
                engine::Vector2 position) {
    if (!rect) return;
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
}

inline void Place(const engine::Handle<engine::UI::RectTransform>& rect, engine::Vector2 position) {
    if (rect) rect->SetAnchoredPosition(position);
}

template <class T>
void Place(const engine::Handle<T>& graphic, engine::Vector2 position) {
    if (graphic) graphic->rectTransform()->SetAnchoredPosition(position);
}

}  // namespace Look
