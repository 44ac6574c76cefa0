#pragma once

#include "engine/scene/Handle.h"

namespace ZUDiru {

class ServerInterface;
namespace Utils {
class DeviceSettingsManager;
}

// The backend behind a server plug-in, started by the server manager and told
// of pause and quit for the process.
class IServer {
public:
    virtual ~IServer() = default;
    virtual void Initialise(ServerInterface& serverInterface,
                            engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager) = 0;
    virtual void DoOnApplicationPause(bool isPaused) = 0;
    virtual void DoOnApplicationQuit() = 0;
};

}  // namespace ZUDiru
