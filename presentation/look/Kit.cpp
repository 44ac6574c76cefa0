/*
 * Builds pieces of user interface as small trees of engine objects. A builder makes its root
 * through UIFactory, gives back empty handles if that fails, and otherwise sets colours, outline
 * and shadow before adding the children. Larger pieces lean on smaller ones: CoinPill uses Coin
 * and Label, while Ribbon, GlossyButton and Logo use Label. Decorative images give up their
 * raycasts so that touches go to the control or screen they belong to. No state is kept between
 * calls; what must change later is reached through the returned handles.
 */
#include "presentation/look/Kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "presentation/look/SpinnerDots.h"
#include "presentation/look/SwitchLook.h"

namespace Look {

using engine::Color;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::UI::Button;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Text;
using engine::UI::TextAnchor;
using engine::UI::UIFactory;

namespace {

// Multiplies the colour channels and keeps alpha, so 0.8 scaled by 0.5 becomes 0.4. Nothing clamps
// the result; a factor above 1 could push a channel past 1.
Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Moves each channel the fraction k of the way to white: 0.5 with k 0.2 becomes 0.6. With k
// between 0 and 1 a channel that starts in that range stays in it.
Color Lighter(Color c, float k) { return {c.r + (1.0f - c.r) * k, c.g + (1.0f - c.g) * k, c.b + (1.0f - c.b) * k, c.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Turns an offset given in a tilted shape's own axes, u along its length and v across it, into a
// point around the centre. At 90 degrees, u 10 and v 0 land 10 units straight above the centre.
Vector2 Along(Vector2 centre, float angleDegrees, float u, float v) {
    const float a = angleDegrees * engine::Mathf::Deg2Rad;
    return {centre.x + u * std::cos(a) - v * std::sin(a), centre.y + u * std::sin(a) + v * std::cos(a)};
}

// The graphic sits on a stretched child of the parent, and callers place their shapes around {0,
// 0} as the middle. The handle is empty when the child could not be made.
Handle<ShapeGraphic> AddShapes(const std::string& name, Transform* parent) {
    Handle<RectTransform> rect = UIFactory::CreateStretched(name, parent);
    return rect ? rect->gameObject()->AddComponent<ShapeGraphic>() : Handle<ShapeGraphic>();
}

// The wood grain rows of the backdrop: where each row's butt joint sits.
constexpr float kJoints[] = {0.31f, 0.72f, 0.18f, 0.55f, 0.86f, 0.40f, 0.64f, 0.12f, 0.47f, 0.79f, 0.26f, 0.58f};
// Equal to the number of entries in kJoints, so each row has its own joint position. With more
// rows the modulo in Backdrop would start the list again.
constexpr int kBackdropRows = 12;

}  // namespace

// A canvas without a scaler is left as it is.
void Kit::FitWholeReference(const Handle<engine::UI::Canvas>& canvas) {
    if (!canvas) return;
    if (Handle<engine::UI::CanvasScaler> scaler = canvas->GetComponent<engine::UI::CanvasScaler>())
        scaler->SetScreenMatchMode(engine::UI::CanvasScaler::ScreenMatchMode::Expand);
}

Handle<RectTransform> Kit::Backdrop(Transform* parent) {
    Handle<RectTransform> root = UIFactory::CreateStretched("Backdrop", parent);
    if (!root) return {};
    Handle<Image> base = root->gameObject()->AddComponent<Image>(Theme::kWoodTop);
    base->SetGradient(Theme::kWoodBottom);
    base->SetRaycastTarget(false);
    for (int i = 0; i < kBackdropRows; ++i) {
        // Rows run from the bottom up as fractions of the parent's height, so they fit any screen:
        // row 0 covers 0 to 1/12 and row 11 ends exactly at 1. The cast to float comes before the
        // division, which would otherwise be a whole-number one and give 0.
        const float y0 = static_cast<float>(i) / kBackdropRows, y1 = static_cast<float>(i + 1) / kBackdropRows;
        Handle<Image> plank = UIFactory::CreatePanel("Plank", root->transform(),
                                                     (i % 2 == 0) ? Theme::kPlankLight : Theme::kPlankDark);
        plank->rectTransform()->SetAnchors({0.0f, y0}, {1.0f, y1});
        plank->SetGradient(Theme::kPlankShade);
        plank->SetRaycastTarget(false);

        // Zero width with anchors from 0 to 1 means exactly as wide as the plank. The pivot at the
        // top keeps the 6 units of height inside the plank, hanging from its upper edge.
        Handle<Image> seam = UIFactory::CreateImage("Seam", plank->transform(), Theme::kWoodSeam, {0.0f, 6.0f});
        seam->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        seam->rectTransform()->SetPivot({0.5f, 1.0f});
        seam->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
        seam->SetRaycastTarget(false);
        // A faint light line starting 6 units down, directly under the seam. Its offset has to
        // follow the seam's height, or the two would overlap or part.
        Handle<Image> bevel = UIFactory::CreateImage("Bevel", plank->transform(), {1.0f, 0.9f, 0.7f, 0.07f},
                                                     {0.0f, 4.0f});
        bevel->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        bevel->rectTransform()->SetPivot({0.5f, 1.0f});
        bevel->rectTransform()->SetAnchoredPosition({0.0f, -6.0f});
        bevel->SetRaycastTarget(false);

        const float joint = kJoints[i % (sizeof(kJoints) / sizeof(kJoints[0]))];
        // Here the height is the stretched side: both anchors share one x, so the 5-unit line runs
        // the full height of the plank at that fraction of its width, 31% for row 0.
        Handle<Image> butt = UIFactory::CreateImage("Joint", plank->transform(), WithAlpha(Theme::kWoodSeam, 0.35f),
                                                    {5.0f, 0.0f});
        butt->rectTransform()->SetAnchors({joint, 0.0f}, {joint, 1.0f});
        butt->SetRaycastTarget(false);
    }
    return root;
}

Handle<Image> Kit::Dimmer(Transform* parent) {
    Handle<Image> dimmer = UIFactory::CreatePanel("Dimmer", parent, Theme::kDimmer);
    // Unlike the decorative pieces, the veil does not switch its raycast target off. Doing so
    // would let touches through to the screen behind the pop-up.
    if (dimmer) dimmer->SetGradient({0.02f, 0.01f, 0.0f, 0.75f});
    return dimmer;
}

Handle<Image> Kit::Panel(Transform* parent, Vector2 size, const std::string& name) {
    Handle<Image> panel = UIFactory::CreateImage(name, parent, Theme::kCream, size, Theme::kPanelRadius);
    if (!panel) return {};
    panel->SetGradient(Theme::kCreamBottom);
    panel->SetOutline(Theme::kPanelOutline, Theme::kPanelEdge);
    panel->SetShadow(Theme::kPanelShadowSize, Theme::kPanelShadow);
    return panel;
}

Handle<Image> Kit::Inset(Transform* parent, Vector2 size, const std::string& name) {
    // Half the height gives fully round ends on a low row, and the limit of 40 keeps a tall one
    // from turning into a pill: a height of 60 gives 30, a height of 120 gives 40.
    Handle<Image> row = UIFactory::CreateImage(name, parent, Theme::kInset, size, std::min(size.y * 0.5f, 40.0f));
    if (!row) return {};
    row->SetGradient({0.45f, 0.30f, 0.17f, 0.07f});
    row->SetRaycastTarget(false);
    return row;
}

Handle<EmbossedText> Kit::Label(Transform* parent, const std::string& name, const std::string& text, int fontSize,
                                Color colour, Vector2 size, Color shade) {
    // Made from a bare rect instead of the factory's text, because the component has to be an
    // EmbossedText for the shade to be drawn.
    Handle<RectTransform> rect = UIFactory::CreateRect(name, parent, size);
    if (!rect) return {};
    Handle<EmbossedText> label = rect->gameObject()->AddComponent<EmbossedText>(text);
    label->SetFontSize(fontSize);
    label->SetBold(true);
    label->SetColor(colour);
    label->SetShadeColor(shade);
    // The text stays on one line, so the box does not break a long string. Callers that need
    // several lines use BodyText.
    label->SetWrap(false);
    label->SetAlignment(TextAnchor::MiddleCenter);
    return label;
}

Handle<Text> Kit::BodyText(Transform* parent, const std::string& name, const std::string& text, Vector2 size,
                           int fontSize) {
    Handle<Text> body = UIFactory::CreateText(name, parent, text, fontSize, Theme::kBodyText, size);
    if (!body) return {};
    body->SetWrap(true);
    body->SetAlignment(TextAnchor::MiddleCenter);
    return body;
}

Handle<EmbossedText> Kit::Ribbon(Transform* panel, const std::string& text, float width) {
    Handle<Image> ribbon = UIFactory::CreateImage("Ribbon", panel, Theme::kRibbonTop, {width, 140.0f}, 36.0f);
    if (!ribbon) return {};
    ribbon->SetGradient(Theme::kRibbonBottom);
    ribbon->SetOutline(8.0f, Theme::kRibbonEdge);
    ribbon->SetShadow(20.0f, {0.0f, 0.0f, 0.0f, 0.35f});
    ribbon->SetRaycastTarget(false);
    RectTransform* rt = ribbon->rectTransform().get();
    // Both anchors are the middle of the panel's top edge, so the ribbon stays on that edge
    // whatever the panel's height, raised by 6 units.
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetAnchoredPosition({0.0f, 6.0f});

    // The width is relative to the ribbon because of the stretched anchors below: -40 leaves 20
    // units free at each side, so a ribbon 660 wide gets a shine of 620. A radius of half the
    // height rounds its ends fully.
    Handle<Image> shine = UIFactory::CreateImage("Shine", ribbon->transform(), {1.0f, 1.0f, 1.0f, 0.18f},
                                                 {-40.0f, 40.0f}, 20.0f);
    shine->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    shine->rectTransform()->SetPivot({0.5f, 1.0f});
    shine->rectTransform()->SetAnchoredPosition({0.0f, -14.0f});
    shine->SetGradient({1.0f, 1.0f, 1.0f, 0.03f});
    shine->SetRaycastTarget(false);

    Handle<EmbossedText> label = Label(ribbon->transform(), "Title", text, Theme::kRibbonFont, Color::white(),
                                       {width - 40.0f, 140.0f}, WithAlpha(Theme::kRibbonEdge, 0.85f));
    // From here the title follows the ribbon's rect instead of the fixed size passed to Label.
    label->rectTransform()->SetFullStretch();
    return label;
}

Handle<Button> Kit::GlossyButton(Transform* parent, const std::string& name, const std::string& label,
                                 ButtonStyle style, Vector2 size) {
    const ButtonColours c = ColoursOf(style);
    // Corner, shine and font are derived from the height, so a low button keeps the proportions of
    // a tall one.
    const float radius = size.y * 0.32f;
    Handle<Image> body = UIFactory::CreateImage(name, parent, c.top, size, radius);
    if (!body) return {};
    body->SetGradient(c.bottom);
    body->SetOutline(Theme::kButtonOutline, c.edge);
    // The shadow is limited to 18% of the height, so a button 100 high gets at most 18 units and a
    // small one is not drowned in its own shadow.
    body->SetShadow(std::min(Theme::kButtonShadow, size.y * 0.18f), {0.1f, 0.05f, 0.0f, 0.45f});
    engine::GameObject* go = body->gameObject();
    Handle<Button> button = go->AddComponent<Button>();
    // The body is both what the button tints or swaps and what takes its touches, which is why the
    // shine laid over it gives up its raycasts.
    button->SetTargetGraphic(body);

    // For a height of 100 this is a strip 34 high with fully round ends, 30 units narrower than
    // the button and 9 units below its top edge.
    Handle<Image> shine = UIFactory::CreateImage("Shine", go->transform(), {1.0f, 1.0f, 1.0f, 0.24f},
                                                 {-size.y * 0.3f, size.y * 0.34f}, size.y * 0.17f);
    shine->rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    shine->rectTransform()->SetPivot({0.5f, 1.0f});
    shine->rectTransform()->SetAnchoredPosition({0.0f, -size.y * 0.09f});
    shine->SetGradient({1.0f, 1.0f, 1.0f, 0.04f});
    shine->SetRaycastTarget(false);

    // The label shrinks with the button but never grows past the theme's size: a height of 100
    // allows at most 42. The cast drops the fraction, so the font is never rounded up.
    const int font = static_cast<int>(std::min(static_cast<float>(Theme::kButtonFont), size.y * 0.42f));
    Handle<EmbossedText> text = Label(go->transform(), "Label", label, font, Color::white(), size,
                                      WithAlpha(c.edge, 0.8f));
    text->rectTransform()->SetFullStretch();
    // Keeps 24 units free at the left and right, so the label's box stays off the rounded ends.
    // This must follow the full stretch, which sets the rect these offsets then narrow.
    text->rectTransform()->SetOffsetMin({24.0f, 0.0f});
    text->rectTransform()->SetOffsetMax({-24.0f, 0.0f});
    return button;
}

Handle<Button> Kit::CloseButton(Transform* parent, float diameter) {
    const ButtonColours c = ColoursOf(ButtonStyle::Red);
    // A corner radius of half the side turns the square into a circle.
    Handle<Image> body = UIFactory::CreateImage("Close", parent, c.top, {diameter, diameter}, diameter * 0.5f);
    if (!body) return {};
    body->SetGradient(c.bottom);
    body->SetOutline(8.0f, c.edge);
    body->SetShadow(14.0f, {0.1f, 0.05f, 0.0f, 0.45f});
    Handle<Button> button = body->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(body);

    Handle<ShapeGraphic> cross = AddShapes("Cross", body->transform());
    // The bars scale with the button: a diameter of 124 gives bars about 64 long and 19 thick.
    const Vector2 bar{diameter * 0.52f, diameter * 0.15f};
    // Both dark bars, 4 units lower, go in before the white ones. Adding dark and white in pairs
    // would lay the second dark bar over the first white one.
    for (float angle : {45.0f, -45.0f})
        cross->AddShape(ShapeGraphic::RoundedRect({0.0f, -4.0f}, bar, bar.y * 0.5f, angle), WithAlpha(c.edge, 0.7f));
    for (float angle : {45.0f, -45.0f})
        cross->AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, bar, bar.y * 0.5f, angle), Color::white(),
                        {0.96f, 0.9f, 0.86f, 1.0f});
    return button;
}

Handle<Button> Kit::CogButton(Transform* parent, const std::string& name, float diameter, ButtonStyle style) {
    const ButtonColours c = ColoursOf(style);
    Handle<Image> body = UIFactory::CreateImage(name, parent, c.top, {diameter, diameter}, diameter * 0.5f);
    if (!body) return {};
    body->SetGradient(c.bottom);
    body->SetOutline(8.0f, c.edge);
    body->SetShadow(16.0f, {0.1f, 0.05f, 0.0f, 0.45f});
    Handle<Button> button = body->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(body);

    Handle<ShapeGraphic> cog = AddShapes("Cog", body->transform());
    const float outer = diameter * 0.34f, inner = diameter * 0.25f;
    // The darker copy 5 units lower goes first, so that only its lower rim shows from under the
    // light cog.
    cog->AddShape(ShapeGraphic::Cog({0.0f, -5.0f}, outer, inner, 8), WithAlpha(c.edge, 0.7f));
    cog->AddShape(ShapeGraphic::Cog({0.0f, 0.0f}, outer, inner, 8), Theme::kLightText, {0.93f, 0.84f, 0.68f, 1.0f});
    // The hub is no real hole but a disc in the button's two colours, swapped against the body's
    // gradient so that it looks pressed in.
    cog->AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, diameter * 0.105f, 28), c.bottom, c.top);
    return button;
}

