#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/requests/CoreRequest.h"

namespace ZUDiru::CoreRequests {

class CoreRequestsCache;

// Sends the SDK's backend requests over HTTP, one start per half second of
// real time and only while the device reports a network, in the order they
// were handed in. A request that fails for want of an answer (no connection,
// time-out, 5xx, 408, 429, or a redirect, which uploads do not follow) is sent
// again after a growing pause; one the server refuses (any other non-2xx status)
// is given up. Cacheable requests still waiting (failed, in flight or queued)
// are written to the cache file on pause and on quit, and read back and
// re-queued at the next start.
//
// Main thread only; callbacks come on the main thread.
class CoreRequestsHandler {
public:
    // Real seconds between two ticks of the queue.
    static constexpr float QUEUE_REFRESH_TIME = 0.5f;
    // The name of the HTTP client in error texts.
    static constexpr const char* HTTP_CLIENT_NAME = "libcurl";
    // Pause before the first retry; it doubles with each further failure up to the cap.
    static constexpr double RETRY_FIRST_DELAY = 1.0;
    static constexpr double RETRY_MAX_DELAY = 60.0;
    // Server text kept in an error text.
    static constexpr size_t ERROR_MESSAGE_LIMIT = 512;

    // The value of the Authorization header for a request read back from the
    // cache (whose header was not stored); none sends it without one.
    using AuthorizationSource = std::function<std::optional<std::string>(const CoreRequest&)>;

    // Reads the cache in the data folder; what it read waits for Initialise.
    CoreRequestsHandler();
    // Stops the ticker and aborts the exchanges in flight without calling back.
    ~CoreRequestsHandler();
    CoreRequestsHandler(const CoreRequestsHandler&) = delete;
    CoreRequestsHandler& operator=(const CoreRequestsHandler&) = delete;

    // Queues what was read from the cache, clears the file, and starts the ticker.
    void Initialise();
    // Appends to the queue. Before Initialise it is queued all the same, with an error line.
    void AddNewCoreRequest(std::shared_ptr<CoreRequest> request);

    // A pause writes the cache, then processes the queue once.
    void DoOnApplicationPause(bool paused);
    // Writes the cache and stops: nothing more is sent in this run.
    void DoOnApplicationQuit();

    // Where the cache file lives.
    const CoreRequestsCache& Cache() const;

    void SetAuthorizationSource(AuthorizationSource source);
    bool IsProcessActive() const;
    // An exchange has started and its result has not come back yet.
    bool HasRequestsInFlight() const;

    // Log-line helper: drops quotes right before "{" and right after "}",
    // every backslash, the character before the first "[" and the one after
    // the first "]".
    static std::string BeautifyJsonSubstring(const std::string& text);

    // Whole exchange, in real seconds (a setting; 30 unless set). Read at each send.
    static void SetRequestTimeout(double seconds);
    static double RequestTimeout();
    // The pause before the retry after `failures` failed attempts in a row.
    static double RetryDelay(int32_t failures);

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace ZUDiru::CoreRequests
