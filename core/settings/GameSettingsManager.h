#pragma once

#include <memory>

#include "core/settings/GameSettingsProperties.h"
#include "engine/scene/Handle.h"

namespace VLGameSettings {

class GameSettings;
class GameSettingsInterface;
class IGameSettings;

// Owns the settings source and hands out its current tree. Readers ask for
// the tree each time they need a value and must not rely on its identity:
// without a source every call gets a fresh fallback tree. Main thread only.
class GameSettingsManager {
public:
    GameSettingsManager();
    ~GameSettingsManager();
    GameSettingsManager(const GameSettingsManager&) = delete;
    GameSettingsManager& operator=(const GameSettingsManager&) = delete;

    // Keeps the interface, takes its source and initialises the source with it.
    void Initialise(engine::Handle<GameSettingsInterface> settingsInterface);

    // Never null while a source works; a source may answer null itself.
    std::shared_ptr<const GameSettings> GetGameSettings() const;
    // False and the empty text while no interface is registered.
    bool HasSettings() const;
    Text GetABGroupText() const;
    void DoOnApplicationPause(bool isPaused);

private:
    std::shared_ptr<IGameSettings> m_gameSettings;
    engine::Handle<GameSettingsInterface> m_gameSettingsInterface;
};

}  // namespace VLGameSettings
