/*
 * Draws item pictures out of simple shapes, chosen by sprite name. Each painter works round the
 * origin and takes its measures as fractions of the icon size, so one routine serves every size.
 * Shapes added later lie over earlier ones, which makes the order of the calls part of the
 * picture. Piles and packs reuse the single-item painters through Small, which shrinks and shifts
 * them. Draw clears the target before it picks a painter.
 */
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

// Turns fractions of the icon size into canvas units from the centre, with y pointing up: at size
// 100, (0.3, -0.3) becomes (30, -30), to the lower right.
Vector2 At(float size, float x, float y) { return {x * size, y * size}; }

void Coin(ShapeGraphic& g, float s) {
    // The edge disc sits slightly lower than the face of the same radius, so only a crescent of it
    // shows below, as the coin's thickness. At size 100 it reaches down to 49, just inside the
    // square's 50.
    g.AddShape(ShapeGraphic::Circle(At(s, 0.0f, -0.03f), 0.46f * s), Theme::kCoinEdge);
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.46f * s), Theme::kCoinTop, Theme::kCoinBottom);
    // The inner disc swaps the two gradient colours of the face, which makes it look sunk in.
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.33f * s), Theme::kCoinBottom, Theme::kCoinTop);
    g.AddShape(ShapeGraphic::Star({0.0f, 0.0f}, 0.2f * s, 0.09f * s), Theme::kCoinMark);
}

void PaintPot(ShapeGraphic& g, float s) {
    const Color blue = Theme::kPlankBlue;
    const Color deep{0.18f, 0.40f, 0.70f, 1.0f};
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.12f), At(s, 0.66f, 0.62f), 0.1f * s), {0.85f, 0.85f, 0.88f, 1.0f},
               {0.55f, 0.56f, 0.62f, 1.0f});
    // The blue band's top lies at 0.02 and the drop below reaches down to -0.02, so the two
    // overlap and read as one run of paint.
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.08f), At(s, 0.66f, 0.2f), 0.05f * s), blue, deep);
    // A drop of paint running over the rim.
    g.AddShape(ShapeGraphic::Circle(At(s, 0.0f, 0.28f), 0.3f * s), blue, deep);
    g.AddShape(ShapeGraphic::Circle(At(s, 0.2f, 0.0f), 0.08f * s), blue);
    g.AddShape(ShapeGraphic::Circle(At(s, -0.1f, 0.36f), 0.07f * s), {1.0f, 1.0f, 1.0f, 0.6f});
}

void Axe(ShapeGraphic& g, float s) {
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.04f, -0.04f), At(s, 0.13f, 0.86f), 0.06f * s, -35.0f),
               Theme::kWoodTop, Theme::kWoodBottom);
    // The blade's corners are listed in order round its outline. It is added after the handle so
    // that it covers the handle's upper end.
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
    // Five dots along the saw's bar: t runs from -0.08 to 0.32, so x goes from 0.02 to 0.42. The
    // slope of 0.32 is close to the tangent of 18 degrees, the bar's own tilt, so change both
    // together.
    for (int i = 0; i < 5; ++i) {
        const float t = -0.08f + 0.1f * static_cast<float>(i);
        g.AddShape(ShapeGraphic::Circle(At(s, t + 0.1f, 0.04f + t * 0.32f), 0.025f * s), {0.3f, 0.3f, 0.34f, 1.0f});
    }
    // The body comes after the bar and the dots and hides the bar's left end.
    g.AddShape(ShapeGraphic::RoundedRect(At(s, -0.2f, -0.1f), At(s, 0.42f, 0.34f), 0.09f * s), orange, orangeDeep);
    g.AddArc(At(s, -0.24f, 0.1f), 0.14f * s, 0.05f * s, 20.0f, 200.0f, {0.25f, 0.22f, 0.2f, 1.0f}, 14);
}

void NoAds(ShapeGraphic& g, float s) {
    const Color red = Theme::kRibbonTop;
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.46f * s), red, Theme::kRibbonBottom);
    // The white disc leaves a red ring 0.12 of the size wide, as wide as the slanted bar added
    // next.
    g.AddShape(ShapeGraphic::Circle({0.0f, 0.0f}, 0.34f * s), Color::white());
    g.AddShape(ShapeGraphic::RoundedRect({0.0f, 0.0f}, At(s, 0.8f, 0.12f), 0.06f * s, 45.0f), red);
}

void Gift(ShapeGraphic& g, float s) {
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.08f), At(s, 0.74f, 0.6f), 0.08f * s), Theme::kPlankGreen,
               {0.30f, 0.58f, 0.20f, 1.0f});
    // The ribbon has the box's centre and height, so it runs from the box's top to its bottom.
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.08f), At(s, 0.14f, 0.6f), 0.02f * s), Theme::kCoinTop);
    g.AddShape(ShapeGraphic::Star(At(s, 0.0f, 0.28f), 0.16f * s, 0.07f * s, 4), Theme::kCoinTop);
}

