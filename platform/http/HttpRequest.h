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

    // Any token: GET, POST, PUT, DELETE, HEAD, PATCH or a custom one.
    std::string method = "GET";
    // http:// or https:// only; redirects are followed to those schemes only.
    std::string url;
    // Sent in this order. An empty value sends the header with no value.
    std::vector<std::pair<std::string, std::string>> headers;
    // Raw bytes, sent as they are (never with HEAD). Without a Content-Type
    // header a non-empty body goes as application/octet-stream.
    std::string body;
    // Whole exchange, connecting included, in real seconds; <= 0 takes the default.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // A longer response body ends the exchange as a network error; 0 takes the default.
    std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
};

}  // namespace platform
