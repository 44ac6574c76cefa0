#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/requests/CoreRequestHeader.h"
#include "core/requests/RequestMethod.h"

namespace ZUDiru::CoreRequests {

// One backend HTTP request of the request queue. Everything but the base
// address is fixed when it is made. Handed to the queue as a shared pointer:
// the queue tells requests apart by object.
class CoreRequest {
public:
    using Callback = std::function<void(const std::string&)>;

    // authPayload: sent as the query string of a GET (ignored by the other methods).
    // successCallback gets the response body of a 2xx answer, errorCallback the
    // error text of each failed attempt; both on the main thread, either may be empty.
    // shouldCacheRequests: the request may be kept in the offline cache across a restart.
    CoreRequest(RequestMethod method, std::string endpoint, std::string uri, std::optional<std::string> postData,
                std::optional<Utils::JsonTable> authPayload, std::vector<CoreRequestHeader> requestHeaders,
                Callback successCallback, Callback errorCallback, bool shouldCacheRequests);

    RequestMethod method() const { return m_method; }
    const std::string& endpoint() const { return m_endpoint; }
    const std::string& uri() const { return m_uri; }
    void SetUri(std::string uri) { m_uri = std::move(uri); }
    const std::optional<std::string>& postData() const { return m_postData; }
    const std::optional<Utils::JsonTable>& authPayload() const { return m_authPayload; }
    const std::vector<CoreRequestHeader>& requestHeaders() const { return m_requestHeaders; }
    const Callback& successCallback() const { return m_successCallback; }
    const Callback& errorCallback() const { return m_errorCallback; }
    bool shouldCacheRequests() const { return m_shouldCacheRequests; }

    // The base address followed by the endpoint.
    std::string GetAuthURLPrefix() const;

    // A request read back from the cache whose Authorization header was left
    // out of the file; the queue asks its authorization source for it again.
    bool authorizationDropped() const { return m_authorizationDropped; }
    void SetAuthorizationDropped(bool dropped) { m_authorizationDropped = dropped; }

    // When the request was first handed to the queue (device time, ms since
    // 1970; 0 until then). Kept across restarts, so its time limit is too.
    int64_t createdAtMs() const { return m_createdAtMs; }
    void SetCreatedAtMs(int64_t milliseconds) { m_createdAtMs = milliseconds; }

private:
    RequestMethod m_method;
    std::string m_endpoint;
    std::string m_uri;
    std::optional<std::string> m_postData;
    std::optional<Utils::JsonTable> m_authPayload;
    std::vector<CoreRequestHeader> m_requestHeaders;
    Callback m_successCallback;
    Callback m_errorCallback;
    bool m_shouldCacheRequests;
    bool m_authorizationDropped = false;
    int64_t m_createdAtMs = 0;
};

}  // namespace ZUDiru::CoreRequests
