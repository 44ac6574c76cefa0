#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name) : m_name(std::move(name)) { m_colors[kMainColor] = Color::white(); }

Color Material::GetColor(const std::string& property) const {
    auto it = m_colors.find(property);
    return it != m_colors.end() ? it->second : Color::clear();
}

void Material::SetColor(const std::string& property, Color color) { m_colors[property] = color; }

float Material::GetFloat(const std::string& property) const {
    auto it = m_floats.find(property);
    return it != m_floats.end() ? it->second : 0.0f;
}

void Material::SetFloat(const std::string& property, float value) { m_floats[property] = value; }

bool Material::HasProperty(const std::string& property) const {
    return m_colors.count(property) != 0 || m_floats.count(property) != 0;
}

}  // namespace engine
