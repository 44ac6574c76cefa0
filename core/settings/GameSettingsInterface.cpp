/*
 * Gives the optional queries their defaults, so a plug-in has to supply just the settings source.
 */
#include "core/settings/GameSettingsInterface.h"

namespace VLGameSettings {

GameSettingsInterface::~GameSettingsInterface() = default;

bool GameSettingsInterface::HasSettings() const { return false; }

// The default is a present but empty text, not an absent one.
Text GameSettingsInterface::GetABGroupText() const { return std::string(); }

}  // namespace VLGameSettings