Kit::SwitchParts Kit::Switch(Transform* parent, const std::string& name) {
    SwitchParts parts;
    const Vector2 size = kSwitchSize;
    parts.track = UIFactory::CreateImage(name, parent, Theme::kSwitchOff, size, size.y * 0.5f);
    // The caller gets the parts with empty handles and has to check the track or button before
    // using them.
    if (!parts.track) return parts;
    parts.track->SetGradient(Scaled(Theme::kSwitchOff, 0.8f));
    parts.track->SetOutline(6.0f, Scaled(Theme::kSwitchOff, 0.55f));
    parts.track->SetShadow(10.0f, {0.1f, 0.05f, 0.0f, 0.35f});
    engine::GameObject* go = parts.track->gameObject();
    parts.button = go->AddComponent<Button>();
    parts.button->SetTargetGraphic(parts.track);

    // 84% of the height leaves an even gap. With the 200 by 100 track the knob is 84 wide and
    // stands 50 off the centre, so it ends at 92 of 100, which is 8 units from the end and also 8
    // from the top and bottom. Change kSwitchSize and kSwitchTravel together.
    const float knobSize = size.y * 0.84f;
    Handle<Image> knob = UIFactory::CreateImage("Knob", go->transform(), Color::white(), {knobSize, knobSize},
                                                knobSize * 0.5f);
    knob->SetGradient({0.91f, 0.88f, 0.84f, 1.0f});
    knob->SetOutline(3.0f, {0.3f, 0.2f, 0.1f, 0.25f});
    knob->SetShadow(8.0f, {0.0f, 0.0f, 0.0f, 0.35f});
    // Otherwise the knob would lie over the track and take the touches meant for the button.
    knob->SetRaycastTarget(false);
    parts.knob = knob->rectTransform();
    parts.knob->SetAnchoredPosition({-kSwitchTravel, 0.0f});

    Handle<SwitchLook> look = go->AddComponent<SwitchLook>();
    // Gets the same travel and off colour that the parts were just built with, so the off state it
    // works from agrees with what is already on screen.
    look->Setup(parts.track, parts.knob, kSwitchTravel, Theme::kSwitchOff, Theme::kSwitchOn);
    return parts;
}

