/*
 * Settles each review request or launch on the spot, then hands the answer to the poster, or
 * queues it for DeliverPending when there is none. A request issues an id and a launch uses it up,
 * so an id launches at most once. The journal entry is written inside the call; only the callback
 * waits.
 */
#include "platform/review/ReviewService.h"

#include <algorithm>
#include <utility>

namespace platform::review {

ReviewService::ReviewService(Poster poster) : m_poster(std::move(poster)) {}

void ReviewService::Post(std::function<void()> answer) {
    if (m_poster) m_poster(std::move(answer));
    else m_pending.push_back(std::move(answer));
}

void ReviewService::RequestReviewFlow(RequestCallback callback) {
    RequestResult result;
    result.error = std::exchange(m_requestError, std::string());
    if (result.error.empty()) {
        result.info.id = m_nextId++;
        m_issued.push_back(result.info.id);
    }
    m_journal.push_back(result.error.empty() ? "request" : "request:" + result.error);
    Post([callback = std::move(callback), result] {
        if (callback) callback(result);
    });
}

void ReviewService::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback) {
    // A scripted error is used up by this launch and wins over "InvalidRequest"; a known id is
    // spent even when the launch fails.
    std::string error = std::exchange(m_launchError, std::string());
    auto issued = std::find(m_issued.begin(), m_issued.end(), info.id);
    if (error.empty() && issued == m_issued.end()) error = "InvalidRequest";
    if (issued != m_issued.end()) m_issued.erase(issued);
    m_journal.push_back(error.empty() ? "launch" : "launch:" + error);
    Post([callback = std::move(callback), error] {
        if (callback) callback(error);
    });
}

void ReviewService::DeliverPending() {
    std::vector<std::function<void()>> pending;
    // Swapping first lets an answer queue further answers without disturbing the loop; those wait
    // for the next call.
    pending.swap(m_pending);
    for (auto& answer : pending) answer();
}

}  // namespace platform::review
