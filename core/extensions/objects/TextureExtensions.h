#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

// Cuts of 2D textures.
class TextureExtensions {
public:
    TextureExtensions() = delete;

    // A new texture (the source's format, no mipmaps, uploaded) holding the
    // part of source inside rect, whose values are taken to whole pixels
    // (halves to even). Null, with a warning, when the source is missing or
    // unreadable or the rectangle does not overlap it.
    static std::shared_ptr<engine::Texture2D> CropTexture(const engine::Texture2D* source, engine::Rect rect);
};
