#pragma once

#include <memory>

#include "platform/http/HttpClient.h"

namespace ZUDiru::CoreRequests {

// An HTTP client whose results are handed to the main-thread dispatcher
// (created here when it does not exist yet), so callbacks run in its pass
// after LateUpdate. Main thread only. Results that arrive while no dispatcher
// exists are dropped.
std::unique_ptr<platform::HttpClient> MakeMainThreadHttpClient();

}  // namespace ZUDiru::CoreRequests
