/*
 * Drives the screen stack with small test templates and checks what is on the stack, what is drawn
 * on top and which animation plays. Register() turns a ScreenSpec into a template, a push or
 * replace puts a clone of it under the canvas, and the transition data chosen by the new screen
 * decides its intro. A screen that is taken off leaves the stack at once but lives on until its
 * outro and wait are over. Stack checks therefore come right after a call, while destruction
 * checks come after some frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/debug/Debugger.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/factory/UIFactory.h"
#include "presentation/animation/AnimatorHelper.h"
#include "presentation/screens/Screen.h"
#include "presentation/screens/ScreenManager.h"
#include "presentation/screens/ScreenTransitionData.h"
#include "presentation/screens/ScreenTransitions.h"

using engine::GameObject;
using engine::Handle;
using VLUserInterface::Screen;
using VLUserInterface::ScreenManager;
using VLUserInterface::ScreenTransitionData;
using VLUserInterface::ScreenTransitions;
using ZUDiru::Debugging::Debugger;

namespace screentest {

// Screens of the test game; their type names key the specific transitions.
class HomeScreen : public Screen {
public:
    HomeScreen() = default;
    HomeScreen(const HomeScreen&) = default;
    void PreLoad() override { ++preLoads; }
    int preLoads = 0;
};
class ShopScreen : public Screen {
public:
    ShopScreen() = default;
    ShopScreen(const ShopScreen&) = default;
};
class GameScreen : public Screen {
public:
    GameScreen() = default;
    GameScreen(const GameScreen&) = default;
};

}  // namespace screentest

namespace {

using screentest::GameScreen;
using screentest::HomeScreen;
using screentest::ShopScreen;

// An eighth of a second is exact in binary, so frames add up without rounding: 0.25 s is two
// frames and 0.5 s is four. Another value would move the boundaries on which the tests sample.
constexpr double kFrame = 0.125;  // the clip lengths below are whole frames

// Both intros fall back to Idle after playing once. Outro has no exit, so a leaving screen keeps
// reporting Outro until it is destroyed. Vanish is missing here although the templates list it for
// AnimatorHelper, and the test of refused animations relies on that.
constexpr const char* kScreenController = R"({
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
    {"name": "Idle", "length": 0, "loop": true},
    {"name": "Intro", "length": 0.25, "exit": {"to": "Idle", "exitTime": 1.0, "duration": 0}},
    {"name": "IntroFromHome", "length": 0.5, "exit": {"to": "Idle", "exitTime": 1.0, "duration": 0}},
    {"name": "Outro", "length": 0.25}
  ]}]
})";

struct ScreenSpec {
    std::string path;
    std::string name;
    std::function<Handle<Screen>(Handle<GameObject>)> addScreen;
    std::shared_ptr<const ScreenTransitionData> generic;
    // Order matters: the first entry with a matching type name is used, even when its transition
    // is null.
    std::vector<ScreenTransitions::SpecificTransition> specific;
    bool withTransitions = true;
    bool unscaledAnimator = false;
};

class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        Debugger::ResetForTests();
        Debugger::SubscribeLineSent([this](const std::string& line) { lines.push_back(line); });
        engine::Screen::SetSize(1080, 1920);
        std::string error;
        controller = engine::AnimatorController::Parse(kScreenController, "ScreenTest", &error);
        ASSERT_TRUE(controller) << error;
        canvas = engine::UI::UIFactory::CreateCanvas("ScreenCanvas", {1080, 1920}, 0.5f, 0);
        manager = ScreenManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->SetRootCanvas(canvas.get());
        // The transition and the controller must exist before the first Register() call, which
        // copies both pointers into the template; assigned later, they would leave the templates
        // with empty ones.
        fade = ScreenTransitionData::Create(true, "Intro", true, "Outro");
        Register<HomeScreen>("Prefabs/Screens/Screen-Home", "Screen-Home");
        Register<ShopScreen>("Prefabs/Screens/Screen-Shop", "Screen-Shop");
        Register<GameScreen>("Prefabs/Screens/Screen-Game", "Screen-Game");
    }
    void TearDown() override {
        // One test pauses time. Restoring the scale here also covers a test that stops early at a
        // failed assertion, so the next one does not start with time standing still.
        engine::Time::SetTimeScale(1.0f);
        engine::Engine::Reset();
        engine::Templates::Clear();
        Debugger::ResetForTests();
    }

    // Stores a builder for a screen of type T under a path. Later pushes use the newest
    // registration, so a test can call this again for a path that SetUp() has filled, as long as
    // it does so before the push.
    template <class T>
    void Register(const std::string& path, const std::string& name,
                  std::function<void(ScreenSpec&)> adjust = nullptr) {
        ScreenSpec spec;
        spec.path = path;
        spec.name = name;
        spec.addScreen = [](Handle<GameObject> root) { return Handle<Screen>(root->AddComponent<T>()); };
        spec.generic = fade;
        if (adjust) adjust(spec);
        auto controllerCopy = controller;
        // The builder holds its own copies of the spec and the controller, because it runs when a
        // screen is needed, after the locals of this call are gone.
        engine::Templates::Register(path, [spec, controllerCopy] {
            auto root = GameObject::Create(spec.name);
            root->AddComponent<engine::UI::RectTransform>()->SetFullStretch();
            root->AddComponent<engine::UI::Image>(engine::Color{0.95f, 0.85f, 0.6f, 1.0f});
            auto animator = root->AddComponent<engine::Animator>(controllerCopy);
            if (spec.unscaledAnimator) animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
            root->AddComponent<AnimatorHelper>()->SetStates({"Idle", "Intro", "IntroFromHome", "Outro", "Vanish"});
            if (spec.withTransitions) {
                auto transitions = root->AddComponent<ScreenTransitions>();
                transitions->SetGenericTransition(spec.generic);
                for (const auto& s : spec.specific) transitions->AddSpecificTransition(s.screenTypeString, s.transition);
            }
            spec.addScreen(root);
            return root;
        });
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) engine::Engine::Step(kFrame);
    }
    static std::string State(const Handle<Screen>& screen) {
        return screen && screen->Animator() ? screen->Animator()->GetCurrentStateName(0) : "<none>";
    }
    std::vector<std::string> StackNames() {
        std::vector<std::string> names;
        for (const auto& s : manager->GetScreenStack()) names.push_back(s ? s->gameObject()->name() : "<dead>");
        return names;
    }
    // Counts lines instead of answering yes or no, so a test can prove that a screen was destroyed
    // once and not twice.
    int Logged(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<const engine::AnimatorController> controller;
    std::shared_ptr<const ScreenTransitionData> fade;
    Handle<engine::UI::Canvas> canvas;
    ScreenManager* manager = nullptr;
    std::vector<std::string> lines;
};

const char* kHome = "Prefabs/Screens/Screen-Home";
const char* kShop = "Prefabs/Screens/Screen-Shop";
const char* kGame = "Prefabs/Screens/Screen-Game";

TEST_F(ScreenManagerTest, PushLoadsTheScreenAndRefusesADuplicate) {
    Handle<Screen> home = manager->PushScreen(kHome);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->gameObject()->name(), "Screen-Home(Clone)");
    EXPECT_EQ(home->transform()->parent(), canvas->transform());
    EXPECT_TRUE(home->gameObject()->activeSelf());
    EXPECT_EQ(home.As<HomeScreen>()->preLoads, 1);
    EXPECT_EQ(manager->GetCurrentScreen(), home);

    // A refusal must leave nothing behind: the stack is unchanged and the canvas still has one
    // child, so no stray clone was made.
    EXPECT_FALSE(manager->PushScreen(kHome));
    EXPECT_FALSE(manager->ReplaceScreen(kHome));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen-Home(Clone)"}));
    EXPECT_EQ(canvas->transform()->childCount(), 1);

    // A path without a screen template does nothing.
    EXPECT_FALSE(manager->PushScreen("Prefabs/Screens/Nowhere"));
    EXPECT_EQ(manager->GetScreenStackCount(), 1);

    Frames(1);
    EXPECT_EQ(State(home), "Intro");
    EXPECT_TRUE(home->gameObject()->activeSelf());
}

TEST_F(ScreenManagerTest, PushBehindDrawsUnderTheOldTopAndPopShowsItAgain) {
    Handle<Screen> home = manager->PushScreen(kHome);
    // Three frames outlast the two-frame intro, so the next push starts from a settled screen.
    Frames(3);
    Handle<Screen> shop = manager->PushScreen(kShop, /*pushBehind*/ true, /*disablePreviousScreen*/ false);
    ASSERT_TRUE(shop);
    EXPECT_EQ(manager->GetCurrentScreen(), shop);
    // Stack order and drawing order part here: the shop is the current screen, yet its lower
    // sibling index puts it under home.
    EXPECT_LT(shop->transform()->GetSiblingIndex(), home->transform()->GetSiblingIndex());
    EXPECT_TRUE(home->gameObject()->activeSelf());

    Handle<Screen> game = manager->PushScreen(kGame, false, /*disablePreviousScreen*/ true);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_GT(game->transform()->GetSiblingIndex(), home->transform()->GetSiblingIndex());
    Frames(3);

    // Pop: the game screen leaves; the shop is switched on and plays its intro again.
    EXPECT_EQ(manager->PopScreen(), shop);
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    Frames(1);
    EXPECT_EQ(State(game), "Outro");
    EXPECT_EQ(State(shop), "Intro");
    // The outro lasts 0.25 s, so the game screen is seen in it after one frame and is gone after
    // the second.
    Frames(1);
    EXPECT_FALSE(game);
    EXPECT_EQ(Logged("destroy Screen-Game(Clone)"), 1);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen-Home(Clone)", "Screen-Shop(Clone)"}));
}

