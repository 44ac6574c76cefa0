#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace platform {

// HTTP over libcurl. Transfers run on one worker thread of the client (all
// of them at once, through one curl multi handle); each result goes back
// through the poster the owner gives, which must run it later on the owner's
// thread (core hands it to the main-thread dispatcher). Callbacks are never
// called inside Send or Cancel, and never after Shutdown.
//
// Every call comes from the owner's thread.
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(HttpResponse)>;
    // Called from the worker thread (and from Send for refused requests).
    using MainThreadPoster = std::function<void(std::function<void()>)>;

    explicit HttpClient(MainThreadPoster poster);
    // Shutdown.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the exchange; `done` gets exactly one result unless the client
    // shuts down first. A request that cannot be sent (a scheme other than
    // http or https, a malformed method or header) gets a NetworkError result.
    // 0 after Shutdown (nothing is sent, nothing called).
    RequestId Send(HttpRequest request, Callback done);

    // Ends an unfinished exchange with a Cancelled result; nothing for an
    // unknown or finished one.
    void Cancel(RequestId id);
    void CancelAll();

    // Why the request cannot be sent (a scheme other than http or https, a
    // malformed method or header), or empty when it can.
    static std::string Refusal(const HttpRequest& request);

    // Aborts every exchange without calling back and joins the worker.
    // Results already handed to the poster are dropped when they run.
    void Shutdown();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

}  // namespace platform
