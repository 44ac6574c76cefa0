#pragma once

#include <memory>

#include "core/settings/GameSettingsInterface.h"

class BalancyGameSettingsSource;

// The settings plug-in on the start-up object: its source builds the
// settings tree from the LiveOps data.
class BalancyGameSettingsInterface : public VLGameSettings::GameSettingsInterface {
public:
    BalancyGameSettingsInterface();
    ~BalancyGameSettingsInterface() override;
    BalancyGameSettingsInterface(const BalancyGameSettingsInterface&) = delete;
    BalancyGameSettingsInterface& operator=(const BalancyGameSettingsInterface&) = delete;

    std::shared_ptr<VLGameSettings::IGameSettings> GetGameSettingsServer() override;
    // True once a tree holds the remote settings.
    bool HasSettings() const override;

private:
    std::shared_ptr<BalancyGameSettingsSource> m_source;
};
