/*
 * Cuts a rectangle out of a readable texture into a new one. The rectangle is rounded, clipped to
 * the texture's edges and checked for overlap before any pixel is read, then the pixels are copied
 * and uploaded.
 */
#include "core/extensions/objects/TextureExtensions.h"

#include <algorithm>
#include <vector>

#include "core/debug/Debugger.h"
#include "engine/math/Math.h"

using ZUDiru::Debugging::Debugger;

std::shared_ptr<engine::Texture2D> TextureExtensions::CropTexture(const engine::Texture2D* source, engine::Rect rect) {
    if (!source) {
        Debugger::Warning("CropTexture: no texture to crop");
        return nullptr;
    }
    const int32_t x = engine::Mathf::RoundToInt(rect.x);
    const int32_t y = engine::Mathf::RoundToInt(rect.y);
    const int32_t width = engine::Mathf::RoundToInt(rect.width);
    const int32_t height = engine::Mathf::RoundToInt(rect.height);
    const int32_t x0 = std::max(x, 0);
    const int32_t y0 = std::max(y, 0);
    // 64-bit sums: the rounded values saturate at the int32 range.
    const int64_t right = static_cast<int64_t>(x) + width;
    const int64_t top = static_cast<int64_t>(y) + height;
    // With a texture 100 wide and a rectangle 30 wide, x = -10 gives right = 20 and w = 20; x = 90
    // gives right = 120 and w = 10; x = 150 gives w = -50, rejected below.
    int64_t w = right > source->width() ? static_cast<int64_t>(source->width()) - x0 : (x < 0 ? right : width);
    int64_t h = top > source->height() ? static_cast<int64_t>(source->height()) - y0 : (y < 0 ? top : height);
    // A rectangle beside the texture (or of no size) has no part inside it.
    if (w <= 0 || h <= 0) {
        Debugger::Warning("CropTexture: the rectangle does not overlap the texture '" + source->name() + "'");
        return nullptr;
    }
    // Must come before GetPixels, which needs pixel data the CPU can read.
    if (!source->isReadable()) {
        Debugger::Warning("CropTexture: the texture '" + source->name() + "' is not readable");
        return nullptr;
    }
    const std::vector<engine::Color> pixels =
        source->GetPixels(x0, y0, static_cast<int32_t>(w), static_cast<int32_t>(h));
    auto cropped = std::make_shared<engine::Texture2D>(static_cast<int32_t>(w), static_cast<int32_t>(h),
                                                       source->format(), false);
    if (!cropped->SetPixels(pixels)) return nullptr;
    // SetPixels changes only the CPU copy; Apply sends it to the GPU.
    cropped->Apply();
    return cropped;
}
