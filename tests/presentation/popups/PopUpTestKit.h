/*
 * Builds a small world in memory for pop-up tests: a canvas, save data, network settings, an
 * analytics hub and a journal of the events it passes on. PopUpTest::SetUp makes the services one
 * after another and publishes them through the Umbrella facade, while TearDown clears the
 * process-wide state before it destroys them. RegisterPopUp adds pop-up templates by path and, on
 * request, animates them with TestController's states. Tests then move time on with Frames and
 * look into the journal or the collected debugger lines for the outcome.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/BaseProvider.h"
#include "core/analytics/schemas/BaseSchema.h"
#include "core/analytics/schemas/OpenSchema.h"
#include "core/ads/AdEvents.h"
#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/events/UIEvents.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "core/input/VLInputController.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/save/SaveDataManager.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/ui/CoreUI.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/factory/UIFactory.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/system/Reachability.h"
#include "presentation/install/PresentationInstallers.h"
#include "presentation/popups/PopUpBase.h"
#include "presentation/popups/UIAnimator.h"

namespace popuptest {

using Table = ZUDiru::Utils::JsonTable;

// A missing key and a value that is not a string both give "", so a comparison with "" cannot tell
// them from a stored empty string.
inline std::string Text(const Table& table, const std::string& key) {
    auto found = table.find(key);
    if (found == table.end()) return "";
    const std::string* text = found->second.AsString();
    return text ? *text : "";
}

// Keeps what the analytics hub hands on, as (event name, table).
class JournalProvider : public VLAnalytics::Analytics::BaseProvider {
public:
    void StartSession() override {}
    void FlushSession() override {}
    void LogEventInternal(VLAnalytics::Analytics::BaseSchema& schema) override {
        events.emplace_back(schema.EventName(), schema.GetDataHastable());
    }
    // Matches come back as copies in order of arrival, one for each time the event was sent, and
    // the result is empty when the name never came up.
    std::vector<Table> Named(const std::string& name) const {
        std::vector<Table> out;
        for (const auto& [eventName, table] : events)
            if (eventName == name) out.push_back(table);
        return out;
    }
    // Holds names and tables by value, so entries stay readable once the schema has gone.
    std::vector<std::pair<std::string, Table>> events;
};

// Pop-ups of the tests' own kinds.
class TestPopUp : public ZUDiru::UI::PopUpBase {
public:
    TestPopUp() = default;
    TestPopUp(const TestPopUp&) = default;
};
// Differs from TestPopUp by type alone, which is enough for code that picks pop-ups by type.
class OtherPopUp : public ZUDiru::UI::PopUpBase {
public:
    OtherPopUp() = default;
    OtherPopUp(const OtherPopUp&) = default;
};

// Intro (0.5 s, rises from -100 to 0, then Idle), Idle (no clip), Outro
// (0.5 s, falls to -100), Slide (1 s, x from 0 to 100), Still (1 s, no
// curve), Auto (0.5 s, then Next by itself), Next (0.5 s).
inline std::shared_ptr<const engine::AnimatorController> TestController() {
    // At 0.1 s a frame, Slide moves 10 units in x and Intro rises 20 in y. Tests count frames
    // against these lengths, so changing a clip here shifts their limits. An exitTime of 1.0 with
    // a duration of 0 leaves at the clip's end without a blend.
    static const char* kJson = R"({"layers":[{"name":"Base Layer","defaultState":"Intro","states":[
        {"name":"Intro","length":0.5,"exit":{"to":"Idle","exitTime":1.0,"duration":0},
         "position":{"interpolation":"linear","keys":[{"time":0,"value":[0,-100,0]},{"time":0.5,"value":[0,0,0]}]}},
        {"name":"Idle","length":0,"loop":true},
        {"name":"Outro","length":0.5,
         "position":{"interpolation":"linear","keys":[{"time":0,"value":[0,0,0]},{"time":0.5,"value":[0,-100,0]}]}},
        {"name":"Slide","length":1.0,
         "position":{"interpolation":"linear","keys":[{"time":0,"value":[0,0,0]},{"time":1.0,"value":[100,0,0]}]}},
        {"name":"Still","length":1.0},
        {"name":"Auto","length":0.5,"exit":{"to":"Next","exitTime":1.0,"duration":0}},
        {"name":"Next","length":0.5}]}]})";
    std::string error;
    auto controller = engine::AnimatorController::Parse(kJson, "PopUpTest", &error);
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. After
    // a parse error the test goes on with an empty controller, and the message tells why.
    EXPECT_TRUE(controller) << error;
    return controller;
}

// WithoutOutro still gets a controller that has an Outro state; only the UI animator is not told
// of it.
enum class Animation { None, WithOutro, WithoutOutro };

// A pop-up template at the path: a panel with a T on its root and, when
// asked, an animator and a UI animator that knows Intro (and Outro).
template <class T>
void RegisterPopUp(const std::string& path, Animation animation = Animation::None) {
    // Path and animation are captured by value, so the builder can run after this call has
    // returned.
    engine::Templates::Register(path, [path, animation] {
        // "Tests/PopUp-Info" gives "PopUp-Info". Without a slash the search returns npos, and
        // adding 1 wraps to 0, so the whole path becomes the name.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        auto body = engine::UI::UIFactory::CreateImage(name, nullptr, {1.0f, 0.97f, 0.9f, 1.0f}, {900, 1100}, 48);
        engine::Handle<engine::GameObject> root(body->gameObject());
        root->AddComponent<T>();
        if (animation != Animation::None) {
            root->AddComponent<engine::Animator>(TestController());
            auto animator = root->AddComponent<ZUDiru::UI::UIAnimator>();
            // The first flag makes the state relative: its curve is added to the place where the
            // root stands.
            animator->AddState(ZUDiru::UI::PopUpBase::ANIM_INTRO, true, false);
            if (animation == Animation::WithOutro) animator->AddState(ZUDiru::UI::PopUpBase::ANIM_OUTRO, true, false);
        }
        return root;
    });
}

// A core canvas handed out by a core UI plug-in, save data, an analytics hub
// with a journalling provider, and the pop-up hooks, as the program has them.
class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing here as well as in TearDown guards against state left by a fixture that resets
        // fewer things.
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        ZUDiru::Debugging::Debugger::Init();
        // The handler writes into this fixture and must not outlive it; TearDown resets the
        // debugger before the members are destroyed.
        ZUDiru::Debugging::Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });

        engine::Handle<engine::GameObject> host = engine::GameObject::Create("Core UI");
        coreUIInterface = host->AddComponent<ZUDiru::Interface::CoreUIInterface>();
        canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas");
        // The plug-in gets its canvas before CoreUI is initialised with that plug-in.
        coreUIInterface->SetSceneCanvas(engine::Handle<engine::GameObject>(canvas->gameObject()));
        coreUI = std::make_unique<ZUDiru::UI::CoreUI>();
        coreUI->Initialise(coreUIInterface);

        save = std::make_unique<ZUDiru::SaveData::SaveDataManager>();
        save->Initialise(nullptr, {});
        network = std::make_unique<ZUDiru::Network::NetworkSettingsManager>();
        network->Initialise(coreUIInterface);
        // The umbrella receives raw pointers while the fixture keeps ownership, so it has to be
        // reset before these objects go. Services these tests do without are passed as null or
        // empty.
        ZUDiru::Umbrella::InitialiseCoreUmbrella(nullptr, save.get(), nullptr, nullptr, {}, nullptr, coreUI.get(),
                                                 network.get(), {}, nullptr, {});
        provider = engine::GameObject::Create("Provider")->AddComponent<JournalProvider>();
        hub = std::make_unique<VLAnalytics::Analytics::AnalyticsManager>();
        hub->Initialize({}, provider);
        ZUDiru::Umbrella::InitialiseAnalyticsUmbrella(hub.get());
        // Whatever the hub sent while starting is dropped, so the journal begins with the test's
        // own events.
        provider->events.clear();

        RegisterPopUpHooks();
        lines.clear();
    }
    void TearDown() override {
        // Reset comes first, while the services still exist, because the umbrella points at them.
        // They are then destroyed in the reverse order of their creation.
        Reset();
        hub.reset();
        network.reset();
        save.reset();
        coreUI.reset();
    }
    // SetUp and TearDown share this one list of process-wide state. A further static that a test
    // changes belongs here too, or it carries over into the next test of the same process.
    static void Reset() {
        engine::Engine::Reset();
        ZUDiru::Umbrella::ResetForTests();
        ZUDiru::Events::CoreEvents::ResetForTests();
        ZUDiru::UI::UIEvents::ResetForTests();
        VLAds::Ads::AdEvents::ResetForTests();
        ZUDiru::UI::PopUpBase::ResetForTests();
        ZUDiru::UI::CoreUI::SetInfoPopUpPresenter(nullptr);
        ZUDiru::Network::NetworkSettingsManager::SetShowForceConnectionPopUp(nullptr);
        ZUDiru::Input::VLInputController::SetPopUpMatchesTemplate(nullptr);
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        VLAnalytics::Analytics::AnalyticsManager::ResetForTests();
        VLAnalytics::Analytics::OpenSchema::ResetJoinKeysForTests();
        // Being online is the starting point, so a test that goes offline is undone here.
        platform::Reachability::SetInternetReachable(true);
        ZUDiru::Debugging::Debugger::ResetForTests();
        platform::Prefs::Reset();
    }

    // Looks for a case-sensitive part of a line among those collected since the last clear.
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // With the default step, a clip of 0.5 s takes about five frames.
    static void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(dt);
    }

    std::unique_ptr<ZUDiru::UI::CoreUI> coreUI;
    std::unique_ptr<ZUDiru::SaveData::SaveDataManager> save;
    std::unique_ptr<ZUDiru::Network::NetworkSettingsManager> network;
    std::unique_ptr<VLAnalytics::Analytics::AnalyticsManager> hub;
    // A handle tests false once its object is gone, which tests use to see that a pop-up has
    // really left.
    engine::Handle<JournalProvider> provider;
    engine::Handle<ZUDiru::Interface::CoreUIInterface> coreUIInterface;
    engine::Handle<engine::UI::Canvas> canvas;
    std::vector<std::string> lines;
};

}  // namespace popuptest
