#pragma once

#include <memory>
#include <string>

#include "core/facade/Umbrella.h"

namespace VLGameSettings {
class GameSettings;
}

namespace ZUDiru {

// Game settings: the current tree and what the settings interface reports.
// Without a manager the tree is none and the rest neutral.
class Umbrella::GameSettingsAccess {
public:
    explicit GameSettingsAccess(VLGameSettings::GameSettingsManager* gameSettingsManager);

    // Ask again each time: a newer tree replaces the old one as a whole.
    std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings() const;
    // False without a manager or without a settings interface.
    bool HasRemoteSettings() const;
    // "" without a manager, without an interface, or when the interface gives no text.
    std::string GetABGroupText() const;

private:
    VLGameSettings::GameSettingsManager* m_gameSettingsManager = nullptr;
};

}  // namespace ZUDiru
