/*
 * Decides whether the survey is due, opens its web page over the full screen and counts showings
 * and closings in the save. CanShowSurvey only reads settings, counters and usage statistics;
 * ShowSurvey opens the page first and moves the counters after, and those counters feed the next
 * CanShowSurvey. Page callbacks lead to CloseSurvey or to the script injection. They outlive
 * neither the page nor the manager, because each compares the generation number it was created
 * with to the shared current one.
 */
#include "core/survey/SurveyManager.h"

#include <string>
#include <utility>

#include "core/analytics/schemas/AnalyticsEvents.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "core/facade/AnalyticsAccess.h"
#include "core/facade/CoreAccess.h"
#include "core/settings/GameSettingsAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/buckets/sdk/BucketGameCore.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/settings/game/Survey.h"
#include "core/stats/UseStatsManager.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Resources.h"
#include "platform/webview/WebView.h"

namespace VLGameCore::Survey {

using ZUDiru::Debugging::Debugger;
using ZUDiru::SaveData::BucketGameCore;
using ZUDiru::Umbrella;

namespace {

constexpr int32_t kChannel = ::SharedSystems::GAME_CORE;
constexpr const char* kInjectScript = "VorlenHTMLInject";
constexpr const char* kCloseMessage = "x_button";

// One slot shared by all managers, built on first use, so a presenter can be set before a manager
// exists.
SurveyManager::ViewPresenter& PresenterSlot() {
    static SurveyManager::ViewPresenter presenter;
    return presenter;
}

void Log(const std::string& text, Debugger::Colour colour = Debugger::WHITE) { Debugger::Log(text, kChannel, colour); }

std::string Flag(bool value) { return value ? "True" : "False"; }

// Without a core every counter reads as 0, which the rules below take as "never shown".
int32_t GetInt(const char* key) {
    ZUDiru::Umbrella::CoreAccess* core = Umbrella::Core();
    return core ? core->GetInt(key, 0) : 0;
}

void SetInt(const char* key, int32_t value) {
    if (ZUDiru::Umbrella::CoreAccess* core = Umbrella::Core()) core->SetInt(key, value);
}

ZUDiru::Stats::UseStatsManager* UseStats() {
    ZUDiru::Umbrella::CoreAccess* core = Umbrella::Core();
    return core ? core->GetUseStats() : nullptr;
}

// Null when the settings access, the tree or the section is absent, so callers need a single
// check.
std::shared_ptr<const VLGameSettings::Survey> CurrentSection() {
    ZUDiru::Umbrella::GameSettingsAccess* access = Umbrella::GameSettings();
    std::shared_ptr<const VLGameSettings::GameSettings> tree = access ? access->GetGameSettings() : nullptr;
    return tree ? tree->Survey() : nullptr;
}

}  // namespace

void SurveyManager::SetViewPresenter(ViewPresenter presenter) { PresenterSlot() = std::move(presenter); }

void SurveyManager::ResetHooksForTests() { PresenterSlot() = nullptr; }

// The generation counter is held by shared_ptr so that callbacks can keep a weak_ptr to it and
// notice when the manager is gone.
SurveyManager::SurveyManager() : m_viewGeneration(std::make_shared<int>(0)) {
    Log("[SURVEY] SurveyManager Initialised");
    // Passing this as the owner is what lets the destructor remove the subscription.
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { OnSettingsUpdated(); }, this);
    // Settings that came before this manager count as the first update.
    OnSettingsUpdated();
}

SurveyManager::~SurveyManager() {
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.UnsubscribeOwner(this);
    // Makes callbacks that are still queued see a different number and do nothing, instead of
    // using a dying manager.
    ++*m_viewGeneration;
    if (m_webViewObject) engine::Object::Destroy(m_webViewObject.get());
}

void SurveyManager::OnSettingsUpdated() {
    // An update without a survey section keeps the previous section in use; the shared_ptr keeps
    // that section alive after its tree is replaced.
    if (std::shared_ptr<const VLGameSettings::Survey> section = CurrentSection()) m_surveySettings = std::move(section);
}

