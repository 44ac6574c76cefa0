/*
 * Builds transition settings from content JSON or from plain values, and shares the loaded ones
 * through a cache keyed by path. Load looks in the cache, reads and decodes the text on a miss,
 * lets FromJson fill a new object and then stores it. Callers get pointers to const data, so one
 * object can serve many screens.
 */
#include "presentation/screens/ScreenTransitionData.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/json/JsonSerializer.h"
#include "engine/scene/Resources.h"

namespace VLUserInterface {

namespace {

// The mutex guards the map only; the assets are not changed once they are stored.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ScreenTransitionData>> assets;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Cache& C() {
    static Cache cache;
    return cache;
}

}  // namespace

bool ScreenTransitionData::FromJson(const ZUDiru::Utils::JsonValue& json) {
    if (!json.IsTable()) return false;
    // Each reader writes only when the member exists with the right type. A wrong type is not an
    // error: {"hasIntro": 1} leaves hasIntro as it was and FromJson still returns true.
    auto flag = [&json](const char* key, bool& out) {
        if (const auto* v = json.Find(key); v && v->IsBool()) out = v->GetBool(out);
    };
    auto text = [&json](const char* key, std::string& out) {
        if (const auto* v = json.Find(key); v && v->IsString()) out = v->GetString();
    };
    auto seconds = [&json](const char* key, float& out) {
        if (const auto* v = json.Find(key); v && v->IsNumber()) out = v->ToFloat(out);
    };
    flag("hasIntro", hasIntro);
    text("introAnimation", introAnimation);
    seconds("waitBeforeIntroTime", waitBeforeIntroTime);
    flag("hasOutro", hasOutro);
    text("outroAnimation", outroAnimation);
    seconds("stayAliveAfterOutroTime", stayAliveAfterOutroTime);
    return true;
}

std::shared_ptr<const ScreenTransitionData> ScreenTransitionData::Load(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(C().mutex);
        if (auto it = C().assets.find(path); it != C().assets.end()) return it->second;
    }
    // Read without the lock, so a slow load does not hold up other threads. Failures are not
    // cached: the next call for the path tries again.
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        ZUDiru::Debugging::Debugger::Error("Screen transition " + path + " was not found.");
        return nullptr;
    }
    bool success = false;
    ZUDiru::Utils::JsonValue json = ZUDiru::Utils::JsonSerializer::JsonDecode(*text, success);
    auto data = std::make_shared<ScreenTransitionData>();
    if (!success || !data->FromJson(json)) {
        ZUDiru::Debugging::Debugger::Error("Screen transition " + path + " could not be read.");
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(C().mutex);
    // If another thread stored the same path meanwhile, emplace keeps that entry and this copy is
    // dropped, so both callers share one object.
    return C().assets.emplace(path, std::move(data)).first->second;
}

// Each call makes a new object that does not enter the cache.
std::shared_ptr<const ScreenTransitionData> ScreenTransitionData::Create(bool hasIntro, std::string introAnimation,
                                                                         bool hasOutro, std::string outroAnimation,
                                                                         float waitBeforeIntroTime,
                                                                         float stayAliveAfterOutroTime) {
    auto data = std::make_shared<ScreenTransitionData>();
    data->hasIntro = hasIntro;
    data->introAnimation = std::move(introAnimation);
    data->waitBeforeIntroTime = waitBeforeIntroTime;
    data->hasOutro = hasOutro;
    data->outroAnimation = std::move(outroAnimation);
    data->stayAliveAfterOutroTime = stayAliveAfterOutroTime;
    return data;
}

void ScreenTransitionData::ClearCache() {
    // Drops only the cache's references: screens holding a transition keep it, while the next Load
    // reads the content again.
    std::lock_guard<std::mutex> lock(C().mutex);
    C().assets.clear();
}

}  // namespace VLUserInterface
