#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ZUDiru::Utils {

// Where network time comes from. There is no built-in host: until one is set,
// no request is sent and network time stays unknown.
struct NTPServerSettings {
    // Host name or numeric address of the time server; empty means none.
    std::string host;
    uint16_t port = 123;
    // Real seconds the worker waits for a reply before giving up on its own.
    double receiveTimeoutSeconds = 2.0;
    // Asked before each retry; empty means the network counts as reachable.
    std::function<bool()> isNetworkReachable;
};

}  // namespace ZUDiru::Utils
