/*
 * Builds UI pieces as small trees of game objects and returns a handle to the main component of
 * each. CreateRect and CreateStretched make the object with its rectangle, CreateImage and
 * CreatePanel add a shape on top of those, and the controls are put together from these parts and
 * then wired to them. Looks such as corner radius, shadow and font size are derived from the
 * requested size, so a piece keeps its proportions at other sizes. If the root object can't be
 * created, an empty handle comes back and nothing further is built.
 */
#include "engine/ui/factory/UIFactory.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIText.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace engine::UI {

namespace {

// Scales red, green and blue by k and keeps alpha, so a see-through colour stays just as
// see-through. With k = 0.82 a green of 0.75 becomes 0.615.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A null parent skips the parenting step, and a failed creation is passed on as an empty handle,
// which the callers test before adding components.
Handle<GameObject> NewUIObject(const std::string& name, Transform* parent) {
    Handle<GameObject> go = GameObject::Create(name);
    if (go && parent) go->transform()->SetParent(parent, false);
    return go;
}

}  // namespace

// Looks for a current event system first, so a scene with several canvases doesn't gain one for
// each. Empty if the new object can't be created.
Handle<EventSystem> UIFactory::EnsureEventSystem() {
    if (Handle<EventSystem> current = EventSystem::current()) return current;
    Handle<GameObject> go = GameObject::Create("EventSystem");
    return go ? go->AddComponent<EventSystem>() : Handle<EventSystem>();
}

// The rectangle goes on before the canvas and its scaler. The result of EnsureEventSystem is not
// checked, so the canvas is returned even when no event system could be made.
Handle<Canvas> UIFactory::CreateCanvas(const std::string& name, Vector2 referenceResolution, float matchWidthOrHeight,
                                       int32_t sortingOrder) {
    Handle<GameObject> go = GameObject::Create(name);
    if (!go) return {};
    go->AddComponent<RectTransform>();
    Handle<Canvas> canvas = go->AddComponent<Canvas>();
    Handle<CanvasScaler> scaler = go->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(referenceResolution);
    scaler->SetMatchWidthOrHeight(matchWidthOrHeight);
    canvas->SetSortingOrder(sortingOrder);
    EnsureEventSystem();
    return canvas;
}

