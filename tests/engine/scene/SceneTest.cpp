/*
 * Checks how scenes are loaded, activated and unloaded through SceneManager. The fixture registers
 * builders for two scenes; a load call only queues the work, and the next Engine::Step runs the
 * builder, which is why the tests step before they look. A single load replaces what is there
 * except for persistent objects, and an additive load adds to it. Handles and the Recorder trace
 * show which objects lived, started or were destroyed.
 */
#include <string>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

class EngineSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TakeTrace();
        // Registering only stores the builder. Its objects appear when the scene is loaded, and
        // the Recorder labels trace entries with the given name, as in "Menu.Start".
        SceneManager::RegisterScene("Menu", [] { GameObject::Create("MenuRoot")->AddComponent<Recorder>("Menu"); });
        SceneManager::RegisterScene("Game", [] { GameObject::Create("GameRoot")->AddComponent<Recorder>("Game"); });
    }
};

// Awake must see what the builder wired after AddComponent.
class Wired : public Behaviour {
public:
    int value = 0;
    // A start value that is neither 0 nor 42 tells "Awake never ran" apart from "Awake ran before
    // the wiring".
    int seenInAwake = -1;
    Scene sceneInAwake;

protected:
    void Awake() override {
        seenInAwake = value;
        sceneInAwake = gameObject()->scene();
    }
};

TEST_F(EngineSceneTest, BuilderObjectsBelongToTheSceneAndAwakeAfterTheBuilder) {
    SceneManager::RegisterScene("Extra", [] {
        auto w = GameObject::Create("Wired")->AddComponent<Wired>();
        // This runs after AddComponent has returned, so seenInAwake can be 42 only if Awake is
        // held back until the builder is done.
        w->value = 42;
    });
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    EXPECT_FALSE(GameObject::Find("Wired"));  // arrives in the next frame
    Engine::Step(0.01);
    auto w = Object::FindObjectOfType<Wired>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->seenInAwake, 42);
    Scene extra = SceneManager::GetSceneByName("Extra");
    EXPECT_EQ(w->sceneInAwake, extra);
    EXPECT_EQ(w->gameObject()->scene(), extra);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");  // additive keeps the active scene
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // New objects join the active scene, not the one loaded last.
    EXPECT_EQ(GameObject::Create("later")->scene().name(), "Untitled");
}

TEST_F(EngineSceneTest, SingleLoadKeepsOnlyPersistentObjects) {
    auto kept = GameObject::Create("Kept");
    auto keptRecorder = kept->AddComponent<Recorder>("Kept");
    // Must come before the load, which destroys the objects that are not marked persistent.
    Object::DontDestroyOnLoad(kept);
    auto lost = MakeRecorder("Lost");
    SceneManager::LoadScene("Menu");
    Engine::Step(0.01);
    // A handle tests false once its object is destroyed, so these two lines tell the survivor from
    // the lost object.
    EXPECT_TRUE(keptRecorder);
    EXPECT_FALSE(lost);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    auto trace = TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Lost.OnDestroy"), trace.end());
    // The loaded scene's objects start in the frame they arrive.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Menu.Start"), trace.end());

    SceneManager::LoadScene("Game");
    Engine::Step(0.01);
    EXPECT_TRUE(keptRecorder);
    EXPECT_FALSE(GameObject::Find("MenuRoot"));
    EXPECT_TRUE(GameObject::Find("GameRoot"));
    // Kept is still alive in the persistent scene, which is not included in this count.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").IsValid());
}

TEST_F(EngineSceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    AsyncOperation op = SceneManager::LoadSceneAsync("Game");
    ASSERT_TRUE(op.IsValid());
    // Has to be set before the first Step, or that frame would already activate the scene.
    op.SetAllowSceneActivation(false);
    int completed = 0;
    op.OnCompleted([&completed](AsyncOperation o) {
        EXPECT_TRUE(o.isDone());
        ++completed;
    });
    EXPECT_EQ(op.progress(), 0.0f);
    // Progress goes from 0 to 0.9 in the first frame and then stays there, however many frames
    // pass, with the builder not yet run.
    for (int i = 0; i < 3; ++i) {
        Engine::Step(0.01);
        EXPECT_FLOAT_EQ(op.progress(), 0.9f);
        EXPECT_FALSE(op.isDone());
        EXPECT_FALSE(GameObject::Find("GameRoot"));
    }
    op.SetAllowSceneActivation(true);
    EXPECT_FALSE(op.isDone());  // activation waits for a frame
    Engine::Step(0.01);
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(GameObject::Find("GameRoot"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");

    // A callback added after completion runs inside OnCompleted itself, so no Step is needed
    // before the check.
    int late = 0;
    op.OnCompleted([&late](AsyncOperation) { ++late; });  // already done: at once
    EXPECT_EQ(late, 1);
    Engine::Step(0.01);
    // A further frame must not call the first callback again.
    EXPECT_EQ(completed, 1);
}

TEST_F(EngineSceneTest, UnloadDestroysTheScenesObjectsAndRefusesTheLastScene) {
    SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
    Engine::Step(0.01);
    auto menuRoot = GameObject::Find("MenuRoot");
    ASSERT_TRUE(menuRoot);
    // Menu is made active so that unloading it also tests the fallback to a remaining scene.
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Menu")));

    AsyncOperation unload = SceneManager::UnloadSceneAsync("Menu");
    ASSERT_TRUE(unload.IsValid());
    Engine::Step(0.01);
    EXPECT_TRUE(unload.isDone());
    EXPECT_FALSE(menuRoot);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");

    // Untitled is now the only scene left, so it cannot be unloaded. Refusals come back as an
    // invalid operation, not as an exception.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Untitled").IsValid());
    EXPECT_TRUE(Logged(LogLevel::Error, "last loaded scene"));
    EXPECT_FALSE(SceneManager::UnloadSceneAsync(SceneManager::PersistentScene()).IsValid());
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Nowhere").IsValid());
    EXPECT_FALSE(SceneManager::SetActiveScene(SceneManager::PersistentScene()));
}

// Both ways of loading are tried with an unregistered name. The Step afterwards shows that nothing
// was queued which could replace the active scene later.
TEST_F(EngineSceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Missing").IsValid());
    SceneManager::LoadScene("Missing");
    Engine::Step(0.01);
    EXPECT_TRUE(Logged(LogLevel::Error, "has not been registered"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(EngineSceneTest, BootRunsLoadHooksBeforeTheFirstSceneAndKeepsTheirObjects) {
    std::vector<std::string> order;
    // The hook makes one persistent and one plain object before any registered scene is built, to
    // show where each ends up.
    Engine::AddLoadHook([&order] {
        order.push_back("hook");
        Object::DontDestroyOnLoad(GameObject::Create("Dispatcher"));
        GameObject::Create("EarlyPlain");
    });
    SceneManager::RegisterScene("First", [&order] {
        order.push_back("scene");
        GameObject::Create("FirstRoot");
    });
    Engine::Boot("First");
    EXPECT_THAT(order, ElementsAre("hook", "scene"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(GameObject::Find("FirstRoot"));
    EXPECT_EQ(GameObject::Find("Dispatcher")->scene(), SceneManager::PersistentScene());
    // The plain object is not lost when the first scene loads but belongs to it afterwards, unlike
    // objects of an earlier scene in a single load.
    EXPECT_EQ(GameObject::Find("EarlyPlain")->scene().name(), "First");
    // A second Boot runs neither the hook nor the builder, so order keeps its two entries.
    Engine::Boot("First");  // once only
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
