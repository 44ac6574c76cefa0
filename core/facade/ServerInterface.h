#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace VLAnalytics::Analytics {
class BaseSchema;
}

namespace ZUDiru {

class IServer;

namespace SaveData {
class BucketBase;
}

// Plug-in point for a backend: a scene component on the start-up object. The
// first listed interface with HandlePlayer set is the player's backend for the
// facade's identity queries. The base answers as a backend that knows nothing.
class ServerInterface : public engine::Behaviour {
public:
    // The backend behind the plug-in, owned by it; the server manager starts it.
    virtual IServer* GetServer() = 0;
    virtual std::string GetPlayerID();
    virtual std::string GetGameSegmentId();
    virtual std::string GetInstallID();
    virtual std::string GetPlatformID();
    virtual std::string GetPlayerGeoLocation();
    virtual bool GetIsLiveEnvironment();
    virtual bool HasPlayer();
    virtual void UpdateGDPRConsentRecord(const std::string& consentID, bool agreed, int64_t timeStamp);
    // Buckets the backend keeps in save data; the save store adds them at start-up.
    virtual std::vector<std::shared_ptr<SaveData::BucketBase>> GetServerBuckets();
    // Adds the backend's own parameters to every analytics event before the providers see it.
    virtual void AddCustomAnalyticsParams(VLAnalytics::Analytics::BaseSchema& schema);

    bool HandlePlayer() const { return m_handlePlayer; }
    // Scene set-up.
    void SetHandlePlayer(bool handlePlayer) { m_handlePlayer = handlePlayer; }

protected:
    ServerInterface() = default;
    ServerInterface(const ServerInterface&) = default;

private:
    bool m_handlePlayer = false;
};

}  // namespace ZUDiru
