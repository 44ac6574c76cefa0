#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/ads/AdEvents.h"
#include "core/ads/AdSystemBase.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreInputInterface.h"
#include "core/facade/Umbrella.h"
#include "core/input/VLInputController.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using engine::PointerAction;
using VLAds::Ads::AdEvents;
using ZUDiru::Bootstrap;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;
using ZUDiru::Input::VLInputController;

namespace {

// Stands in for a shown pop-up: the gate only compares pop-ups, so a test
// pop-up is an address whose kind the matcher below knows.
struct FakePopUp {
    std::string kind;
};
ZUDiru::UI::PopUpBase* AsPopUp(FakePopUp& popUp) { return reinterpret_cast<ZUDiru::UI::PopUpBase*>(&popUp); }

// A pop-up is of a template's type when its kind is the template's name.
bool SameKind(ZUDiru::UI::PopUpBase* popUp, const engine::Handle<engine::GameObject>& popUpTemplate) {
    return popUpTemplate && reinterpret_cast<FakePopUp*>(popUp)->kind == popUpTemplate->name();
}

struct Reading {
    bool down, held, up;
};

// Reads the facade's input queries for finger 0 in every frame's update.
class Probe : public engine::Behaviour {
public:
    std::vector<Reading> readings;

protected:
    void Update() override {
        Umbrella::CoreAccess* core = Umbrella::Core();
        readings.push_back({core->GetMouseButtonDown(0), core->GetMouseButton(0), core->GetMouseButtonUp(0)});
    }
};

class InputGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        VLInputController::SetPopUpMatchesTemplate(&SameKind);
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        CoreEvents::ResetForTests();
        AdEvents::ResetForTests();
        VLAds::Ads::AdSystemBase::ResetForTests();
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        VLInputController::SetPopUpMatchesTemplate(nullptr);
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    // A start-up object with an input plug-in (unless withInput is false), then a probe.
    void Start(bool withInput, int32_t fingers = 1, bool stopDuringAds = true) {
        engine::Handle<engine::GameObject> go = engine::GameObject::Create("Bootstrap");
        go->SetActive(false);
        bootstrap = go->AddComponent<Bootstrap>();
        if (withInput) {
            auto input = go->AddComponent<ZUDiru::Interface::CoreInputInterface>();
            input->SetMaxFingerCount(fingers);
            input->SetStopInputDuringAds(stopDuringAds);
            blockingTemplate = engine::GameObject::Create("PopUpForceConnection");
            input->SetPopUpsToStopInput({blockingTemplate, engine::Handle<engine::GameObject>()});
            bootstrap->SetInputInterface(input);
        }
        go->SetActive(true);
        probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
        engine::Engine::Step(0.1);
        probe->readings.clear();
    }