Handle<Image> Kit::Coin(Transform* parent, float diameter) {
    Handle<Image> coin = UIFactory::CreateImage("Coin", parent, Theme::kCoinTop, {diameter, diameter}, diameter * 0.5f);
    if (!coin) return {};
    coin->SetGradient(Theme::kCoinBottom);
    // Outline, shadow and mark are fractions of the diameter, so the coin looks alike at any size:
    // 128 gives an outline of 8, a shadow of 16 and a mark 48 wide.
    coin->SetOutline(diameter * 0.0625f, Theme::kCoinEdge);
    coin->SetShadow(diameter * 0.125f, {0.0f, 0.0f, 0.0f, 0.4f});
    coin->SetRaycastTarget(false);
    Handle<Image> mark = UIFactory::CreateImage("Mark", coin->transform(), Theme::kCoinMark,
                                                {diameter * 0.375f, diameter * 0.375f}, diameter * 0.1875f);
    mark->SetRaycastTarget(false);
    return coin;
}

Kit::CoinPillParts Kit::CoinPill(Transform* parent, float width) {
    CoinPillParts parts;
    parts.pill = UIFactory::CreateImage("CoinPill", parent, Theme::kPill, {width, 104.0f}, 52.0f);
    if (!parts.pill) return parts;
    parts.pill->SetOutline(4.0f, Theme::kPillEdge);
    parts.pill->SetRaycastTarget(false);
    // The coin is taller than the pill on purpose of the layout: 128 against 104 lets it stand out
    // 12 units above and below.
    Handle<Image> coin = Coin(parts.pill->transform(), 128.0f);
    coin->rectTransform()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    coin->rectTransform()->SetAnchoredPosition({40.0f, 0.0f});
    parts.amount = Label(parts.pill->transform(), "Amount", "0", 52, Color::white(), {width, 104.0f},
                         {0.1f, 0.05f, 0.0f, 0.6f});
    RectTransform* rt = parts.amount->rectTransform().get();
    rt->SetFullStretch();
    // Starts the number to the right of the coin, whose centre is 40 units in and whose radius is
    // 64, so it ends at 104 and leaves a gap of 16. A larger or shifted coin needs a new offset.
    rt->SetOffsetMin({120.0f, 0.0f});
    rt->SetOffsetMax({-28.0f, 0.0f});
    // Replaces the centring set by Label, so the number grows to the right and its first digit
    // stays beside the coin.
    parts.amount->SetAlignment(TextAnchor::MiddleLeft);
    return parts;
}

