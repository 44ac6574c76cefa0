#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace ZUDiru::Interface {
class CoreUIInterface;
}

namespace ZUDiru::Network {

class NetworkSettings;

// The connection gate: whether the player may play offline, and otherwise the
// force-connection pop-up. Play may go on whenever the gate cannot decide
// (no core UI, no pop-up template, no settings, the check switched off) and
// whenever the pop-up cannot be shown.
class NetworkSettingsManager {
public:
    // Shows the force-connection pop-up made from popUpTemplate; closeCallback
    // runs when it closes. False when nothing could be shown (the callback is
    // then never run). Set by the pop-up layer.
    using ShowForceConnectionPopUp =
        std::function<bool(engine::Handle<engine::GameObject> popUpTemplate, std::function<void()> closeCallback)>;
    static void SetShowForceConnectionPopUp(ShowForceConnectionPopUp show);

    NetworkSettingsManager();
    ~NetworkSettingsManager();

    // Keeps the core UI plug-in (it may be unset) and makes a fresh offline test.
    void Initialise(engine::Handle<Interface::CoreUIInterface> del);
    // False (online) before Initialise.
    bool IsInAirplaneMode() const;
    // True when play may go on; false when the force-connection pop-up was shown.
    bool CheckCanPlay(std::function<void()> closeCallback);

    NetworkSettings* Settings() const { return m_settings.get(); }

private:
    std::unique_ptr<NetworkSettings> m_settings;
    engine::Handle<Interface::CoreUIInterface> m_delegate;
};

}  // namespace ZUDiru::Network
