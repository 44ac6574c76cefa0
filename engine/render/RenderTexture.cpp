/*
 * Stores a render target's pixels on the CPU and recycles temporary targets through one shared
 * pool. GetTemporary takes an idle texture of the same description or makes a new one, and
 * ReleaseTemporary puts it back, with m_inUse telling a handed-out texture from an idle one.
 * Release frees the pixels but keeps the size, so Create can allocate them again. The pool also
 * holds a reference to the active target.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/runtime/Log.h"

namespace engine {

namespace {
constexpr size_t kMaxPooled = 8;

struct Pool {
    std::vector<std::shared_ptr<RenderTexture>> idle;  // oldest first
    int32_t inUse = 0;
    std::shared_ptr<RenderTexture> active;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format)
    : m_depth(std::max(0, depth)), m_format(format) {
    // Must run before Create, which sizes the pixels from m_width and m_height; a refused size
    // gives an empty texture that still counts as created.
    SetSize(width, height, "RenderTexture");
    Create();
}

bool RenderTexture::Create() {
    if (!m_created) {
        m_pixels.assign(static_cast<size_t>(m_width) * m_height, Color32{});
        m_created = true;
    }
    return true;
}

void RenderTexture::Release() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_created = false;
}

Color RenderTexture::GetPixel(int32_t x, int32_t y) const {
    if (!m_created || x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::clear();
    return m_pixels[static_cast<size_t>(y) * m_width + x].ToColor();
}

void RenderTexture::SetPixel(int32_t x, int32_t y, Color color) {
    if (!m_created || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * m_width + x] = Color32::FromColor(color);
}

void RenderTexture::Fill(Color color) {
    if (m_created) std::fill(m_pixels.begin(), m_pixels.end(), Color32::FromColor(color));
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth,
                                                           RenderTextureFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) {
        Log::Error("RenderTexture.GetTemporary: refused the size " + std::to_string(width) + " x " +
                   std::to_string(height));
        return nullptr;
    }
    Pool& pool = ThePool();
    // The constructor stores a negative depth as 0, so the search has to compare with the same
    // value, or a request for -1 would never match a pooled texture.
    depth = std::max(0, depth);
    auto it = std::find_if(pool.idle.begin(), pool.idle.end(), [&](const auto& t) {
        return t->width() == width && t->height() == height && t->depth() == depth && t->format() == format;
    });
    std::shared_ptr<RenderTexture> texture;
    if (it != pool.idle.end()) {
        texture = *it;
        pool.idle.erase(it);
        // An idle texture may have lost its pixels to Release. Create restores them or does
        // nothing, and Fill then wipes what the last user drew.
        texture->Create();
        texture->Fill(Color::clear());
    } else {
        texture = std::make_shared<RenderTexture>(width, height, depth, format);
        texture->m_temporary = true;
        texture->SetName("TempBuffer " + std::to_string(width) + "x" + std::to_string(height));
    }
    texture->m_inUse = true;
    ++pool.inUse;
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    if (!texture->m_temporary || !texture->m_inUse) {
        Log::Warning("RenderTexture.ReleaseTemporary: '" + texture->name() + "' is not an outstanding temporary texture");
        return;
    }
    Pool& pool = ThePool();
    texture->m_inUse = false;
    // ResetAll sets the count to 0 while textures may still be out; max keeps a late return from
    // making it -1.
    pool.inUse = std::max(0, pool.inUse - 1);
    pool.idle.push_back(texture);
    // A ninth idle texture pushes out the oldest one, at the front.
    if (pool.idle.size() > kMaxPooled) pool.idle.erase(pool.idle.begin());
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() { return ThePool().active; }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { ThePool().active = std::move(texture); }
int32_t RenderTexture::temporaryInUse() { return ThePool().inUse; }

void RenderTexture::ResetAll() {
    Pool& pool = ThePool();
    pool.idle.clear();
    pool.active.reset();
    pool.inUse = 0;
}

}  // namespace engine
