/*
 * Holds an image as 8-bit colours, row by row, and copies pixels in and out of it. Float colours
 * are written through Stored, and the other writers repeat its rule that RGB24 pixels have alpha
 * 255. The reading methods ask Readable first, which Apply can turn off for good. Block calls
 * check the whole rectangle before touching a pixel, while ReadPixels copies what overlaps from
 * the active render texture and skips the rest.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {
// Halves the longer side, rounding down, until it is 1: 8 x 2 goes 8, 4, 2, 1 and gives 4 levels,
// 5 x 5 gives 3. A 0 x 0 texture counts as 1.
int32_t MipCount(int32_t w, int32_t h) {
    int32_t side = std::max(w, h), count = 1;
    while (side > 1) {
        side /= 2;
        ++count;
    }
    return count;
}
}  // namespace

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain) : m_format(format) {
    SetSize(width, height, "Texture2D");
    // Uses the stored sides, not the arguments: a refused size has made them 0, so no pixels are
    // allocated.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, Stored(Color::clear()));
    m_mipmapCount = mipChain ? MipCount(m_width, m_height) : 1;
}

Color32 Texture2D::Stored(Color c) const {
    Color32 p = Color32::FromColor(c);
    if (m_format == TextureFormat::RGB24) p.a = 255;
    return p;
}

bool Texture2D::Readable(const char* op) const {
    if (m_readable) return true;
    Log::Error(std::string("Texture2D.") + op + ": the texture '" + m_name + "' is not readable");
    return false;
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
    // The empty check guards the clamps below, whose high bound would be -1 for a side of 0.
    // Coordinates outside the image read the nearest edge pixel, unlike SetPixel, which ignores
    // them.
    if (m_pixels.empty() || !Readable("GetPixel")) return Color::clear();
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return m_pixels[static_cast<size_t>(y) * m_width + x].ToColor();
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * m_width + x] = Stored(color);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, m_width, m_height); }

std::vector<Color> Texture2D::GetPixels(int32_t x, int32_t y, int32_t w, int32_t h) const {
    if (!Readable("GetPixels")) return {};
    // Compares x with m_width - w because the sum x + w could overflow for large arguments. With a
    // width of 4 and w = 3, x may be 0 or 1.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > m_width - w || y > m_height - h) {
        Log::Error("Texture2D.GetPixels: the block " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                   std::to_string(w) + " x " + std::to_string(h) + " is outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(w) * h);
    for (int32_t row = y; row < y + h; ++row)
        for (int32_t col = x; col < x + w; ++col) out.push_back(m_pixels[static_cast<size_t>(row) * m_width + col].ToColor());
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!Readable("GetPixels32")) return {};
    return m_pixels;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) { return SetPixels(0, 0, m_width, m_height, colors); }

bool Texture2D::SetPixels(int32_t x, int32_t y, int32_t w, int32_t h, const std::vector<Color>& colors) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > m_width - w || y > m_height - h) {
        Log::Error("Texture2D.SetPixels: the block is outside the texture");
        return false;
    }
    if (colors.size() != static_cast<size_t>(w) * h) {
        Log::Error("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for a block of " +
                   std::to_string(static_cast<size_t>(w) * h) + " pixels");
        return false;
    }
    // The input runs in the same row order as the block, so one counter follows both loops.
    size_t i = 0;
    for (int32_t row = y; row < y + h; ++row)
        for (int32_t col = x; col < x + w; ++col) m_pixels[static_cast<size_t>(row) * m_width + col] = Stored(colors[i++]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != m_pixels.size()) {
        Log::Error("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                   std::to_string(m_pixels.size()) + " pixels");
        return false;
    }
    m_pixels = colors;
    if (m_format == TextureFormat::RGB24)
        for (auto& p : m_pixels) p.a = 255;
    return true;
}

bool Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool) {
    const auto& target = RenderTexture::active();
    if (!target) {
        Log::Error("Texture2D.ReadPixels: no render texture is active");
        return false;
    }
    int32_t sx = Mathf::RoundToInt(source.x), sy = Mathf::RoundToInt(source.y);
    int32_t sw = Mathf::RoundToInt(source.width), sh = Mathf::RoundToInt(source.height);
    // A negative width or height runs no loop, so it is flagged here to get the warning; the call
    // still returns true.
    bool clipped = sw < 0 || sh < 0;
    for (int32_t row = 0; row < sh; ++row) {
        for (int32_t col = 0; col < sw; ++col) {
            int32_t fx = sx + col, fy = sy + row, tx = destX + col, ty = destY + row;
            // Each pixel is tested against both images. A released target keeps its size but has
            // no pixels, hence the last test.
            if (fx < 0 || fy < 0 || fx >= target->width() || fy >= target->height() || tx < 0 || ty < 0 ||
                tx >= m_width || ty >= m_height || target->pixels().empty()) {
                clipped = true;
                continue;
            }
            Color32 p = target->pixels()[static_cast<size_t>(fy) * target->width() + fx];
            if (m_format == TextureFormat::RGB24) p.a = 255;
            m_pixels[static_cast<size_t>(ty) * m_width + tx] = p;
        }
    }
    if (clipped) Log::Warning("Texture2D.ReadPixels: part of the rectangle lies outside the images and was left out");
    return true;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable) {
    ++m_applyCount;
    if (makeNoLongerReadable) m_readable = false;
}

bool Texture2D::Reinitialize(int32_t width, int32_t height) {
    // Checked ahead of SetSize, which would zero the sides on a refusal; this way a bad size
    // leaves the old image intact.
    if (width < 0 || height < 0 || width > kMaxSize || height > kMaxSize) {
        Log::Error("Texture2D.Reinitialize: refused the size " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    SetSize(width, height, "Texture2D");
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, Stored(Color::clear()));
    return true;
}

}  // namespace engine
