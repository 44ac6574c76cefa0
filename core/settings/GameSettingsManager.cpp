/*
 * Connects the game's settings component to the code that reads settings, and serves fallback
 * settings when no source could be started or reading it throws. Initialise stores the interface,
 * asks it for a source and keeps that source only once it has started. After that, tree reads and
 * pause events go to the source, while HasSettings and GetABGroupText ask the interface directly.
 * Each of these calls runs inside Guarded, which turns an exception into a logged error and a
 * false result.
 */
#include "core/settings/GameSettingsManager.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/settings/FallbackSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/IGameSettings.h"
#include "core/debug/SharedSystems.h"

namespace VLGameSettings {

using ZUDiru::Debugging::Debugger;

namespace {

// The source and the interface are the game's code: nothing they throw goes past the manager.
template <class Call>
bool Guarded(std::string_view what, Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& e) {
        // The label names the failing call, as the exception text alone may not.
        Debugger::Error("GameSettingsManager: " + std::string(what) + " failed: " + e.what());
    } catch (...) {
        Debugger::Error("GameSettingsManager: " + std::string(what) + " failed");
    }
    return false;
}

}  // namespace

GameSettingsManager::GameSettingsManager() = default;
GameSettingsManager::~GameSettingsManager() = default;

void GameSettingsManager::Initialise(engine::Handle<GameSettingsInterface> settingsInterface) {
    m_gameSettingsInterface = std::move(settingsInterface);
    // Read from the member, because the parameter has just been moved from.
    GameSettingsInterface* plugin = m_gameSettingsInterface.get();
    if (!plugin) {
        Debugger::Warning("GameSettingsManager: no settings interface; readers get the fallback settings.",
                          SharedSystems::GAME_SETTINGS);
        return;
    }
    // Held locally until it has started, so an early return below leaves m_gameSettings unchanged.
    std::shared_ptr<IGameSettings> source;
    if (!Guarded("GetGameSettingsServer", [&] { source = plugin->GetGameSettingsServer(); })) return;
    if (!source) {
        Debugger::Error("GameSettingsManager: the settings interface gave no settings source; readers get the "
                        "fallback settings.");
        return;
    }
    // A source that failed to start may be half set up: keep the fallback instead.
    if (!Guarded("initialising the settings source", [&] { source->Initialise(m_gameSettingsInterface); })) return;
    m_gameSettings = std::move(source);
}

std::shared_ptr<const GameSettings> GameSettingsManager::GetGameSettings() const {
    if (m_gameSettings) {
        std::shared_ptr<const GameSettings> settings;
        // Only an exception leads to the fallback; a null tree returned normally is passed on as
        // null.
        if (Guarded("GetGameSettings", [&] { settings = m_gameSettings->GetGameSettings(); })) return settings;
    }
    return std::make_shared<const FallbackSettings>();
}

bool GameSettingsManager::HasSettings() const {
    GameSettingsInterface* plugin = m_gameSettingsInterface.get();
    // Stays false if the call throws, since the assignment is then never reached.
    bool hasSettings = false;
    if (plugin) Guarded("HasSettings", [&] { hasSettings = plugin->HasSettings(); });
    return hasSettings;
}

Text GameSettingsManager::GetABGroupText() const {
    GameSettingsInterface* plugin = m_gameSettingsInterface.get();
    // Starts as an engaged Text, not nullopt, so a missing interface or an exception still yields
    // a string.
    Text text = std::string();
    if (plugin) Guarded("GetABGroupText", [&] { text = plugin->GetABGroupText(); });
    return text;
}

void GameSettingsManager::DoOnApplicationPause(bool isPaused) {
    if (m_gameSettings) Guarded("DoOnApplicationPause", [&] { m_gameSettings->DoOnApplicationPause(isPaused); });
}

}  // namespace VLGameSettings
