#pragma once

#include "platform/liveops/LiveOpsTypes.h"

namespace platform::liveops {
class LiveOpsClient;
}

namespace Balancy {

// The start entry of the LiveOps client: prepares the schema, then the other
// plug-ins, then starts the client with the configuration.
class Main {
public:
    // With the process client.
    static void Init(platform::liveops::Config configuration);
    // Fills what the schema owns in the configuration (the documents, their
    // check, the shipped content folder when none is set), steps the client
    // once per frame after LateUpdate on the engine's frame count, and
    // starts it.
    static void Init(platform::liveops::LiveOpsClient& client, platform::liveops::Config configuration);

    // The client library's payment module. The desktop stand-in has none to start.
    static void PrepareOtherPlugins();

    // Stops stepping the client (tests).
    static void ResetForTests();
};

}  // namespace Balancy