TEST_F(ScreenManagerTest, ReplaceTakesTheTopOffAndDestroysItAfterItsOutro) {
    Handle<Screen> home = manager->PushScreen(kHome);
    Handle<Screen> shop = manager->PushScreen(kShop);
    Frames(3);
    Handle<Screen> game = manager->ReplaceScreen(kGame, /*pushBehind*/ true);
    ASSERT_TRUE(game);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen-Home(Clone)", "Screen-Game(Clone)"}));
    // The replaced shop is off the stack already but still on the canvas, above the new screen, so
    // its outro plays over the game screen.
    EXPECT_LT(game->transform()->GetSiblingIndex(), shop->transform()->GetSiblingIndex());
    EXPECT_TRUE(shop->isUnloading());
    Frames(1);
    EXPECT_EQ(State(shop), "Outro");
    EXPECT_EQ(State(game), "Intro");
    EXPECT_TRUE(shop);
    Frames(1);
    EXPECT_FALSE(shop);
    EXPECT_TRUE(home);
    EXPECT_TRUE(game);
    EXPECT_EQ(manager->GetScreensToDestroyCount(), 0);
}

TEST_F(ScreenManagerTest, ReplaceAllOnAStackOfThreeLeavesOne) {
    // A braced list is evaluated from left to right, so the pushes happen in the order home, shop,
    // game.
    std::vector<Handle<Screen>> old = {manager->PushScreen(kHome), manager->PushScreen(kShop),
                                       manager->PushScreen(kGame)};
    Frames(3);
    Register<HomeScreen>("Prefabs/Screens/Screen-Map", "Screen-Map");
    Handle<Screen> map = manager->ReplaceAllScreens("Prefabs/Screens/Screen-Map");
    ASSERT_TRUE(map);
    EXPECT_EQ(manager->GetScreenStackCount(), 1);
    EXPECT_EQ(manager->GetCurrentScreen(), map);
    Frames(1);
    for (const auto& s : old) {
        EXPECT_TRUE(s->isUnloading());
        EXPECT_EQ(State(s), "Outro");
    }
    Frames(1);
    for (const auto& s : old) EXPECT_FALSE(s);
    EXPECT_EQ(Logged("destroy Screen-"), 3);
    EXPECT_EQ(canvas->transform()->childCount(), 1);
    EXPECT_TRUE(map);
}

