/*
 * Fills the current mapper with colour schemes and level variants read from JSON files, and
 * answers lookups from it. A lookup first calls EnsureLoaded, which compares the current mapper
 * with the one remembered in LoadedInto and runs Reload when they differ. Reload registers the
 * asset types, loads the two folders in a fixed order and then remembers the mapper. A file that
 * cannot be used costs one error line and is skipped, so the rest of its folder still loads.
 */
#include "gameplay/level/LevelRegistry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/json/JsonSerializer.h"
#include "core/utils/objects/SerializableScriptableMapper.h"
#include "engine/scene/Resources.h"
#include "gameplay/level/LevelCustomData.h"

using ZUDiru::Debugging::Debugger;
using ZUDiru::Utils::JsonValue;

namespace {

// Handing out a reference to the function's static lets the same call read and set the remembered
// mapper. The pointer owns nothing and is compared but not dereferenced here, so it may outlive
// the mapper it names.
const SerializableScriptableMapper*& LoadedInto() {
    static const SerializableScriptableMapper* mapper = nullptr;
    return mapper;
}

// The asset names (file names without ".json") of a content folder, in name order.
std::vector<std::string> AssetNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(engine::Resources::ContentRoot()) / folder;
    // A missing folder sets ec and gives an empty list instead of an exception. The error_code
    // overloads are used throughout the walk for the same reason.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        names.push_back(it->path().stem().string());
    }
    // Directory iteration has no defined order, so sorting makes the load order repeatable. The
    // comparison is by character: "Level10" comes before "Level2".
    std::sort(names.begin(), names.end());
    return names;
}

template <class T>
void LoadFolder(SerializableScriptableMapper& mapper, const std::string& folder) {
    for (const std::string& name : AssetNames(folder)) {
        const std::string path = folder + "/" + name + ".json";
        std::optional<std::string> text = engine::Resources::LoadText(path);
        bool parsed = false;
        // When the file has no text, parsed keeps its false, so the one test below covers an
        // unreadable file, broken JSON and JSON that is not an object.
        const JsonValue json = text ? ZUDiru::Utils::JsonSerializer::JsonDecode(*text, parsed) : JsonValue();
        if (!parsed || !json.IsTable()) {
            Debugger::Error("Asset " + path + " rejected: it is not a readable JSON object");
            continue;
        }
        auto asset = std::make_shared<T>();
        // The file name goes in before FromJson so that a file without an id of its own still has
        // one, also in the error line a refused level writes about itself.
        asset->SetClientId(name);
        if (!asset->FromJson(json)) {
            if constexpr (!std::is_same_v<T, LevelVariantData>)  // a level names its own refusal
                Debugger::Error("Asset " + path + " rejected: its fields could not be read");
            continue;
        }
        if (asset->ClientId().empty()) asset->SetClientId(name);
        asset->OnAfterDeserialize();
        // The first object under an id wins. A second file with the same id is dropped without a
        // message, and on a Reload the objects already registered stay in place.
        if (mapper.FindObject<T>(asset->ClientId())) continue;
        mapper.RegisterObject(asset);
    }
}

// The mapper takes ownership through SetInstance, so the pointer is fetched again from Instance
// instead of being kept from the make_unique call.
SerializableScriptableMapper* Mapper() {
    SerializableScriptableMapper* mapper = SerializableScriptableMapper::Instance();
    if (!mapper) {
        SerializableScriptableMapper::SetInstance(std::make_unique<SerializableScriptableMapper>());
        mapper = SerializableScriptableMapper::Instance();
    }
    return mapper;
}

}  // namespace

void LevelRegistry::RegisterTypes() {
    SerializableScriptableMapper::RegisterType<ColorScheme>();
    SerializableScriptableMapper::RegisterType<LevelVariantData>();
    SerializableScriptableMapper::RegisterType<LevelCustomData>();
}

int LevelRegistry::Reload() {
    RegisterTypes();
    SerializableScriptableMapper* mapper = Mapper();
    if (!mapper) return 0;
    // Colours first: the levels name them.
    LoadFolder<ColorScheme>(*mapper, kColorSchemesFolder);
    LoadFolder<LevelVariantData>(*mapper, kLevelsFolder);
    // Set only after both folders were read, and set even when no level was found, so an empty
    // content folder is not read again at each lookup.
    LoadedInto() = mapper;
    const int count = static_cast<int>(mapper->GetAllObjectsOfType<LevelVariantData>().size());
    Debugger::Log("Levels loaded: " + std::to_string(count), SharedSystems::GAME_CORE);
    return count;
}

int LevelRegistry::EnsureLoaded() {
    SerializableScriptableMapper* mapper = SerializableScriptableMapper::Instance();
    // A mapper that was swapped for another fails this comparison, which is what triggers a fresh
    // load into the new one.
    if (mapper && mapper == LoadedInto())
        return static_cast<int>(mapper->GetAllObjectsOfType<LevelVariantData>().size());
    return Reload();
}

std::shared_ptr<LevelVariantData> LevelRegistry::FindVariant(const std::string& clientId) {
    EnsureLoaded();
    // Fetched after EnsureLoaded, because that call may just have created the mapper.
    SerializableScriptableMapper* mapper = SerializableScriptableMapper::Instance();
    return mapper ? mapper->FindObject<LevelVariantData>(clientId) : nullptr;
}

std::shared_ptr<ColorScheme> LevelRegistry::FindColorScheme(const std::string& clientId) {
    EnsureLoaded();
    SerializableScriptableMapper* mapper = SerializableScriptableMapper::Instance();
    return mapper ? mapper->FindObject<ColorScheme>(clientId) : nullptr;
}

// The mapper keeps its objects. The next lookup reads the folders again, and ids it still holds
// are not replaced.
void LevelRegistry::ResetForTests() { LoadedInto() = nullptr; }
