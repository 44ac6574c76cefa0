#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// Per-renderer overrides of material properties, without a material copy.
class MaterialPropertyBlock {
public:
    void SetColor(const std::string& property, Color color) { m_colors[property] = color; }
    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    // A missing property reads as 0 (clear for colours).
    Color GetColor(const std::string& property) const {
        auto it = m_colors.find(property);
        return it != m_colors.end() ? it->second : Color::clear();
    }
    float GetFloat(const std::string& property) const {
        auto it = m_floats.find(property);
        return it != m_floats.end() ? it->second : 0.0f;
    }
    bool HasColor(const std::string& property) const { return m_colors.count(property) != 0; }
    bool HasFloat(const std::string& property) const { return m_floats.count(property) != 0; }
    // The property's value, or null when the block has none (one lookup, no copy of the name).
    const Color* FindColor(std::string_view property) const {
        auto it = m_colors.find(property);
        return it != m_colors.end() ? &it->second : nullptr;
    }
    const float* FindFloat(std::string_view property) const {
        auto it = m_floats.find(property);
        return it != m_floats.end() ? &it->second : nullptr;
    }
    bool isEmpty() const { return m_colors.empty() && m_floats.empty(); }
    void Clear() {
        m_colors.clear();
        m_floats.clear();
    }

private:
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
};

}  // namespace engine
