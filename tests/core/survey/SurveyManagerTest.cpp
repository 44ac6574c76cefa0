/*
 * Checks when a survey may be shown and what showing and closing it leaves behind, by launching
 * the program again and again over one in-memory store. Boot saves and drops the previous
 * managers, builds new ones and puts them on the facade, and the survey then decides from saved
 * counters, the plays of the current boot and the remote settings. Web page, link opener and
 * analytics are replaced or observed, so a test can follow a showing step by step. Settings must
 * be placed before Boot, and frames must be stepped for pages to load and disappear.
 */
#include <gtest/gtest.h>

#include "tests/core/settings/FixedGameSettings.h"

#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/debug/Debugger.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/GameCoreAccess.h"
#include "core/facade/Umbrella.h"
#include "core/save/SaveDataManager.h"
#include "core/save/buckets/sdk/BucketGameCore.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/game/Survey.h"
#include "core/stats/UseStatsManager.h"
#include "core/survey/SurveyButton.h"
#include "core/survey/SurveyManager.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "platform/webview/WebView.h"

namespace {

using engine::Handle;
using ZUDiru::Umbrella;
using ZUDiru::SaveData::BucketGameCore;

using settingstest::FixedSettings;
using settingstest::SettingsPlugin;

// An analytics provider that keeps the name of each event it is handed and ignores sessions, which
// is enough to count how often a showing was reported.
class EventNames : public VLAnalytics::Analytics::BaseProvider {
public:
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override { names.push_back(schema.EventName()); }
    std::vector<std::string> names;
};

// The first pair of numbers governs the first showing: boot 3 at the earliest, with two games in
// that boot. The loop pair governs later ones: five boots after the last showing, with one game.
// times limits the showings overall.
struct Schedule {
    bool enabled = true;
    std::string url = "https://survey.example/timber";
    int32_t times = 2, firstBoots = 3, firstGames = 2, loopBoots = 5, loopGames = 1;
};

// One boot of the program after another over the same store: save data,
// usage statistics, remote settings and analytics on the facade, and the
// game-core access that makes the survey.
class SurveyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        source = std::make_shared<FixedSettings>();
        SetSchedule(Schedule{});
        // Records the address instead of opening it, and answers true as for a successful opening.
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // Shutdown saves through the preference store, so it has to run before the statics, and
        // the store with them, are reset.
        Shutdown();
        ResetStatics();
    }
    // Called before and after each test, so state left on the facade or in static hooks does not
    // carry over. The link opener must go as well, because it captures the fixture.
    static void ResetStatics() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        ZUDiru::Utils::ActionsDispatcher::ResetForTests();
        VLGameCore::Survey::SurveyManager::ResetHooksForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        engine::Application::SetUrlOpener(nullptr);
        platform::Reachability::SetInternetReachable(true);
        platform::Prefs::Reset();
    }

    void SetSchedule(const Schedule& s) {
        using namespace VLGameSettings;
        // Replaces the whole settings tree with a new one that holds just a survey section. The
        // tests do this before Boot, which hands the source to a new settings manager.
        source->tree = MakeSnapshot<StoredGameSettings>([&](StoredGameSettings& tree) {
            tree.SetSurvey(MakeSnapshot<StoredSurvey>([&](StoredSurvey& survey) {
                survey.SetEnabled(s.enabled);
                survey.SetSurveyUrl(s.url);
                survey.SetTimesToShowSurvey(s.times);
                survey.SetFirstShowAfterXBoots(s.firstBoots);
                survey.SetFirstShowAfterXGames(s.firstGames);
                survey.SetLoopShowAfterXBoots(s.loopBoots);
                survey.SetLoopShowAfterXGames(s.loopGames);
            }));
        });
    }

    void Boot() {
        // The previous boot must be saved and gone first, since the new save data object loads the
        // counters it left in the store.
        Shutdown();
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
        stats = std::make_unique<ZUDiru::Stats::UseStatsManager>();
        stats->Initialise(saveData.get());
        // Settings, analytics and game core are added to the facade in stages, each after the
        // objects it is given exist. Game core comes last because it makes the survey, which draws
        // on the others.
        Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, stats.get(), {}, nullptr, nullptr, nullptr,
                                         {}, nullptr, {});
        settings = std::make_unique<VLGameSettings::GameSettingsManager>();
        settings->Initialise(engine::GameObject::Create("Settings")->AddComponent<SettingsPlugin>(source));
        Umbrella::InitialiseGameSettingsUmbrella(settings.get());
        analytics = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
        // A new recorder for each boot, so the event count starts from zero again.
        events = engine::GameObject::Create("Events")->AddComponent<EventNames>();
        analytics->RegisterProvider(Handle<VLAnalytics::Analytics::BaseProvider>(events));
        Umbrella::InitialiseAnalyticsUmbrella(analytics.get());
        Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, nullptr);
    }
    void Shutdown() {
        // The facade holds plain pointers to the managers, so it is reset before they are
        // destroyed. The managers then go in the reverse order of their making, with save data
        // last because the statistics were given a pointer to it.
        Umbrella::ResetForTests();
        if (saveData) saveData->Save();
        analytics.reset();
        settings.reset();
        stats.reset();
        saveData.reset();
    }
    // Valid between Boot and the next Shutdown; the reference must not be kept across a boot.
    VLGameCore::Survey::SurveyManager& Survey() { return *Umbrella::GameCore()->Survey(); }
    // A counter that was never written reads as 0.
    int32_t Saved(const char* key) { return Umbrella::Core()->GetInt(key, 0); }
    int SurveyEvents() const {
        int count = 0;
        // Events of other names reach the same provider, so the name is compared instead of
        // counting entries.
        for (const std::string& name : events->names) count += name == "survey_shown" ? 1 : 0;
        return count;
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(0.05);
    }
    // Shows the survey as the button would, then closes its page.
    void ShowAndClose() {
        Umbrella::GameCore()->ShowSurvey(false);
        // The page gets a few frames to load before its close message is sent, and the frames
        // after the message let the page object be removed.
        Frames(3);
        // There is no view when the showing produced no page, and then there is nothing to close.
        if (platform::webview::WebView* view = Survey().GetWebView()) view->SendMessageFromPage("x_button");
        Frames(2);
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
    std::shared_ptr<FixedSettings> source;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<ZUDiru::Stats::UseStatsManager> stats;
    std::unique_ptr<VLGameSettings::GameSettingsManager> settings;
    std::unique_ptr<VLAnalytics::Analytics::AnalyticsManager> analytics;
    Handle<EventNames> events;
    std::vector<std::string> opened;
};

