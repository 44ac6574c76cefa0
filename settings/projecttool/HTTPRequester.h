#pragma once

#include <string>
#include <variant>

#include "engine/runtime/Event.h"
#include "settings/projecttool/ProjectStarterData.h"
#include "settings/projecttool/ServerData.h"

// The kind of record a request's answer is read into.
enum class ServerDataType { ServerData, ProjectStarterData };

using ServerResponse = std::variant<ServerData, ProjectStarterData>;

// The project tool's requests to the maker's server: a body-less POST with
// "Content-Type" "application/json", the answer read into a record. Only the
// last request is tracked: starting one drops the one before, whose answer is
// never raised. The address is the caller's; nothing is built in. Main thread;
// results come through the main-thread dispatcher.
class HTTPRequester {
public:
    static constexpr const char* SEND_ERROR = "Error While Sending: ";

    // No answer, or an answer that is not a 2xx: the error text (also logged
    // after SEND_ERROR); an answer that is not the record: why.
    static inline engine::Event<const std::string&> HTTPErrorReceived;
    // The record of the kind asked for.
    static inline engine::Event<const ServerResponse&> HTTPResponseReceived;

    HTTPRequester() = delete;

    static void GetData(const std::string& url, ServerDataType serverDataType);
    static void HTTPRequest(const std::string& url, ServerDataType serverDataType);
    // Whether the tracked request is still waiting for its answer.
    static bool IsRequesting();

    // Drops the request, the HTTP client and every handler.
    static void ResetForTests();
};
