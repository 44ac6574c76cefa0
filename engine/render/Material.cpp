/*
 * Turns a JSON asset into a set of named colours, vectors and floats, and answers look-ups with a
 * default for names it does not hold. Loading fails at two levels: missing text or a root that is
 * not an object gives an error line and null, while a single bad entry is skipped with a warning
 * and the rest still load. Values from the asset go in through the same setters that code uses, so
 * they replace whatever the constructor put there under the same name.
 */
#include "engine/render/Material.h"

#include "engine/runtime/Log.h"
#include "engine/scene/JsonNode.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Up to four numbers of an array; false when it is not an array of numbers.
bool ReadNumbers(const JsonNode& node, float (&out)[4]) {
    // The upper limit keeps the writes below inside out's four floats; an empty array counts as a
    // failure too.
    if (!node.isArray() || node.items().empty() || node.items().size() > 4) return false;
    for (size_t i = 0; i < node.items().size(); ++i) {
        if (!node.items()[i].isNumber()) return false;
        // Slots past the array's length keep what the caller put there: a colour given as [1, 0,
        // 0] stays opaque through its preset alpha of 1. After a false return, out may already be
        // partly overwritten.
        out[i] = static_cast<float>(node.items()[i].asNumber());
    }
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::Load(const std::string& path) {
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Error("Material " + path + " was not found");
        return nullptr;
    }
    std::string error;
    std::optional<JsonNode> root = JsonNode::Parse(*text, &error);
    if (!root || !root->isObject()) {
        Log::Error("Material " + path + " is not a JSON object" + (error.empty() ? "" : ": " + error));
        return nullptr;
    }
    // The file name, extension included, stands in until a "name" entry replaces it. Without a
    // slash, npos + 1 wraps to 0 and the whole path is taken.
    auto material = std::make_shared<Material>(path.substr(path.find_last_of('/') + 1));
    if (const JsonNode* name = root->Find("name"); name && name->isString()) material->SetName(name->asString());
    if (const JsonNode* shader = root->Find("shader"); shader && shader->isString())
        material->SetShader(shader->asString());
    // A section that is absent or not an object is passed over silently; warnings are for entries
    // inside one.
    if (const JsonNode* colors = root->Find("colors"); colors && colors->isObject()) {
        for (const auto& [key, value] : colors->members()) {
            float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            if (ReadNumbers(value, c)) material->SetColor(key, Color{c[0], c[1], c[2], c[3]});
            else Log::Warning("Material " + path + ": colour " + key + " is not a list of numbers");
        }
    }
    if (const JsonNode* floats = root->Find("floats"); floats && floats->isObject()) {
        for (const auto& [key, value] : floats->members()) {
            if (value.isNumber()) material->SetFloat(key, static_cast<float>(value.asNumber()));
            else Log::Warning("Material " + path + ": float " + key + " is not a number");
        }
    }
    if (const JsonNode* vectors = root->Find("vectors"); vectors && vectors->isObject()) {
        for (const auto& [key, value] : vectors->members()) {
            float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (ReadNumbers(value, v)) material->SetVector(key, Vector4{v[0], v[1], v[2], v[3]});
            else Log::Warning("Material " + path + ": vector " + key + " is not a list of numbers");
        }
    }
    return material;
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = m_vectors.find(property);
    return it != m_vectors.end() ? it->second : Vector4{};
}

Material::Material(std::string name) : m_name(std::move(name)) { m_colors[kMainColor] = Color::white(); }

Color Material::GetColor(const std::string& property) const {
    // Looking up with find leaves the map as it was, so reading a missing name does not make
    // HasColor true afterwards.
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
    return m_colors.count(property) != 0 || m_floats.count(property) != 0 || m_vectors.count(property) != 0;
}

}  // namespace engine
