/*
 * Builds, reads, checks and writes one level variant. When loading, FromJson lets ReadJson parse
 * into locals and store them, then has Validate judge the stored result, and wipes the level data
 * if either step fails. When authoring, GenerateLevel makes the finished level from the geometry
 * and the parameters, and SaveToFolder writes what ToJson gathers. Generating does not validate;
 * the rules are applied by Validate, which FromJson calls.
 */
#include "gameplay/level/LevelVariantData.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "core/utils/FileUtils.h"
#include "gameplay/level/GameGenerator.h"
#include "gameplay/level/LevelJson.h"
#include "gameplay/level/LevelValidator.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonTable;
using ZUDiru::Utils::JsonValue;

void LevelVariantData::GenerateLevel() {
    m_geometryLevel.ValidateData();
    m_generatedLevel = m_geometryLevel.Copy();
    m_generatedLevel = GameGenerator::Generate(m_generatorParams, m_geometryLevel);
}

void LevelVariantData::GenerateLevelRandomSeed() {
    // The new seed replaces the stored one, so a later ToJson writes the seed this level was
    // generated with.
    m_generatorParams.seed = GameGenerator::GenerateRandomSeed();
    GenerateLevel();
}

// The level members are assigned only at the end, after the last step that can fail, so a false
// answer leaves the levels, parameters and moves as they were. The base class part has already
// been read by then. Only m_generatedLevel is required; the other parts have defaults.
bool LevelVariantData::ReadJson(const JsonValue& json, std::string& error) {
    if (!SerializableScriptableObject::FromJson(json)) {
        error = "the level variant is not a JSON object";
        return false;
    }
    const LevelJson::ColorResolver colors = LevelJson::MapperResolver();
    const JsonValue* generated = json.Find("m_generatedLevel");
    if (!generated) {
        error = "it has no m_generatedLevel";
        return false;
    }
    std::optional<LevelModel> played = LevelJson::ReadLevel(*generated, colors, error);
    if (!played) {
        // The prefix tells which of the two levels was unreadable, as both go through the same
        // reader and share its messages.
        error = "finished level: " + error;
        return false;
    }
    std::optional<LevelModel> geometry;
    if (const JsonValue* g = json.Find("m_geometryLevel")) {
        geometry = LevelJson::ReadLevel(*g, colors, error, true);
        if (!geometry) {
            error = "geometry level: " + error;
            return false;
        }
    }
    GameGeneratorParams params;
    if (const JsonValue* p = json.Find("m_generatorParams")) {
        if (!LevelJson::ReadParams(*p, colors, params, error)) return false;
    }
    int32_t moves = 0;
    if (const JsonValue* m = json.Find("m_playerMoves")) moves = m->ToInt32();

    m_generatedLevel = std::move(*played);
    // Without a stored geometry the variant gets a fresh model of the finished level's size. The
    // size is taken from m_generatedLevel, which must be assigned first, because played has been
    // moved from by now.
    m_geometryLevel = geometry ? std::move(*geometry) : LevelModel(m_generatedLevel.Width(), m_generatedLevel.Height());
    m_generatorParams = std::move(params);
    m_playerMoves = moves;
    return true;
}

// The finished level is judged before the palette, and the geometry is not judged at all.
std::optional<std::string> LevelVariantData::Validate() const {
    if (auto why = LevelValidator::ValidatePlayable(m_generatedLevel)) return why;
    return LevelValidator::ValidateParams(m_generatorParams);
}

bool LevelVariantData::FromJson(const JsonValue& json) {
    std::string error;
    bool ok = ReadJson(json, error);
    if (ok) {
        // Validate looks at the members, so it makes sense only after ReadJson has stored them.
        if (auto why = Validate()) {
            error = *why;
            ok = false;
        }
    }
    if (!ok) {
        const std::string id = m_clientId.empty() ? std::string("(no client id)") : m_clientId;
        Debugger::Error("Level " + id + " rejected: " + error);
        // Nothing of a refused level stays behind to be laid out.
        m_generatedLevel = LevelModel(1, 1);
        m_geometryLevel = LevelModel(1, 1);
        m_generatorParams = GameGeneratorParams{};
        m_playerMoves = 0;
    }
    return ok;
}

// The keys have to match those ReadJson looks up. A renamed optional key would raise no error:
// moves under another name would load as 0.
JsonValue LevelVariantData::ToJson() const {
    JsonTable table;
    table["m_clientId"] = m_clientId;
    table["m_geometryLevel"] = LevelJson::WriteLevel(m_geometryLevel);
    table["m_generatedLevel"] = LevelJson::WriteLevel(m_generatedLevel);
    table["m_generatorParams"] = LevelJson::WriteParams(m_generatorParams);
    table["m_playerMoves"] = m_playerMoves;
    return JsonValue(std::move(table));
}

bool LevelVariantData::SaveToFolder(const std::string& folder) const {
    // An empty id would give the file name ".json", which the standard path rules treat as a name
    // without an extension, so LevelRegistry would pass over it.
    if (m_clientId.empty()) {
        Debugger::Error("A level without a client id cannot be written");
        return false;
    }
    return ZUDiru::Utils::FileUtils::CreateWriteTextFile(folder, m_clientId + ".json", LevelJson::Format(ToJson()));
}
