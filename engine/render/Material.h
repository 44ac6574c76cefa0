#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/math/Color.h"

namespace engine {

// Named shader properties of a renderer's look. Shared between renderers by
// std::shared_ptr; Renderer::material() gives a renderer its own copy.
class Material {
public:
    // The main colour's property name.
    static constexpr const char* kMainColor = "_Color";

    // A new material has the main colour white.
    explicit Material(std::string name = "Default-Material");

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color color) { SetColor(kMainColor, color); }

    // A missing property reads as 0 (clear for colours).
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color color);
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    bool HasProperty(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return m_floats.count(property) != 0; }
    bool HasColor(const std::string& property) const { return m_colors.count(property) != 0; }

private:
    std::string m_name;
    std::map<std::string, Color> m_colors;
    std::map<std::string, float> m_floats;
};

}  // namespace engine