TEST_F(SurveyManagerTest, TheScheduleCountsBootsAndGamesThenStopsAfterItsShowings) {
    // Boots 1 and 2: too early, whatever is played.
    for (int boot = 1; boot <= 2; ++boot) {
        Boot();
        // Two games in each early boot would meet the game condition, so the refusal comes from
        // the boot count alone.
        stats->RecordANewPlay();
        stats->RecordANewPlay();
        EXPECT_FALSE(Umbrella::GameCore()->CanShowSurvey()) << "boot " << boot;
    }
    // Boot 3: from the second game of that boot.
    Boot();
    // The four games of the first two boots do not help: games are counted within the current
    // boot.
    EXPECT_FALSE(Umbrella::GameCore()->CanShowSurvey()) << "no game yet this boot";
    stats->RecordANewPlay();
    EXPECT_FALSE(Umbrella::GameCore()->CanShowSurvey());
    stats->RecordANewPlay();
    EXPECT_TRUE(Umbrella::GameCore()->CanShowSurvey());
    ShowAndClose();
    EXPECT_EQ(Saved(BucketGameCore::SURVEY_TIMES_SHOWN), 1);
    // The boot of the showing is saved because the loop counts from it: 3 + 5 = 8, so boots 4 to 7
    // are refused even with a game played.
    EXPECT_EQ(Saved(BucketGameCore::SURVEY_BOOT_COUNT_LAST_SHOWN), 3);
    EXPECT_EQ(SurveyEvents(), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"https://survey.example/timber"});

    // Boots 4 to 7: the loop waits five boots. Boot 8: after the first game.
    for (int boot = 4; boot <= 7; ++boot) {
        Boot();
        stats->RecordANewPlay();
        EXPECT_FALSE(Umbrella::GameCore()->CanShowSurvey()) << "boot " << boot;
    }
    Boot();
    EXPECT_FALSE(Umbrella::GameCore()->CanShowSurvey()) << "no game yet this boot";
    stats->RecordANewPlay();
    EXPECT_TRUE(Umbrella::GameCore()->CanShowSurvey());
    ShowAndClose();
    EXPECT_EQ(Saved(BucketGameCore::SURVEY_TIMES_SHOWN), 2);

    // Never after the second showing.
    for (int boot = 9; boot <= 20; ++boot) {
        Boot();
        stats->RecordANewPlay();
        // From boot 13 on, five boots have passed since the showing in boot 8 and the games are
        // played, so the limit of two showings is what still refuses.
        stats->RecordANewPlay();
        EXPECT_FALSE(Umbrella::GameCore()->CanShowSurvey()) << "boot " << boot;
    }
}