// Draws an icon of half size at an offset (a pile, a pack).
template <class Fn>
void Small(ShapeGraphic& g, float s, Vector2 at, float scale, Fn draw) {
    // The painter fills a scratch graphic first, because it can only draw round the origin. Its
    // shapes are then copied with the offset added. The offset is in full canvas units and isn't
    // scaled: at size 100 and scale 0.55 a coin is painted at size 55 and then moved.
    ShapeGraphic part;
    draw(part, s * scale);
    for (const auto& shape : part.shapes()) {
        // Bands go back in through AddBand to stay bands, and carry a single colour.
        if (shape.band) g.AddBand(ShapeGraphic::Offset(shape.points, at), shape.top);
        else g.AddShape(ShapeGraphic::Offset(shape.points, at), shape.top, shape.bottom);
    }
}

void CoinPile(ShapeGraphic& g, float s, int coins) {
    // Ordered from the bottom of the pile upwards, so a smaller count still gives a pile that
    // rests on its base. There are six spots, so coins must not exceed 6.
    const Vector2 spots[] = {{-0.22f, -0.2f}, {0.22f, -0.2f}, {0.0f, -0.12f}, {-0.12f, 0.1f}, {0.14f, 0.12f}, {0.0f, 0.28f}};
    for (int i = 0; i < coins; ++i) Small(g, s, At(s, spots[i].x, spots[i].y), 0.55f, Coin);
}

// A green round play badge in the lower right corner: a video pays for it.
void PlayBadge(ShapeGraphic& g, float s) {
    // The centre at 0.3 plus the radius of 0.17 gives 0.47, which keeps the badge inside the
    // icon's half width of 0.5.
    const Vector2 c = At(s, 0.3f, -0.3f);
    g.AddShape(ShapeGraphic::Circle(c, 0.17f * s), {0.45f, 0.78f, 0.26f, 1.0f}, {0.18f, 0.40f, 0.08f, 1.0f});
    g.AddShape({{c.x - 0.05f * s, c.y - 0.08f * s}, {c.x - 0.05f * s, c.y + 0.08f * s}, {c.x + 0.08f * s, c.y}},
               Color::white());
}

void Chest(ShapeGraphic& g, float s) {
    // The coins come first so that the box covers their lower part. The third coin's top stands at
    // about 0.13 of the size, above the box's top at 0.05, and so peeks out.
    CoinPile(g, s, 3);
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.2f), At(s, 0.86f, 0.5f), 0.06f * s), Theme::kWoodTop,
               Theme::kWoodBottom);
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.06f), At(s, 0.9f, 0.08f), 0.03f * s), Theme::kCoinTop,
               Theme::kCoinBottom);
    g.AddShape(ShapeGraphic::RoundedRect(At(s, 0.0f, -0.16f), At(s, 0.14f, 0.18f), 0.03f * s), Theme::kCoinTop,
               Theme::kCoinEdge);
}

}  // namespace

void ItemIcons::Draw(ShapeGraphic& target, const std::string& spriteName, float size) {
    target.Clear();
    if (spriteName == "coin") Coin(target, size);
    else if (spriteName == "paint_point") PaintPot(target, size);
    else if (spriteName == "hammer_booster") Axe(target, size);
    else if (spriteName == "chainsaw_booster") Chainsaw(target, size);
    else if (spriteName == "no_ads") NoAds(target, size);
    else if (spriteName == "coins_small") CoinPile(target, size, 3);
    else if (spriteName == "coins_medium") CoinPile(target, size, 6);
    else if (spriteName == "coins_large") Chest(target, size);
    else if (spriteName == "hammer_pack" || spriteName == "chainsaw_pack" || spriteName == "booster_bundle") {
        // The bundle sets both flags: the saw on the right, then the axe on the left and in front,
        // each at 0.7. A pack sets one flag and gets two of its own tool at 0.62, at x -0.2 and
        // 0.2. For hammer_pack the axe lines run and the saw lines don't.
        const bool axe = spriteName != "chainsaw_pack";
        const bool saw = spriteName != "hammer_pack";
        if (saw) Small(target, size, At(size, axe ? 0.18f : -0.2f, -0.05f), axe ? 0.7f : 0.62f, Chainsaw);
        if (axe) Small(target, size, At(size, saw ? -0.18f : -0.2f, 0.05f), saw ? 0.7f : 0.62f, Axe);
        if (!saw) Small(target, size, At(size, 0.2f, -0.05f), 0.62f, Axe);
        if (!axe) Small(target, size, At(size, 0.2f, 0.05f), 0.62f, Chainsaw);
    } else if (spriteName.rfind("free_", 0) == 0) {
        // Any other name with the free_ prefix falls back to the coin. No base name has the prefix
        // itself, so the nested Draw goes just one level deep.
        const std::string base = spriteName == "free_axe" ? "hammer_booster"
                                 : spriteName == "free_chainsaw" ? "chainsaw_booster"
                                                                 : "coin";
        // The nested call clears the target, so the badge has to be added after it. At size 100
        // the item is drawn at 85 while the badge keeps its full-size place in the corner.
        ItemIcons::Draw(target, base, size * 0.85f);
        PlayBadge(target, size);
    } else {
        Gift(target, size);
    }
}

void ItemIcons::SetSprite(const Balancy::Models::SmartObjects::ImageReference* icon, ShapeGraphic* target, float size) {
    if (!icon || !target) return;
    Draw(*target, icon->Name(), size);
}
