#pragma once

#include <vector>

#include "engine/scene/Handle.h"

namespace ZUDiru {

class IServer;
class ServerInterface;
namespace Utils {
class DeviceSettingsManager;
}

// Starts the backend of every server plug-in and passes pause and quit on to
// them in registration order. A plug-in that has gone is passed over.
class ServerManager {
public:
    // Starts serverInterface's backend with the device settings and appends it.
    // A plug-in without a backend is logged and left out.
    void RegisterServerInterface(engine::Handle<ServerInterface> serverInterface,
                                 engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager);
    void DoOnApplicationPause(bool paused);
    void DoOnApplicationQuit();

    size_t ServerCount() const { return m_servers.size(); }

private:
    struct Entry {
        engine::Handle<ServerInterface> owner;  // the backend lives as long as its plug-in
        IServer* server = nullptr;
    };
    std::vector<Entry> m_servers;
};

}  // namespace ZUDiru