Handle<RectTransform> Kit::Spinner(Transform* parent, float diameter, Color colour) {
    Handle<RectTransform> root = UIFactory::CreateRect("Spinner", parent, {diameter, diameter});
    if (!root) return {};
    constexpr int kDots = 8;
    std::vector<Handle<Image>> dots;
    // The ring radius plus half of the largest dot is 0.4 + 0.1 of the diameter, so the dots just
    // reach the edge of the root's box without leaving it.
    const float dot = diameter * 0.2f, radius = diameter * 0.4f;
    for (int i = 0; i < kDots; ++i) {
        // With sine for x and cosine for y, dot 0 is at the top and the ring runs clockwise: dot 2
        // is at 90 degrees, on the right.
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kDots;
        // Dots grow evenly along the ring. For a diameter of 140 the first is 21 wide and the last
        // 28; dividing by kDots - 1 is what makes the last one reach full size.
        const float size = dot * (0.75f + 0.25f * static_cast<float>(i) / (kDots - 1));
        Handle<Image> d = UIFactory::CreateImage("Dot", root->transform(), colour, {size, size}, size * 0.5f);
        d->SetShadow(size * 0.3f, {0.0f, 0.0f, 0.0f, 0.25f});
        d->SetRaycastTarget(false);
        d->rectTransform()->SetAnchoredPosition({radius * std::sin(a), radius * std::cos(a)});
        dots.push_back(d);
    }
    Handle<SpinnerDots> spinner = root->gameObject()->AddComponent<SpinnerDots>();
    // The list is handed over in ring order, clockwise from the top, and the local vector is not
    // used afterwards.
    spinner->SetDots(std::move(dots));
    return root;
}

