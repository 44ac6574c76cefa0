/*
 * Runs the start-up splash as a set of flags that events set and coroutines poll. Initialise
 * subscribes and calls StartSplash; the first settings event goes through OnGameSettingsReceived
 * and LoadScene to LoadMainScene, which starts WaitForSceneLoad. The pop-up's closing arrives
 * separately in DisableSplash, before or after the settings. OnSceneLoadFinished then activates
 * the scene, and SendCompletedEvent ends the splash, called directly, by the canvas event or by
 * WaitForCanvas.
 */
#include "core/startup/SplashScreenInterface.h"

#include <mutex>
#include <string>

#include "core/facade/CoreAccess.h"
#include "core/events/CoreEvents.h"
#include "core/debug/Debugger.h"
#include "core/facade/GameCoreAccess.h"
#include "core/loading/VLLoadGameSettings.h"
#include "core/settings/GameSettingsEvents.h"
#include "core/facade/Umbrella.h"
#include "engine/scene/SceneManager.h"

namespace ZUDiru::SplashScreen {

using Debugging::Debugger;
using Events::CoreEvents;

namespace {

std::mutex s_presenterLock;
// A function-local static is built on first use, so a presenter can be registered even during
// another source file's static initialisation. Callers hold s_presenterLock while they use the
// reference.
SplashScreenInterface::PopUpPresenter& PresenterSlot() {
    static SplashScreenInterface::PopUpPresenter presenter;
    return presenter;
}

}  // namespace

void SplashScreenInterface::SetPopUpPresenter(PopUpPresenter presenter) {
    std::lock_guard<std::mutex> lock(s_presenterLock);
    PresenterSlot() = std::move(presenter);
}

void SplashScreenInterface::ResetForTests() { SetPopUpPresenter({}); }

void SplashScreenInterface::Initialise(std::function<void()> finished) {
    m_finishedCallback = std::move(finished);
    if (Umbrella::CoreAccess* core = Umbrella::Core()) core->SetCanvasDontDestroy();
    // The loading gate's time-out counts as arrived settings: offline, or
    // without a settings source, nothing else would ever come.
    VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.Subscribe([this] { OnGameSettingsReceived(); }, this);
    // Both events may fire; the first one wins in OnGameSettingsReceived. They are subscribed
    // before StartSplash, so one raised while the pop-up opens is not missed.
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.Subscribe([this] { OnGameSettingsReceived(); }, this);
    StartSplash();
}

void SplashScreenInterface::StartSplash() {
    PopUpPresenter presenter;
    {
        // Copied out so that the presenter runs without the lock: std::mutex is not recursive, and
        // a presenter that called SetPopUpPresenter could otherwise deadlock.
        std::lock_guard<std::mutex> lock(s_presenterLock);
        presenter = PresenterSlot();
    }
    bool shown = false;
    if (presenter) {
        // The pop-up may close after this object is gone, so the callback goes through a handle
        // and does nothing when that gives null.
        engine::Handle<SplashScreenInterface> self(this);
        shown = presenter(m_splashScreenPrefab, m_splashLength, [self] {
            if (SplashScreenInterface* splash = self.get()) splash->DisableSplash();
        });
    }
    if (Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore()) gameCore->RegisterObject(this);
    if (!shown) {
        // Without a pop-up nothing would ever close it, and the main scene would never activate.
        Debugger::Error("SplashScreenInterface: the splash pop-up could not be shown; the splash counts as finished.");
        DisableSplash();
    }
}

void SplashScreenInterface::OnGameSettingsReceived() {
    if (m_hasGameSettings) return;
    LoadScene();
    m_hasGameSettings = true;
}

void SplashScreenInterface::LoadScene() {
    if (m_sceneIsLoading) return;
    // Set before the callback runs: m_hasGameSettings is still false at that point, so this flag
    // is what stops a nested settings event from loading twice.
    m_sceneIsLoading = true;
    if (m_finishedCallback) m_finishedCallback();
    LoadMainScene();
}

void SplashScreenInterface::LoadMainScene() {
    // Token 0 means not subscribed, which keeps a second call from adding another handler.
    // Subscribing before the load starts catches a canvas that is handed over early.
    if (m_waitForCanvasOverride && m_canvasToken == 0) {
        engine::Handle<SplashScreenInterface> self(this);
        m_canvasToken = CoreEvents::OnCanvasChanged.Subscribe(
            [self] {
                if (SplashScreenInterface* splash = self.get()) splash->SendCompletedEvent();
            },
            this);
    }
    m_asyncOperation = engine::SceneManager::LoadSceneAsync(m_mainSceneName, engine::LoadSceneMode::Single);
    if (m_asyncOperation.IsValid()) {
        m_asyncOperation.SetAllowSceneActivation(false);
    } else {
        Debugger::Error("SplashScreenInterface: the main scene \"" + m_mainSceneName +
                        "\" could not be loaded; the splash goes on without it.");
    }
    StartCoroutine(WaitForSceneLoad());
}

void SplashScreenInterface::DisableSplash() {
    m_splashHasFinished = true;
    if (m_hasGameSettings) LoadScene();
}

bool SplashScreenInterface::SceneLoadReady() const {
    // A load that could not start would never report progress.
    return !m_asyncOperation.IsValid() || m_asyncOperation.progress() >= SPLASH_LOAD_VALUE;
}

engine::Task SplashScreenInterface::WaitForSceneLoad() {
    while (!(m_hasGameSettings && m_splashHasFinished && SceneLoadReady())) co_await engine::WaitForNextFrame();
    OnSceneLoadFinished();
}

void SplashScreenInterface::OnSceneLoadFinished() {
    if (m_asyncOperation.IsValid()) m_asyncOperation.SetAllowSceneActivation(true);
    if (m_waitForCanvasOverride) {
        // If a canvas change has already completed the splash, WaitForCanvas ends without waiting.
        StartCoroutine(WaitForCanvas());
        return;
    }
    SendCompletedEvent();
}

engine::Task SplashScreenInterface::WaitForCanvas() {
    // Waits for the activated scene to finish first, so slow loading does not use up the frame
    // budget below. An invalid load skips this wait.
    while (!m_completed && m_asyncOperation.IsValid() && !m_asyncOperation.isDone())
        co_await engine::WaitForNextFrame();
    for (int32_t frame = 0; frame < CANVAS_WAIT_FRAMES && !m_completed; ++frame) co_await engine::WaitForNextFrame();
    if (m_completed) co_return;
    // Nothing else would ever complete the splash, and the start-up steps would never run.
    Debugger::Error("SplashScreenInterface: the main scene handed over no canvas within " +
                    std::to_string(CANVAS_WAIT_FRAMES) + " frames; completing the splash without it.");
    SendCompletedEvent();
}

void SplashScreenInterface::SendCompletedEvent() {
    if (m_completed) return;
    // Set before the events go out, so a listener that leads back here returns at the check above.
    // The canvas event and WaitForCanvas can both arrive; only the first counts.
    m_completed = true;
    if (Umbrella::GameCoreAccess* gameCore = Umbrella::GameCore()) gameCore->UnregisterObject(this);
    CoreEvents::SendOnSplashScreenCompleted(true);
    if (m_canvasToken != 0) {
        CoreEvents::OnCanvasChanged.Unsubscribe(m_canvasToken);
        m_canvasToken = 0;
    }
}

void SplashScreenInterface::OnDestroy() {
    // The subscribed callbacks for settings and time-out hold a raw this, so they must be gone
    // before the object is.
    CoreEvents::OnCanvasChanged.UnsubscribeOwner(this);
    VLGameSettings::GameSettingsEvents::GameSettingsUpdated.UnsubscribeOwner(this);
    VLGameCore::LoadGame::VLLoadGameSettings::OnTimerRunOut.UnsubscribeOwner(this);
    m_canvasToken = 0;
}

}  // namespace ZUDiru::SplashScreen
