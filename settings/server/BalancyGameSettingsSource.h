#pragma once

#include <memory>

#include "core/settings/IGameSettings.h"
#include "engine/runtime/Event.h"

namespace VLGameSettings {
class BalancySettingsAdapter;
}

// The settings source over the LiveOps data: the current tree, built on the
// first request and again for every settings update. Main thread only.
class BalancyGameSettingsSource : public VLGameSettings::IGameSettings,
                                  public std::enable_shared_from_this<BalancyGameSettingsSource> {
public:
    BalancyGameSettingsSource() = default;
    ~BalancyGameSettingsSource() override;
    BalancyGameSettingsSource(const BalancyGameSettingsSource&) = delete;
    BalancyGameSettingsSource& operator=(const BalancyGameSettingsSource&) = delete;

    // Rebuilds on every GameSettingsUpdated; the source the LiveOps start-up prepares from now on.
    void Initialise(engine::Handle<VLGameSettings::GameSettingsInterface> settingsInterface) override;
    void DoOnApplicationPause(bool isPaused) override;
    // The current tree; built now from the models present when there is none.
    std::shared_ptr<const VLGameSettings::GameSettings> GetGameSettings() override;

    // Whether the current tree holds the remote settings: built once the
    // client was ready, not merely some tree built before they came.
    bool HasSettings() const { return m_hasRemoteSettings; }

    // Builds the tree for a settings update about to be raised, so every
    // handler of that update (also those that run before this source's own)
    // reads the new settings; the update itself then keeps this tree.
    void PrepareForUpdate();
    // The same on the initialised source, when there is one.
    static void PrepareActiveForUpdate();

private:
    void OnGameSettingsUpdated();
    void Build(bool remote);

    std::shared_ptr<const VLGameSettings::BalancySettingsAdapter> m_gameSettings;
    bool m_hasRemoteSettings = false;
    bool m_preparedForUpdate = false;
    engine::EventToken m_updateToken = 0;
};
