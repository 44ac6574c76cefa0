/*
 * Sends one GET request for a sheet and waits for it as a task, looking for the response at fixed
 * intervals. It ends with the body passed to the success callback or, after logging, a reason
 * passed to the failure callback; either callback may be empty. The task shares ownership of the
 * client, so the client lives at least as long as the wait.
 */
#include "settings/datasheets/SpreadSheetUtility.h"

#include <optional>
#include <utility>

#include "core/debug/Debugger.h"
#include "engine/time/Time.h"
#include "platform/http/HttpClient.h"

namespace {

using ZUDiru::Debugging::Debugger;

void Fail(const SpreadSheetUtility::Failed& failed, const std::string& error) {
    Debugger::Error(error);
    if (failed) failed(error);
}

}  // namespace

engine::Task SpreadSheetUtility::SendCsvDataRequest(std::shared_ptr<platform::HttpClient> client, std::string csvUrl,
                                                    Succeeded succeeded, Failed failed) {
    if (!client) {
        Fail(failed, "no HTTP client for the sheet");
        co_return;
    }
    platform::HttpRequest request;
    request.method = "GET";
    request.url = std::move(csvUrl);
    // The client's own limit only backs up the one below, which runs on the engine's clock.
    request.timeoutSeconds = WEB_REQUEST_TIMEOUT_SEC + 1.0;
    auto result = std::make_shared<std::optional<platform::HttpResponse>>();
    const platform::HttpClient::RequestId id =
        client->Send(std::move(request), [result](platform::HttpResponse response) { *result = std::move(response); });

    const double started = engine::Time::realtimeSinceStartup();
    // The response is looked for before the time is checked, so one that has arrived is used even
    // if the limit has passed meanwhile.
    while (!result->has_value()) {
        if (engine::Time::realtimeSinceStartup() - started >= WEB_REQUEST_TIMEOUT_SEC) {
            client->Cancel(id);
            Fail(failed, "the sheet request timed out after " + std::to_string(WEB_REQUEST_TIMEOUT_SEC) + " seconds");
            co_return;
        }
        // The interval is in milliseconds and the wait takes seconds, so 250 would become 0.25. A
        // timeout is noticed only when a wait ends, so it can be reported somewhat after the
        // limit.
        co_await engine::WaitForSecondsRealtime(static_cast<float>(WEB_REQUEST_WAIT_MIL) / 1000.0f);
    }

    const platform::HttpResponse& response = **result;
    if (!response.IsSuccess()) {
        Fail(failed, response.ErrorText());
        co_return;
    }
    if (succeeded) succeeded(response.body);
}
