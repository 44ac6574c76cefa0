#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace ZUDiru::SplashScreen {

// The splash gate on the start-up object. It shows the splash pop-up, waits
// for the first game settings (or the time-out), then runs the second half of
// the start-up and loads the main scene with its activation held back. The
// main scene activates once the settings have come, the pop-up has closed and
// loading has reached SPLASH_LOAD_VALUE; splash-completed follows, after the
// main scene has handed over its canvas when m_waitForCanvasOverride is set.
//
// The gate never hangs on a missing piece: a pop-up that cannot be shown
// counts as closed at once, settings that never come give way to the
// loading gate's time-out (VLLoadGameSettings::OnTimerRunOut), a main scene that cannot be loaded counts
// as loaded, and a canvas that does not arrive within CANVAS_WAIT_FRAMES
// frames of the activation completes the splash without it.
class SplashScreenInterface : public engine::Behaviour {
public:
    static constexpr float SPLASH_LOAD_VALUE = 0.9f;
    static constexpr int32_t CANVAS_WAIT_FRAMES = 10;

    // Shows the splash pop-up from the template and fades its logo over
    // splashLength seconds; onClosed runs once the pop-up has closed.
    // Answers false when no pop-up could be shown.
    using PopUpPresenter = std::function<bool(engine::Handle<engine::GameObject> splashPrefab, float splashLength,
                                              std::function<void()> onClosed)>;
    // The pop-up framework registers the presenter; none means no pop-up can be shown.
    static void SetPopUpPresenter(PopUpPresenter presenter);
    static void ResetForTests();

    SplashScreenInterface() = default;

    // finished: the second half of the start-up.
    void Initialise(std::function<void()> finished);
    void StartSplash();
    engine::Handle<engine::GameObject> GetSplashPrefab() const { return m_splashScreenPrefab; }
    void LoadScene();
    void LoadMainScene();
    // The splash pop-up has closed.
    void DisableSplash();
    // The first settings update or the loading time-out; later calls change nothing.
    void OnGameSettingsReceived();
    void OnSceneLoadFinished();
    void SendCompletedEvent();

    // Scene set-up.
    void SetMainSceneName(std::string name) { m_mainSceneName = std::move(name); }
    void SetSplashLength(float seconds) { m_splashLength = seconds; }
    void SetSplashScreenPrefab(engine::Handle<engine::GameObject> prefab) { m_splashScreenPrefab = std::move(prefab); }
    void SetWaitForCanvasOverride(bool wait) { m_waitForCanvasOverride = wait; }

    const std::string& GetMainSceneName() const { return m_mainSceneName; }
    bool HasGameSettings() const { return m_hasGameSettings; }
    bool SplashHasFinished() const { return m_splashHasFinished; }
    bool SceneIsLoading() const { return m_sceneIsLoading; }
    bool IsCompleted() const { return m_completed; }
    const engine::AsyncOperation& GetSceneLoad() const { return m_asyncOperation; }

protected:
    void OnDestroy() override;

private:
    engine::Task WaitForSceneLoad();
    engine::Task WaitForCanvas();
    bool SceneLoadReady() const;

    std::string m_mainSceneName = "MainScene";
    float m_splashLength = 2.0f;
    engine::Handle<engine::GameObject> m_splashScreenPrefab;
    bool m_waitForCanvasOverride = true;

    bool m_hasGameSettings = false;
    bool m_splashHasFinished = false;
    bool m_sceneIsLoading = false;
    bool m_completed = false;
    engine::AsyncOperation m_asyncOperation;
    std::function<void()> m_finishedCallback;
    engine::EventToken m_canvasToken = 0;
};

}  // namespace ZUDiru::SplashScreen
