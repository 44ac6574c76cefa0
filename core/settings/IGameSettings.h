#pragma once

#include <memory>

#include "engine/scene/Handle.h"

namespace VLGameSettings {

class GameSettings;
class GameSettingsInterface;

// A settings source: what the settings interface component hands the manager.
class IGameSettings {
public:
    virtual ~IGameSettings();

    virtual void Initialise(engine::Handle<GameSettingsInterface> settingsInterface) = 0;
    virtual void DoOnApplicationPause(bool isPaused) = 0;
    // The current tree; a source may build it on request.
    virtual std::shared_ptr<const GameSettings> GetGameSettings() = 0;
};

}  // namespace VLGameSettings