Handle<RectTransform> UIFactory::CreateRect(const std::string& name, Transform* parent, Vector2 size) {
    Handle<GameObject> go = NewUIObject(name, parent);
    if (!go) return {};
    Handle<RectTransform> rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

// Differs from CreateRect only in the rectangle: its size follows the parent instead of being a
// fixed size delta.
Handle<RectTransform> UIFactory::CreateStretched(const std::string& name, Transform* parent) {
    Handle<GameObject> go = NewUIObject(name, parent);
    if (!go) return {};
    Handle<RectTransform> rt = go->AddComponent<RectTransform>();
    rt->SetFullStretch();
    return rt;
}

Handle<Image> UIFactory::CreateImage(const std::string& name, Transform* parent, Color color, Vector2 size,
                                     float cornerRadius) {
    Handle<RectTransform> rt = CreateRect(name, parent, size);
    if (!rt) return {};
    Handle<Image> image = rt->gameObject()->AddComponent<Image>(color);
    // A radius of zero or less leaves the corner setting of the image untouched.
    if (cornerRadius > 0.0f) image->SetCornerRadius(cornerRadius);
    return image;
}

// The stretched counterpart of CreateImage. The slider also uses it for its bars and then narrows
// the anchors, which works because the size comes from the anchors and not from a fixed size.
Handle<Image> UIFactory::CreatePanel(const std::string& name, Transform* parent, Color color, float cornerRadius) {
    Handle<RectTransform> rt = CreateStretched(name, parent);
    if (!rt) return {};
    Handle<Image> image = rt->gameObject()->AddComponent<Image>(color);
    if (cornerRadius > 0.0f) image->SetCornerRadius(cornerRadius);
    return image;
}

Handle<Text> UIFactory::CreateText(const std::string& name, Transform* parent, const std::string& text,
                                   int32_t fontSize, Color color, Vector2 size) {
    Handle<RectTransform> rt = CreateRect(name, parent, size);
    if (!rt) return {};
    Handle<Text> label = rt->gameObject()->AddComponent<Text>(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    return label;
}

Handle<Button> UIFactory::CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                       Vector2 size, Color color, Color labelColor) {
    // Radius and shadow follow the shorter side, so wide and tall buttons are rounded alike. For
    // 420 by 130 the radius is 39 and the shadow 10.4.
    Handle<Image> body = CreateImage(name, parent, color, size, std::min(size.x, size.y) * 0.3f);
    if (!body) return {};
    body->SetGradient(Darker(color, 0.82f));
    body->SetShadow(std::min(size.x, size.y) * 0.08f);
    GameObject* go = body->gameObject();
    Handle<Button> button = go->AddComponent<Button>();
    button->SetTargetGraphic(body);

    // The label is stretched over the body, so resizing the button later resizes the text area
    // too. The font size is not updated then; it is worked out once, here.
    Handle<RectTransform> labelRect = CreateStretched("Label", go->transform());
    Handle<Text> text = labelRect->gameObject()->AddComponent<Text>(label);
    // Two fifths of the height, cut to a whole number: 130 gives 52. Buttons lower than 30 get the
    // floor of 12.
    text->SetFontSize(static_cast<int32_t>(std::max(12.0f, size.y * 0.4f)));
    text->SetBold(true);
    text->SetColor(labelColor);
    text->SetWrap(false);
    return button;
}

// Two layers make the switch: the track with the off knob, and above it the fill with the on knob.
// Changing state needs no knob movement, only the fill shown or hidden. For 150 by 80 the radius
// is 40 and each knob is a circle 64 across.
Handle<Toggle> UIFactory::CreateToggle(const std::string& name, Transform* parent, bool isOn, Vector2 size,
                                       Color offColor, Color onColor) {
    const float radius = std::min(size.x, size.y) * 0.5f;
    Handle<Image> track = CreateImage(name, parent, offColor, size, radius);
    if (!track) return {};
    track->SetShadow(radius * 0.15f);
    GameObject* go = track->gameObject();
    Handle<Toggle> toggle = go->AddComponent<Toggle>();
    toggle->SetTargetGraphic(track);

    // Off: the knob at the left end. On: the lit track covers it, with its own knob at the right end.
    Handle<Image> offKnob = CreateImage("Knob", go->transform(), Color::white(), {size.y * 0.8f, size.y * 0.8f},
                                        size.y * 0.4f);
    // The knobs and the fill don't take pointer hits, so a press on them reaches the track, which
    // is the toggle's target graphic.
    offKnob->SetRaycastTarget(false);
    offKnob->rectTransform()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    // The knob's centre sits half the height in from the left end. At height 80 that is 40, and
    // with a knob radius of 32 it leaves a gap of 8 at the end, above and below.
    offKnob->rectTransform()->SetAnchoredPosition({size.y * 0.5f, 0.0f});

    Handle<RectTransform> fillRect = CreateStretched("Fill", go->transform());
    // The group sits on the object that carries the lit track and holds its knob as a child, so
    // the two can be handled as one.
    fillRect->gameObject()->AddComponent<CanvasGroup>();
    Handle<Image> fill = fillRect->gameObject()->AddComponent<Image>(onColor);
    fill->SetCornerRadius(radius);
    fill->SetRaycastTarget(false);
    Handle<Image> onKnob = CreateImage("Knob", fillRect->transform(), Color::white(), {size.y * 0.8f, size.y * 0.8f},
                                       size.y * 0.4f);
    onKnob->SetRaycastTarget(false);
    onKnob->rectTransform()->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    // Mirrors the off knob: anchored to the right end, so the offset is negative.
    onKnob->rectTransform()->SetAnchoredPosition({-size.y * 0.5f, 0.0f});
    toggle->SetGraphic(fill);
    // Set after the graphic is assigned, so the starting state has something to act on, and
    // without notifying, since this is setup and not a user's change.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

Handle<Slider> UIFactory::CreateSlider(const std::string& name, Transform* parent, Vector2 size, Color fillColor) {
    Handle<RectTransform> root = CreateRect(name, parent, size);
    if (!root) return {};
    Transform* t = root->transform();
    const float radius = size.y * 0.5f;
    Handle<Image> background = CreatePanel("Background", t, {0.85f, 0.85f, 0.88f, 1.0f}, radius * 0.6f);
    // The bar covers 0.3 to 0.7 of the height: 20 units in a slider 50 high. The fill area below
    // uses the same anchors so that the fill lies exactly over the background; change both
    // together.
    background->rectTransform()->SetAnchors({0.0f, 0.3f}, {1.0f, 0.7f});

    Handle<RectTransform> fillArea = CreateStretched("Fill Area", t);
    fillArea->SetAnchors({0.0f, 0.3f}, {1.0f, 0.7f});
    Handle<Image> fill = CreatePanel("Fill", fillArea->transform(), fillColor, radius * 0.6f);
    fill->SetRaycastTarget(false);

    Handle<RectTransform> handleArea = CreateStretched("Handle Slide Area", t);
    Handle<Image> handle = CreateImage("Handle", handleArea->transform(), Color::white(), {size.y, size.y}, radius);
    handle->SetOutline(2.0f, Darker(fillColor, 0.8f));
    handle->SetShadow(radius * 0.2f);
    // The handle is about to be stretched vertically, where the size delta is added to the
    // parent's height. Leaving the y delta at 50 in a slider 50 high would make it 100 high; zero
    // keeps it a circle.
    handle->rectTransform()->SetSizeDelta({size.y, 0.0f});
    handle->rectTransform()->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});

    // Added to the root once the parts exist, then pointed at them. Range and value stay at the
    // slider's own defaults.
    Handle<Slider> slider = root->gameObject()->AddComponent<Slider>();
    slider->SetTargetGraphic(handle);
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    return slider;
}