// Adds the layers from back to front: shadow, dark edge, face, shine, grain and nails. The shapes
// are drawn in the order they are added, so a new layer has to go in at its depth.
void Kit::AddPlank(ShapeGraphic& shapes, Vector2 centre, Vector2 size, float angle, Color colour) {
    const float r = size.y * 0.28f;
    // The shadow is moved straight down by 14 units without going through Along, so it falls the
    // same way however the plank is tilted.
    shapes.AddShape(ShapeGraphic::RoundedRect({centre.x, centre.y - 14.0f}, {size.x + 8.0f, size.y + 8.0f}, r + 4.0f,
                                              angle),
                    {0.08f, 0.04f, 0.0f, 0.35f});
    // Growing the size by 14 and the radius by 7 leaves a border 7 units wide all round, with
    // corners that run parallel to those of the face.
    shapes.AddShape(ShapeGraphic::RoundedRect(centre, {size.x + 14.0f, size.y + 14.0f}, r + 7.0f, angle),
                    Scaled(colour, 0.5f));
    shapes.AddShape(ShapeGraphic::RoundedRect(centre, size, r, angle), Lighter(colour, 0.18f), Scaled(colour, 0.86f));
    // Shine along the upper edge.
    shapes.AddShape(ShapeGraphic::RoundedRect(Along(centre, angle, 0.0f, size.y * 0.22f),
                                              {size.x * 0.86f, size.y * 0.2f}, size.y * 0.1f, angle),
                    {1.0f, 1.0f, 1.0f, 0.32f}, {1.0f, 1.0f, 1.0f, 0.10f});
    // A line of grain.
    shapes.AddShape(ShapeGraphic::RoundedRect(Along(centre, angle, -size.x * 0.06f, -size.y * 0.14f),
                                              {size.x * 0.56f, 6.0f}, 3.0f, angle),
                    WithAlpha(Scaled(colour, 0.62f), 0.55f));
    // Nails near both ends.
    for (float side : {-1.0f, 1.0f}) {
        // The nail's distance from the end depends on the height, not the length, so long and
        // short planks look alike at their ends. For 600 by 96 the nails sit about 260 units
        // either side of the centre, on the plank's own axis.
        Vector2 nail = Along(centre, angle, side * (size.x * 0.5f - size.y * 0.42f), 0.0f);
        shapes.AddShape(ShapeGraphic::Circle(nail, size.y * 0.1f, 20), {0.42f, 0.33f, 0.26f, 1.0f},
                        {0.25f, 0.18f, 0.13f, 1.0f});
        // The glint is offset to the upper left in screen directions, not along the plank, so the
        // light seems to come from one side on every plank.
        shapes.AddShape(ShapeGraphic::Circle({nail.x - 2.0f, nail.y + 2.0f}, size.y * 0.04f, 12),
                        {1.0f, 1.0f, 1.0f, 0.45f});
    }
}

