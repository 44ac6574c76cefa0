/*
 * Forwards settings queries to the manager and substitutes neutral answers when there is none. The
 * pointer is set in the constructor and not freed here, so the manager must outlive this object.
 */
#include "core/settings/GameSettingsAccess.h"

#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsManager.h"

namespace ZUDiru {

using GameSettingsAccess = Umbrella::GameSettingsAccess;

GameSettingsAccess::GameSettingsAccess(VLGameSettings::GameSettingsManager* gameSettingsManager)
    : m_gameSettingsManager(gameSettingsManager) {}

std::shared_ptr<const VLGameSettings::GameSettings> GameSettingsAccess::GetGameSettings() const {
    if (!m_gameSettingsManager) return nullptr;
    // The shared pointer keeps this tree alive for its holder even after a newer one replaces it.
    return m_gameSettingsManager->GetGameSettings();
}

bool GameSettingsAccess::HasRemoteSettings() const {
    return m_gameSettingsManager && m_gameSettingsManager->HasSettings();
}

std::string GameSettingsAccess::GetABGroupText() const {
    if (!m_gameSettingsManager) return "";
    // An absent text and an empty one both come out as "", so callers can't tell them apart.
    return m_gameSettingsManager->GetABGroupText().value_or("");
}

}  // namespace ZUDiru
