#pragma once

#include <memory>

#include "platform/http/HttpClient.h"
#include "platform/liveops/LiveOpsTypes.h"

namespace platform::liveops {

// Fetches the LiveOps documents with GET over the HTTP client. A result
// counts as completed whenever the server answered (any status); a network
// error, a time-out, a cancel or a body beyond `maxBytes` (the transfer is
// aborted there, so no more than that is ever held) does not. `done` runs wherever the client
// delivers its results, which the LiveOps client accepts from any thread.
Fetcher MakeHttpFetcher(std::shared_ptr<HttpClient> http, double timeoutSeconds,
                        std::size_t maxBytes = kDefaultMaxDocumentBytes);

// An HTTP client that hands its results over on its own worker thread.
std::shared_ptr<HttpClient> MakeWorkerThreadHttpClient();

}  // namespace platform::liveops
