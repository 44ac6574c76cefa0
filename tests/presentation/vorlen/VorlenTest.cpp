/*
 * Drives the static Vorlen helpers through a fully started game: rewarded ads, localised texts,
 * saved integers, timed calls, sound effects, the inventory hook and finger input. The fixture
 * registers its services and templates first, boots the engine, and steps frames until the
 * services exist. Ads are replaced by a scripted manager that answers inside the request, so a
 * test can check its callbacks straight after the call. Nearly everything touched is static, so a
 * full reset runs before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/VLLoadEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreUIInterface.h"
#include "core/ui/CoreUI.h"
#include "core/facade/Umbrella.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/save/buckets/sdk/BucketCore.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "presentation/audio/AudioChannel.h"
#include "presentation/audio/AudioClipReference.h"
#include "presentation/audio/AudioInterface.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UIText.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/popups/PopUpInfo.h"
#include "presentation/vorlen/VLInput.h"
#include "presentation/vorlen/Vorlen.h"

namespace {

using VLAds::Ads::AdsManager;
using VideoResult = AdsManager::VideoResult;
using ZUDiru::Bootstrap;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;

// Answers every rewarded video with the result the test sets, and counts the requests.
class ScriptedAds : public AdsManager {
public:
    // The start-up creates the manager through a factory and the tests hold no pointer to it, so
    // script and counter are static and handed out by reference for the tests to set. They outlast
    // a test, which is why SetUp writes both.
    static VideoResult& NextResult() {
        static VideoResult result = VideoResult::Finished;
        return result;
    }
    static int& Requests() {
        static int requests = 0;
        return requests;
    }
    void ShowRewardAdAd(const std::string&, std::function<void(VideoResult)> onFinish) override {
        // Counted before the answer is given, so a callback that looks at the counter already sees
        // its own request.
        ++Requests();
        if (onFinish) onFinish(NextResult());
    }
};

// Long steps of a tenth of a second let the timer tests cover several seconds in a few frames. A
// timer can be late by up to one such step.
constexpr double kDt = 0.1;
constexpr const char* kInfo = "Tests/PopUp-Info";

// The information pop-up: a panel with a body text.
engine::Handle<engine::GameObject> BuildInfoPopUp() {
    using namespace engine::UI;
    // Built without a parent, as a template. The text "Template body" serves as a marker: a test
    // that still finds it knows that nobody put another message in.
    auto body = UIFactory::CreateImage("PopUp-Info", nullptr, {1.0f, 0.97f, 0.9f, 1.0f}, {900, 700}, 48);
    auto info = body->gameObject()->AddComponent<ZUDiru::UI::PopUpInfo>();
    auto text = UIFactory::CreateText("Body", body->transform(), "Template body", 44, {0.35f, 0.22f, 0.12f, 1.0f},
                                      {800, 400});
    // The pop-up reaches its text only through this wrapper, and BodyOf reads it back the same
    // way.
    info->SetBodyText(text->gameObject()->AddComponent<VLLocalisation::Localisation::UITextWrapper>(text));
    return engine::Handle<engine::GameObject>(body->gameObject());
}

// Reads the finger queries inside the frame, as the game's input code does.
class FingerProbe : public engine::Behaviour {
public:
    // The flag for the second finger starts as true, so finding it false proves that Update ran
    // and asked.
    bool down = false, held = false, up = false, second = true;

protected:
    // The queries are made inside the frame because press and release last for a single frame and
    // are gone when the test gets control back.
    void Update() override {
        down = VLInput::GetMouseButtonDown(0);
        held = VLInput::GetMouseButton(0);
        up = VLInput::GetMouseButtonUp(0);
        second = VLInput::GetMouseButtonDown(1);
    }
};

// Puts the shared state back to its starting point. Two lines undo what single tests leave behind
// or change: one test switches the internet off, another stops the clock by setting the time scale
// to 0. A new static service used by these tests needs its reset here too.
void ResetStatics() {
    engine::Engine::Reset();
    Umbrella::ResetForTests();
    CoreEvents::ResetForTests();
    VLGameCore::Events::VLLoadEvents::ResetForTests();
    VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Clear();
    VLGameSettings::GameSettingsEvents::ResetForTests();
    ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
    ZUDiru::UI::PopUpBase::ResetForTests();
    ZUDiru::UI::CoreUI::SetInfoPopUpPresenter(nullptr);
    VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
    VLAnalytics::Analytics::AnalyticsCommonParameters::ResetForTests();
    Bootstrap::ClearInstallers();
    AdsManager::SetFactory(nullptr);
    Vorlen::ResetForTests();
    Debugger::ResetForTests();
    platform::Prefs::Reset();
    platform::Reachability::SetInternetReachable(true);
    engine::Time::SetTimeScale(1.0f);
}

// The whole start-up with the presentation services, the standard mixer and
// a scripted ads manager, run until the second half is done.
class VorlenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        // Preferences live in memory only, so no test finds values stored by an earlier one or by
        // a real game on the machine.
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        ScriptedAds::NextResult() = VideoResult::Finished;
        ScriptedAds::Requests() = 0;
        // The factory has to be in place before Boot, since the ads manager is created during
        // start-up.
        AdsManager::SetFactory([](engine::GameObject& host) {
            return engine::Handle<AdsManager>(host.AddComponent<ScriptedAds>());
        });
        RegisterPresentationInstallers();
        Bootstrap::FirstSceneSetup setup;
        // This is only stored here and runs later, with the bootstrap object it is given. That is
        // why the pop-up template it loads can be registered further down, as long as that happens
        // before Boot.
        setup.configure = [](Bootstrap& bootstrap, ZUDiru::SplashScreen::SplashScreenInterface&) {
            auto audio = bootstrap.gameObject()->AddComponent<VLAudio::Interface::AudioInterface>();
            audio->UseStandardMixer();
            bootstrap.SetAudioInterface(audio);
            auto coreUI = bootstrap.GetComponent<ZUDiru::Interface::CoreUIInterface>();
            auto canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
            coreUI->SetSceneCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
            coreUI->SetInfoPopUp(engine::Templates::Load(kInfo));
        };
        engine::Templates::Register(kInfo, BuildInfoPopUp);
        Bootstrap::RegisterFirstScene(setup);
        engine::Engine::Boot("Bootstrap");
        // Start-up is carried on by the settings event and the three frames after it; only then
        // are the services expected to exist.
        VLGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
        Frames(3);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use these
        // services without checking them again.
        ASSERT_NE(Umbrella::Ads(), nullptr);
        ASSERT_NE(Umbrella::Audio(), nullptr);
        ASSERT_NE(Umbrella::Localisation(), nullptr);
    }
    void TearDown() override { ResetStatics(); }

    static void Frames(int count, double dt = kDt) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }
    // The information pop-up on screen, or none.
    static engine::Handle<ZUDiru::UI::PopUpInfo> InfoPopUp() {
        // Searches the scene, so when several pop-ups are open it isn't fixed which one is
        // returned. The tests that read the text therefore close the earlier one first.
        return engine::Object::FindObjectOfType<ZUDiru::UI::PopUpInfo>();
    }
    // Returns a marker text instead of failing on a missing pop-up or body, so a comparison shows
    // what was absent.
    static std::string BodyOf(const engine::Handle<ZUDiru::UI::PopUpInfo>& popUp) {
        return popUp && popUp->GetBodyText() ? popUp->GetBodyText()->GetText() : "<none>";
    }
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace

TEST_F(VorlenTest, ARewardedVideoAnswersExactlyOneCallbackPerResult) {
    // Three of the four results count as a failure and only a finished video as a success; exactly
    // one of the two counters may move.
    struct Case {
        VideoResult result;
        int successes, failures;
    };
    const Case cases[] = {
        {VideoResult::Failed, 0, 1},
        {VideoResult::FailedNoInternet, 0, 1},
        {VideoResult::Skipped, 0, 1},
        {VideoResult::Finished, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        ScriptedAds::NextResult() = c.result;
        int successes = 0, failures = 0;
        // The counters can be read on the next line because the scripted manager answers before
        // this call returns.
        Vorlen::ShowRewardAd("revive", [&] { ++successes; }, [&] { ++failures; });
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        // Without a fail callback a failure simply goes unanswered.
        Vorlen::ShowRewardAd("revive", [&] { ++successes; });
        // The second call adds one more success for a finished video, giving 2, and leaves the
        // count at 0 for the others.
        EXPECT_EQ(successes, 2 * c.successes);
    }
    // Four results with two calls each make 8 requests, so no call was answered without asking the
    // ads manager.
    EXPECT_EQ(ScriptedAds::Requests(), 8);
}

// A finished video with no success callback: logged, nothing called, nothing broken.
TEST_F(VorlenTest, AFinishedVideoWithoutASuccessCallbackLogsAndCallsNothing) {
    int failures = 0;
    // A missing success callback must not turn the finished video into a failure, so the fail
    // counter stays at 0.
    Vorlen::ShowRewardAd("shop", nullptr, [&] { ++failures; });
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(Logged("finished but no success callback was given"));

    // A callback that throws stays with its own log line.
    EXPECT_NO_THROW(Vorlen::ShowRewardAd("shop", [] { throw std::runtime_error("reward lost"); }));
    // The exception's own text ends up in the log line, while the caller sees nothing of it.
    EXPECT_TRUE(Logged("ShowRewardAd success callback failed: reward lost"));
}

// Offline, the fail callback is tied to closing the pop-up, unlike the failed video in the next
// test, which reports its failure at once.
TEST_F(VorlenTest, OfflineNoAdIsAskedForAndFailWaitsForTheInformationPopUp) {
    platform::Reachability::SetInternetReachable(false);
    int successes = 0, failures = 0;
    Vorlen::ShowRewardAd("revive", [&] { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(ScriptedAds::Requests(), 0);
    engine::Handle<ZUDiru::UI::PopUpInfo> popUp = InfoPopUp();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(BodyOf(popUp), "Template body");
    // Half a second passes to show that the callback waits for the player and not for a timer.
    Frames(5);
    EXPECT_EQ(failures, 0);

    popUp->OnClosedPopUpPressed();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
}

TEST_F(VorlenTest, AFailedVideoShowsWhyAndFailsAtOnceWhileThePopUpIsUp) {
    ScriptedAds::NextResult() = VideoResult::Failed;
    int failures = 0;
    Vorlen::ShowRewardAd("revive", [] {}, [&] { ++failures; });
    engine::Handle<ZUDiru::UI::PopUpInfo> popUp = InfoPopUp();
    ASSERT_TRUE(popUp);
    // The expected text is looked up by the same key instead of being written out, so a changed
    // translation does not break the test.
    EXPECT_EQ(BodyOf(popUp), Vorlen::GetLocalisedText(Vorlen::NO_AD_TO_SHOW_KEY));
    // If the key were missing, both sides above would hold the same placeholder and the comparison
    // would still pass; this line rules that out.
    EXPECT_NE(BodyOf(popUp), "-KEY NOT FOUND-");
    EXPECT_EQ(failures, 1);
    // The failure was already reported, so closing must not report it a second time. The frame
    // after it lets the old pop-up go before the next one is looked up.
    popUp->OnClosedPopUpPressed();
    Frames(1);
    EXPECT_EQ(failures, 1);

    // Without internet the pop-up keeps its own text.
    ScriptedAds::NextResult() = VideoResult::FailedNoInternet;
    Vorlen::ShowRewardAd("revive", [] {}, [&] { ++failures; });
    EXPECT_EQ(BodyOf(InfoPopUp()), "Template body");
    EXPECT_EQ(failures, 2);
}

TEST_F(VorlenTest, LocalisedTextsAreFilledOrShownUnfilledWhenTheArgumentsDoNotFit) {
    EXPECT_EQ(Vorlen::GetLocalisedText("PlayerProfile.LevelDisplay", 7), "Level 7");
    // The empty span stands for a call with arguments where none are given. The text then comes
    // back with its placeholder visible, and the mismatch is logged.
    EXPECT_EQ(Vorlen::GetLocalisedText("PlayerProfile.LevelDisplay", std::span<const Vorlen::FormatArg>()),
              "Level {0}");
    EXPECT_TRUE(Logged("\"PlayerProfile.LevelDisplay\" does not take its 0 argument(s)"));
    // Extra arguments are fine; a text without placeholders comes back as it is.
    EXPECT_EQ(Vorlen::GetLocalisedText("PlayerProfile.LevelDisplay", 3, "spare"), "Level 3");
    EXPECT_EQ(Vorlen::GetLocalisedText("Generic.GameName", 1), "Timber Tumble");
    // Arguments make no difference for an unknown key: both calls have to give the same fallback.
    EXPECT_EQ(Vorlen::GetLocalisedText("No.Such.Key", 1), Vorlen::GetLocalisedText("No.Such.Key"));
}

TEST_F(VorlenTest, IncrementAndSetIntStartsFromTheDefaultAndStores) {
    const char* key = ZUDiru::SaveData::BucketCore::PUSH_NOTIFICATION_COUNT;
    EXPECT_EQ(Vorlen::IncrementAndSetInt(key, 0, "", 1), 1);
    EXPECT_EQ(Vorlen::GetInt(key), 1);
    // The default is passed again but no longer counts, because the stored 1 is used: 1 + 2 = 3.
    // Reading through the core bucket afterwards shows where the value was saved.
    EXPECT_EQ(Vorlen::IncrementAndSetInt(key, 0, "", 2), 3);
    EXPECT_EQ(Umbrella::Core()->GetInt(key), 3);
}

// The last argument of Invoke chooses the clock: true runs on real time, false on game time, which
// the time scale can stop.
TEST_F(VorlenTest, InvokeAndInvokeRepeatingRunOnTheirClocks) {
    int scaled = 0, real = 0;
    engine::Time::SetTimeScale(0.0f);
    Vorlen::Invoke([&] { ++scaled; }, 0.5f, false);
    Vorlen::Invoke([&] { ++real; }, 0.5f, true);
    // Eight frames make 0.8 seconds, more than the delay of 0.5, yet with a time scale of 0 none
    // of it reaches the game clock.
    Frames(8);
    EXPECT_EQ(scaled, 0);  // game time stands still
    EXPECT_EQ(real, 1);
    engine::Time::SetTimeScale(1.0f);
    Frames(8);
    EXPECT_EQ(scaled, 1);

    int once = 0;
    // Starts after 0.3 seconds, repeats every 0.2 and stops after 1 call. Two frames are only 0.2
    // seconds, so nothing has happened yet; the 20 frames after them would leave room for many
    // more calls if the limit did not hold.
    engine::Coroutine single = Vorlen::InvokeRepeating([&] { ++once; }, 0.3f, 0.2f, 1);
    Frames(2);
    EXPECT_EQ(once, 0);
    Frames(20);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single.IsRunning());

    int forever = 0;
    // A count of 0 means no limit, so this runs until it is stopped through the returned handle.
    engine::Coroutine endless = Vorlen::InvokeRepeating([&] { ++forever; }, 0.0f, 0.5f, 0);
    Frames(51);  // about 5 seconds: a call at the start, then one every half second
    // Calls at 0, 0.5 and so on up to 5.0 seconds make 11. The lower bound leaves room for one
    // call lost to rounding of the 0.1 steps.
    EXPECT_GE(forever, 10);
    EXPECT_LE(forever, 11);
    EXPECT_TRUE(endless.IsRunning());
    ZUDiru::Utils::CoroutineHelper::Instance()->Stop(endless);
    const int stoppedAt = forever;
    // One more second would bring two further calls if the coroutine were still running.
    Frames(10);
    EXPECT_EQ(forever, stoppedAt);
}

TEST_F(VorlenTest, RandomOneShotsPlayOneClipAndAnEmptyListPlaysNothing) {
    engine::Handle<VLAudio::AudioChannel> sfx = Vorlen::GetChannel(VLAudio::AudioManager::CHANNEL_SFX);
    ASSERT_TRUE(sfx);
    engine::AudioSource* source = sfx->GetAudioSource().get();
    ASSERT_NE(source, nullptr);

    Vorlen::PlayRandomOneShotSFX({});
    // The longer overload takes volume and pitch ranges as well as the channel, and has to treat
    // an empty list the same way.
    Vorlen::PlayRandomOneShotSFX({}, 0.2f, 0.8f, VLAudio::AudioManager::CHANNEL_SFX, 0.9f, 1.1f);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(Logged("PlayRandomOneShotSFX: no clips to choose from"));

    VLAudio::AudioClipReference saw{engine::AudioClip::Create("saw", 2.0f), 1.0f};
    VLAudio::AudioClipReference chop{engine::AudioClip::Create("chop", 2.0f), 1.0f};
    // The choice is random, so the test counts the sounds started and doesn't ask which clip was
    // played. Each call adds exactly one.
    Vorlen::PlayRandomOneShotSFX({&saw, &chop});
    EXPECT_EQ(source->oneShotCount(), 1);
    Vorlen::PlayRandomOneShotSFX({&saw, &chop}, 0.2f, 0.8f, VLAudio::AudioManager::CHANNEL_SFX, 0.9f, 1.1f);
    EXPECT_EQ(source->oneShotCount(), 2);
}

TEST_F(VorlenTest, NoAdsOwnershipComesFromTheInventoryHook) {
    EXPECT_FALSE(Vorlen::HasPurchasedNoAds());
    int64_t owned = 0;
    std::string asked;
    // The hook refers to local variables, so it must not be called after the test ends. The hook
    // installed further down replaces it and captures nothing.
    Vorlen::SetInventoryCounter([&](const std::string& item) {
        asked = item;
        return owned;
    });
    // A hook that reports 0 gives the same answer as having no hook, but now the item's name shows
    // that it was really asked.
    EXPECT_FALSE(Vorlen::HasPurchasedNoAds());
    EXPECT_EQ(asked, "no_ads");
    owned = 1;
    EXPECT_TRUE(Vorlen::HasPurchasedNoAds());
    Vorlen::SetInventoryCounter([](const std::string&) -> int64_t { throw std::runtime_error("not loaded"); });
    // A failing inventory counts as not owned: the exception is caught and logged, and the caller
    // gets a plain false.
    EXPECT_FALSE(Vorlen::HasPurchasedNoAds());
    EXPECT_TRUE(Logged("the inventory failed: not loaded"));
    EXPECT_FALSE(Vorlen::GetSubscribed());
    EXPECT_TRUE(Vorlen::ShowIAPS());
}

TEST_F(VorlenTest, VLInputSeesTheFingerThroughTheInputGate) {
    engine::Handle<FingerProbe> probe = engine::GameObject::Create("Probe")->AddComponent<FingerProbe>();
    Frames(1);
    EXPECT_FALSE(probe->down);
    // A fed event is only picked up by the next frame, so each one is followed by a step before
    // the probe is read.
    engine::Input::FeedPointer(0, engine::PointerAction::Down, 100.0f, 200.0f);
    Frames(1);
    EXPECT_TRUE(probe->down);
    EXPECT_TRUE(probe->held);
    EXPECT_FALSE(probe->second);  // only one finger configured
    engine::Input::FeedPointer(0, engine::PointerAction::Up, 100.0f, 200.0f);
    Frames(1);
    // The probe saw the release during its Update, while the same query made from here, after the
    // frame, gives false.
    EXPECT_TRUE(probe->up);
    EXPECT_FALSE(probe->held);
    EXPECT_FALSE(VLInput::GetMouseButtonUp(0));  // cleared once the frame is over
}
