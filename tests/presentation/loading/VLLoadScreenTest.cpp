/*
 * Checks that a load manager brings up a loading screen from a template and that the screen fills
 * its text from the localisation service. The fixture registers a template built in code, hands it
 * to the core object as the prefab and makes a canvas. A test then publishes localisation, or
 * leaves it out, before it initialises the gate, and steps the engine once so that the screen can
 * fill its label.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/debug/Debugger.h"
#include "core/facade/GameCoreInterface.h"
#include "core/facade/Umbrella.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/loading/VLLoadManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UIText.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/loading/VLLoadScreen.h"
#include "presentation/localisation/LocalisationAccess.h"
#include "presentation/localisation/TextManager.h"
#include "presentation/localisation/TextWrapper.h"

namespace {

using engine::Handle;
using VLGameCore::LoadGame::VLLoadManager;
using VLGameCore::LoadGame::VLLoadScreen;
using ZUDiru::Umbrella;

// What a loading-screen template needs: a VLLoadScreen whose text wrapper sits over a text.
Handle<engine::GameObject> BuildLoadingScreen() {
    using namespace engine::UI;
    // The root comes first because the label is parented to its transform. The wrapper sits on the
    // label's own object, while the screen sits on the root and reaches the label through that
    // wrapper.
    Handle<RectTransform> root = UIFactory::CreateStretched("LoadingScreen", nullptr);
    Handle<Text> label = UIFactory::CreateText("LoadingText", root->transform(), "", 48, engine::Color::white(),
                                               {800.0f, 120.0f});
    auto wrapper = label->gameObject()->AddComponent<VLLocalisation::Localisation::UITextWrapper>(label);
    root->gameObject()->AddComponent<VLLoadScreen>()->SetLoadingText(wrapper);
    return Handle<engine::GameObject>(root->gameObject());
}

class VLLoadScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
        // Registration has to precede the Load of the same path two lines below.
        engine::Templates::Register("Prefabs/LoadingScreen", BuildLoadingScreen);
        gameCore = engine::GameObject::Create("GameCore")->AddComponent<VLGameCore::Interface::GameCoreInterface>();
        gameCore->SetLoadingScreenPrefab(engine::Templates::Load("Prefabs/LoadingScreen"));
        canvas = engine::UI::UIFactory::CreateCanvas("CoreCanvas")->gameObject();
    }
    void TearDown() override {
        engine::Engine::Reset();
        Umbrella::ResetForTests();
        gate.reset();
        textManager.reset();
    }
    void PublishLocalisation() {
        textManager = std::make_shared<VLLocalisation::Localisation::TextManager>();
        textManager->Initialise();
        VLLocalisation::Localisation::InitialiseLocalisationUmbrella(textManager);
    }
    // The two bracketed markers keep a missing screen and a missing label apart from a label that
    // is present but empty, which gives "".
    std::string ScreenText() const {
        Handle<engine::GameObject> screen = gate->GetLoadScreen();
        if (!screen) return "<no screen>";
        auto text = screen->GetComponentInChildren<engine::UI::Text>();
        return text ? text->text() : "<no text>";
    }

    Handle<VLGameCore::Interface::GameCoreInterface> gameCore;
    Handle<engine::GameObject> canvas;
    std::shared_ptr<VLLocalisation::Localisation::TextManager> textManager;
    std::unique_ptr<VLLoadManager> gate;
};

}  // namespace

TEST_F(VLLoadScreenTest, TheScreenShowsTheLocalisedLoadingTextFromItsFirstFrame) {
    PublishLocalisation();
    gate = std::make_unique<VLLoadManager>();
    gate->Initialise(gameCore, canvas);
    ASSERT_TRUE(gate->GetLoadScreen());
    EXPECT_TRUE(gate->GetLoadScreen()->GetComponent<VLGameCore::LoadGame::VLLoadGameSettings>());
    EXPECT_EQ(ScreenText(), "");

    engine::Engine::Step(0.1);
    const std::string expected = Umbrella::Localisation()->GetLocalisedString(VLLoadScreen::LOADING_TEXT_KEY);
    // Without this check a missing key could pass unnoticed, since the screen and the expected
    // value would both be the fallback.
    EXPECT_NE(expected, "-KEY NOT FOUND-");
    EXPECT_EQ(ScreenText(), expected);
}

TEST_F(VLLoadScreenTest, WithoutLocalisationOrTextTheScreenStillComesUp) {
    gate = std::make_unique<VLLoadManager>();
    gate->Initialise(gameCore, canvas);
    engine::Engine::Step(0.1);
    // An empty string rather than "<no text>" shows that the label exists and was left unfilled.
    EXPECT_EQ(ScreenText(), "");

    // A screen template without a text: nothing to fill, nothing breaks.
    gate.reset();
    engine::Templates::Register("Prefabs/Bare", [] {
        Handle<engine::GameObject> bare = engine::GameObject::Create("Bare");
        bare->AddComponent<VLLoadScreen>();
        return bare;
    });
    // The prefab is swapped while no gate exists, so the next Initialise starts from the bare one.
    // Localisation is published this time, which leaves the absent text as the only gap.
    gameCore->SetLoadingScreenPrefab(engine::Templates::Load("Prefabs/Bare"));
    PublishLocalisation();
    gate = std::make_unique<VLLoadManager>();
    gate->Initialise(gameCore, canvas);
    engine::Engine::Step(0.1);
    EXPECT_TRUE(gate->GetLoadScreen());
}
