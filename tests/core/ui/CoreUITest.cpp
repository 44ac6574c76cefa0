/*
 * These tests run CoreUI with a CoreUIInterface plug-in as its delegate, first directly, then
 * through the Umbrella facade and through Bootstrap. The canvas and the pop-up template live in
 * the plug-in; showing a pop-up goes on from there to a presenter function that the fixture
 * supplies. That presenter records the request, holds the close callback and returns a preset
 * answer, so a test decides when a pop-up closes and whether it counts as shown. Much of the state
 * is static, so the fixture resets it both before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreUIInterface.h"
#include "core/facade/Umbrella.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/SplashScreenInterface.h"
#include "core/ui/CoreUI.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Prefs.h"

using engine::GameObject;
using engine::Handle;
using ZUDiru::Umbrella;
using ZUDiru::Debugging::Debugger;
using ZUDiru::Events::CoreEvents;
using ZUDiru::Interface::CoreUIInterface;
using ZUDiru::UI::CoreUI;

namespace {

// One call to the presenter. The pointer is raw because it is compared for identity and not
// dereferenced.
struct Presented {
    GameObject* from;
    std::string text;
};

class CoreUITest : public ::testing::Test {
protected:
    // The canvas gets a parent so that a test can see which object is moved when the canvas is
    // made to survive scene loads. The presenter goes in last, after Reset has cleared the
    // previous one.
    void SetUp() override {
        Reset();
        platform::Prefs::SetStore(std::make_shared<platform::MemoryPreferenceStore>());
        Debugger::Init();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        Handle<GameObject> host = GameObject::Create("Plug-ins");
        plugin = host->AddComponent<CoreUIInterface>();
        root = GameObject::Create("UI Root");
        canvas = GameObject::Create("CoreCanvas");
        canvas->transform()->SetParent(root->transform());
        plugin->SetSceneCanvas(canvas);
        infoTemplate = GameObject::Create("PopUpInfo");
        plugin->SetInfoPopUp(infoTemplate);
        SetPresenter();
    }
    void SetPresenter() {
        CoreUI::SetInfoPopUpPresenter(
            [this](Handle<GameObject> from, std::function<void()> closed, const std::string& text) {
                // The close callback is stored, not called, so the pop-up stays open until a test
                // calls heldClose.
                presented.push_back({from.get(), text});
                heldClose = std::move(closed);
                return answer;
            });
    }
    void TearDown() override { Reset(); }
    // The presenter and the log subscription both capture the fixture, so they have to be dropped
    // before it is destroyed.
    static void Reset() {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        CoreEvents::ResetForTests();
        CoreUI::SetInfoPopUpPresenter(nullptr);
        ZUDiru::SplashScreen::SplashScreenInterface::ResetForTests();
        Debugger::ResetForTests();
        platform::Prefs::Reset();
    }
    // Searches all lines since SetUp, so within one test an earlier match also counts.
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    Handle<CoreUIInterface> plugin;
    Handle<GameObject> root;
    Handle<GameObject> canvas;
    Handle<GameObject> infoTemplate;
    std::vector<Presented> presented;
    std::function<void()> heldClose;
    // What the presenter returns: true for a pop-up that was made, false for one that was not.
    bool answer = true;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(CoreUITest, WithoutADelegateEveryOperationDoesNothing) {
    CoreUI coreUI;
    int changes = 0;
    CoreEvents::OnCanvasChanged.Subscribe([&changes] { ++changes; });
    EXPECT_FALSE(coreUI.ShowInfoPopUp([] {}, "text"));
    EXPECT_FALSE(coreUI.GetCanvas());
    coreUI.SetCanvas(canvas);
    coreUI.SetCanvasDontDestroy();
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(changes, 0);
    // The root is still in the active scene, so SetCanvasDontDestroy moved nothing.
    EXPECT_EQ(root->scene(), engine::SceneManager::GetActiveScene());

    // A delegate that has gone counts as none.
    coreUI.Initialise(plugin);
    // CoreUI still holds its delegate at this point and has to notice that the object behind it is
    // dead.
    engine::Object::DestroyImmediate(plugin->gameObject());
    EXPECT_FALSE(coreUI.GetCanvas());
    EXPECT_FALSE(coreUI.ShowInfoPopUp({}, ""));
}

TEST_F(CoreUITest, TheCanvasComesFromTheDelegate) {
    CoreUI coreUI;
    coreUI.Initialise(plugin);
    // The cast converts to the interface base, whose address may differ from that of the component
    // itself.
    EXPECT_EQ(coreUI.GetDelegate(), static_cast<CoreUI::IDelegate*>(plugin.get()));
    EXPECT_EQ(coreUI.GetCanvas().get(), canvas.get());

    int changes = 0;
    CoreEvents::OnCanvasChanged.Subscribe([&changes] { ++changes; });
    Handle<GameObject> other = GameObject::Create("OtherCanvas");
    coreUI.SetCanvas(other);
    EXPECT_EQ(coreUI.GetCanvas().get(), other.get());
    EXPECT_EQ(changes, 1);

    // OtherCanvas was created without a parent, so the canvas under the root goes back in before
    // the check on the root's scene.
    coreUI.SetCanvas(canvas);
    coreUI.SetCanvasDontDestroy();  // the canvas's parent survives scene loads
    EXPECT_EQ(root->scene(), engine::SceneManager::PersistentScene());
}

TEST_F(CoreUITest, TheInfoPopUpIsShownFromTheDelegatesTemplateByThePopUpLayer) {
    CoreUI coreUI;
    coreUI.Initialise(plugin);
    int closes = 0;
    EXPECT_TRUE(coreUI.ShowInfoPopUp([&closes] { ++closes; }, "Saved!"));
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].from, infoTemplate.get());
    EXPECT_EQ(presented[0].text, "Saved!");
    // Calling an empty std::function would throw, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(heldClose);
    heldClose();
    EXPECT_EQ(closes, 1);

    struct Case {
        const char* name;
        // Breaks one condition for showing a pop-up, after the loop has restored them all.
        std::function<void()> spoil;
        // Text expected in the log; an empty string skips that check. The log is not cleared
        // between cases, so each text has to differ from the others.
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no template", [this] { plugin->SetInfoPopUp({}); }, "CoreUI: no info pop-up template"},
        {"pop-up not made", [this] { answer = false; }, ""},
        {"no pop-up layer", [] { CoreUI::SetInfoPopUpPresenter(nullptr); }, "no pop-up layer to show the info pop-up"},
        {"failing pop-up layer",
         [] {
             // The exception must not leave ShowInfoPopUp: it becomes a false result and a log
             // line carrying the exception's text.
             CoreUI::SetInfoPopUpPresenter([](Handle<GameObject>, std::function<void()>, const std::string&) -> bool {
                 throw std::runtime_error("broken template");
             });
         },
         "showing the info pop-up failed: broken template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes whatever the previous case spoiled: the template, the answer and the presenter.
        plugin->SetInfoPopUp(infoTemplate);
        answer = true;
        SetPresenter();
        c.spoil();
        EXPECT_FALSE(coreUI.ShowInfoPopUp([] {}, ""));
        if (*c.line) {
            EXPECT_TRUE(Logged(c.line));
        }
    }
}

// Every caller of the facade's info pop-up gets its callback: when the pop-up
// closes, or at once when none could be shown.
TEST_F(CoreUITest, TheFacadeCallsBackAtOnceWhenNoInfoPopUpCouldBeShown) {
    CoreUI coreUI;
    coreUI.Initialise(plugin);
    Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, {}, nullptr, &coreUI, nullptr, {}, nullptr,
                                     {});
    Umbrella::CoreAccess* core = Umbrella::Core();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetCanvas().get(), canvas.get());

    int closes = 0;
    core->ShowPopUpInfo([&closes] { ++closes; }, "Body");
    // The pop-up counts as shown, so the callback waits for the close.
    EXPECT_EQ(closes, 0);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].text, "Body");
    heldClose();
    EXPECT_EQ(closes, 1);

    // With a refused pop-up nothing would ever close, so the callback runs inside the call itself
    // and closes goes from 1 to 2.
    answer = false;
    core->ShowPopUpInfo([&closes] { ++closes; });
    EXPECT_EQ(closes, 2);
}

TEST_F(CoreUITest, StartUpMakesTheCoreUIOverTheCoreUIPlugIn) {
    Handle<GameObject> go = GameObject::Create("Bootstrap");
    // The object stays inactive while it is wired, so that start-up on activation finds the
    // plug-in already set.
    go->SetActive(false);
    Handle<ZUDiru::Bootstrap> bootstrap = go->AddComponent<ZUDiru::Bootstrap>();
    bootstrap->SetCoreUIInterface(plugin);
    go->SetActive(true);
    ASSERT_NE(bootstrap->GetCoreUI(), nullptr);
    EXPECT_EQ(bootstrap->GetCoreUI()->GetDelegate(), static_cast<CoreUI::IDelegate*>(plugin.get()));
    Umbrella::CoreAccess* core = Umbrella::Core();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetCanvas().get(), canvas.get());
    Handle<GameObject> other = GameObject::Create("MainCanvas");
    core->SetCanvas(other);
    // The new canvas has travelled from the facade through CoreUI into the plug-in, which is where
    // it is stored.
    EXPECT_EQ(plugin->GetCanvas().get(), other.get());
}
