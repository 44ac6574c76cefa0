#pragma once

#include <string>

namespace Look {
class ShapeGraphic;
}
namespace Balancy::Models::SmartObjects {
class ImageReference;
}

// The pictures of the game's items, drawn as shapes: the gold coin, the paint
// pot, the axe, the chainsaw, the no-ads badge; any other name a wrapped gift.
// An icon fills a square of `size` canvas units round the graphic's centre.
class ItemIcons {
public:
    ItemIcons() = delete;

    static void Draw(Look::ShapeGraphic& target, const std::string& spriteName, float size);
    // The item's picture on the target; a null icon leaves the target as it is.
    static void SetSprite(const Balancy::Models::SmartObjects::ImageReference* icon, Look::ShapeGraphic* target,
                          float size);
};
