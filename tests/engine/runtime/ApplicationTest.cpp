/*
 * Checks how the engine passes focus, pause and quit on to behaviours, and what shutting down
 * does. Recorder components write their hook calls to the shared trace, and Messages reads it back
 * reduced to the entries these tests are about. Focus and pause are states, so a message goes out
 * when the value changes; the first frame adds one focus gain if focus was not lost before it.
 */
#include <string>

#include "tests/engine/runtime/EngineFixture.h"
#include "engine/runtime/Application.h"

using namespace engine;
using namespace enginetest;
using ::testing::ElementsAre;

namespace {

class EngineApplicationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Far longer than the time these tests step, so no fixed updates run.
        Time::SetFixedDeltaTime(1000.0f);
    }
    // Takes the whole trace, so entries that are filtered out are gone as well and the next call
    // starts from empty.
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (auto& t : TakeTrace())
            if (t.find("Focus") != std::string::npos || t.find("Pause") != std::string::npos ||
                t.find("Quit") != std::string::npos || t.find("OnDestroy") != std::string::npos)
                out.push_back(t);
        return out;
    }
};

TEST_F(EngineApplicationTest, FocusIsSentOnChangeOnlyWithOneInitialGain) {
    MakeRecorder("A");
    MakeRecorder("B", /*active=*/false);  // never awake: gets nothing
    Engine::SetFocus(true);
    // Nothing is sent yet: the engine already counts as focused, and the initial gain waits for
    // the first frame.
    EXPECT_TRUE(Messages().empty());
    Engine::Step(0.01);
    EXPECT_THAT(Messages(), ElementsAre("A.Focus(true)"));
    Engine::Step(0.01);
    Engine::SetFocus(true);
    EXPECT_TRUE(Messages().empty());
    Engine::SetFocus(false);
    Engine::SetFocus(false);
    EXPECT_THAT(Messages(), ElementsAre("A.Focus(false)"));
    EXPECT_FALSE(Application::isFocused());
    Engine::SetFocus(true);
    EXPECT_THAT(Messages(), ElementsAre("A.Focus(true)"));
}

TEST_F(EngineApplicationTest, FocusLostBeforeTheFirstFrameSendsNoInitialGain) {
    MakeRecorder("A");
    Engine::SetFocus(false);
    Engine::Step(0.01);
    // The loss is not reported either, since no behaviour has been told of a gain.
    EXPECT_THAT(Messages(), ElementsAre());
    Engine::SetFocus(true);
    EXPECT_THAT(Messages(), ElementsAre("A.Focus(true)"));
}

TEST_F(EngineApplicationTest, PauseIsSentOnChangeOnly) {
    MakeRecorder("A");
    TakeTrace();
    // Not a change, because the engine starts unpaused, so this sends nothing.
    Engine::SetPaused(false);
    Engine::SetPaused(true);
    Engine::SetPaused(true);
    Engine::SetPaused(false);
    EXPECT_THAT(Messages(), ElementsAre("A.Pause(true)", "A.Pause(false)"));
    EXPECT_FALSE(Application::isPaused());
}

// Notes whether isQuitting already holds inside the quit hook. The component is destroyed by the
// shutdown, so it writes through a pointer to a variable of the test, which must outlive it.
class QuitWatcher : public Behaviour {
public:
    bool* quittingSeen;
    explicit QuitWatcher(bool* seen) : quittingSeen(seen) {}

protected:
    void OnApplicationQuit() override { *quittingSeen = Application::isQuitting(); }
};

TEST_F(EngineApplicationTest, ShutdownSendsQuitOnceThenDestroysEverything) {
    auto a = MakeRecorder("A");
    auto kept = MakeRecorder("Kept");
    Object::DontDestroyOnLoad(kept->gameObject());
    bool quittingSeen = false;
    GameObject::Create("w")->AddComponent<QuitWatcher>(&quittingSeen);
    Engine::Step(0.01);
    TakeTrace();

    EXPECT_FALSE(Engine::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_FALSE(Application::isQuitting());  // only a request
    Engine::Shutdown();
    // The second call must do nothing, or the messages below would appear twice.
    Engine::Shutdown();
    EXPECT_TRUE(quittingSeen);
    // Every Quit comes before the first OnDestroy, so quit hooks still find the other objects in
    // place. The object kept across scene loads is destroyed too.
    EXPECT_THAT(Messages(), ElementsAre("A.Quit", "Kept.Quit", "A.OnDestroy", "Kept.OnDestroy"));
    EXPECT_FALSE(a);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(Engine::IsShutDown());

    Engine::Step(0.01);  // nothing runs any more
    EXPECT_TRUE(TakeTrace().empty());
}

}  // namespace
