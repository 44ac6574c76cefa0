/*
 * Runs HapticsManager on a simulated clock and checks which pulses the desktop back end receives,
 * when they come, what is logged and which completion callbacks fire. HapticsTest clears the
 * global state, starts save data and analytics, and leaves it to MakeService to create the service
 * on a scene object. Time moves by stepping the engine, mostly through Play in frames of 0.02 s.
 * Results are read back through Played, PlayedAt, Lines and the Interactions list. One test swaps
 * the hand-made services for the real start-up sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/facade/AnalyticsAccess.h"
#include "core/analytics/AnalyticsCommonParameters.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/startup/Bootstrap.h"
#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/save/SaveDataManager.h"
#include "core/facade/Umbrella.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/SystemInfo.h"
#include "presentation/haptics/DesktopHaptics.h"
#include "presentation/haptics/HapticsAccess.h"
#include "presentation/haptics/HapticsManager.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/install/PresentationInstallers.h"

using VLAnalytics::Analytics::AnalyticsManager;
using VLAnalytics::Analytics::BaseProvider;
using VLAnalytics::Analytics::BaseSchema;
using VLHaptics::Haptics::DesktopHaptics;
using VLHaptics::Haptics::HapticsManager;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using Type = HapticsManager::HapticType;
using Dir = HapticsManager::HapticIntensityDir;

namespace {

// Length of one frame in seconds. Several tests stop one frame short of a deadline, check that
// nothing has completed, then step once more, so this value sets how tight those checks are.
constexpr double kDt = 0.02;

struct Interaction {
    std::string context;
    std::string action;
    // Stays -1 when the event carries no value, so a missing value cannot pass for the 0 that is
    // sent when the switch goes off.
    int32_t value = -1;
};

// The provider is created by the engine as a component, so what it saw is shared through this
// static list instead of a fixture member. ResetStatics empties it.
std::vector<Interaction>& Interactions() {
    static std::vector<Interaction> sent;
    return sent;
}

class InteractionProvider : public BaseProvider {
public:
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(BaseSchema& schema) override {
        if (schema.EventName() != "player_interaction") return;
        auto table = schema.GetDataHastable();
        Interaction seen;
        if (auto it = table.find("app_action_context"); it != table.end()) seen.context = it->second.GetString();
        if (auto it = table.find("app_action_type"); it != table.end()) seen.action = it->second.GetString();
        if (auto it = table.find("app_action_value"); it != table.end()) seen.value = it->second.ToInt32(-1);
        Interactions().push_back(seen);
    }
};

// Called at both ends of a test, because this state is process-wide and would otherwise carry a
// subscriber, a store or a memory figure into the next one.
void ResetStatics() {
    engine::Engine::Reset();
    Umbrella::ResetForTests();
    AnalyticsManager::ResetForTests();
    VLAnalytics::Analytics::AnalyticsCommonParameters::ResetForTests();
    Debugger::ResetForTests();
    platform::Prefs::Reset();
    platform::SystemInfo::Reset();
    Interactions().clear();
}

// The figure is written in kB: 1024 MB becomes 1048576 kB and 1023 MB becomes 1047552 kB, the two
// sides of the support limit tested below.
std::string MemInfo(int32_t megabytes) { return "MemTotal: " + std::to_string(megabytes * 1024) + " kB\n"; }

// One run of the program: save data and analytics on the facade, then the service.
class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        store = std::make_shared<platform::MemoryPreferenceStore>();
        platform::Prefs::SetStore(store);
        UseMemory(4096);
        Debugger::Init();
        // Subscribed before the services start, so their start-up lines are captured too. The
        // callback holds this fixture, and TearDown resets the Debugger before the fixture goes
        // away.
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        StartServices();
    }
    void TearDown() override {
        StopServices();
        ResetStatics();
    }

    // Initialise logs m_supported, so the memory figure has to be in place before MakeService runs
    // it.
    static void UseMemory(int32_t megabytes) {
        platform::SystemInfo::SetMemInfoSource([megabytes] { return std::optional<std::string>(MemInfo(megabytes)); });
    }

    // The facade gets raw pointers, while the fixture's unique_ptrs own the objects. Calling this
    // again after StopServices imitates the next run of the program over the same preference
    // store.
    void StartServices() {
        saveData = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        saveData->Initialise(nullptr, {});
        Umbrella::InitialiseCoreUmbrella(nullptr, saveData.get(), nullptr, nullptr, {}, nullptr, nullptr, nullptr,
                                         {}, nullptr, {});
        analytics = std::make_unique<AnalyticsManager>();
        auto providerHost = engine::GameObject::Create("Provider");
        analytics->RegisterProvider(engine::Handle<BaseProvider>(providerHost->AddComponent<InteractionProvider>()));
        Umbrella::InitialiseAnalyticsUmbrella(analytics.get());
    }
    // The facade is cleared first, because it holds raw pointers to the two objects freed after
    // it. TearDown may call this a second time; the pointers are then already null.
    void StopServices() {
        Umbrella::ResetForTests();
        analytics.reset();
        saveData.reset();
    }

    // Each call replaces manager, so Played and PlayedAt report on the newest service. The
    // returned reference is valid until the scene object is destroyed, which the loops do at the
    // end of each round.
    HapticsManager& MakeService() {
        auto object = engine::GameObject::Create("Haptics");
        manager = object->AddComponent<HapticsManager>();
        manager->Initialise();
        VLHaptics::Haptics::InitialiseHapticsUmbrella(manager);
        return *manager;
    }

    // Gives the pulses as HapticType numbers, in the order the back end keeps them. A back end
    // other than DesktopHaptics yields an empty list.
    std::vector<int32_t> Played() const {
        std::vector<int32_t> types;
        if (auto* desktop = dynamic_cast<DesktopHaptics*>(manager->BackEnd()))
            for (const auto& pulse : desktop->Pulses()) types.push_back(pulse.type);
        return types;
    }
    std::vector<double> PlayedAt() const {
        std::vector<double> times;
        if (auto* desktop = dynamic_cast<DesktopHaptics*>(manager->BackEnd()))
            for (const auto& pulse : desktop->Pulses()) times.push_back(pulse.realtime);
        return times;
    }
    static void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame before the cast truncates. A quotient such as 0.3
        // / 0.02 can come out just under 15 and would otherwise lose a frame.
        const int frames = static_cast<int>(seconds / kDt + 0.5);
        for (int i = 0; i < frames; ++i) engine::Engine::Step(kDt);
    }
    int Lines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    std::shared_ptr<platform::MemoryPreferenceStore> store;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> saveData;
    std::unique_ptr<AnalyticsManager> analytics;
    engine::Handle<HapticsManager> manager;
    std::vector<std::string> lines;
};

TEST_F(HapticsTest, TheSwitchStartsOnIsSavedAndReported) {
    HapticsManager& haptics = MakeService();
    EXPECT_TRUE(haptics.Enabled());
    EXPECT_TRUE(haptics.Supported());
    EXPECT_EQ(Lines("MESSAGE HAPTICS :: Initialise() m_supported: True"), 1);

    Umbrella::Haptics()->SetEnabled(false);
    EXPECT_FALSE(Umbrella::Haptics()->GetEnabled());
    EXPECT_EQ(Lines("Enabled set: False"), 1);
    ASSERT_EQ(Interactions().size(), 1u);
    EXPECT_EQ(Interactions()[0].context, "Haptics");
    EXPECT_EQ(Interactions()[0].action, "TOGGLED");
    EXPECT_EQ(Interactions()[0].value, 0);

    // The next run reads what reached the disk.
    saveData->Save();
    engine::Object::DestroyImmediate(manager->gameObject());
    StopServices();
    // Drops whatever was not written out, so the switch can read as off in the next run only if
    // the Save above stored it.
    store->DiscardUnsaved();
    StartServices();
    EXPECT_FALSE(MakeService().Enabled());
    manager->SetHapticsEnable(true);
    EXPECT_EQ(Interactions().back().value, 1);

    // Without save data the switch is simply on.
    engine::Object::DestroyImmediate(manager->gameObject());
    StopServices();
    EXPECT_TRUE(MakeService().Enabled());
}

TEST_F(HapticsTest, PulsesReachTheDeviceOnlyWhenOnAndSupported) {
    struct Case {
        bool enabled;
        int32_t memoryMB;
        bool played;
    };
    // 1024 MB is the lowest supported amount and 1023 MB is refused. The four expected pulses are
    // one from Trigger and three from the burst, which completes after three gaps of 0.1 s, just
    // as the 0.3 s of play end.
    for (const Case& c : {Case{true, 4096, true}, Case{true, 1024, true}, Case{true, 1023, false},
                          Case{false, 4096, false}}) {
        UseMemory(c.memoryMB);
        HapticsManager& haptics = MakeService();
        // Set in each round, because the switch lives in save data that outlasts the service.
        haptics.SetHapticsEnable(c.enabled);
        lines.clear();
        int completed = 0;
        haptics.Trigger(Type::HEAVY);
        haptics.TriggerBurst(3, 0.1f, Type::LIGHT, false, [&completed] { ++completed; });
        Play(0.3);
        EXPECT_EQ(haptics.Supported(), c.memoryMB >= 1024) << c.memoryMB;
        EXPECT_EQ(Played().size(), c.played ? 4u : 0u) << c.memoryMB << " " << c.enabled;
        // Refused pulses still log and bursts still complete.
        EXPECT_EQ(Lines("Trigger() type: HEAVY"), 1);
        EXPECT_EQ(Lines("Trigger() type: LIGHT"), 3);
        EXPECT_EQ(completed, 1);
        engine::Object::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(HapticsTest, BurstsRampTheirIntensityAndCompleteAfterTheLastGap) {
    struct Case {
        Type type;
        Dir dir;
        int32_t count;
        std::vector<int32_t> played;
    };
    // The ramp runs from LIGHT (1) over MEDIUM (2) to HEAVY (3): with five pulses the ends take
    // the outer values and the three between them take 2. SELECTION (0) and SUCCESS (5) are
    // repeated unchanged whatever the direction, and a burst of one plays its starting type.
    const std::vector<Case> cases = {
        {Type::LIGHT, Dir::Ascending, 5, {1, 2, 2, 2, 3}},
        {Type::HEAVY, Dir::Descending, 5, {3, 2, 2, 2, 1}},
        {Type::MEDIUM, Dir::Flat, 3, {2, 2, 2}},
        {Type::SELECTION, Dir::Ascending, 5, {0, 0, 0, 0, 0}},
        {Type::SUCCESS, Dir::Ascending, 5, {5, 5, 5, 5, 5}},
        {Type::LIGHT, Dir::Ascending, 1, {1}},
    };
    for (const Case& c : cases) {
        HapticsManager& haptics = MakeService();
        int completed = 0;
        haptics.TriggerBurst(c.count, 0.1f, c.type, c.dir, false, [&completed] { ++completed; });
        // Five pulses fall at 0, 0.1, 0.2, 0.3 and 0.4 s, and completion follows at 0.5 s, after a
        // gap behind the last pulse. One frame earlier, at 0.48 s, the pulses have all played but
        // nothing has completed.
        Play(0.1 * c.count - kDt);
        EXPECT_EQ(Played(), c.played) << static_cast<int>(c.type);
        EXPECT_EQ(completed, 0);
        Play(kDt);
        EXPECT_EQ(completed, 1);
        engine::Object::DestroyImmediate(manager->gameObject());
    }

    HapticsManager& haptics = MakeService();
    lines.clear();
    haptics.TriggerBurst(5, 0.1f, Type::LIGHT, Dir::Ascending);
    EXPECT_EQ(Lines("TriggerBurst() hapticBurstAmount: 5, timeBetweenHapticsBurst: 0.1"), 1);
    std::vector<double> at = PlayedAt();
    Play(0.5);
    at = PlayedAt();
    ASSERT_EQ(at.size(), 5u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.1, 1e-6);

    bool completedAtOnce = false;
    // An empty burst completes inside the call, with no frame stepped.
    haptics.TriggerBurst(0, 0.1f, Type::MEDIUM, false, [&completedAtOnce] { completedAtOnce = true; });
    EXPECT_TRUE(completedAtOnce);

    // Only the newest burst can be stopped; its completion never comes.
    int stoppedCompleted = 0;
    haptics.TriggerBurst(4, 0.1f, Type::HEAVY, false, [&stoppedCompleted] { ++stoppedCompleted; });
    haptics.StopBurstHaptics();
    EXPECT_EQ(Lines("Stopping Burst Haptics"), 1);
    // A second stop finds no burst and logs nothing, so the count stays at one.
    haptics.StopBurstHaptics();
    EXPECT_EQ(Lines("Stopping Burst Haptics"), 1);
    Play(1.0);
    EXPECT_EQ(stoppedCompleted, 0);
}

TEST_F(HapticsTest, ContinuousRunsPulseInGroupsUntilTheirTimedStop) {
    HapticsManager& haptics = MakeService();
    int finished = 0;
    int refusedFinished = 0;
    // The times are total, group length and pause. Pulses come every 0.06 s while the 0.2 s group
    // lasts: 0, 0.06, 0.12 and 0.18. The group ends at 0.24, and the 0.5 s pause puts the next
    // pulse at 0.74. The second group ends at 0.98, so the stop at 1.0 falls into its pause.
    haptics.TriggerForDuration(Type::LIGHT, 1.0f, 0.2f, 0.5f, false, [&finished] { ++finished; });
    EXPECT_EQ(Lines("TriggerWithDuration() and type: LIGHT started"), 1);
    // A second run while one goes on is refused for good.
    Umbrella::Haptics()->TriggerForDuration(Type::HEAVY, 0.1f, 0.0f, 0.0f, false,
                                            [&refusedFinished] { ++refusedFinished; });
    EXPECT_EQ(Lines("ERROR HAPTICS :: Haptics already running and cannot start another one"), 1);

    Play(1.0 - kDt);
    EXPECT_EQ(finished, 0);
    Play(kDt);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Lines("Stopping Continuous Haptics"), 1);
    EXPECT_FALSE(haptics.IsContinuousRunning());

    const std::vector<double> at = PlayedAt();
    const std::vector<double> expected = {0.0, 0.06, 0.12, 0.18, 0.74, 0.80, 0.86, 0.92};
    ASSERT_EQ(at.size(), expected.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[0], expected[i], 1e-6) << i;
    EXPECT_EQ(Played(), std::vector<int32_t>(8, 1));

    // A further second without pulses shows that the stop was final and that the refused run was
    // dropped, not queued.
    Play(1.0);
    EXPECT_EQ(PlayedAt().size(), expected.size());
    EXPECT_EQ(refusedFinished, 0);

    // Without a total the run goes on until stopped: each pulse is followed by
    // 0.06 s and an empty pause, which still lasts one frame.
    haptics.TriggerForDuration(Type::MEDIUM);
    // A pulse thus comes every 0.06 + 0.02 = 0.08 s. The 0.62 s played here hold those from 0 to
    // 0.56 s, eight in all; the ninth would be due at 0.64 s.
    Play(0.64 - kDt);
    EXPECT_EQ(PlayedAt().size(), expected.size() + 8);
    Umbrella::Haptics()->StopAllHaptics();
    Play(0.6);
    EXPECT_EQ(PlayedAt().size(), expected.size() + 8);
}

TEST_F(HapticsTest, TheTimedStopOfAnOlderRunLeavesANewerRunGoing) {
    HapticsManager& haptics = MakeService();
    int olderFinished = 0;
    haptics.TriggerForDuration(Type::LIGHT, 1.0f, 0.0f, 0.0f, false, [&olderFinished] { ++olderFinished; });
    Play(0.2);
    haptics.StopContinuousHaptics();
    haptics.TriggerForDuration(Type::HEAVY);
    Play(1.0);  // the older run's stop came due at 1.0

    // The older run completes exactly once, and its late stop neither ends the newer run nor logs
    // a second line beside that of the manual stop.
    EXPECT_EQ(olderFinished, 1);
    EXPECT_TRUE(haptics.IsContinuousRunning());
    EXPECT_EQ(Lines("Stopping Continuous Haptics"), 1);
    const size_t before = Played().size();
    // The newer run is 1.0 s old here and pulses every 0.08 s, so its next pulses fall at 1.04 and
    // 1.12 s of its own time, the second on the last frame played.
    Play(0.12);
    EXPECT_EQ(Played().size(), before + 2);
    EXPECT_EQ(Played().back(), static_cast<int32_t>(Type::HEAVY));
}

TEST_F(HapticsTest, TimedBurstsPlayShortRunsAndRefuseOverlaps) {
    HapticsManager& haptics = MakeService();
    int completed = 0;
    // Runs of 0.12 s (two pulses), 0.1 s apart after each run.
    haptics.TriggerBurst(3, 0.12f, 0.1f, Type::LIGHT, Dir::Ascending, false, [&completed] { ++completed; });
    // A run and its gap take 0.22 s, so three of them end at 0.66 s. The ramp moves on per run,
    // not per pulse, which is why 1, 2 and 3 appear in pairs.
    Play(0.66 - kDt);
    EXPECT_EQ(Played(), (std::vector<int32_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(completed, 0);
    Play(kDt);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Lines("already running"), 0);

    // Without a gap the next run is due as the last one stops, and is refused.
    haptics.TriggerBurst(2, 0.12f, 0.0f, Type::MEDIUM);
    Play(0.5);
    EXPECT_EQ(Lines("already running"), 1);
}

TEST_F(HapticsTest, PressingAnInteractiveControlGivesASelectionPulse) {
    struct Case {
        const char* name;
        bool selectable;
        const char* tag;
        bool enabled;
        bool autoTrigger;
        bool pressed;
        bool pulse;
    };
    // The first row meets each condition, and every later row breaks one: the opt-out tag, no
    // Selectable, haptics switched off, auto trigger off, and no press. One broken condition is
    // enough to suppress the pulse.
    const std::vector<Case> cases = {
        {"PlayButton", true, "Untagged", true, true, true, true},
        {"QuietButton", true, "DontTriggerHaptic", true, true, true, false},
        {"Backdrop", false, "Untagged", true, true, true, false},
        {"OffButton", true, "Untagged", false, true, true, false},
        {"NoAutoButton", true, "Untagged", true, false, true, false},
        {"IdleButton", true, "Untagged", true, true, false, false},
    };
    for (const Case& c : cases) {
        HapticsManager& haptics = MakeService();
        haptics.SetHapticsEnable(c.enabled);
        Umbrella::Haptics()->SetAutoTriggerOnUIClick(c.autoTrigger);
        auto eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::UI::EventSystem>();
        // The press selects the control under it before Update.
        auto canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::UI::Canvas>();
        auto control = engine::GameObject::Create(c.name);
        control->transform()->SetParent(canvas->transform(), false);
        control->SetTag(c.tag);
        // The control fills the canvas, so the press at 10, 10 lands on it.
        control->AddComponent<engine::UI::RectTransform>()->SetFullStretch();
        control->AddComponent<engine::UI::Image>();
        if (c.selectable) control->AddComponent<engine::UI::Selectable>();
        lines.clear();

        if (c.pressed) engine::Input::FeedPointer(0, engine::PointerAction::Down, 10.0f, 10.0f);
        Play(kDt);
        Play(kDt);  // held: no second pulse
        if (c.pulse) {
            EXPECT_EQ(Played(), std::vector<int32_t>{0}) << c.name;
            EXPECT_EQ(Lines(std::string("HAPTICS :: ") + c.name), 1) << c.name;
        } else {
            EXPECT_TRUE(Played().empty()) << c.name;
            EXPECT_EQ(Lines("Trigger() type: SELECTION"), 0) << c.name;
        }
        // The release and the frame after it end the press while this round's objects still exist,
        // so the next round begins with the pointer up.
        engine::Input::FeedPointer(0, engine::PointerAction::Up, 10.0f, 10.0f);
        Play(kDt);
        engine::Object::DestroyImmediate(manager->gameObject());
        engine::Object::DestroyImmediate(eventSystem->gameObject());
        engine::Object::DestroyImmediate(canvas.get());
    }

    // No event system: no pulse.
    MakeService();
    engine::Input::FeedPointer(0, engine::PointerAction::Down, 10.0f, 10.0f);
    Play(kDt);
    EXPECT_TRUE(Played().empty());
}

TEST_F(HapticsTest, DestroyingTheServiceStopsItsTasksWithoutCallbacks) {
    HapticsManager& haptics = MakeService();
    int calls = 0;
    // Starts one task of each kind, so both have a completion pending when the service is
    // destroyed.
    haptics.TriggerForDuration(Type::LIGHT, 0.5f, 0.0f, 0.0f, false, [&calls] { ++calls; });
    haptics.TriggerBurst(5, 0.1f, Type::MEDIUM, false, [&calls] { ++calls; });
    ZUDiru::Umbrella::HapticsAccess* access = Umbrella::Haptics();
    engine::Object::DestroyImmediate(manager->gameObject());
    Play(1.0);
    EXPECT_EQ(calls, 0);
    // The facade outlives the service and answers neutral values.
    access->Trigger(Type::HEAVY);
    EXPECT_FALSE(access->GetEnabled());
    EXPECT_FALSE(access->GetSupported());
}

// The start-up object runs both installers: localisation in its first half,
// haptics after the splash on a surviving "Haptics" object.
TEST_F(HapticsTest, InstallersPublishBothServicesDuringStartUp) {
    // Start-up creates its own services, so the fixture's are taken off the facade first, and
    // installers registered earlier are cleared.
    StopServices();
    ZUDiru::Bootstrap::ClearInstallers();
    RegisterPresentationInstallers();
    ZUDiru::Bootstrap::RegisterFirstScene();
    engine::Engine::Boot("Bootstrap");
    ASSERT_NE(Umbrella::Localisation(), nullptr);
    EXPECT_EQ(Umbrella::Localisation()->GetLocalisedString("Generic.GameName"), "Timber Tumble");
    // Waits without fixing the length of the splash: at most 150 steps of 0.1 s, or 15 s, ending
    // as soon as the service is published. The 20 further steps give 2 s in which the object has
    // to stay alive.
    for (int i = 0; i < 150 && !Umbrella::Haptics(); ++i) engine::Engine::Step(0.1);
    ASSERT_NE(Umbrella::Haptics(), nullptr);
    EXPECT_TRUE(Umbrella::Haptics()->GetEnabled());
    for (int i = 0; i < 20; ++i) engine::Engine::Step(0.1);
    auto object = engine::GameObject::Find("Haptics");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->GetComponent<HapticsManager>());
    engine::Engine::Shutdown();
    ZUDiru::Bootstrap::ClearInstallers();
    ZUDiru::Events::CoreEvents::ResetForTests();
}

}  // namespace

// Fault: the desktop back end kept every pulse of a session, without limit.
TEST_F(HapticsTest, TheDesktopBackEndKeepsOnlyTheLatestPulses) {
    DesktopHaptics desktop;
    const int32_t total = static_cast<int32_t>(DesktopHaptics::MAX_KEPT_PULSES) + 44;
    // Each pulse carries its index as its type, so dropping the oldest 44, numbers 0 to 43, leaves
    // 44 at the front.
    for (int32_t i = 0; i < total; ++i) desktop.Trigger(i);
    ASSERT_EQ(desktop.Pulses().size(), DesktopHaptics::MAX_KEPT_PULSES);
    EXPECT_EQ(desktop.Pulses().front().type, 44);
    EXPECT_EQ(desktop.Pulses().back().type, total - 1);
    desktop.ClearPulses();
    desktop.Trigger(7);
    ASSERT_EQ(desktop.Pulses().size(), 1u);
    EXPECT_EQ(desktop.Pulses().front().type, 7);
}
