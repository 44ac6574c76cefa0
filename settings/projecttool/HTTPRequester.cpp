/*
 * Sends a POST through a client made on first use and turns the answer into an event. HTTPRequest
 * gives each request a serial number and hands it to the callback; Received lets through just the
 * answer whose serial is still the tracked one, reads the body into the record asked for and
 * raises the response or the error event. The one static state has no lock, so calls and answers
 * belong on the same thread.
 */
#include "settings/projecttool/HTTPRequester.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/requests/MainThreadHttp.h"
#include "platform/http/HttpClient.h"

namespace {

using ZUDiru::Debugging::Debugger;

struct RequesterState {
    std::unique_ptr<platform::HttpClient> client;
    // Our own number of the tracked request (0 when none is waiting) and the client's id of it.
    uint64_t tracked = 0;
    // ResetForTests leaves this running, so an answer from before a reset cannot match a request
    // made after it.
    uint64_t lastSerial = 0;
    platform::HttpClient::RequestId trackedId = 0;
};

RequesterState& State() {
    static RequesterState state;
    return state;
}

std::optional<ServerResponse> ReadRecord(const std::string& text, ServerDataType type) {
    if (type == ServerDataType::ProjectStarterData) {
        if (std::optional<ProjectStarterData> record = ProjectStarterData::CreateFromJSON(text)) return *record;
        return std::nullopt;
    }
    if (std::optional<ServerData> record = ServerData::CreateFromJSON(text)) return *record;
    return std::nullopt;
}

const char* TypeName(ServerDataType type) {
    return type == ServerDataType::ProjectStarterData ? "ProjectStarterData" : "ServerData";
}

void Received(uint64_t serial, ServerDataType type, const platform::HttpResponse& response) {
    RequesterState& state = State();
    if (serial != state.tracked) return;  // a request dropped for a later one
    // Cleared before the events are raised, so a handler sees IsRequesting as false and can start
    // the next request without cancelling this finished one.
    state.tracked = 0;
    if (!response.IsSuccess()) {
        const std::string error = response.ErrorText();
        Debugger::Error(HTTPRequester::SEND_ERROR + error);
        HTTPRequester::HTTPErrorReceived.Invoke(error);
        return;
    }
    std::optional<ServerResponse> record = ReadRecord(response.body, type);
    if (!record) {
        const std::string error = std::string("the answer is not a ") + TypeName(type) + " record";
        Debugger::Error(error);
        HTTPRequester::HTTPErrorReceived.Invoke(error);
        return;
    }
    HTTPRequester::HTTPResponseReceived.Invoke(*record);
}

}  // namespace

void HTTPRequester::GetData(const std::string& url, ServerDataType serverDataType) { HTTPRequest(url, serverDataType); }

void HTTPRequester::HTTPRequest(const std::string& url, ServerDataType serverDataType) {
    RequesterState& state = State();
    if (!state.client) state.client = ZUDiru::CoreRequests::MakeMainThreadHttpClient();
    if (state.tracked != 0) state.client->Cancel(state.trackedId);

    platform::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers.emplace_back("Content-Type", "application/json");
    // The callback needs a number known before Send returns, which the client's id is not. With
    // request 1 waiting, a second call makes 2 the tracked one, and a late answer carrying 1 is
    // ignored.
    const uint64_t serial = ++state.lastSerial;
    state.tracked = serial;
    state.trackedId = state.client->Send(std::move(request), [serial, serverDataType](platform::HttpResponse response) {
        Received(serial, serverDataType, response);
    });
    if (state.trackedId == 0) state.tracked = 0;  // the client was shut down
}

bool HTTPRequester::IsRequesting() { return State().tracked != 0; }

void HTTPRequester::ResetForTests() {
    RequesterState& state = State();
    state.client.reset();
    state.tracked = 0;
    state.trackedId = 0;
    HTTPErrorReceived.Clear();
    HTTPResponseReceived.Clear();
}
