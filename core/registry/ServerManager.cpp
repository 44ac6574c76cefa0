/*
 * Keeps a list of server plug-ins with their backends and calls the backends one after another.
 * Registration fetches a backend, starts it and appends it; pause and quit then walk the list. An
 * exception from one backend is logged and the walk goes on to the next.
 */
#include "core/registry/ServerManager.h"

#include <exception>
#include <string>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/facade/ServerInterface.h"
#include "core/registry/IServer.h"

namespace ZUDiru {

using Debugging::Debugger;

namespace {

template <class Call>
void Guarded(const char* what, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debugger::Warning(std::string("ServerManager: ") + what + " failed: " + e.what(), SharedSystems::SERVER);
    } catch (...) {
        Debugger::Warning(std::string("ServerManager: ") + what + " failed", SharedSystems::SERVER);
    }
}

}  // namespace

void ServerManager::RegisterServerInterface(engine::Handle<ServerInterface> serverInterface,
                                            engine::Handle<Utils::DeviceSettingsManager> deviceSettingsManager) {
    ServerInterface* plugin = serverInterface.get();
    if (!plugin) return;
    IServer* server = nullptr;
    Guarded("GetServer()", [&] { server = plugin->GetServer(); });
    if (!server) {
        Debugger::Error("ServerManager: a server interface has no server; it is left out");
        return;
    }
    // Runs before the append, so a backend registered from inside this call lands earlier in the
    // list. If it throws, that is logged and the backend is appended all the same.
    Guarded("Initialise()", [&] { server->Initialise(*plugin, deviceSettingsManager); });
    m_servers.push_back({std::move(serverInterface), server});
}

void ServerManager::DoOnApplicationPause(bool paused) {
    // By index: a backend may register another while it is being told.
    for (size_t i = 0; i < m_servers.size(); ++i) {
        if (!m_servers[i].owner) continue;
        // Copied out of the entry: a registration during the call can reallocate m_servers, which
        // would leave a reference into it dangling.
        IServer* server = m_servers[i].server;
        Guarded("DoOnApplicationPause()", [&] { server->DoOnApplicationPause(paused); });
    }
}

void ServerManager::DoOnApplicationQuit() {
    for (size_t i = 0; i < m_servers.size(); ++i) {
        if (!m_servers[i].owner) continue;
        IServer* server = m_servers[i].server;
        Guarded("DoOnApplicationQuit()", [&] { server->DoOnApplicationQuit(); });
    }
}

}  // namespace ZUDiru
