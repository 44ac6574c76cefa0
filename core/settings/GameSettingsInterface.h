#pragma once

#include <memory>

#include "core/settings/GameSettingsProperties.h"
#include "engine/scene/Behaviour.h"

namespace VLGameSettings {

class IGameSettings;

// The game settings plug-in on the start-up object: supplies the settings source.
class GameSettingsInterface : public engine::Behaviour {
public:
    ~GameSettingsInterface() override;

    // The source the manager keeps for the process; shared, so it outlives this component.
    virtual std::shared_ptr<IGameSettings> GetGameSettingsServer() = 0;
    virtual bool HasSettings() const;
    virtual Text GetABGroupText() const;

protected:
    GameSettingsInterface() = default;
    GameSettingsInterface(const GameSettingsInterface& other) = default;
};

}  // namespace VLGameSettings
