/*
 * Checks the services that depend on the engine's frame loop: work handed over from other threads,
 * log lines sent from a worker, and coroutines that outlive a scene. Nothing runs on its own here;
 * a test advances time by calling Engine::Step, so it can check the state before and after a
 * frame. Engine, dispatcher and debugger hold static state, which the fixture resets on both sides
 * of a test.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/utils/ActionsDispatcher.h"
#include "core/utils/CoroutineHelper.h"
#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Task.h"

namespace {

using ZUDiru::Utils::ActionsDispatcher;
using ZUDiru::Utils::CoroutineHelper;

class FrameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        ActionsDispatcher::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
    }
    void TearDown() override {
        engine::Engine::Reset();
        ActionsDispatcher::ResetForTests();
        ZUDiru::Debugging::Debugger::ResetForTests();
    }
};

// Counts once before its first suspension and once per resumption. It has no end of its own, so it
// runs until its host stops it.
engine::Task CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::WaitForNextFrame();
    }
}

TEST_F(FrameServicesTest, DispatcherRunsHandedInWorkInTheFrameAfterLateUpdate) {
    ActionsDispatcher::Initialize();
    ASSERT_TRUE(engine::GameObject::Find("ActionsDispatcher"));
    std::vector<int> ran;
    // Joining the worker guarantees that the work is queued before the checks go on; ran stays
    // empty because no frame has been stepped yet.
    std::thread worker([&] { ActionsDispatcher::Instance()->RunOnMainThread([&] { ran.push_back(1); }); });
    worker.join();
    EXPECT_TRUE(ran.empty());
    engine::Engine::Step(1.0 / 60.0);
    EXPECT_EQ(ran, std::vector<int>{1});

    // The host object survives a scene load; a reset takes it and Initialize makes it again.
    engine::SceneManager::RegisterScene("Other", [] {});
    engine::SceneManager::LoadScene("Other");
    engine::Engine::Step(1.0 / 60.0);
    ActionsDispatcher::Instance()->RunOnMainThread([&] { ran.push_back(2); });
    engine::Engine::Step(1.0 / 60.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(FrameServicesTest, LogSyncLinesArriveInTheNextFrameInCallOrder) {
    ActionsDispatcher::Initialize();
    ZUDiru::Debugging::Debugger::Init();
    std::vector<std::string> lines;
    ZUDiru::Debugging::Debugger::SubscribeLineSent([&](const std::string& line) { lines.push_back(line); });
    // Both lines come from one thread, which gives them a definite order to compare. The debugger
    // adds the level and the system name in front.
    std::thread worker([] {
        ZUDiru::Debugging::Debugger::LogSync("one", SharedSystems::AUDIO);
        ZUDiru::Debugging::Debugger::WarningSync("two", SharedSystems::ADS);
    });
    worker.join();
    EXPECT_TRUE(lines.empty());
    engine::Engine::Step(1.0 / 60.0);
    EXPECT_EQ(lines, (std::vector<std::string>{"MESSAGE AUDIO :: one", "WARNING ADS :: two"}));
}

TEST_F(FrameServicesTest, CoroutineHelperIsOnePersistentHostWhoseTasksSurviveSceneLoads) {
    CoroutineHelper* helper = CoroutineHelper::Instance();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(CoroutineHelper::Instance(), helper);
    EXPECT_EQ(helper->name(), "ZUDiru.Utils.CoroutineHelper");

    int frames = 0;
    engine::Coroutine routine = helper->Run(CountFrames(&frames));
    EXPECT_EQ(frames, 1);  // the first step runs inside Run
    engine::SceneManager::RegisterScene("Other", [] {});
    engine::SceneManager::LoadScene("Other");
    engine::Engine::Step(1.0 / 60.0);
    engine::Engine::Step(1.0 / 60.0);
    // One count from Run plus one for each of the two steps, with the scene load in between.
    EXPECT_EQ(frames, 3);
    helper->Stop(routine);
    engine::Engine::Step(1.0 / 60.0);
    // The step after Stop adds nothing, so the count stays at 3.
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(routine.IsRunning());
}

}  // namespace
