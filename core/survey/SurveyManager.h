#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace platform::webview {
class WebView;
}

namespace VLGameSettings {
class Survey;
}

namespace VLGameCore::Survey {

// The feedback survey: a web page shown full screen on a schedule of boots
// and games that the remote settings set. One view at a time; the counters
// live in the game-core bucket.
class SurveyManager {
public:
    // Dresses the survey's scene object as the page's screen (toolbar, body);
    // the presentation installs it. Without one the object stays bare.
    using ViewPresenter = std::function<void(engine::GameObject& object, platform::webview::WebView& view)>;
    static void SetViewPresenter(ViewPresenter presenter);
    static void ResetHooksForTests();

    SurveyManager();
    ~SurveyManager();
    SurveyManager(const SurveyManager&) = delete;
    SurveyManager& operator=(const SurveyManager&) = delete;

    bool CanShowSurvey() const;
    // No check of its own: the caller asks CanShowSurvey first.
    void ShowSurvey();

    // The open survey's view, or null.
    platform::webview::WebView* GetWebView() const { return m_webView.get(); }
    engine::Handle<engine::GameObject> GetWebViewObject() const { return m_webViewObject; }

private:
    void OnSettingsUpdated();
    // False when nothing opened (no page to show, or one is open already).
    bool OpenWebView();
    void OnPageFinished();
    void CloseSurvey();

    std::unique_ptr<platform::webview::WebView> m_webView;
    engine::Handle<engine::GameObject> m_webViewObject;
    std::shared_ptr<const VLGameSettings::Survey> m_surveySettings;
    // Answers of a closed view are dropped.
    std::shared_ptr<int> m_viewGeneration;
};

}  // namespace VLGameCore::Survey
