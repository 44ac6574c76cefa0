/*
 * Builds the three materials of a plank colour from one base colour, whether it comes from a
 * constructor or from JSON. Both routes end in BuildMaterials, which needs m_clientId and the
 * final colours beforehand.
 */
#include "gameplay/level/ColorScheme.h"

#include <algorithm>
#include <optional>

#include "gameplay/level/LevelJson.h"

using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

namespace {

// Alpha is kept and the other channels are clamped to 0 to 1: red 0.86 at factor 0.8 becomes
// 0.688.
engine::Color Scaled(engine::Color c, float factor) {
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

}  // namespace

ColorScheme::ColorScheme() { BuildMaterials(m_color, Scaled(m_color, 0.8f), m_color); }

ColorScheme::ColorScheme(std::string clientId, engine::Color color) : m_color(color) {
    // Must be set before BuildMaterials, which names the materials after it.
    m_clientId = std::move(clientId);
    // The gate reads a shade darker than the plank so the two stay apart on the rim.
    BuildMaterials(color, Scaled(color, 0.8f), color);
}

// Makes new materials on each call, so anyone still holding the earlier pointers keeps the old
// ones.
void ColorScheme::BuildMaterials(engine::Color plank, engine::Color shredder, engine::Color fx) {
    m_plankMaterial = std::make_shared<engine::Material>(m_clientId + "-Plank");
    m_plankMaterial->SetColor(plank);
    // A plank is shredded by fading these two from either end.
    m_plankMaterial->SetFloat("_FillAmount", 1.0f);
    m_plankMaterial->SetFloat("_FillAmount_1", 1.0f);
    m_shredderMaterial = std::make_shared<engine::Material>(m_clientId + "-Shredder");
    m_shredderMaterial->SetColor(shredder);
    m_shredderFxMaterial = std::make_shared<engine::Material>(m_clientId + "-ShredderFx");
    m_shredderFxMaterial->SetColor(fx);
}

// Only m_color is required. Without it the load fails before the colour or the materials change.
bool ColorScheme::FromJson(const JsonValue& json) {
    if (!SerializableScriptableObject::FromJson(json)) return false;
    std::optional<engine::Color> color = LevelJson::ReadColor(json.Find("m_color"));
    if (!color) return false;
    m_color = *color;
    const engine::Color plank = LevelJson::ReadColor(json.Find("m_plankColor")).value_or(m_color);
    // The fallback uses the colour just read, so m_color has to be assigned first.
    const engine::Color shredder = LevelJson::ReadColor(json.Find("m_shredderColor")).value_or(Scaled(m_color, 0.8f));
    const engine::Color fx = LevelJson::ReadColor(json.Find("m_shredderFxColor")).value_or(m_color);
    BuildMaterials(plank, shredder, fx);
    return true;
}

// Writes the id and the base colour only, not the separate material colours.
JsonValue ColorScheme::ToJson() const {
    JsonTable table;
    table["m_clientId"] = m_clientId;
    table["m_color"] = LevelJson::WriteColor(m_color);
    return JsonValue(std::move(table));
}
