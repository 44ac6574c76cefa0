/*
 * Builds a request by moving its parts into place and joins its address on demand.
 */
#include "core/requests/CoreRequest.h"

#include <utility>

namespace ZUDiru::CoreRequests {

CoreRequest::CoreRequest(RequestMethod method, std::string endpoint, std::string uri,
                         std::optional<std::string> postData, std::optional<Utils::JsonTable> authPayload,
                         std::vector<CoreRequestHeader> requestHeaders, Callback successCallback,
                         Callback errorCallback, bool shouldCacheRequests)
    : m_method(method),
      m_endpoint(std::move(endpoint)),
      m_uri(std::move(uri)),
      m_postData(std::move(postData)),
      m_authPayload(std::move(authPayload)),
      m_requestHeaders(std::move(requestHeaders)),
      m_successCallback(std::move(successCallback)),
      m_errorCallback(std::move(errorCallback)),
      m_shouldCacheRequests(shouldCacheRequests) {}

// No separator is added: uri "host/api" and endpoint "/login" give "host/api/login". The string is
// built anew on each call, so a later SetUri takes effect.
std::string CoreRequest::GetAuthURLPrefix() const { return m_uri + m_endpoint; }

}  // namespace ZUDiru::CoreRequests
