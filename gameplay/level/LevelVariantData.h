#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/JsonValue.h"
#include "core/utils/objects/SerializableScriptableObject.h"
#include "gameplay/level/GameGeneratorParams.h"
#include "gameplay/level/LevelModel.h"

// One level variant: the hand-made geometry, the finished level the game
// plays, the generator's inputs and a move count kept with it. Stored as
// content/Levels/<clientId>.json (see LevelJson.h for the format) and found
// by client id through SerializableScriptableMapper once LevelRegistry has
// loaded the content.
class LevelVariantData : public SerializableScriptableObject {
public:
    static constexpr const char* TypeName = "LevelVariantData";

    LevelVariantData() = default;

    const LevelModel& GeometryLevel() const { return m_geometryLevel; }
    LevelModel& GeometryLevel() { return m_geometryLevel; }
    const LevelModel& GeneratedLevel() const { return m_generatedLevel; }
    LevelModel& GeneratedLevel() { return m_generatedLevel; }
    const GameGeneratorParams& GeneratorParams() const { return m_generatorParams; }
    GameGeneratorParams& GeneratorParams() { return m_generatorParams; }
    int32_t PlayerMoves() const { return m_playerMoves; }
    void SetPlayerMoves(int32_t moves) { m_playerMoves = moves; }
    void SetGeometryLevel(LevelModel level) { m_geometryLevel = std::move(level); }
    void SetGeneratedLevel(LevelModel level) { m_generatedLevel = std::move(level); }

    // Authoring: the finished level from the geometry and the parameters.
    void GenerateLevel();
    void GenerateLevelRandomSeed();

    // Reads and validates; a level that breaks a rule is refused with one
    // error line naming the level and the rule (and nothing is kept).
    bool FromJson(const ZUDiru::Utils::JsonValue& json) override;
    // Reads without judging; the reason in error when the text is unusable.
    bool ReadJson(const ZUDiru::Utils::JsonValue& json, std::string& error);
    // The first broken rule of the finished level and the parameters; nullopt when sound.
    std::optional<std::string> Validate() const;
    ZUDiru::Utils::JsonValue ToJson() const;
    // Writes the variant as folder/<clientId>.json.
    bool SaveToFolder(const std::string& folder) const;

private:
    LevelModel m_geometryLevel;
    LevelModel m_generatedLevel;
    GameGeneratorParams m_generatorParams;
    int32_t m_playerMoves = 0;
};
