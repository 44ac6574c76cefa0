#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/look/EmbossedText.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/look/Theme.h"

namespace engine {
class Transform;
}

namespace Look {

// The pieces of the game's look, built in code on the engine's UI factory:
// wood, cream panels, ribbons, glossy buttons, switches, the coin pill, the
// spinner and the logo. Sizes are canvas units of the phone reference
// canvas; every piece is centred in its parent until moved.
class Kit {
public:
    Kit() = delete;

    // Scales the canvas so the whole reference canvas fits on the screen at
    // any aspect: the canvas grows in width on a wide screen and in height on
    // a tall one, and what is laid out for the reference never leaves it.
    static void FitWholeReference(const engine::Handle<engine::UI::Canvas>& canvas);

    // The knob of a switch stands this far left (off) or right (on) of the track's centre.
    static constexpr float kSwitchTravel = 50.0f;
    static constexpr engine::Vector2 kSwitchSize{200.0f, 100.0f};

    struct SwitchParts {
        engine::Handle<engine::UI::Button> button;
        engine::Handle<engine::UI::Image> track;
        engine::Handle<engine::UI::RectTransform> knob;
    };
    struct CoinPillParts {
        engine::Handle<engine::UI::Image> pill;
        engine::Handle<EmbossedText> amount;
    };

    // Wooden planks filling the parent.
    static engine::Handle<engine::UI::RectTransform> Backdrop(engine::Transform* parent);
    // A dark veil over everything behind a pop-up; it catches the touches.
    static engine::Handle<engine::UI::Image> Dimmer(engine::Transform* parent);
    // The cream window of a pop-up.
    static engine::Handle<engine::UI::Image> Panel(engine::Transform* parent, engine::Vector2 size,
                                                   const std::string& name = "Panel");
    // A recessed strip inside a panel (a row of settings).
    static engine::Handle<engine::UI::Image> Inset(engine::Transform* parent, engine::Vector2 size,
                                                   const std::string& name = "Row");
    // A bold text with a shade under it.
    static engine::Handle<EmbossedText> Label(engine::Transform* parent, const std::string& name,
                                              const std::string& text, int fontSize, engine::Color colour,
                                              engine::Vector2 size, engine::Color shade = Theme::kTitleShade);
    // A plain brown text for the body of a panel; wraps.
    static engine::Handle<engine::UI::Text> BodyText(engine::Transform* parent, const std::string& name,
                                                     const std::string& text, engine::Vector2 size,
                                                     int fontSize = Theme::kBodyFont);
    // The red title ribbon across the top edge of a panel; answers its label.
    static engine::Handle<EmbossedText> Ribbon(engine::Transform* panel, const std::string& text,
                                               float width = 660.0f);
    // A rounded glossy button with a shine and an embossed label in its child "Label".
    static engine::Handle<engine::UI::Button> GlossyButton(engine::Transform* parent, const std::string& name,
                                                           const std::string& label, ButtonStyle style,
                                                           engine::Vector2 size = Theme::kButtonSize);
    // The round red close button with a white cross.
    static engine::Handle<engine::UI::Button> CloseButton(engine::Transform* parent, float diameter = 124.0f);
    // A round button with a cog on it.
    static engine::Handle<engine::UI::Button> CogButton(engine::Transform* parent, const std::string& name,
                                                        float diameter = 150.0f,
                                                        ButtonStyle style = ButtonStyle::Wood);
    // An on/off switch: the track (a button), and its knob at the off end.
    static SwitchParts Switch(engine::Transform* parent, const std::string& name);
    // The coin balance pill: a dark pill with a gold coin at its left end.
    static CoinPillParts CoinPill(engine::Transform* parent, float width = 380.0f);
    // A gold coin.
    static engine::Handle<engine::UI::Image> Coin(engine::Transform* parent, float diameter);
    // A ring of dots running round.
    static engine::Handle<engine::UI::RectTransform> Spinner(engine::Transform* parent, float diameter = 140.0f,
                                                             engine::Color colour = Theme::kLightText);
    // The game's logo: three tumbling planks over the name.
    static engine::Handle<engine::UI::RectTransform> Logo(engine::Transform* parent, const std::string& title,
                                                          int titleFont = Theme::kTitleFont);
    // A picture of a plank board with shredders round its rim.
    static engine::Handle<engine::UI::RectTransform> BoardPicture(engine::Transform* parent, float size);

    // Draws one wooden plank into a shape graphic.
    static void AddPlank(ShapeGraphic& shapes, engine::Vector2 centre, engine::Vector2 size, float angleDegrees,
                         engine::Color colour);

    // Tutorial pieces (KitTutorial.cpp).
    // A white-gloved pointing hand with its fingertip at the graphic's centre,
    // the hand below it; size is the hand's height.
    static engine::Handle<ShapeGraphic> PointingHand(engine::Transform* parent, const std::string& name,
                                                     float size = 240.0f);
    // Draws a pointing hand into a shape graphic, fingertip at tip, tilted.
    static void AddPointingHand(ShapeGraphic& shapes, engine::Vector2 tip, float size, float tiltDegrees,
                                float alpha = 1.0f);
    // A veil over the area (shape units) with a hole (a circle when round,
    // else a rounded rectangle) and a glowing rim round the hole.
    static void AddVeilWithHole(ShapeGraphic& shapes, engine::Vector2 areaMin, engine::Vector2 areaMax,
                                engine::Vector2 holeCentre, engine::Vector2 holeSize, bool round,
                                engine::Color veil = Theme::kDimmer);
};

}  // namespace Look
