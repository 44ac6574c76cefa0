#include "meta/shop/ItemIcons.h"

#include <vector>

#include "engine/math/Color.h"
#include "presentation/look/ShapeGraphic.h"
#include "presentation/look/Theme.h"
#include "settings/models/smartobjects/ImageReference.h"

using engine::Color;
using engine::Vector2;
using Look::ShapeGraphic;
using Look::Theme;

namespace {

Vector2 At(float size, float x, float y) { return {x * size, y * size}; }

void Coin(ShapeGraphic& g, float s) {
    g.AddShape(ShapeGraphic::Circle(At(s, 0.0f, -0.03f), 0.46f * s), Theme::kCoinEdge);
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.46f * s), Theme::kCoinTop, Theme::kCoinBottom);
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.33f * s), Theme::kCoinBottom, Theme::kCoinTop);
    g.AddShape(ShapeGraphic::Star({0.0f, 0.0f}, 0.2f * s, 0.09f * s), Theme::kCoinMark);
}

void PaintPot(ShapeGraphic& g, float s) {
    const Color blue = Theme::kPlankBlue;
    const Color deep{0.18f, 0.40f, 0.70f, 1.0f};
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.12f), At(s, 0.66f, 0.62f), 0.1f * s), {0.85f, 0.85f, 0.88f, 1.0f},
               {0.55f, 0.56f, 0.62f, 1.0f});
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.08f), At(s, 0.66f, 0.2f), 0.05f * s), blue, deep);
    // A drop of paint running over the rim.
    g.AddShape(ShapeGraphic::Circle(At(s, 0.0f, 0.28f), 0.3f * s), blue, deep);
    g.AddShape(ShapeGraphic::Circle(At(s, 0.2f, 0.0f), 0.08f * s), blue);
    g.AddShape(ShapeGraphic::Circle(At(s, -0.1f, 0.36f), 0.07f * s), {1.0f, 1.0f, 1.0f, 0.6f});
}

void Axe(ShapeGraphic& g, float s) {
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.04f, -0.04f), At(s, 0.13f, 0.86f), 0.06f * s, -35.0f),
               Theme::kWoodTop, Theme::kWoodBottom);
    const std::vector<Vector2> blade = {At(s, -0.10f, 0.22f), At(s, 0.02f, 0.40f), At(s, 0.38f, 0.40f),
                                        At(s, 0.44f, 0.12f), At(s, 0.30f, -0.02f), At(s, 0.06f, 0.12f)};
    g.AddShape(blade, {0.92f, 0.94f, 0.97f, 1.0f}, {0.55f, 0.60f, 0.68f, 1.0f});
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.38f, 0.22f), At(s, 0.05f, 0.32f), 0.02f * s, -15.0f),
               {1.0f, 1.0f, 1.0f, 0.8f});
}

void Chainsaw(ShapeGraphic& g, float s) {
    const Color orange{0.97f, 0.55f, 0.16f, 1.0f};
    const Color orangeDeep{0.80f, 0.33f, 0.07f, 1.0f};
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.16f, 0.02f), At(s, 0.62f, 0.2f), 0.1f * s, 18.0f),
               {0.80f, 0.84f, 0.9f, 1.0f}, {0.5f, 0.55f, 0.62f, 1.0f});
    for (int i = 0; i < 5; ++i) {
        const float t = -0.08f + 0.1f * static_cast<float>(i);
        g.AddShape(ShapeGraphic::Circle(At(s, t + 0.1f, 0.04f + t * 0.32f), 0.025f * s), {0.3f, 0.3f, 0.34f, 1.0f});
    }
    g.AddShape(ShapeGraphic::RoundedRect(At(s, -0.2f, -0.1f), At(s, 0.42f, 0.34f), 0.09f * s), orange, orangeDeep);
    g.AddArc(At(s, -0.24f, 0.1f), 0.14f * s, 0.05f * s, 20.0f, 200.0f, {0.25f, 0.22f, 0.2f, 1.0f}, 14);
}

void NoAds(ShapeGraphic& g, float s) {
    const Color red = Theme::kRibbonTop;
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.46f * s), red, Theme::kRibbonBottom);
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.34f * s), Color::white());
    g.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, At(s, 0.8f, 0.12f), 0.06f * s, 45.0f), red);
}

void Gift(ShapeGraphic& g, float s) {
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.08f), At(s, 0.74f, 0.6f), 0.08f * s), Theme::kPlankGreen,
               {0.30f, 0.58f, 0.20f, 1.0f});
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.08f), At(s, 0.14f, 0.6f), 0.02f * s), Theme::kCoinTop);
    g.AddShape(ShapeGraphic::Star(At(s, 0.0f, 0.28f), 0.16f * s, 0.07f * s, 4), Theme::kCoinTop);
}

}  // namespace

void ItemIcons::Draw(ShapeGraphic& target, const std::string& spriteName, float size) {
    target.Clear();
    if (spriteName == "coin") Coin(target, size);
    else if (spriteName == "paint_point") PaintPot(target, size);
    else if (spriteName == "hammer_booster") Axe(target, size);
    else if (spriteName == "chainsaw_booster") Chainsaw(target, size);
    else if (spriteName == "no_ads") NoAds(target, size);
    else Gift(target, size);
}

void ItemIcons::SetSprite(const Balancy::Models::SmartObjects::ImageReference* icon, ShapeGraphic* target, float size) {
    if (!icon || !target) return;
    Draw(*target, icon->Name(), size);
}