Handle<ScrollRect> UIFactory::CreateScrollView(const std::string& name, Transform* parent, Vector2 size, bool vertical,
                                               float spacing) {
    Handle<RectTransform> root = CreateRect(name, parent, size);
    if (!root) return {};
    Handle<RectTransform> viewport = CreateStretched("Viewport", root->transform());
    // Transparent, but it catches the drags between the items.
    viewport->gameObject()->AddComponent<Image>(Color::clear());
    // Clips the content to the viewport, so items scrolled out of it are not drawn over the
    // surrounding UI.
    viewport->gameObject()->AddComponent<RectMask2D>();

    Handle<RectTransform> content = CreateStretched("Content", viewport->transform());
    if (vertical) {
        // Anchored along the top edge with the pivot there too, so the content is as wide as the
        // viewport and grows downwards while its top stays put.
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
    } else {
        // The same idea turned sideways: full height, held at the left edge, growing to the right.
        content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        content->SetPivot({0.0f, 0.5f});
    }
    // Zero across the scroll direction means exactly the viewport's size. Along it, the content
    // starts at zero and gets its length from the fitter.
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    GameObject* contentObject = content->gameObject();
    Handle<ContentSizeFitter> fitter = contentObject->AddComponent<ContentSizeFitter>();
    // The group controls the child size across the scroll direction only by these calls, and
    // doesn't force children to expand along it. The fitter is set for the scroll axis alone; the
    // other stays unconstrained, because the anchors already decide it.
    if (vertical) {
        Handle<VerticalLayoutGroup> group = contentObject->AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(spacing);
        group->SetChildControlWidth(true);
        group->SetChildForceExpandHeight(false);
        group->SetChildAlignment(TextAnchor::UpperCenter);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    } else {
        Handle<HorizontalLayoutGroup> group = contentObject->AddComponent<HorizontalLayoutGroup>();
        group->SetSpacing(spacing);
        group->SetChildControlHeight(true);
        group->SetChildForceExpandWidth(false);
        group->SetChildAlignment(TextAnchor::MiddleLeft);
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    }

    Handle<ScrollRect> scroll = root->gameObject()->AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    // Exactly one direction is enabled, the one in which the content grows.
    scroll->SetHorizontal(!vertical);
    scroll->SetVertical(vertical);
    return scroll;
}

}  // namespace engine::UI