TEST_F(ScreenManagerTest, PoppingTheLastScreenLeavesAnEmptyStack) {
    EXPECT_FALSE(manager->PopScreen());  // empty: nothing happens
    Handle<Screen> home = manager->PushScreen(kHome);
    Frames(3);
    // PopScreen() returns the new top, not the screen it took off. Popping the last one therefore
    // gives an empty handle, just as on an empty stack; the outro and the destroy line below show
    // that a screen really left.
    EXPECT_FALSE(manager->PopScreen());
    EXPECT_EQ(manager->GetScreenStackCount(), 0);
    EXPECT_FALSE(manager->GetCurrentScreen());
    Frames(1);
    EXPECT_EQ(State(home), "Outro");
    Frames(1);
    EXPECT_FALSE(home);
    EXPECT_EQ(Logged("destroy Screen-Home(Clone)"), 1);
}

TEST_F(ScreenManagerTest, SpecificTransitionsWinOverTheGenericOne) {
    auto fromHome = ScreenTransitionData::Create(true, "IntroFromHome", true, "Outro");
    // The shop's entries are searched by the type name of the other screen. Coming from home, the
    // search passes the GameScreen entry and stops at fromHome, so fade after it is not reached.
    Register<ShopScreen>(kShop, "Screen-Shop", [&](ScreenSpec& spec) {
        spec.specific.push_back({"screentest.GameScreen", nullptr});  // another screen's entry
        spec.specific.push_back({"screentest.HomeScreen", fromHome});
        spec.specific.push_back({"screentest.HomeScreen", fade});  // later entries lose
    });
    Register<GameScreen>(kGame, "Screen-Game", [](ScreenSpec& spec) { spec.withTransitions = false; });

    Handle<Screen> home = manager->PushScreen(kHome);
    Handle<Screen> shop = manager->PushScreen(kShop);
    EXPECT_EQ(home->GetScreenTypeName(), "screentest.HomeScreen");
    EXPECT_EQ(shop->GetTransition(home.get()), fromHome);
    EXPECT_EQ(shop->GetTransition(nullptr), fade);
    Frames(1);
    EXPECT_EQ(State(shop), "IntroFromHome");

    // A specific entry without data means no transition toward that screen.
    Handle<Screen> game = manager->PushScreen(kGame);
    EXPECT_EQ(shop->GetTransition(game.get()), nullptr);
    // A screen without a transitions component has none and loads at once.
    EXPECT_EQ(game->GetTransition(shop.get()), nullptr);
    int loads = 0;
    // No frame is stepped before the check, so the callback has to run inside Load() itself.
    game->Load(shop.get(), [&loads](Screen*) { ++loads; });
    EXPECT_EQ(loads, 1);
}

