#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// RGB24 keeps no alpha (it reads as 1); the others keep all four channels.
enum class TextureFormat { RGBA32, ARGB32, RGB24 };

// A 2D image of 8-bit RGBA pixels, row by row from the bottom-left corner.
// Pixel writes change the CPU copy; Apply "uploads" it (counted, so tests can
// tell whether a texture was made ready for drawing).
class Texture2D : public Texture {
public:
    Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat format() const { return m_format; }
    int32_t mipmapCount() const { return m_mipmapCount; }
    bool isReadable() const { return m_readable; }

    // Coordinates outside the image are clamped to its edge; an empty or
    // unreadable texture answers clear.
    Color GetPixel(int32_t x, int32_t y) const;
    // Outside the image: ignored.
    void SetPixel(int32_t x, int32_t y, Color color);
    std::vector<Color> GetPixels() const;
    // The block must lie inside the image: otherwise error line, empty list.
    std::vector<Color> GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const;
    std::vector<Color32> GetPixels32() const;
    // The list must hold exactly width x height (or the block's) pixels:
    // otherwise error line, false, nothing written.
    bool SetPixels(const std::vector<Color>& colors);
    bool SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, const std::vector<Color>& colors);
    bool SetPixels32(const std::vector<Color32>& colors);

    // Copies the rectangle of the active render texture (rounded to whole
    // pixels, halves to even) to (destX, destY) here. The parts that fall
    // outside either image are left out with a warning; without an active
    // render texture: error line, false.
    bool ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps = true);

    // Makes the pixel changes ready for drawing. makeNoLongerReadable drops the CPU copy's reads.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int32_t applyCount() const { return m_applyCount; }

    // New size, every pixel clear. False (error line, unchanged) for a bad size.
    bool Reinitialize(int32_t width, int32_t height);

private:
    Color32 Stored(Color c) const;
    bool Readable(const char* op) const;

    TextureFormat m_format;
    int32_t m_mipmapCount = 1;
    bool m_readable = true;
    int32_t m_applyCount = 0;
    std::vector<Color32> m_pixels;
};

}  // namespace engine
