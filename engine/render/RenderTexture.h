#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { Default, ARGB32 };

// An image a camera draws into. On the CPU back end it holds 8-bit RGBA
// pixels (row by row from the bottom-left corner) that renderers write and
// Texture2D::ReadPixels reads from the active one.
class RenderTexture : public Texture {
public:
    // A bad size: error line, a 0 x 0 texture.
    RenderTexture(int32_t width, int32_t height, int32_t depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int32_t depth() const { return m_depth; }
    RenderTextureFormat format() const { return m_format; }

    // The pixels exist from construction until Release; Create makes them
    // again (clear). Both are idempotent.
    bool Create();
    void Release();
    bool IsCreated() const { return m_created; }

    // Outside the image or released: clear / ignored.
    Color GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, Color color);
    void Fill(Color color);
    const std::vector<Color32>& pixels() const { return m_pixels; }
    std::vector<Color32>& pixels() { return m_pixels; }

    // A pooled texture of that description, cleared; hand it back with
    // ReleaseTemporary. A bad size: error line, null.
    static std::shared_ptr<RenderTexture> GetTemporary(int32_t width, int32_t height, int32_t depth = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default);
    // Back to the pool. A texture that is not an outstanding temporary one is
    // refused with a warning; null is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // The target ReadPixels reads from; null: none.
    static const std::shared_ptr<RenderTexture>& active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);
    // Temporary textures handed out and not released.
    static int32_t temporaryInUse();
    // Empties the pool and clears the active texture (Engine::Reset).
    static void ResetAll();

private:
    int32_t m_depth = 0;
    RenderTextureFormat m_format = RenderTextureFormat::Default;
    bool m_created = false;
    bool m_temporary = false;
    bool m_inUse = false;
    std::vector<Color32> m_pixels;
};

}  // namespace engine