TEST_F(ScreenManagerTest, AnIntroNotStartedWhenUnloadingBeginsIsSkipped) {
    Register<HomeScreen>(kHome, "Screen-Home", [](ScreenSpec& spec) {
        spec.generic = ScreenTransitionData::Create(true, "Intro", true, "Outro", /*waitBeforeIntroTime*/ 0.5f);
    });
    Handle<Screen> home = manager->PushScreen(kHome);
    Frames(2);
    EXPECT_EQ(State(home), "");  // still waiting
    // When home is replaced, 0.25 s of its 0.5 s wait has passed. The five frames stepped below
    // take it to 0.875 s, well beyond the moment at which the intro would have started.
    manager->ReplaceScreen(kShop);
    Frames(1);
    EXPECT_EQ(State(home), "Outro");
    Frames(4);  // past the wait: the intro does not come
    EXPECT_FALSE(home);

    // Without the replacement the intro comes after the wait.
    Handle<Screen> home2 = manager->PushScreen(kHome);
    // Three frames are 0.375 s, still inside the wait; the fourth reaches exactly 0.5 s and starts
    // the intro.
    Frames(3);
    EXPECT_EQ(State(home2), "");
    Frames(1);
    EXPECT_EQ(State(home2), "Intro");
}

TEST_F(ScreenManagerTest, AScreenStaysAliveAfterItsOutroForItsWait) {
    Register<HomeScreen>(kHome, "Screen-Home", [](ScreenSpec& spec) {
        spec.generic = ScreenTransitionData::Create(true, "Intro", true, "Outro", 0.0f, /*stayAlive*/ 0.5f);
    });
    Handle<Screen> home = manager->PushScreen(kHome);
    Frames(3);
    manager->PopScreen();
    Frames(2);  // outro over
    EXPECT_TRUE(home);
    // With the two frames of outro gone, three more make 0.375 s of the extra 0.5 s and the screen
    // is kept. Two further frames make 0.625 s, and it is destroyed.
    Frames(3);
    EXPECT_TRUE(home);
    Frames(2);
    EXPECT_FALSE(home);
}

