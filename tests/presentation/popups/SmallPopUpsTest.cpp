/*
 * Tests the info pop-up, the force-connection pop-up and the input gate through the same facade
 * calls and engine frames that the program uses. SetUp registers a template for each pop-up and
 * hands the loaded templates to the core UI plug-in, from which the facade shows them. Each test
 * opens pop-ups, presses or steps frames, and watches the callbacks, the active count or the gate.
 * Closing and disappearing are separate steps, so a frame is run before a pop-up is expected to be
 * gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/CoreEvents.h"
#include "core/facade/CoreAccess.h"
#include "core/facade/CoreInputInterface.h"
#include "core/input/VLInputController.h"
#include "core/facade/Umbrella.h"
#include "core/settings/GameSettings.h"
#include "core/settings/GameSettingsInterface.h"
#include "core/settings/GameSettingsManager.h"
#include "core/settings/IGameSettings.h"
#include "core/settings/game/Connectivity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "presentation/localisation/TextWrapper.h"
#include "presentation/popups/PopUpForceConnection.h"
#include "presentation/popups/PopUpInfo.h"
#include "tests/presentation/popups/PopUpTestKit.h"

using engine::GameObject;
using engine::Handle;
using ZUDiru::Umbrella;
using ZUDiru::Events::CoreEvents;
using ZUDiru::UI::PopUpBase;
using ZUDiru::UI::PopUpForceConnection;
using ZUDiru::UI::PopUpInfo;
using namespace VLGameSettings;
using namespace popuptest;

namespace {

constexpr const char* kInfo = "Tests/PopUp-Info";
constexpr const char* kForce = "Tests/PopUp-ForceConnection";

// A settings plug-in whose server returns whatever tree the test has put into it. The tree is null
// at first, so PublishSettings fills it before the manager starts.
class FixedSettingsInterface : public GameSettingsInterface {
public:
    class Source : public IGameSettings {
    public:
        void Initialise(Handle<GameSettingsInterface>) override {}
        void DoOnApplicationPause(bool) override {}
        std::shared_ptr<const GameSettings> GetGameSettings() override { return tree; }
        std::shared_ptr<const GameSettings> tree;
    };
    std::shared_ptr<IGameSettings> GetGameSettingsServer() override { return source; }
    // One shared source serves every request, so a tree set here is seen by whoever already holds
    // the server.
    std::shared_ptr<Source> source = std::make_shared<Source>();
};

// The force-connection check on, shown from the first play.
std::shared_ptr<const GameSettings> ForceConnectionOn() {
    // The snapshots are nested: the pop-up's settings go into connectivity, and connectivity goes
    // into the tree. Only the enabled flag is set; the other values keep their defaults.
    return MakeSnapshot<StoredGameSettings>([](StoredGameSettings& tree) {
        tree.SetConnectivity(MakeSnapshot<StoredConnectivity>([](StoredConnectivity& connectivity) {
            connectivity.SetForceConnectionPopup(
                MakeSnapshot<StoredForceConnectionPopup>([](auto& force) { force.SetEnabled(true); }));
        }));
    });
}

class SmallPopUpsTest : public PopUpTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because plugin() reads the interface that it creates.
        PopUpTest::SetUp();
        // Built by hand instead of with RegisterPopUp, since the info pop-up also needs a body
        // text to fill in or leave alone.
        engine::Templates::Register(kInfo, [] {
            using namespace engine::UI;
            auto body = UIFactory::CreateImage("PopUp-Info", nullptr, {1.0f, 0.97f, 0.9f, 1.0f}, {900, 700}, 48);
            auto info = body->gameObject()->AddComponent<PopUpInfo>();
            auto text = UIFactory::CreateText("Body", body->transform(), "Template body", 44,
                                              {0.35f, 0.22f, 0.12f, 1.0f}, {800, 400});
            // The wrapper sits on the text's own object, and the pop-up is given the wrapper,
            // through which BodyOf later reads the words.
            info->SetBodyText(text->gameObject()->AddComponent<VLLocalisation::Localisation::UITextWrapper>(text));
            return Handle<GameObject>(body->gameObject());
        });
        // Loading works by path, so each template is registered before it is loaded.
        plugin()->SetInfoPopUp(engine::Templates::Load(kInfo));
        // No animation is asked for, so clip lengths play no part in the frame counts below.
        RegisterPopUp<PopUpForceConnection>(kForce);
        plugin()->SetForceConnectionPopUp(engine::Templates::Load(kForce));
    }
    void TearDown() override {
        // The base goes first because its reset makes the umbrella let go of the settings manager,
        // which is destroyed only afterwards.
        PopUpTest::TearDown();
        settings.reset();
    }
    ZUDiru::Interface::CoreUIInterface* plugin() const { return coreUIInterface.get(); }

    // Called only by the test that needs the connection check. The tree is in place before
    // Initialise, and the umbrella gets a raw pointer, so the manager has to stay in the fixture.
    void PublishSettings() {
        settingsPlugin = GameObject::Create("Settings")->AddComponent<FixedSettingsInterface>();
        settingsPlugin->source->tree = ForceConnectionOn();
        settings = std::make_unique<GameSettingsManager>();
        settings->Initialise(settingsPlugin);
        Umbrella::InitialiseGameSettingsUmbrella(settings.get());
    }
    static std::string BodyOf(const Handle<PopUpInfo>& popUp) {
        return popUp && popUp->GetBodyText() ? popUp->GetBodyText()->GetText() : "<none>";
    }

    std::unique_ptr<GameSettingsManager> settings;
    Handle<FixedSettingsInterface> settingsPlugin;
};

}  // namespace

TEST_F(SmallPopUpsTest, TheInfoPopUpKeepsTheTemplatesBodyUnlessGivenAText) {
    int closes = 0;
    Umbrella::Core()->ShowPopUpInfo([&closes] { ++closes; }, "");
    // Just one info pop-up is open at this point, so a lookup by type is enough.
    Handle<PopUpInfo> kept = engine::Object::FindObjectOfType<PopUpInfo>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(BodyOf(kept), "Template body");
    EXPECT_EQ(kept->transform()->parent(), canvas->transform());

    Umbrella::Core()->ShowPopUpInfo([&closes] { ++closes; }, "Your progress is saved.");
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    // With two info pop-ups open, a lookup by type could return either. The newer one is the
    // canvas's last child, at index childCount - 1.
    Handle<PopUpInfo> given = canvas->transform()->GetChild(canvas->transform()->childCount() - 1)
                                  ->gameObject()->GetComponent<PopUpInfo>();
    EXPECT_EQ(BodyOf(given), "Your progress is saved.");

    given->OnClosedPopUpPressed();
    kept->OnClosedPopUpPressed();
    // Both callbacks have run before any frame is stepped; the frame below is for the pop-ups to
    // leave the active count.
    EXPECT_EQ(closes, 2);
    Frames(1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    // Without a canvas nothing shows and the caller is called back at once.
    plugin()->SetSceneCanvas({});
    Umbrella::Core()->ShowPopUpInfo([&closes] { ++closes; }, "");
    EXPECT_EQ(closes, 3);
}

TEST_F(SmallPopUpsTest, TheForcedConnectionPopUpIgnoresBackAndClosesSoonAfterTheDeviceIsOnline) {
    PublishSettings();
    platform::Reachability::SetInternetReachable(false);
    int closes = 0;
    // False means that the player may not start yet, and the pop-up is already up when the call
    // returns.
    EXPECT_FALSE(Umbrella::Core()->CheckForConnectionToPlay([&closes] { ++closes; }));
    Handle<PopUpForceConnection> popUp = engine::Object::FindObjectOfType<PopUpForceConnection>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);

    // A paused game still checks: the timer runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    // Thirty frames make 3 s offline, with Back pressed at frames 0, 7, 14, 21 and 28. Neither the
    // presses nor the time may close the pop-up.
    for (int i = 0; i < 30; ++i) {
        if (i % 7 == 0) CoreEvents::SendSystemBackPressedEvent();
        Frames(1);
    }
    EXPECT_TRUE(popUp);
    EXPECT_EQ(closes, 0);

    platform::Reachability::SetInternetReachable(true);
    int frames = 0;
    // The handle turns false when the pop-up is destroyed; the limit of 30 ends the loop if that
    // never happens.
    while (popUp && frames < 30) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(popUp);
    EXPECT_LE(frames, 11);  // within about a second
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    // The time scale is global, so it is put back before the test goes on.
    engine::Time::SetTimeScale(1.0f);

    // With no canvas to show it on, the gate lets the player play.
    plugin()->SetSceneCanvas({});
    platform::Reachability::SetInternetReachable(false);
    EXPECT_TRUE(Umbrella::Core()->CheckForConnectionToPlay([&closes] { ++closes; }));
    // The count stays at 1: when play is allowed the callback is not used, unlike ShowPopUpInfo,
    // which calls back when it has no canvas.
    EXPECT_EQ(closes, 1);
}

TEST_F(SmallPopUpsTest, ABlockingPopUpHoldsTheInputGateUntilItCloses) {
    Handle<GameObject> host = GameObject::Create("Input");
    auto input = host->AddComponent<ZUDiru::Interface::CoreInputInterface>();
    // Only the force-connection template is listed, so the info pop-up opened below leaves the
    // gate open.
    input->SetPopUpsToStopInput({plugin()->GetForceConnectionPopUp()});
    auto gate = GameObject::Create(ZUDiru::Input::VLInputController::OBJECT_NAME)
                    ->AddComponent<ZUDiru::Input::VLInputController>();
    gate->Initialise(input);

    Handle<PopUpInfo> info = PopUpBase::ShowPopup<PopUpInfo>(kInfo);
    EXPECT_FALSE(gate->IsBlocked());  // not of a blocking kind
    Handle<PopUpForceConnection> force = PopUpBase::ShowPopup<PopUpForceConnection>(kForce);
    EXPECT_TRUE(gate->IsBlocked());
    force->Close(false);
    EXPECT_TRUE(gate->IsBlocked());  // until its object is gone
    // One frame removes the closed object, and the gate opens without any further call.
    Frames(1);
    EXPECT_FALSE(gate->IsBlocked());
}
