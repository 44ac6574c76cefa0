/*
 * Adapts the HTTP client to the plain fetch function the LiveOps client takes, turning each
 * address into a GET request and each response into a FetchResult.
 */
#include "platform/liveops/HttpFetcher.h"

#include <utility>

namespace platform::liveops {

Fetcher MakeHttpFetcher(std::shared_ptr<HttpClient> http, double timeoutSeconds, std::size_t maxBytes) {
    return [http = std::move(http), timeoutSeconds, maxBytes](const std::string& url, FetchCallback done) {
        // Without a client the failure is reported at once, on the caller's thread, so the caller
        // still gets an answer.
        if (!http) {
            done(FetchResult{false, 0, {}, "no HTTP client"});
            return;
        }
        HttpRequest request;
        request.method = "GET";
        request.url = url;
        request.timeoutSeconds = timeoutSeconds;
        request.maxResponseBytes = maxBytes;
        http->Send(std::move(request), [done = std::move(done)](HttpResponse response) {
            FetchResult result;
            result.completed = response.kind == HttpResultKind::Ok;
            result.status = response.status;
            result.body = std::move(response.body);
            result.error = std::move(response.error);
            done(std::move(result));
        });
    };
}

std::shared_ptr<HttpClient> MakeWorkerThreadHttpClient() {
    // Runs each delivery right where the client hands it over, instead of queueing it for another
    // thread.
    return std::make_shared<HttpClient>([](std::function<void()> deliver) { deliver(); });
}

}  // namespace platform::liveops
