/*
 * Checks and stores a texture's two sides for the classes derived from it.
 */
#include "engine/render/Texture.h"

#include "engine/runtime/Log.h"

namespace engine {

bool Texture::SetSize(int32_t width, int32_t height, const char* who) {
    if (width < 0 || height < 0 || width > kMaxSize || height > kMaxSize) {
        Log::Error(std::string(who) + ": refused the size " + std::to_string(width) + " x " + std::to_string(height) +
                   " (each side 0 to " + std::to_string(kMaxSize) + ")");
        // A refusal gives up the earlier sides too, so pixels sized from them come out empty.
        m_width = 0;
        m_height = 0;
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

}  // namespace engine