Handle<RectTransform> Kit::Logo(Transform* parent, const std::string& title, int titleFont) {
    Handle<RectTransform> root = UIFactory::CreateRect("Logo", parent, {1000.0f, 600.0f});
    if (!root) return {};
    // The planks take the upper 400 of the 600 units and the title stands at the bottom. Its box
    // is 1.5 times the font high and starts 10 units up, so above a font of about 126 it reaches
    // into the planks' area.
    Handle<RectTransform> art = UIFactory::CreateRect("Planks", root->transform(), {1000.0f, 400.0f});
    art->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    art->SetPivot({0.5f, 1.0f});
    art->SetAnchoredPosition({0.0f, 0.0f});
    Handle<ShapeGraphic> planks = art->gameObject()->AddComponent<ShapeGraphic>();
    // Positions count from the middle of the art rect. Later planks are painted over earlier ones,
    // so the order of these calls decides what overlaps where they cross.
    AddPlank(*planks, {-30.0f, -110.0f}, {600.0f, 96.0f}, 3.0f, Theme::kPlankRed);
    AddPlank(*planks, {40.0f, 0.0f}, {560.0f, 96.0f}, -6.0f, Theme::kPlankYellow);
    AddPlank(*planks, {-70.0f, 108.0f}, {460.0f, 96.0f}, 8.0f, Theme::kPlankBlue);
    AddPlank(*planks, {318.0f, 118.0f}, {200.0f, 84.0f}, 52.0f, Theme::kPlankGreen);

    Handle<EmbossedText> name = Label(root->transform(), "Title", title, titleFont, Theme::kTitle,
                                      {1000.0f, static_cast<float>(titleFont) * 1.5f});
    name->SetShadeDepth(0.07f);
    name->rectTransform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    name->rectTransform()->SetPivot({0.5f, 0.0f});
    name->rectTransform()->SetAnchoredPosition({0.0f, 10.0f});
    return root;
}