TEST_F(SurveyManagerTest, TheButtonShowsOnlyWhenTheSurveyMayShow) {
    Schedule early;
    // One boot and no games: the very first launch may show the survey, without any play recorded.
    early.firstBoots = 1;
    early.firstGames = 0;
    SetSchedule(early);
    Boot();
    Handle<VLGameCore::Survey::SurveyButton> button =
        engine::GameObject::Create("SurveyButton")->AddComponent<VLGameCore::Survey::SurveyButton>();
    // The button settles its visibility when its first frame runs, so a frame is needed before the
    // check.
    Frames(1);
    EXPECT_TRUE(button->gameObject()->activeSelf());

    // Without internet a press opens nothing.
    platform::Reachability::SetInternetReachable(false);
    // The press is dropped, not postponed: the count stays 0 and the same button works once the
    // connection is back.
    button->OnPressed();
    EXPECT_EQ(Saved(BucketGameCore::SURVEY_TIMES_SHOWN), 0);
    platform::Reachability::SetInternetReachable(true);
    button->OnPressed();
    EXPECT_EQ(Saved(BucketGameCore::SURVEY_TIMES_SHOWN), 1);

    Schedule off = early;
    off.enabled = false;
    // The changed settings are read by the Boot that follows. The new button then switches its own
    // game object off.
    SetSchedule(off);
    Boot();
    Handle<VLGameCore::Survey::SurveyButton> hidden =
        engine::GameObject::Create("SurveyButton")->AddComponent<VLGameCore::Survey::SurveyButton>();
    Frames(1);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
}

TEST_F(SurveyManagerTest, ThePageClosesOnceByItsMessageOrTheDoneButton) {
    Schedule early;
    early.firstBoots = 0;
    early.firstGames = 0;
    early.times = 5;
    SetSchedule(early);
    Boot();
    for (const std::string way : {"message", "done"}) {
        SCOPED_TRACE(way);
        // The count of closings is saved and grows over both passes, so each pass compares with
        // its own starting value.
        const int32_t closedBefore = Saved(BucketGameCore::SURVEY_TIMES_CLOSED);
        // Called on the manager directly, past the schedule. The second pass shows the survey
        // again in the same boot, although the loop would ask for five more boots.
        Survey().ShowSurvey();
        platform::webview::WebView* view = Survey().GetWebView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Survey().GetWebViewObject());
        EXPECT_EQ(Survey().GetWebViewObject()->name(), "Survey-URL");
        EXPECT_EQ(view->GetToolbar().doneButtonText, "Exit");
        EXPECT_TRUE(view->IsShown());
        Frames(4);  // page finished, script added, initXButton evaluated
        const std::vector<std::string>& journal = view->Journal();
        // The entries are read by index below, so a short journal must end the test here.
        ASSERT_GE(journal.size(), 4u);
        EXPECT_EQ(journal[0], "load https://survey.example/timber");
        EXPECT_EQ(journal[2], "script");
        EXPECT_EQ(journal[3], "eval initXButton();");
        if (way == "message") {
            // The page may send other messages; the view has to stay open for them.
            view->SendMessageFromPage("other");
            EXPECT_NE(Survey().GetWebView(), nullptr) << "only the close message closes";
            view->SendMessageFromPage("x_button");
        } else {
            view->PressDoneButton();
        }
        // The manager lets go of the view at once, while the game object that carries it
        // disappears only after some frames. The old pointer is cleared so that nothing uses it in
        // between.
        EXPECT_EQ(Survey().GetWebView(), nullptr);
        view = nullptr;
        Frames(3);
        EXPECT_FALSE(Survey().GetWebViewObject());
        // Exactly one more, even after the extra frames, so the removal of the page is not taken
        // for a second closing.
        EXPECT_EQ(Saved(BucketGameCore::SURVEY_TIMES_CLOSED), closedBefore + 1);
    }
    EXPECT_EQ(Saved(BucketGameCore::SURVEY_TIMES_SHOWN), 2);
}

TEST_F(SurveyManagerTest, AShowingWithoutAPageIsNotCounted) {
    Schedule empty;
    empty.url = "";
    empty.firstBoots = 0;
    empty.firstGames = 0;
    SetSchedule(empty);
    Boot();
    Survey().ShowSurvey();
    Frames(2);
    EXPECT_EQ(Survey().GetWebView(), nullptr);
    // The counter, the event and the link opening all depend on a page having been made. Counting
    // this showing would use up one of the two allowed.
    EXPECT_EQ(Saved(BucketGameCore::SURVEY_TIMES_SHOWN), 0);
    EXPECT_EQ(SurveyEvents(), 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Umbrella::GameCore()->CanShowSurvey()) << "still to be shown once there is a page";
}

TEST_F(SurveyManagerTest, WithoutSettingsTheSurveyNeverShows) {
    // Replaces the schedule from SetUp with a tree that has no survey section, before Boot reads
    // it. A missing section means the survey is off, whatever is played.
    source->tree = VLGameSettings::MakeSnapshot<VLGameSettings::StoredGameSettings>([](auto&) {});
    Boot();
    stats->RecordANewPlay();
    EXPECT_FALSE(Umbrella::GameCore()->CanShowSurvey());
}

}  // namespace
