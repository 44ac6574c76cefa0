/*
 * Creates one settings source and hands out that same shared object on each request, so a caller
 * that keeps the pointer can hold the source beyond this plug-in's life.
 */
#include "settings/server/BalancyGameSettingsInterface.h"

#include "settings/server/BalancyGameSettingsSource.h"

BalancyGameSettingsInterface::BalancyGameSettingsInterface() : m_source(std::make_shared<BalancyGameSettingsSource>()) {}

BalancyGameSettingsInterface::~BalancyGameSettingsInterface() = default;

std::shared_ptr<VLGameSettings::IGameSettings> BalancyGameSettingsInterface::GetGameSettingsServer() {
    return m_source;
}

bool BalancyGameSettingsInterface::HasSettings() const { return m_source && m_source->HasSettings(); }
