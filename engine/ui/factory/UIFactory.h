#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
// What the pieces are made of, so one include gives a builder everything.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"

namespace engine {
class Transform;
}

namespace engine::UI {

// Ready-made UI pieces built in code, with a finished look (rounded shapes,
// gentle gradients and shadows). Sizes are canvas units; every piece is
// centred in its parent until moved (RectTransform). Inside a template or
// scene builder the objects belong to what is being built.
class UIFactory {
public:
    // A root canvas scaled from a reference resolution (a portrait phone by
    // default), with an event system in the scene.
    static Handle<Canvas> CreateCanvas(const std::string& name, Vector2 referenceResolution = {1080.0f, 1920.0f},
                                       float matchWidthOrHeight = 0.5f, int32_t sortingOrder = 0);
    // The current event system, or a new "EventSystem" object with one.
    static Handle<EventSystem> EnsureEventSystem();

    // An empty UI object of that size.
    static Handle<RectTransform> CreateRect(const std::string& name, Transform* parent, Vector2 size = {100.0f, 100.0f});
    // An empty UI object filling its parent.
    static Handle<RectTransform> CreateStretched(const std::string& name, Transform* parent);

    // A filled shape; a corner radius of half the shorter side gives a pill or a circle.
    static Handle<Image> CreateImage(const std::string& name, Transform* parent, Color color, Vector2 size,
                                     float cornerRadius = 0.0f);
    // A shape filling its parent (backgrounds, dimmers, pop-up bodies).
    static Handle<Image> CreatePanel(const std::string& name, Transform* parent, Color color, float cornerRadius = 0.0f);
    static Handle<Text> CreateText(const std::string& name, Transform* parent, const std::string& text,
                                   int32_t fontSize, Color color, Vector2 size);

    // A rounded button with a bold centred label in a child "Label"; the
    // label is reached with GetComponentInChildren<Text>().
    static Handle<Button> CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                       Vector2 size = {420.0f, 130.0f}, Color color = {0.30f, 0.75f, 0.35f, 1.0f},
                                       Color labelColor = Color::white());
    // A pill switch: the track (target graphic) with its knob, and a child "Fill" shown while on.
    static Handle<Toggle> CreateToggle(const std::string& name, Transform* parent, bool isOn = false,
                                       Vector2 size = {150.0f, 80.0f}, Color offColor = {0.75f, 0.75f, 0.78f, 1.0f},
                                       Color onColor = {0.30f, 0.75f, 0.35f, 1.0f});
    // A horizontal slider: "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Handle<Slider> CreateSlider(const std::string& name, Transform* parent, Vector2 size = {500.0f, 50.0f},
                                       Color fillColor = {0.30f, 0.75f, 0.35f, 1.0f});
    // A scroll view: "Viewport" (clips, catches drags) and "Viewport/Content",
    // which stacks its children (vertical or horizontal) and grows with them.
    static Handle<ScrollRect> CreateScrollView(const std::string& name, Transform* parent, Vector2 size,
                                               bool vertical = true, float spacing = 20.0f);
};

}  // namespace engine::UI
