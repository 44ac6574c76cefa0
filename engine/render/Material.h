#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

// Named shader properties of a renderer's look, and the name of the shader
// that draws it (see engine/render/pipeline/BuiltinShaders.h for the ones the
// painter knows; others draw as "Standard"). Shared between renderers by
// std::shared_ptr; Renderer::material() gives a renderer its own copy.
class Material {
public:
    // The main colour's property name.
    static constexpr const char* kMainColor = "_Color";

    // A new material has the main colour white.
    explicit Material(std::string name = "Default-Material");

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Empty: the standard shaded look.
    const std::string& shader() const { return m_shader; }
    void SetShader(std::string shader) { m_shader = std::move(shader); }

    // A material asset from the content folder (JSON): {"name", "shader",
    // "colors": {property: [r, g, b, a]}, "floats": {property: number},
    // "vectors": {property: [x, y, z, w]}}. Missing or malformed: an error
    // line and null. Each call makes a new material.
    static std::shared_ptr<Material> Load(const std::string& path);

    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color color) { SetColor(kMainColor, color); }

    // A missing property reads as 0 (clear for colours).
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color color);
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    // A missing vector reads as zero.
    Vector4 GetVector(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value) { m_vectors[property] = value; }
    bool HasVector(const std::string& property) const { return m_vectors.count(property) != 0; }
    bool HasProperty(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return m_floats.count(property) != 0; }
    bool HasColor(const std::string& property) const { return m_colors.count(property) != 0; }
    // The property's value, or null when the material has none (one lookup, no copy of the name).
    const Color* FindColor(std::string_view property) const {
        auto it = m_colors.find(property);
        return it != m_colors.end() ? &it->second : nullptr;
    }
    const float* FindFloat(std::string_view property) const {
        auto it = m_floats.find(property);
        return it != m_floats.end() ? &it->second : nullptr;
    }

private:
    std::string m_name;
    std::string m_shader;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, Vector4, std::less<>> m_vectors;
    std::map<std::string, float, std::less<>> m_floats;
};

}  // namespace engine