TEST_F(ScreenManagerTest, AScreenWhoseOutroIsRefusedIsDestroyedAllTheSame) {
    Register<HomeScreen>(kHome, "Screen-Home", [](ScreenSpec& spec) {
        spec.generic = ScreenTransitionData::Create(true, "Intro", true, "Vanish");  // not in the controller
    });
    Handle<Screen> home = manager->PushScreen(kHome);
    Frames(3);
    manager->ReplaceScreen(kShop);
    // The refusal is logged inside ReplaceScreen(), before a frame is stepped. With no outro to
    // play, one frame is enough to destroy home; a screen that waited for the end of the refused
    // animation would stay for good.
    EXPECT_EQ(Logged("Trying to play animation: Vanish on Screen-Home(Clone), but it doesn't exist."), 1);
    Frames(1);
    EXPECT_FALSE(home);
    EXPECT_EQ(Logged("destroy Screen-Home(Clone)"), 1);

    // A refused intro still reports the screen loaded.
    Register<GameScreen>(kGame, "Screen-Game", [](ScreenSpec& spec) {
        spec.generic = ScreenTransitionData::Create(true, "Vanish", true, "Outro");
    });
    Handle<Screen> game = manager->PushScreen(kGame);
    int loads = 0;
    // The callback must run once although no intro plays, or a caller waiting for the load would
    // hang.
    game->Load(nullptr, [&loads](Screen*) { ++loads; });
    EXPECT_EQ(loads, 1);
}

TEST_F(ScreenManagerTest, ReplacingAtALevelNeverLeavesTwoCopiesOfAScreen) {
    Handle<Screen> home = manager->PushScreen(kHome);
    Handle<Screen> shop = manager->PushScreen(kShop);
    Frames(3);

    // Home stays below level 1: a second copy is refused and nothing changes.
    EXPECT_FALSE(manager->ReplaceScreenAtStackLevel(manager->GetScreenModel(kHome).get(), 1));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen-Home(Clone)", "Screen-Shop(Clone)"}));
    EXPECT_EQ(canvas->transform()->childCount(), 2);
    EXPECT_FALSE(shop->isUnloading());

    // The shop is taken off at level 1, so a new shop may replace it.
    Handle<Screen> newShop = manager->ReplaceScreenAtStackLevel(manager->GetScreenModel(kShop).get(), 1);
    ASSERT_TRUE(newShop);
    // Both stack listings read the same, so comparing the handles is what shows that this is a new
    // clone.
    EXPECT_NE(newShop, shop);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen-Home(Clone)", "Screen-Shop(Clone)"}));
    Frames(2);
    EXPECT_FALSE(shop);
    EXPECT_TRUE(newShop);

    // Replacing everything may bring back any of them; a level above the stack takes nothing off.
    manager->ReplaceScreenAtStackLevel(kGame, 5);
    EXPECT_EQ(manager->GetScreenStackCount(), 3);
    // Home may return because the three old screens, the old home among them, leave the stack as
    // part of the call. The old clone still plays its outro beside the new one for two frames.
    Handle<Screen> freshHome = manager->ReplaceAllScreens(kHome);
    ASSERT_TRUE(freshHome);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen-Home(Clone)"}));
    Frames(2);
    EXPECT_FALSE(home);
    EXPECT_TRUE(freshHome);
}

