#pragma once

namespace platform {

// Whether the device can reach the internet. The desktop has no radio to ask,
// so this is a setting of the program (--offline), injectable by tests.
class Reachability {
public:
    static bool IsInternetReachable();
    static void SetInternetReachable(bool reachable);
};

}  // namespace platform
