#pragma once

#include <memory>
#include <string>

#include "core/json/JsonValue.h"
#include "core/utils/objects/SerializableScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

// One plank colour: the paint of the planks, the shredder gates and the
// shredding chips. Planks of one colour share one asset and colours compare
// by asset identity.
//
// Stored as content/Configs/ColorSchemes/<clientId>.json:
//   {"m_clientId": "Red", "m_color": {"r": 0.86, "g": 0.2, "b": 0.18, "a": 1}}
// "m_plankColor", "m_shredderColor" and "m_shredderFxColor" may override the
// derived material colours.
class ColorScheme : public SerializableScriptableObject {
public:
    ColorScheme();
    ColorScheme(std::string clientId, engine::Color color);

    engine::Color Color() const { return m_color; }
    const std::shared_ptr<engine::Material>& ShredderFxMaterial() const { return m_shredderFxMaterial; }
    const std::shared_ptr<engine::Material>& PlankMaterial() const { return m_plankMaterial; }
    const std::shared_ptr<engine::Material>& ShredderMaterial() const { return m_shredderMaterial; }

    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;
    ZUDiru::Utils::JsonValue ToJson() const;

private:
    void BuildMaterials(engine::Color plank, engine::Color shredder, engine::Color fx);

    engine::Color m_color = engine::Color::white();
    std::shared_ptr<engine::Material> m_shredderFxMaterial;
    std::shared_ptr<engine::Material> m_plankMaterial;
    std::shared_ptr<engine::Material> m_shredderMaterial;
};

using ColorSchemeRef = std::shared_ptr<ColorScheme>;
