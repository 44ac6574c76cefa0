#pragma once

#include <memory>
#include <string>

#include "gameplay/level/ColorScheme.h"
#include "gameplay/level/LevelVariantData.h"

// Puts the level content into SerializableScriptableMapper: every colour
// scheme of content/Configs/ColorSchemes/ and then every level variant of
// content/Levels/ (files in name order), so that
// SerializableScriptableMapper::Instance()->FindObject<LevelVariantData>(clientId)
// finds them. A file's client id is its "m_clientId", else its file name.
// A level that breaks a rule is refused with one error line and stays out.
class LevelRegistry {
public:
    static constexpr const char* kColorSchemesFolder = "Configs/ColorSchemes";
    static constexpr const char* kLevelsFolder = "Levels";

    // Registers the asset types with the mapper (so the mapper's own asset may list them).
    static void RegisterTypes();
    // Loads the content into the current mapper once (again after the mapper
    // was replaced); creates an empty mapper when there is none. Answers the
    // number of level variants the mapper holds.
    static int EnsureLoaded();
    // Loads again, whatever was loaded before (new files are added; ids already listed stay).
    static int Reload();
    // The variant with that client id, loading the content first; null when unknown or refused.
    static std::shared_ptr<LevelVariantData> FindVariant(const std::string& clientId);
    static std::shared_ptr<ColorScheme> FindColorScheme(const std::string& clientId);

    // Tests: forget what was loaded into which mapper.
    static void ResetForTests();
};