// The survey must pass three gates in turn: enabled and below the cap, enough boots, enough plays
// in this boot. Nothing is saved here, so asking repeatedly is harmless to the counters.
bool SurveyManager::CanShowSurvey() const {
    const VLGameSettings::Survey* settings = m_surveySettings.get();
    const int32_t shown = GetInt(BucketGameCore::SURVEY_TIMES_SHOWN);
    Log("[SURVEY] timesSurveyShown " + std::to_string(shown));
    if (!settings) {
        Log("[SURVEY] surveySettings are null", Debugger::RED);
        return false;
    }
    // TimesToShowSurvey is a lifetime cap: with 3, the check passes at 0, 1 and 2 showings and
    // refuses from the third on.
    if (!settings->Enabled() || shown >= settings->TimesToShowSurvey()) {
        Log("[SURVEY] Survey is disabled.", Debugger::RED);
        return false;
    }
    Log("[SURVEY] Survey system is enabled.");

    ZUDiru::Stats::UseStatsManager* stats = UseStats();
    const int32_t boots = stats ? stats->GetNumberOfBoots() : 0;
    bool bootsRule = false;
    // The first showing compares the total boots; later ones compare the boots since the last
    // showing.
    if (shown <= 0) {
        bootsRule = boots >= settings->FirstShowAfterXBoots();
        Log("[SURVEY] Can Survey be shown first boot = " + Flag(bootsRule) + " " +
            "firstShowAfterXBoots = " + std::to_string(settings->FirstShowAfterXBoots()));
    } else {
        const int32_t lastShown = GetInt(BucketGameCore::SURVEY_BOOT_COUNT_LAST_SHOWN);
        // With 12 boots now, the last showing at boot 7 and a loop of 5, 12 - 7 = 5 passes; at
        // boot 11 it would not. The subtraction is done in 64 bits so that extreme saved values
        // cannot overflow.
        bootsRule = static_cast<int64_t>(boots) - lastShown >= settings->LoopShowAfterXBoots();
        Log("[SURVEY] Can Survey be shown loop = " + Flag(bootsRule) + " bootCountAtLastShow = " +
            std::to_string(lastShown) + "; " + "numbOfBoots = " + std::to_string(boots) + "; " +
            "loopShowAfterXBoots = " + std::to_string(settings->LoopShowAfterXBoots()));
    }
    if (!bootsRule) return false;

    const int32_t gameShown = GetInt(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN);
    // The first or loop threshold is picked by the popup counter, not by the showing counter used
    // for the boots. Plays are those of the current boot, so after a restart they must be gathered
    // again.
    const int32_t threshold = gameShown <= 0 ? settings->FirstShowAfterXGames() : settings->LoopShowAfterXGames();
    const int32_t plays = stats ? stats->GetNumberOfPlaysThisBoot() : 0;
    const bool gamesRule = plays >= threshold;
    Log("[SURVEY] Can Show After Games Player = " + Flag(gamesRule) + " " + "NumberOfPlaysThisBoot = " +
        std::to_string(plays) + "; " + "firstShowAfterXGames = " + std::to_string(settings->FirstShowAfterXGames()) +
        " " + "loopShowAfterXGames = " + std::to_string(settings->LoopShowAfterXGames()) + " ");
    return gamesRule;
}

// Does not consult CanShowSurvey; the caller decides whether the survey is due.
void SurveyManager::ShowSurvey() {
    Log("[SURVEY] Will Show Survey ");
    // A survey without a page shows nothing, so it is not counted as shown.
    if (!OpenWebView()) return;
    const int32_t shown = GetInt(BucketGameCore::SURVEY_TIMES_SHOWN) + 1;
    SetInt(BucketGameCore::SURVEY_TIMES_SHOWN, shown);
    ZUDiru::Stats::UseStatsManager* stats = UseStats();
    // Remembers the current boot as the base from which the loop rule counts.
    SetInt(BucketGameCore::SURVEY_BOOT_COUNT_LAST_SHOWN, stats ? stats->GetNumberOfBoots() : 0);
    SetInt(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN, GetInt(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN) + 1);
    Log("[SURVEY] Times Survey Shown : " + std::to_string(shown));
    if (ZUDiru::Umbrella::AnalyticsAccess* analytics = Umbrella::Analytics())
        analytics->AddEvent(VLAnalytics::Analytics::SurveyShowedSchema());
}

