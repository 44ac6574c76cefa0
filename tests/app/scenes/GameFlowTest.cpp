/*
 * Boots the real scenes without a window, steps the engine by a fixed time and judges the result
 * by what the last frame drew. The fixture isolates the statics, data folder, preferences and
 * network state, and its stepping loop also records the order of the screens and any label whose
 * text could not be found. The tests then follow the start-up sequence, the offline analytics, the
 * pause notifications, the settings and SDK pop-ups, and the consent form. Event subscriptions,
 * region overrides and consent answers that concern the start-up have to be in place before Boot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/redshift/RedshiftAnalyticsProvider.h"
#include "app/scenes/Scenes.h"
#include "app/window/Painter.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/GameCoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/events/VLLoadEvents.h"
#include "core/facade/GDPRAccess.h"
#include "core/facade/Umbrella.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/time/NTPServerTimeManager.h"
#include "core/utils/ActionsDispatcher.h"
#include "engine/render/FrameRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/controls/Button.h"
#include "presentation/consent/ConsentFormPopUp.h"
#include "presentation/widgets/SettingsPopUp.h"
#include "platform/files/DataFolder.h"
#include "platform/notifications/MobileNotifications.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/popups/UIAnimator.h"
#include "presentation/templates/GameTemplates.h"
#include "presentation/vorlen/Vorlen.h"
#include "presentation/widgets/SettingsButton.h"
#include "presentation/widgets/SettingsPopUp.h"
#include "settings/server/BalancyServerInterface.h"
#include "tests/app/scenes/AppTestSupport.h"
#include "core/facade/GDPRAccess.h"
#include "presentation/consent/ConsentFormPopUp.h"
#include "presentation/widgets/SettingsPopUp.h"
#include "tests/platform/files/TempDir.h"

namespace {

using apptest::HasText;
using apptest::Paint;
using apptest::ResetStatics;

using engine::render::DisplayList;
using engine::render::DrawKind;
using ZUDiru::Debugging::Debugger;

// Simulated seconds per frame: 30 frames make one second, and the default limit of 900 makes 30
// seconds.
constexpr double kDt = 1.0 / 30.0;

// Looks at where a command came from instead of what it says. The fragment may sit anywhere in the
// source, so it should be a name that no other screen's source contains.
bool DrawnBy(const DisplayList& list, const std::string& fragment) {
    for (const auto& c : list.commands)
        if (c.source.find(fragment) != std::string::npos) return true;
    return false;
}

// The program's own start-up, headless: the first scene with the start-up
// object, the splash, the loading screen, then the main scene.
class GameFlowTest : public ::testing::Test {
protected:
    // The reset has to come first, since it also clears the installers, the preferences and the
    // engine that the lines below set up. Booting is left to the tests, so that they can subscribe
    // or choose a region beforehand.
    void SetUp() override {
        ResetStatics();
        // The LiveOps client keeps its copy and profiles in the data folder.
        platform::DataFolder::SetPath(m_data.Path());
        // A new, empty store makes the test a first start for a new player, which the registration
        // gift and the consent form depend on.
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        platform::Reachability::SetInternetReachable(false);
        // The subscriber captures the fixture, so it must not outlive it; TearDown resets the
        // debugger while the fixture still exists.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        engine::Screen::SetSize(540, 960);
        engine::Engine::AddLoadHook([] { ZUDiru::Utils::ActionsDispatcher::Initialize(); });
        RegisterPresentationInstallers();
        app::RegisterScenes();
    }
    void TearDown() override {
        // The services are reset while the temporary folder is still there, since that member is
        // destroyed after TearDown.
        ResetStatics();
        platform::DataFolder::Reset();
        platform::Reachability::SetInternetReachable(true);
    }

    // Steps until the condition holds (false after the limit); each frame's
    // drawing goes to the watcher.
    bool StepUntil(const std::function<bool()>& done, int limit = 900) {
        // The condition is checked after a step, so at least one frame runs even if it held
        // already. A condition that stays false simply runs the given number of frames, which is
        // how the tests wait for a fixed time.
        for (int i = 0; i < limit; ++i) {
            engine::Engine::Step(kDt);
            Watch(engine::render::LastDisplayList());
            if (done()) return true;
        }
        return false;
    }
    void Watch(const DisplayList& list) {
        for (const auto& c : list.commands) {
            if (c.kind != DrawKind::Text) continue;
            // The source is kept because it tells which object asked for the text. A label that
            // stays on screen is added again in every frame, so the list tells whether something
            // is missing, not how much.
            if (c.text.find("KEY NOT FOUND") != std::string::npos) missingKeys.push_back(c.source);
        }
        // When two screens are drawn in one frame, the earlier one in the sequence counts: splash
        // before loading, loading before main.
        const int phase = Splash(list) ? 1 : Loading(list) ? 2 : Main(list) ? 3 : 0;
        // Records changes, not frames. Frames of 1, 1, 0, 2, 2, 3 give {1, 2, 3}: an unrecognised
        // frame adds nothing, but a screen coming back after another one would add a new entry and
        // break the expected order.
        if (phase != 0 && (phases.empty() || phases.back() != phase)) phases.push_back(phase);
        if (phase == 2 && HasText(list, "Stacking the planks...")) sawLoadingText = true;
    }
    // What is on top, told by a piece only it draws.
    static bool Splash(const DisplayList& list) { return DrawnBy(list, "SplashVeil"); }
    static bool Loading(const DisplayList& list) { return DrawnBy(list, "LoadingText"); }
    static bool Main(const DisplayList& list) { return DrawnBy(list, "Amount"); }
    // The scene being active does not mean that its services are ready, so most callers also wait
    // for the audio service or for the splash's completion event.
    static bool InMainScene() { return engine::SceneManager::GetActiveScene().name() == "MainScene"; }
    // The game started to its main scene, with the settings pop-up opened by its button; null when either fails.
    engine::Handle<VLUserInterface::SettingsPopUp> BootAndOpenSettings() {
        engine::Engine::Boot(app::kFirstScene);
        if (!StepUntil([&] { return InMainScene() && ZUDiru::Umbrella::Audio(); })) return {};
        // The result is dropped on purpose: the condition can't hold, and the ten frames let the
        // new scene's objects get going before they are searched for.
        StepUntil([] { return false; }, 10);
        auto button = engine::Object::FindObjectOfType<VLUserInterface::SettingsButton>();
        if (!button) return {};
        // Fires the click event directly, so neither layout nor pointer input has a part in
        // whether the pop-up opens.
        button->GetComponent<engine::UI::Button>()->onClick().Invoke();
        // One simulated second for the pop-up to open and be drawn.
        StepUntil([] { return false; }, 30);
        return engine::Object::FindObjectOfType<VLUserInterface::SettingsPopUp>();
    }

    // Belongs to the fixture so that the folder lasts through TearDown.
    TempDir m_data;
    // Lines sent by the debugger; the analytics events are read back from them.
    std::vector<std::string> lines;
    std::vector<std::string> missingKeys;
    std::vector<int> phases;
    bool sawLoadingText = false;
};

TEST_F(GameFlowTest, StartsWithTheSplashThenLoadsAndShowsTheMainView) {
    bool completed = false;
    // Subscribed before Boot so that the event can't pass unheard.
    ZUDiru::Events::CoreEvents::OnSplashScreenCompleted.Subscribe([&](bool) { completed = true; });
    engine::Engine::Boot(app::kFirstScene);
    // Five frames at most: the splash has to be there practically from the start, not after some
    // loading.
    ASSERT_TRUE(StepUntil([&] { return Splash(engine::render::LastDisplayList()); }, 5));
    Paint("splash");
    ASSERT_TRUE(StepUntil([&] { return !Splash(engine::render::LastDisplayList()); }));
    // The loop above stopped at the first frame without the splash, and this looks at that same
    // frame. It therefore also checks that no bare frame lies between the splash and the loading
    // screen.
    EXPECT_TRUE(Loading(engine::render::LastDisplayList()));
    StepUntil([] { return false; }, 10);
    Paint("loading");
    // Waits for both, so the test does not depend on which of the two comes first.
    ASSERT_TRUE(StepUntil([&] { return InMainScene() && completed; }));
    StepUntil([] { return false; }, 10);
    Paint("main");

    const DisplayList& list = engine::render::LastDisplayList();
    EXPECT_TRUE(HasText(list, "Timber Tumble"));
    EXPECT_FALSE(Loading(list));
    // Comparing the whole list also catches a screen that is skipped or that returns later.
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3})) << "splash, loading, main, in that order";
    EXPECT_TRUE(sawLoadingText);
    // The coin counter counts up to the registration gift.
    EXPECT_TRUE(StepUntil([] { return HasText(engine::render::LastDisplayList(), "200"); }, 120)) << "the coin balance";
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

TEST_F(GameFlowTest, AnalyticsReachTheBatchingProviderWhichKeepsThemWithoutAnEndpoint) {
    engine::Engine::Boot(app::kFirstScene);
    ASSERT_TRUE(StepUntil([&] { return InMainScene(); }));
    ZUDiru::Bootstrap* bootstrap = ZUDiru::Bootstrap::Instance();
    ASSERT_NE(bootstrap, nullptr);
    // The provider is a component on the start-up object, which is still reachable here although
    // the main scene has replaced the first one.
    auto provider = bootstrap->GetComponent<VLAnalytics::Analytics::RedshiftAnalyticsProvider>();
    ASSERT_TRUE(provider);
    // Offline, with no endpoint set: the install event and those after it wait in the offline store.
    EXPECT_GE(provider->LocalStorage().PageCount(), 2);
    // Events kept in the offline store must not also be waiting as a batch to send.
    EXPECT_EQ(provider->PendingBatchCount(), 0u);
}

// A pause schedules the shipped messages with their localised texts: the
// shipped settings name localisation keys, and the shipped tables hold them.
TEST_F(GameFlowTest, APauseSchedulesTheShippedNotificationsWithTheirTexts) {
    using platform::notifications::MobileNotifications;
    // The shared reset does not cover the notifications, so this test clears them itself, here and
    // at its end.
    MobileNotifications::ResetForTests();
    bool completed = false;
    ZUDiru::Events::CoreEvents::OnSplashScreenCompleted.Subscribe([&](bool) { completed = true; });
    engine::Engine::Boot(app::kFirstScene);
    ASSERT_TRUE(StepUntil([&] { return InMainScene() && completed; }));
    // Drops whatever the start-up may have scheduled, so that the list read below comes from the
    // pause alone.
    MobileNotifications::CancelAllNotifications();
    // Losing the focus stands for the pause; the step after it gives the program a frame to react.
    engine::Engine::SetFocus(false);
    engine::Engine::Step(kDt);

    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& scheduled : MobileNotifications::Scheduled())
        shown.emplace_back(scheduled.notification.title, scheduled.notification.text);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Timber Tumble", "Fresh planks are waiting for you. Come and clear a board!"},
        {"Back to the Workshop?", "Your workshop misses you! Slide a few planks today."},
    };
    // Compares the order as well as the texts, and an additional message would fail too.
    EXPECT_EQ(shown, expected);
    engine::Engine::SetFocus(true);
    engine::Engine::Step(kDt);
    // Coming back to the game has to withdraw the messages, or a player would be called back while
    // playing.
    EXPECT_TRUE(MobileNotifications::Scheduled().empty());
    MobileNotifications::ResetForTests();
}

TEST_F(GameFlowTest, TheSettingsButtonOpensTheSettingsPopUp) {
    // Outside the regions where the consent rules apply: the button is the privacy policy.
    ZUDiru::Utils::DeviceSettings::SetRegionOverride("US");
    engine::Engine::Boot(app::kFirstScene);
    ASSERT_TRUE(StepUntil([&] { return InMainScene() && ZUDiru::Umbrella::Audio(); }));
    StepUntil([] { return false; }, 10);

    auto button = engine::Object::FindObjectOfType<VLUserInterface::SettingsButton>();
    ASSERT_TRUE(button);
    button->GetComponent<engine::UI::Button>()->onClick().Invoke();
    StepUntil([] { return false; }, 30);
    Paint("settings");

    const DisplayList& list = engine::render::LastDisplayList();
    // These are whole-label matches, so "Privacy Policy" also shows that the button is not in its
    // consent-management form.
    for (const char* text : {"Settings", "Sound", "Music", "Privacy Policy", "Contact Us"})
        EXPECT_TRUE(HasText(list, text)) << text;
    EXPECT_FALSE(HasText(list, "Restore Purchases")) << "hidden when the pop-up opens";
    EXPECT_FALSE(HasText(list, "Manage Subscription")) << "no subscription";
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 1);

    // Offline, the feedback button shows the information pop-up over it.
    auto settings = engine::Object::FindObjectOfType<VLUserInterface::SettingsPopUp>();
    ASSERT_TRUE(settings);
    // Calls the button's handler directly; the fixture set the network to unreachable, which leads
    // to the information pop-up.
    settings->OnEmailPressed();
    StepUntil([] { return false; }, 30);
    Paint("info");
    EXPECT_TRUE(HasText(engine::render::LastDisplayList(), "Oops!"));
    EXPECT_TRUE(
        HasText(engine::render::LastDisplayList(), "No internet connection. Please check your connection and try again."));
    // Two, because the information pop-up lies over the settings and does not replace them.
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 2);
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

// Online, but no mail program starts: the player is told, with the address.
TEST_F(GameFlowTest, ContactUsSaysSoWhenNoMailProgramStarts) {
    auto settings = BootAndOpenSettings();
    ASSERT_TRUE(settings);

    std::vector<std::string> asked;
    // Returning false plays a system that could not open the address. Recording the request shows
    // that opening was really tried before the player was told.
    engine::Application::SetUrlOpener([&](const std::string& url) {
        asked.push_back(url);
        return false;
    });
    // Online just for this call, as being offline would give the connection message instead. It
    // goes back before any frame is stepped, so the rest of the program stays offline.
    platform::Reachability::SetInternetReachable(true);
    settings->OnEmailPressed();
    platform::Reachability::SetInternetReachable(false);
    StepUntil([] { return false; }, 30);
    ASSERT_EQ(asked.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(asked.front().rfind("mailto:", 0), 0u);
    EXPECT_TRUE(HasText(engine::render::LastDisplayList(),
                        "No mail program could be opened here. Write to us at support@timbertumble.invalid and "
                        "we'll get back to you."));
    EXPECT_EQ(ZUDiru::UI::PopUpBase::NumPopupsActive(), 2);
}

TEST_F(GameFlowTest, TheSDKsPopUpsShowOnTheMainCanvas) {
    engine::Engine::Boot(app::kFirstScene);
    ASSERT_TRUE(StepUntil([&] { return InMainScene() && ZUDiru::Umbrella::Audio(); }));
    struct Case {
        const char* path;
        const char* name;
        const char* text;
    };
    // Path of the template, name for the picture, and a label that has to be drawn for the pop-up
    // to count as shown.
    const Case cases[] = {
        {Look::TemplatePaths::kForceConnection, "force", "Retry"},
        {Look::TemplatePaths::kVorlenIDFA, "consent", "Continue"},
        {Look::TemplatePaths::kIDFA, "consent-system", "Don't Allow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The base type is enough, since the test just shows, draws and closes whatever the path
        // leads to.
        engine::Handle<ZUDiru::UI::PopUpBase> popUp = ZUDiru::UI::PopUpBase::ShowPopup<ZUDiru::UI::PopUpBase>(c.path);
        ASSERT_TRUE(popUp);
        StepUntil([] { return false; }, 20);
        Paint(c.name);
        EXPECT_TRUE(HasText(engine::render::LastDisplayList(), c.text));
        popUp->Close(false);
        StepUntil([] { return false; }, 20);
        // A handle turns false once its object is destroyed. This shows that the closed pop-up is
        // gone before the next case opens its own.
        EXPECT_FALSE(popUp);
    }
    EXPECT_TRUE(missingKeys.empty()) << missingKeys.front();
}

}  // namespace

namespace {

TEST_F(GameFlowTest, TheSettingsMenuReportsItsEndWithAChangedSwitch) {
    auto settings = BootAndOpenSettings();
    ASSERT_TRUE(settings);
    auto soundSwitch =
        settings->GetControls().soundToggle->gameObject()->GetComponentInChildren<engine::UI::Button>(true);
    ASSERT_TRUE(soundSwitch);
    // A single press leaves the switch different from how the menu found it, which is the change
    // the report must carry.
    soundSwitch->onClick().Invoke();
    settings->OnClosePressed();
    // Two seconds of frames, enough for the menu to close and send its report.
    StepUntil([] { return false; }, 60);

    std::vector<std::string> ends;
    // The space after the event's name keeps out longer names with the same beginning.
    for (const std::string& line : lines)
        if (line.find("Debug analytic: bnf_setting_menu_end ") != std::string::npos) ends.push_back(line);
    // Stops the test unless there is exactly one report, which also makes the ends[0] below valid.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends[0].find("\"generic_string_1\":\"close\""), std::string::npos) << ends[0];
    EXPECT_NE(ends[0].find("\"generic_bool_0\":true"), std::string::npos) << ends[0];
    // The settings are JSON packed into a string of the outer JSON, so their quotes carry a
    // backslash in the line.
    EXPECT_NE(ends[0].find("\\\"settings\\\":{"), std::string::npos) << ends[0];
}

}  // namespace

// Follows one player through the whole consent: asked at the first start, accepting, then
// reopening the form from the settings and declining. The region and the SDK's answer are fixed
// before Boot because the form already appears during start-up.
TEST_F(GameFlowTest, AFirstStartInARegulatedRegionShowsTheConsentFormAndTheSettingsButtonManagesIt) {
    ZUDiru::Utils::DeviceSettings::SetRegionOverride("DE");
    platform::consent::ConsentSdk::SetRegionAnswer(platform::consent::RegionAnswer::Regulated);
    engine::Engine::Boot(app::kFirstScene);
    ASSERT_TRUE(StepUntil([] { return engine::Object::FindObjectOfType<ZUDiru::UI::ConsentFormPopUp>(); }));
    StepUntil([] { return false; }, 30);
    Paint("consent-form");
    const DisplayList& list = engine::render::LastDisplayList();
    for (const char* text : {"Your Privacy", "Accept", "No thanks"}) EXPECT_TRUE(HasText(list, text)) << text;
    EXPECT_TRUE(missingKeys.empty());
    ZUDiru::Umbrella::GDPRAccess* gdpr = ZUDiru::Umbrella::GDPR();
    ASSERT_TRUE(gdpr);
    // The open form must not count as an answer yet.
    EXPECT_FALSE(gdpr->HasAnsweredGDPR());

    // The shipped settings name no policy address: the form shows no link and opens nothing.
    EXPECT_FALSE(HasText(list, "Privacy Policy"));
    auto form = engine::Object::FindObjectOfType<ZUDiru::UI::ConsentFormPopUp>();
    // The handler is called although no link is drawn, to show that it copes with a missing
    // address by itself.
    form->OnPrivacyLinkPressed();
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());

    form->OnConsentPressed();
    // Waits for the form to go, because the same search is used further down to find a newly
    // opened one.
    StepUntil([] { return !engine::Object::FindObjectOfType<ZUDiru::UI::ConsentFormPopUp>(); }, 60);
    StepUntil([] { return false; }, 10);
    EXPECT_TRUE(gdpr->HasAnsweredGDPR());
    EXPECT_TRUE(gdpr->HasGivenConsent());

    // The settings pop-up's privacy button now manages the consent and shows the form again.
    auto button = engine::Object::FindObjectOfType<VLUserInterface::SettingsButton>();
    ASSERT_TRUE(button);
    button->GetComponent<engine::UI::Button>()->onClick().Invoke();
    StepUntil([] { return false; }, 30);
    EXPECT_TRUE(HasText(engine::render::LastDisplayList(), "Consent Management"));
    auto settings = engine::Object::FindObjectOfType<VLUserInterface::SettingsPopUp>();
    ASSERT_TRUE(settings);
    settings->OnPrivacyPolicyPressed();
    // Since the first form was seen to close, a form found here is a new one.
    EXPECT_TRUE(StepUntil([] { return engine::Object::FindObjectOfType<ZUDiru::UI::ConsentFormPopUp>(); }, 60));

    // Declining there takes the consent back.
    engine::Object::FindObjectOfType<ZUDiru::UI::ConsentFormPopUp>()->OnNoConsentPressed();
    StepUntil([] { return false; }, 20);
    // Having answered and having agreed are separate: after declining, the first stays true while
    // the second and the tracking permission turn false.
    EXPECT_TRUE(gdpr->HasAnsweredGDPR());
    EXPECT_FALSE(gdpr->HasGivenConsent());
    EXPECT_FALSE(gdpr->GetConsentAnswer().canTrack);
}

TEST_F(GameFlowTest, OutsideTheRegulatedRegionsNoConsentFormShows) {
    ZUDiru::Utils::DeviceSettings::SetRegionOverride("US");
    platform::consent::ConsentSdk::SetRegionAnswer(platform::consent::RegionAnswer::NotRegulated);
    engine::Engine::Boot(app::kFirstScene);
    ASSERT_TRUE(StepUntil([&] { return InMainScene() && ZUDiru::Umbrella::Audio(); }));
    StepUntil([] { return false; }, 30);
    // Checked a second after the main scene is up, so a form that opened late would be found as
    // well.
    EXPECT_FALSE(engine::Object::FindObjectOfType<ZUDiru::UI::ConsentFormPopUp>());
    ASSERT_TRUE(ZUDiru::Umbrella::GDPR());
    // Tracking is allowed here without the player having been asked.
    EXPECT_TRUE(ZUDiru::Umbrella::GDPR()->GetConsentAnswer().canTrack);
}
