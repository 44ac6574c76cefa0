#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

// Base of images a renderer can show: 2D textures and render textures.
// Shared by std::shared_ptr; pixels live on the CPU in this back end.
class Texture {
public:
    // Larger sides are refused: a texture never holds more than this squared.
    static constexpr int32_t kMaxSize = 8192;

    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

protected:
    Texture() = default;
    // A side outside 0..kMaxSize: error line, the texture stays 0 x 0.
    bool SetSize(int32_t width, int32_t height, const char* who);

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::string m_name;
};

}  // namespace engine
