/*
 * Mimics a web view by recording what it is asked to do and answering through callbacks. Load,
 * AddJavaScript and EvaluateJavaScript pass their answers to Post, which uses the poster or queues
 * them for DeliverPending. Page messages and the done button call their handlers directly.
 */
#include "platform/webview/WebView.h"

#include <memory>
#include <utility>

namespace platform::webview {

WebView::WebView(Poster poster, Opener opener)
    : m_poster(std::move(poster)), m_opener(std::move(opener)), m_alive(std::make_shared<bool>(true)) {}

WebView::~WebView() { *m_alive = false; }

void WebView::Post(std::function<void()> action) {
    std::weak_ptr<bool> alive = m_alive;
    auto guarded = [alive, action = std::move(action)] {
        // The lock fails once the view is destroyed, so an action that captured the view is
        // skipped.
        std::shared_ptr<bool> live = alive.lock();
        if (live && *live) action();
    };
    if (m_poster) m_poster(std::move(guarded));
    else m_pending.push_back(std::move(guarded));
}

void WebView::ShowToolbar(bool onTop, bool, bool adjustInset) {
    m_toolbar.shown = true;
    m_toolbar.onTop = onTop;
    m_toolbar.adjustInset = adjustInset;
}

void WebView::Load(const std::string& url) {
    m_url = url;
    m_journal.push_back("load " + url);
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
    const bool opened = https && m_opener && m_opener(url);
    const int status = opened ? 200 : 0;
    Post([this, status, url] {
        // The handler is looked up on delivery, so one set after Load is still called.
        if (onPageFinished) onPageFinished(status, url);
    });
}

bool WebView::Show(bool, bool, float) {
    m_shown = true;
    m_journal.push_back("show");
    return true;
}

void WebView::Hide() {
    m_shown = false;
    m_journal.push_back("hide");
}

void WebView::AddJavaScript(const std::string&, std::function<void()> completed) {
    m_journal.push_back("script");
    Post([completed = std::move(completed)] {
        if (completed) completed();
    });
}

void WebView::EvaluateJavaScript(const std::string& script, std::function<void()> completed) {
    m_journal.push_back("eval " + script);
    Post([completed = std::move(completed)] {
        if (completed) completed();
    });
}

void WebView::SendMessageFromPage(const std::string& path) {
    m_journal.push_back("message " + path);
    if (onMessageReceived) onMessageReceived(path);
}

void WebView::PressDoneButton() {
    m_journal.push_back("done");
    // Without a handler the view closes itself.
    const bool closeItself = onShouldClose ? onShouldClose() : true;
    if (closeItself) Hide();
}

void WebView::DeliverPending() {
    std::vector<std::function<void()>> pending;
    // An action that posts again lands in the emptied member queue and waits for the next call,
    // instead of growing the vector being walked.
    pending.swap(m_pending);
    for (auto& action : pending) action();
}

}  // namespace platform::webview