Handle<RectTransform> Kit::BoardPicture(Transform* parent, float size) {
    Handle<Image> frame = UIFactory::CreateImage("Board", parent, {0.55f, 0.34f, 0.17f, 1.0f}, {size, size}, 56.0f);
    if (!frame) return {};
    frame->SetGradient({0.42f, 0.25f, 0.12f, 1.0f});
    frame->SetOutline(8.0f, {0.24f, 0.13f, 0.05f, 1.0f});
    frame->SetShadow(44.0f, Theme::kPanelShadow);
    frame->SetRaycastTarget(false);

    constexpr int kCells = 6;
    // The rim is taken off both sides and the rest is split into six cells. A size of 600 gives a
    // rim of 45, an inner board of 510 and cells of 85.
    const float rim = size * 0.075f;
    const float inner = size - 2.0f * rim;
    const float cell = inner / kCells;
    Handle<Image> board = UIFactory::CreateImage("Cells", frame->transform(), {0.90f, 0.76f, 0.54f, 1.0f},
                                                 {inner, inner}, 24.0f);
    board->SetGradient({0.80f, 0.63f, 0.41f, 1.0f});
    board->SetOutline(4.0f, {0.30f, 0.17f, 0.07f, 0.8f});
    board->SetRaycastTarget(false);
    Transform* cells = board->transform();
    // Converts cell units into a position from the board's centre. {0, 0} is the lower left
    // corner, {3, 3} the middle and {6, 6} the upper right, so row 0 is the bottom row; adding 0.5
    // gives a cell's centre.
    auto at = [&](float col, float row) { return Vector2{col * cell - inner * 0.5f, row * cell - inner * 0.5f}; };
    for (int col = 0; col < kCells; ++col) {
        for (int row = 0; row < kCells; ++row) {
            // Each square is 10 units smaller than its cell, which leaves a 10-unit gap between
            // neighbours.
            Handle<Image> c = UIFactory::CreateImage("Cell", cells, {0.45f, 0.28f, 0.12f, 0.10f},
                                                     {cell - 10.0f, cell - 10.0f}, 14.0f);
            c->rectTransform()->SetAnchoredPosition(at(col + 0.5f, row + 0.5f));
            c->SetRaycastTarget(false);
        }
    }

    // Shredders in the rim: a coloured mouth with dark teeth.
    struct Shredder {
        // The middle of the mouth in cell units. One of the two is 0 or 6, which puts it on a
        // border of the board; the other says where along that border.
        float col, row;
        bool vertical;
        Color colour;
    };
    const Shredder shredders[] = {
        {6.0f, 3.5f, true, Theme::kPlankYellow},
        {1.5f, 6.0f, false, Theme::kPlankBlue},
        {0.0f, 1.0f, true, Theme::kPlankGreen},
        {4.0f, 0.0f, false, Theme::kPlankRed},
    };
    for (const Shredder& s : shredders) {
        const Vector2 length = s.vertical ? Vector2{rim * 0.55f, cell * 1.7f} : Vector2{cell * 1.7f, rim * 0.55f};
        Handle<Image> mouth = UIFactory::CreateImage("Shredder", cells, s.colour, length, rim * 0.27f);
        mouth->SetGradient(Scaled(s.colour, 0.75f));
        mouth->SetOutline(5.0f, Scaled(s.colour, 0.45f));
        mouth->SetRaycastTarget(false);
        Vector2 p = at(s.col, s.row);
        // Moves the mouth from the border outwards by half a rim, into the middle of the frame.
        // Comparing with 0 is enough to pick the side because this coordinate is either 0 or 6. At
        // size 600 the right one goes from 255 to 277.5.
        if (s.vertical) p.x += (s.col > 0.0f ? 1.0f : -1.0f) * rim * 0.5f;
        else p.y += (s.row > 0.0f ? 1.0f : -1.0f) * rim * 0.5f;
        mouth->rectTransform()->SetAnchoredPosition(p);
        for (int tooth = -2; tooth <= 2; ++tooth) {
            const Vector2 toothSize = s.vertical ? Vector2{rim * 0.3f, 8.0f} : Vector2{8.0f, rim * 0.3f};
            Handle<Image> t = UIFactory::CreateImage("Tooth", mouth->transform(), {0.2f, 0.12f, 0.06f, 0.75f},
                                                     toothSize, 3.0f);
            t->SetRaycastTarget(false);
            // Five teeth, 0.3 of a cell apart, reach 0.6 of a cell either way from the middle and
            // stay inside the mouth, which is 0.85 of a cell long on each side.
            const float step = static_cast<float>(tooth) * cell * 0.3f;
            t->rectTransform()->SetAnchoredPosition(s.vertical ? Vector2{0.0f, step} : Vector2{step, 0.0f});
        }
    }

    // Planks lying on the cells: column, row, length, along x, colour.
    struct PlankSpot {
        // The lower left cell the plank covers; it extends to the right when horizontal and
        // upwards otherwise.
        int col, row, length;
        bool horizontal;
        Color colour;
    };
    // No two planks share a cell and none leaves the 6 by 6 grid. Nothing checks this, so work out
    // the covered cells when changing an entry: {1, 3, 3, true} covers columns 1 to 3 of row 3.
    const PlankSpot planks[] = {
        {0, 5, 2, true, Theme::kPlankRed},     {3, 5, 2, true, {1.0f, 0.84f, 0.30f, 1.0f}},
        {1, 3, 3, true, Theme::kPlankYellow},  {5, 2, 3, false, Theme::kPlankBlue},
        {0, 1, 2, false, Theme::kPlankGreen},  {2, 0, 2, true, Theme::kPlankBlue},
        {3, 1, 2, false, Theme::kPlankRed},    {4, 0, 2, false, {0.72f, 0.90f, 0.98f, 1.0f}},
        {1, 4, 1, true, Theme::kPlankGreen},
    };
    for (const PlankSpot& p : planks) {
        // The plank spans whole cells less 8 units at each side, so neighbours do not touch. With
        // cells of 85, a horizontal plank of length 3 is 239 by 69.
        const float w = (p.horizontal ? p.length : 1) * cell - 16.0f;
        const float h = (p.horizontal ? 1 : p.length) * cell - 16.0f;
        Handle<Image> plank = UIFactory::CreateImage("Plank", cells, Lighter(p.colour, 0.12f), {w, h},
                                                     std::min(w, h) * 0.3f);
        plank->SetGradient(Scaled(p.colour, 0.85f));
        plank->SetOutline(5.0f, Scaled(p.colour, 0.5f));
        plank->SetShadow(10.0f, {0.1f, 0.05f, 0.0f, 0.4f});
        plank->SetRaycastTarget(false);
        // Half the extent is added to the starting cell to find the centre: column 1, row 3 and
        // length 3 lying flat give 2.5 and 3.5.
        const float cx = p.col + (p.horizontal ? p.length : 1) * 0.5f;
        const float cy = p.row + (p.horizontal ? 1 : p.length) * 0.5f;
        plank->rectTransform()->SetAnchoredPosition(at(cx, cy));
        // The shine follows the long side, near the top of a horizontal plank and near the left of
        // a vertical one, which suits light from the upper left.
        const Vector2 shineSize = p.horizontal ? Vector2{w - 30.0f, h * 0.22f} : Vector2{w * 0.22f, h - 30.0f};
        Handle<Image> shine = UIFactory::CreateImage("Shine", plank->transform(), {1.0f, 1.0f, 1.0f, 0.28f},
                                                     shineSize, std::min(shineSize.x, shineSize.y) * 0.5f);
        shine->SetRaycastTarget(false);
        shine->rectTransform()->SetAnchoredPosition(p.horizontal ? Vector2{0.0f, h * 0.22f}
                                                                 : Vector2{-w * 0.22f, 0.0f});
    }
    return frame->rectTransform();
}

}  // namespace Look
