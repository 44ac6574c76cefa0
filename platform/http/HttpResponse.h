#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpResultKind {
    // The server answered; look at the status (a 404 is still Ok here).
    Ok,
    // No answer: refused request, unreachable or refused connection, TLS
    // failure, redirect to another scheme, response too large, ...
    NetworkError,
    TimedOut,
    // Cancelled by the caller before it finished.
    Cancelled,
};

const char* HttpResultKindName(HttpResultKind kind);

struct HttpResponse {
    HttpResultKind kind = HttpResultKind::NetworkError;
    // The last response's status; 0 when none came.
    int status = 0;
    std::string body;
    // Of the last response (after redirects), in the order received.
    std::vector<std::pair<std::string, std::string>> headers;
    // Empty for Ok.
    std::string error;

    bool IsSuccess() const { return kind == HttpResultKind::Ok && status >= 200 && status <= 299; }
    // First header of that name, compared without case; empty when absent.
    std::string Header(const std::string& name) const;
    // What went wrong, for a log line: "HTTP " + the status when the server
    // answered, else the error text (or the kind's name when there is none).
    std::string ErrorText() const;
};

}  // namespace platform
