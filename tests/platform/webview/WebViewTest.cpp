/*
 * Checks the web view and the review service, which both give their answers later and not inside
 * the call that asked. Without a poster, answers wait until DeliverPending; with one, they go out
 * as posted actions that may run after the view is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/review/ReviewService.h"
#include "platform/webview/WebView.h"

namespace {

using platform::webview::WebView;

TEST(WebViewTest, OnlyHttpsPagesAreOpenedAndAnswersComeLater) {
    std::vector<std::string> opened;
    // An empty poster leaves the answers with the view until DeliverPending. The second argument
    // stands in for the system's page opener and records what gets through.
    WebView view({}, [&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<int> statuses;
    view.onPageFinished = [&](int status, const std::string&) { statuses.push_back(status); };
    // Only the first address passes: the next two have another scheme, and the last has the right
    // scheme but no host. A refused address is still answered, with status 0 and in the order of
    // the calls.
    for (const char* url : {"https://survey.example/a", "http://survey.example/a", "javascript:alert(1)", "https://"})
        view.Load(url);
    EXPECT_TRUE(statuses.empty()) << "never inside the call";
    view.DeliverPending();
    EXPECT_EQ(statuses, (std::vector<int>{200, 0, 0, 0}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://survey.example/a"});
}

TEST(WebViewTest, TheDoneButtonClosesOnlyWhenTheOwnerAgrees) {
    WebView view({}, nullptr);
    view.Show(false, false, 0.4f);
    // Returning false keeps the view open. With no handler set, as below, the button closes it.
    view.onShouldClose = [] { return false; };
    view.PressDoneButton();
    EXPECT_TRUE(view.IsShown());
    view.onShouldClose = nullptr;
    view.PressDoneButton();
    EXPECT_FALSE(view.IsShown());
}

TEST(WebViewTest, AnswersForAViewThatHasGoneAreDropped) {
    std::vector<std::function<void()>> posted;
    int finished = 0;
    {
        // The actions outlive the view, so each must find out that the view has gone before
        // touching it.
        WebView view([&](std::function<void()> action) { posted.push_back(std::move(action)); },
                     [](const std::string&) { return true; });
        view.onPageFinished = [&](int, const std::string&) { ++finished; };
        view.Load("https://survey.example/a");
    }
    for (auto& action : posted) action();
    EXPECT_EQ(finished, 0);
}

TEST(ReviewServiceTest, AFlowIsLaunchedOnlyWithTheInfoItsRequestGave) {
    platform::review::ReviewService service;
    std::vector<std::string> answers;
    service.RequestReviewFlow([&](const auto& result) {
        answers.push_back(result.error.empty() ? "info" : result.error);
        service.LaunchReviewFlow(result.info, [&](const std::string& error) { answers.push_back("launched " + error); });
    });
    EXPECT_TRUE(answers.empty());
    // The launch is requested from within the first delivery, so a second delivery gives its
    // answer a turn.
    service.DeliverPending();
    service.DeliverPending();
    // No request handed out 999, so the launch is refused, and the refusal too arrives through the
    // callback.
    service.LaunchReviewFlow({999}, [&](const std::string& error) { answers.push_back("launched " + error); });
    service.DeliverPending();
    EXPECT_EQ(answers, (std::vector<std::string>{"info", "launched ", "launched InvalidRequest"}));
}

}  // namespace
