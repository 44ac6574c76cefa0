#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::review {

// Desktop stand-in for a phone store's in-app review service. Asking for a
// review flow and launching it both answer on a later frame, through the
// poster the owner gives (never inside the call). The desktop has no store
// sheet to show, so a launched flow simply ends; tests script errors and read
// the journal of what was asked.
class ReviewService {
public:
    using Poster = std::function<void(std::function<void()>)>;

    // Opaque token of a requested flow, needed to launch it.
    struct ReviewInfo {
        int id = 0;
    };
    // Empty error: the step succeeded.
    struct RequestResult {
        ReviewInfo info;
        std::string error;
    };
    using RequestCallback = std::function<void(const RequestResult&)>;
    using LaunchCallback = std::function<void(const std::string& error)>;

    // Without a poster the answers are kept until DeliverPending runs.
    explicit ReviewService(Poster poster = {});

    void RequestReviewFlow(RequestCallback callback);
    // An info that no request handed out fails with "InvalidRequest".
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback callback);

    // Scripted outcomes: the next request or launch fails with this error name.
    void FailNextRequest(std::string error) { m_requestError = std::move(error); }
    void FailNextLaunch(std::string error) { m_launchError = std::move(error); }

    // Runs the answers kept while no poster was given.
    void DeliverPending();

    // "request", "launch" in call order, with ":error" when it failed.
    const std::vector<std::string>& Journal() const { return m_journal; }

private:
    void Post(std::function<void()> answer);

    Poster m_poster;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::string> m_journal;
    std::vector<int> m_issued;
    std::string m_requestError;
    std::string m_launchError;
    int m_nextId = 1;
};

}  // namespace platform::review
