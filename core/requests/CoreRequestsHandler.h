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
// time-out, 5xx, 408, 429) is sent again after a growing pause; one the server
// refuses (any other non-2xx status) is given up, and so is one still not
// delivered when its time limit since it was first handed in has passed.
// Cacheable requests still waiting (failed, in flight or queued) are kept in
// the cache file: read back and re-queued at start, the file stays until they
// are done and is rewritten as they complete, as new ones wait (at the next
// tick), on pause and on quit. The queue holds a bounded number of requests
// and bytes: beyond it the oldest waiting request is given up, with a warning.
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
    // Defaults of the settings below.
    static constexpr double DEFAULT_REQUEST_LIFETIME = 3.0 * 24.0 * 3600.0;
    static constexpr size_t DEFAULT_MAX_REQUESTS = 1000;
    static constexpr size_t DEFAULT_MAX_BYTES = 16u * 1024u * 1024u;

    // The value of the Authorization header for a request read back from the
    // cache (whose header was not stored); none sends it without one.
    using AuthorizationSource = std::function<std::optional<std::string>(const CoreRequest&)>;

    // Reads the cache in the data folder; what it read waits for Initialise.
    CoreRequestsHandler();
    // Stops the ticker and aborts the exchanges in flight without calling back.
    ~CoreRequestsHandler();
    CoreRequestsHandler(const CoreRequestsHandler&) = delete;
    CoreRequestsHandler& operator=(const CoreRequestsHandler&) = delete;

    // Queues what was read from the cache and starts the ticker.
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
    // Seconds of device time after a request was first handed in at which it
    // is given up (a setting; 3 days unless set; <= 0 restores the default).
    static void SetRequestLifetime(double seconds);
    static double RequestLifetime();
    // What the queue holds at most: requests, and bytes of their addresses and
    // bodies (settings; 0 restores a default). Read at each addition.
    static void SetQueueLimits(size_t maxRequests, size_t maxBytes);
    static size_t MaxQueuedRequests();
    static size_t MaxQueuedBytes();

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace ZUDiru::CoreRequests
