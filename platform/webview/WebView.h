#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::webview {

// Desktop stand-in for an in-app web view. There is no browser engine here:
// loading hands the page (https only) to the opener the owner gives (the
// system browser in the game) and reports the page finished on a later frame.
// Scripts added or evaluated are kept in the journal and complete on a later
// frame. The page's messages (paths such as "x_button") and the
// toolbar's done button come from the owner's view or from tests.
class WebView {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using Opener = std::function<bool(const std::string& url)>;

    struct Frame {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };
    struct Rgba {
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    };
    struct Toolbar {
        bool shown = false;
        bool onTop = true;
        bool adjustInset = false;
        std::string doneButtonText = "Done";
        Rgba tint;
        Rgba text;
    };

    // Without a poster, answers wait for DeliverPending.
    WebView(Poster poster, Opener opener);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    void SetFrame(Frame frame) { m_frame = frame; }
    const Frame& GetFrame() const { return m_frame; }
    void ShowToolbar(bool onTop, bool animated, bool adjustInset);
    void SetToolbarDoneButtonText(std::string text) { m_toolbar.doneButtonText = std::move(text); }
    void SetToolbarTintColor(Rgba colour) { m_toolbar.tint = colour; }
    void SetToolbarTextColor(Rgba colour) { m_toolbar.text = colour; }
    const Toolbar& GetToolbar() const { return m_toolbar; }

    // Only "https://" addresses are loaded; others fail with status 0 at once
    // (on a later frame, like a load error). 200 when the opener took it.
    void Load(const std::string& url);
    const std::string& Url() const { return m_url; }
    bool Show(bool fade, bool edge, float duration);
    void Hide();
    bool IsShown() const { return m_shown; }

    void AddJavaScript(const std::string& script, std::function<void()> completed);
    void EvaluateJavaScript(const std::string& script, std::function<void()> completed);

    // The page finished loading: the status code and the address.
    std::function<void(int status, const std::string& url)> onPageFinished;
    // A message from the page: its path ("x_button" for the close button).
    std::function<void(const std::string& path)> onMessageReceived;
    // The done button asks to close; answer true to let the view close itself.
    std::function<bool()> onShouldClose;

    // What the page and the toolbar do, driven by the owner's view or tests.
    void SendMessageFromPage(const std::string& path);
    void PressDoneButton();

    void DeliverPending();
    // "load https://…", "show", "hide", "script", "eval initXButton();", "message x_button", "done".
    const std::vector<std::string>& Journal() const { return m_journal; }

private:
    void Post(std::function<void()> action);

    Poster m_poster;
    Opener m_opener;
    Frame m_frame;
    Toolbar m_toolbar;
    std::string m_url;
    bool m_shown = false;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::string> m_journal;
    // Answers posted for a view that has gone are dropped.
    std::shared_ptr<bool> m_alive;
};

}  // namespace platform::webview