bool SurveyManager::OpenWebView() {
    // One survey at a time: a second showing keeps the page that is open.
    if (m_webView) return false;
    engine::Handle<engine::GameObject> object = engine::GameObject::Create("Survey-URL");
    if (!object) return false;
    std::weak_ptr<int> generation = m_viewGeneration;
    // Each opening takes a new number. The first page gets 1, closing it moves the counter to 2
    // and the next page gets 3, so late callbacks holding 1 no longer match.
    const int mine = ++*m_viewGeneration;
    auto live = [generation, mine] {
        std::shared_ptr<int> current = generation.lock();
        return current && *current == mine;
    };
    auto view = std::make_unique<platform::webview::WebView>(
        [live](std::function<void()> action) {
            // Work from the view is put off to a later frame, and liveness is tested when it runs,
            // since the survey may close in between.
            ZUDiru::Utils::ActionsDispatcher::RunOnLaterFrame([live, action = std::move(action)] {
                if (live()) action();
            });
        },
        [](const std::string& url) { return engine::Application::OpenURL(url); });
    view->SetFrame({0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    view->ShowToolbar(true, false, true);
    view->SetToolbarDoneButtonText("Exit");
    view->SetToolbarTintColor({1.0f, 0.79607844f, 0.019607844f, 1.0f});
    view->SetToolbarTextColor({1.0f, 1.0f, 1.0f, 1.0f});

    const std::string url = m_surveySettings && m_surveySettings->SurveyUrl() ? *m_surveySettings->SurveyUrl() : "";
    // Without an address the new object is destroyed and the local view is dropped on return.
    // m_webView stays null, so a later attempt is not blocked.
    if (url.empty()) {
        engine::Object::Destroy(object.get());
        return false;
    }
    m_webView = std::move(view);
    m_webViewObject = object;
    if (PresenterSlot()) PresenterSlot()(*object, *m_webView);
    // The lambdas hold a raw this, so live() has to be tested before any member is touched.
    m_webView->onPageFinished = [this, live](int, const std::string&) {
        if (live()) OnPageFinished();
    };
    m_webView->onMessageReceived = [this, live](const std::string& path) {
        if (live() && path == kCloseMessage) CloseSurvey();
    };
    // Exit closes the survey from the start: before the page has loaded it
    // would otherwise hide the view and leave its screen standing.
    m_webView->onShouldClose = [this, live] {
        if (live()) CloseSurvey();
        return false;
    };
    m_webView->Load(url);
    m_webView->Show(false, false, 0.4f);
    return true;
}

void SurveyManager::OnPageFinished() {
    if (!m_webView) return;
    const std::string script = engine::Resources::LoadText(kInjectScript).value_or("");
    platform::webview::WebView* view = m_webView.get();
    std::weak_ptr<int> generation = m_viewGeneration;
    const int mine = *m_viewGeneration;
    // initXButton is called from the completion callback so that the injected script is in place
    // first. The generation is checked again because the survey may have closed meanwhile.
    view->AddJavaScript(script, [this, generation, mine] {
        std::shared_ptr<int> current = generation.lock();
        if (!current || *current != mine || !m_webView) return;
        m_webView->EvaluateJavaScript("initXButton();", nullptr);
    });
}

void SurveyManager::CloseSurvey() {
    // A second close, such as Exit after the page's own button, stops here and is not counted
    // twice.
    if (!m_webView) return;
    const int32_t closed = GetInt(BucketGameCore::SURVEY_TIMES_CLOSED) + 1;
    SetInt(BucketGameCore::SURVEY_TIMES_CLOSED, closed);
    Log("[SURVEY] Times Survey Closed : " + std::to_string(closed));
    // Must precede the teardown: from here on this page's pending callbacks are ignored.
    ++*m_viewGeneration;
    // The view may be inside one of its own callbacks: it goes on a later frame.
    std::shared_ptr<platform::webview::WebView> retired(std::move(m_webView));
    // The empty lambda exists only to hold the last reference; the view is destroyed when the
    // dispatcher lets go of it. A shared_ptr is used because it can be copied along with the
    // lambda.
    ZUDiru::Utils::ActionsDispatcher::RunOnLaterFrame([retired] {});
    if (m_webViewObject) engine::Object::Destroy(m_webViewObject.get());
    m_webViewObject = {};
}

}  // namespace VLGameCore::Survey
