#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One HTTP exchange to hand to HttpClient.
struct HttpRequest {
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    // Nothing we fetch comes close; a hostile or broken server cannot fill the memory.
    static constexpr std::size_t kDefaultMaxResponseBytes = 32u * 1024u * 1024u;

    // What becomes of a response body longer than maxResponseBytes.
    enum class LongBody {
        // The exchange ends as a network error.
        Fail,
        // The body is cut at the limit and the rest is not read; the result
        // keeps its status and is marked truncated.
        Truncate,
    };

    // Any token: GET, POST, PUT, DELETE, HEAD, PATCH or a custom one.
    std::string method = "GET";
    // http:// or https:// only. Redirects are followed (to those schemes only)
    // for a GET or HEAD without a body; any other request gets the 3xx answer
    // itself, so a redirect never changes its method or drops its body.
    std::string url;
    // Sent in this order. An empty value sends the header with no value.
    std::vector<std::pair<std::string, std::string>> headers;
    // Raw bytes, sent as they are (never with HEAD). Without a Content-Type
    // header a non-empty body goes as application/octet-stream.
    std::string body;
    // Whole exchange, connecting included, in real seconds; <= 0 takes the default.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // Response body bytes kept; 0 takes the default. See longBody.
    std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
    LongBody longBody = LongBody::Fail;
};

}  // namespace platform
