#pragma once

namespace ZUDiru::Network {

// The offline test: true when the device reports the internet not reachable,
// false when it is reachable through the carrier's data network or a local network.
class NetworkSettings {
public:
    virtual ~NetworkSettings() = default;
    virtual bool IsAirplaneMode();
};

}  // namespace ZUDiru::Network