    // One frame with the finger's action fed before it (none for a plain frame).
    Reading Frame(std::optional<PointerAction> action = std::nullopt) {
        if (action) engine::Input::FeedPointer(0, *action, 10.0f, 10.0f);
        engine::Engine::Step(0.1);
        return probe->readings.back();
    }
    // A tap: the frame it goes down, then the frame it comes up.
    std::pair<Reading, Reading> Tap() {
        Reading down = Frame(PointerAction::Down);
        Reading up = Frame(PointerAction::Up);
        return {down, up};
    }
    static bool Seen(const std::pair<Reading, Reading>& tap) {
        return tap.first.down && tap.first.held && !tap.first.up && tap.second.up && !tap.second.held &&
               !tap.second.down;
    }
    static bool Hidden(const std::pair<Reading, Reading>& tap) {
        return !tap.first.down && !tap.first.held && !tap.second.up;
    }
    int Lines(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    engine::Handle<Bootstrap> bootstrap;
    engine::Handle<engine::GameObject> blockingTemplate;
    engine::Handle<Probe> probe;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(InputGateTest, TheGateExistsOnlyWithAnInputPlugInAndSurvivesSceneLoads) {
    Start(false);
    EXPECT_FALSE(bootstrap->GetInputController());
    EXPECT_FALSE(engine::GameObject::Find(VLInputController::OBJECT_NAME));
    EXPECT_FALSE(Frame(PointerAction::Down).down);  // the facade answers false without a gate

    TearDown();
    SetUp();
    Start(true);
    engine::Handle<VLInputController> gate = bootstrap->GetInputController();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->gameObject()->name(), "VLInputController");
    EXPECT_EQ(gate->gameObject()->scene(), engine::SceneManager::PersistentScene());
    EXPECT_TRUE(Seen(Tap()));
    // Held across frames, down and up for one frame each.
    EXPECT_TRUE(Frame(PointerAction::Down).down);
    Reading held = Frame();
    EXPECT_TRUE(held.held);
    EXPECT_FALSE(held.down);
    EXPECT_TRUE(Frame(PointerAction::Up).up);
    EXPECT_FALSE(Frame().up);
}

TEST_F(InputGateTest, ABlockingPopUpHidesTouchesUntilItCloses) {
    Start(true);
    FakePopUp blocking{"PopUpForceConnection"};
    FakePopUp other{"PopUpInfo"};

    CoreEvents::SendPopupShownEvent(AsPopUp(other));
    EXPECT_TRUE(Seen(Tap())) << "a pop-up of another type does not block";

    CoreEvents::SendPopupShownEvent(AsPopUp(blocking));
    EXPECT_TRUE(Hidden(Tap())) << "not even in the frame the finger went down";
    CoreEvents::SendPopupClosedEvent(AsPopUp(other));
    EXPECT_TRUE(Hidden(Tap())) << "closing another pop-up leaves the blocking one";
    CoreEvents::SendPopupClosedEvent(AsPopUp(blocking));
    EXPECT_TRUE(Seen(Tap()));

    // Without a way to compare pop-ups nothing blocks.
    VLInputController::SetPopUpMatchesTemplate(nullptr);
    CoreEvents::SendPopupShownEvent(AsPopUp(blocking));
    EXPECT_TRUE(Seen(Tap()));
}

TEST_F(InputGateTest, FullScreenAdsHideTouchesWhenTheSwitchIsOn) {
    for (bool stopDuringAds : {true, false}) {
        SCOPED_TRACE(stopDuringAds ? "stop during ads" : "touches keep flowing");
        TearDown();
        SetUp();
        Start(true, 1, stopDuringAds);

        AdEvents::SendAdStartedShowEvent();
        EXPECT_EQ(Hidden(Tap()), stopDuringAds);
        EXPECT_EQ(Seen(Tap()), !stopDuringAds);
        AdEvents::SendAdShownEvent("level_end");
        EXPECT_TRUE(Seen(Tap()));

        AdEvents::SendAdStartedShowEvent();
        AdEvents::SendAdFailedShowEvent();
        EXPECT_TRUE(Seen(Tap()));
    }
}

TEST_F(InputGateTest, AFinishedAdDropsTheHeldFingerAndAnyClosingPopUpClearsTheAdFlag) {
    Start(true);
    // A finger held through the ad does not count as held afterwards.
    Frame(PointerAction::Down);
    AdEvents::SendAdStartedShowEvent();
    EXPECT_FALSE(Frame().held);
    AdEvents::SendAdShownEvent("level_end");
    EXPECT_FALSE(Frame().held);
    EXPECT_FALSE(Frame(PointerAction::Up).up);

    // Closing any pop-up clears the flag, also while the ad is still on screen.
    FakePopUp other{"PopUpInfo"};
    AdEvents::SendAdStartedShowEvent();
    EXPECT_TRUE(Hidden(Tap()));
    CoreEvents::SendPopupClosedEvent(AsPopUp(other));
    EXPECT_TRUE(Seen(Tap()));
}

// Fault: closing a pop-up while an ad was on screen let the ad's touches through to the game.
TEST_F(InputGateTest, APopUpClosingWhileAnAdIsShowingKeepsTouchesHidden) {
    Start(true);
    FakePopUp other{"PopUpInfo"};
    AdEvents::SendAdStartedShowEvent();
    VLAds::Ads::AdSystemBase::s_isAdShowing = true;
    CoreEvents::SendPopupClosedEvent(AsPopUp(other));
    EXPECT_TRUE(Hidden(Tap()));
    // The ad's own answer still releases the gate.
    VLAds::Ads::AdSystemBase::s_isAdShowing = false;
    AdEvents::SendAdShownEvent("level_end");
    EXPECT_TRUE(Seen(Tap()));
}

// Fault: a finger index below 0 or at the finger count read outside the arrays.
TEST_F(InputGateTest, AFingerOutsideTheConfiguredCountAnswersFalseWithAnErrorLine) {
    Start(true, 2);
    engine::Input::FeedPointer(0, PointerAction::Down, 1.0f, 1.0f);
    engine::Input::FeedPointer(1, PointerAction::Down, 2.0f, 2.0f);
    engine::Input::FeedPointer(2, PointerAction::Down, 3.0f, 3.0f);
    engine::Engine::Step(0.1);
    VLInputController* gate = bootstrap->GetInputController().get();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->GetMouseButton(0));
    EXPECT_TRUE(gate->GetMouseButton(1));
    lines.clear();
    for (int32_t finger : {-1, 2, 3, -2147483647 - 1}) {
        SCOPED_TRACE(finger);
        EXPECT_FALSE(gate->GetMouseButton(finger));
        EXPECT_FALSE(gate->GetMouseButtonDown(finger));
        EXPECT_FALSE(Umbrella::Core()->GetMouseButtonUp(finger));
        EXPECT_EQ(Lines("ERROR DEFAULT :: Finger Index is not valid: " + std::to_string(finger)), 3);
    }

    // One finger configured: finger 1 is already outside.
    TearDown();
    SetUp();
    Start(true, 1);
    lines.clear();
    EXPECT_FALSE(bootstrap->GetInputController()->GetMouseButtonDown(1));
    EXPECT_EQ(Lines("Finger Index is not valid: 1"), 1);
}

TEST_F(InputGateTest, ADestroyedGateStopsListening) {
    Start(true);
    engine::Handle<VLInputController> gate = bootstrap->GetInputController();
    engine::Object::DestroyImmediate(gate->gameObject());
    FakePopUp blocking{"PopUpForceConnection"};
    CoreEvents::SendPopupShownEvent(AsPopUp(blocking));
    AdEvents::SendAdStartedShowEvent();
    AdEvents::SendAdShownEvent("home");
    EXPECT_EQ(CoreEvents::PopupShown.HandlerCount(), 0u);
    EXPECT_FALSE(Frame(PointerAction::Down).down);
}
