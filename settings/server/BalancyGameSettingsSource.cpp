/*
 * Holds one settings tree and replaces it whole, so a reader with an older pointer keeps that tree
 * alive. The tree is built at the first request or by a settings update; start-up code can build
 * it ahead through PrepareActiveForUpdate, and a flag then makes the update's own handler skip one
 * rebuild. Initialise needs an object owned by a shared_ptr, because its handler reaches the
 * source through a weak reference.
 */
#include "settings/server/BalancyGameSettingsSource.h"

#include "core/settings/GameSettingsEvents.h"
#include "platform/liveops/LiveOpsClient.h"
#include "settings/adapters/BalancySettingsAdapter.h"

namespace {

std::weak_ptr<BalancyGameSettingsSource>& Active() {
    static std::weak_ptr<BalancyGameSettingsSource> active;
    return active;
}

}  // namespace

BalancyGameSettingsSource::~BalancyGameSettingsSource() {
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_updateToken);
}

void BalancyGameSettingsSource::Initialise(engine::Handle<VLGameSettings::GameSettingsInterface> settingsInterface) {
    (void)settingsInterface;
    // A repeated Initialise drops the earlier subscription first, so one update does not rebuild
    // the tree twice.
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Unsubscribe(m_updateToken);
    std::weak_ptr<BalancyGameSettingsSource> weak = weak_from_this();
    m_updateToken = VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([weak] {
        if (auto self = weak.lock()) self->OnGameSettingsUpdated();
    });
    Active() = weak;
}

void BalancyGameSettingsSource::DoOnApplicationPause(bool isPaused) { (void)isPaused; }

std::shared_ptr<const VLGameSettings::GameSettings> BalancyGameSettingsSource::GetGameSettings() {
    // A tree built before the client is ready is usable, but does not make HasSettings true.
    if (!m_gameSettings) Build(platform::liveops::LiveOpsClient::Instance().IsReady());
    return m_gameSettings;
}

void BalancyGameSettingsSource::PrepareForUpdate() {
    Build(true);
    m_preparedForUpdate = true;
}

void BalancyGameSettingsSource::PrepareActiveForUpdate() {
    if (auto source = Active().lock()) source->PrepareForUpdate();
}

void BalancyGameSettingsSource::OnGameSettingsUpdated() {
    if (m_preparedForUpdate) {
        m_preparedForUpdate = false;
        return;
    }
    Build(true);
}

void BalancyGameSettingsSource::Build(bool remote) {
    m_gameSettings = std::make_shared<const VLGameSettings::BalancySettingsAdapter>();
    // Once true this stays true, whatever a later build passes.
    m_hasRemoteSettings = m_hasRemoteSettings || remote;
}