TEST_F(ScreenManagerTest, TransitionWaitsFollowTheAnimatorsClockWhilePaused) {
    // Each round pops its one screen and waits until it is gone, so the second round starts with
    // an empty stack and can push home again.
    for (bool unscaled : {true, false}) {
        SCOPED_TRACE(unscaled ? "unscaled animator" : "scaled animator");
        Register<HomeScreen>(kHome, "Screen-Home", [unscaled](ScreenSpec& spec) {
            spec.unscaledAnimator = unscaled;
            spec.generic = ScreenTransitionData::Create(true, "Intro", true, "Outro", 0.25f, 0.25f);
        });
        engine::Time::SetTimeScale(0.0f);
        Handle<Screen> home = manager->PushScreen(kHome);
        // The intro wait of 0.25 s is two frames. After three, the unscaled screen is in its
        // intro, while the scaled one has seen no time pass.
        Frames(3);
        EXPECT_EQ(State(home), unscaled ? "Intro" : "");
        manager->PopScreen();
        Frames(6);
        // An unscaled screen runs its whole transition during the pause; a
        // scaled one holds still and goes on once time runs again.
        EXPECT_EQ(static_cast<bool>(home), !unscaled);
        engine::Time::SetTimeScale(1.0f);
        Frames(6);
        EXPECT_FALSE(home);
    }
}

TEST_F(ScreenManagerTest, BackPopsAndDestroyedScreensDropOutOfTheStack) {
    Handle<Screen> home = manager->PushScreen(kHome);
    Handle<Screen> shop = manager->PushScreen(kShop);
    Handle<Screen> game = manager->PushScreen(kGame);
    game->OnBackPressed();
    EXPECT_EQ(manager->GetCurrentScreen(), shop);
    shop->OnBlackClicked();
    EXPECT_EQ(manager->GetCurrentScreen(), home);

    // Something else destroys the screen (a scene change): the stack lets it go.
    engine::Object::Destroy(home->gameObject());
    // After this frame the destroyed screen no longer counts: there is nothing to pop, and the
    // last push is not refused as a duplicate of it.
    Frames(1);
    EXPECT_EQ(manager->GetScreenStackCount(), 0);
    EXPECT_FALSE(manager->PopScreen());
    EXPECT_TRUE(manager->PushScreen(kHome));
}

TEST_F(ScreenManagerTest, CanvasFactsAndTransitionAssets) {
    Frames(1);
    EXPECT_EQ(manager->GetCanvas(), canvas.get());
    EXPECT_EQ(manager->GetCanvasRefResolution(), engine::Vector2(1080, 1920));
    // The screen size set in SetUp() equals the reference size, so the canvas needs no scaling and
    // both resolutions agree.
    EXPECT_EQ(manager->GetCanvasResolution(), engine::Vector2(1080, 1920));
    EXPECT_FALSE(manager->GetScreenModel("Prefabs/Screens/Nowhere"));

    auto loaded = ScreenTransitionData::Load("Configs/ScreenTransitions/SlideFromRight");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->hasIntro);
    EXPECT_EQ(loaded->introAnimation, "Intro");
    EXPECT_TRUE(loaded->hasOutro);
    EXPECT_EQ(loaded->outroAnimation, "Outro");
    // Loading a path twice gives back the same object and not an equal copy, since the pointers
    // themselves are compared.
    EXPECT_EQ(ScreenTransitionData::Load("Configs/ScreenTransitions/SlideFromRight"), loaded);
    EXPECT_FALSE(ScreenTransitionData::Load("Configs/ScreenTransitions/Nowhere"));
}

}  // namespace
