/*
 * Takes a screen through loading and unloading, with optional intro and outro animations. Load and
 * Unload pick the transition for the other screen, play its animation if there is one, and then
 * report through the stored callback. Delays and animation ends hold the screen by handle, so they
 * do nothing once it is gone. The unloading flag keeps a delayed intro from starting after Unload.
 */
#include "presentation/screens/Screen.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "core/debug/Debugger.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/TypeName.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "presentation/animation/AnimatorHelper.h"
#include "presentation/screens/ScreenManager.h"
#include "presentation/screens/ScreenTransitions.h"
#include "presentation/tween/CoroutineUtils.h"

namespace VLUserInterface {

namespace {

// Exceptions stop here, so a failing callback can't break the animation or wait that led to it.
// Callers pass a copy, because the callback may load or unload the screen again and so replace the
// stored one.
void Report(const Screen::ScreenCallback& callback, Screen* screen, const char* what) {
    if (!callback) return;
    try {
        callback(screen);
    } catch (const std::exception& e) {
        ZUDiru::Debugging::Debugger::Error(std::string("Screen ") + what + " callback on " + screen->name() +
                                           " failed: " + e.what());
    } catch (...) {
        ZUDiru::Debugging::Debugger::Error(std::string("Screen ") + what + " callback on " + screen->name() + " failed.");
    }
}

}  // namespace

// Takes over the animator only; a copy doesn't inherit callbacks, the current transition or a
// pending wait.
Screen::Screen(const Screen& other) : engine::Behaviour(other), m_animator(other.m_animator) {}

void Screen::Awake() {
    // Keeps an animator that was already set.
    if (!m_animator) m_animator = GetComponent<AnimatorHelper>();
}

AnimatorHelper* Screen::Animator() const { return m_animator.get(); }

void Screen::SetAnimator(AnimatorHelper* animator) { m_animator = animator; }

// Gives the derived class's name, since typeid works on the object itself. GetTransition compares
// it with the stored type strings.
std::string Screen::GetScreenTypeName() const { return ZUDiru::Utils::DemangledTypeName(typeid(*this)); }

// The first specific entry that matches the other screen's type wins, else the generic transition.
// Null means that this screen has no transitions component, and both Load and Unload then skip the
// animation.
std::shared_ptr<const ScreenTransitionData> Screen::GetTransition(const Screen* other) const {
    engine::Handle<ScreenTransitions> transitions = GetComponent<ScreenTransitions>();
    if (!transitions) return nullptr;
    if (!other) return transitions->GenericTransition();
    const std::string type = other->GetScreenTypeName();
    for (const ScreenTransitions::SpecificTransition& specific : transitions->GetSpecificTransitions())
        if (specific.screenTypeString == type) return specific.transition;
    return transitions->GenericTransition();
}

// False without an animator, so waits then follow game time.
bool Screen::UsesRealTime() const {
    AnimatorHelper* helper = m_animator.get();
    engine::Animator* animator = helper ? helper->GetAnimator() : nullptr;
    return animator && animator->updateMode() == engine::AnimatorUpdateMode::UnscaledTime;
}

engine::Coroutine Screen::Wait(float seconds, std::function<void(Screen*)> action) {
    engine::Handle<Screen> self(this);
    auto run = [self, action = std::move(action)] {
        if (Screen* screen = self.get()) action(screen);
    };
    ZUDiru::Utils::CoroutineHelper* host = ZUDiru::Utils::CoroutineHelper::Instance();
    if (!host) {
        // No task host (the program is quitting): go on at once.
        run();
        return {};
    }
    // Uses the animator's clock, so a wait and the animation next to it stop or go on together.
    return host->Run(UsesRealTime() ? VLGameCore::CoroutineUtils::DelayRealtime(seconds, run)
                                    : VLGameCore::CoroutineUtils::Delay(seconds, run));
}

// The callback and transition are replaced before the old wait is stopped, so only the newest load
// is reported.
void Screen::Load(Screen* prevScreen, ScreenCallback onLoad) {
    m_isUnloading = false;
    m_currentTransitionAnims = GetTransition(prevScreen);
    m_onIntroDone = std::move(onLoad);
    if (m_pendingIntro.IsRunning()) {
        // A newer load replaces one still waiting for its intro.
        if (auto* host = ZUDiru::Utils::CoroutineHelper::Instance()) host->Stop(m_pendingIntro);
    }
    m_pendingIntro = {};

    if (m_animator && m_currentTransitionAnims && m_currentTransitionAnims->hasIntro) {
        if (m_currentTransitionAnims->waitBeforeIntroTime > 0.0f) {
            // With a wait of 0 or less the intro starts within this call.
            m_pendingIntro = Wait(m_currentTransitionAnims->waitBeforeIntroTime, [](Screen* s) { s->PlayIntro(); });
        } else {
            PlayIntro();
        }
        return;
    }
    // Without an intro the load is reported before Load returns.
    ScreenCallback done = m_onIntroDone;
    Report(done, this, "load");
}

void Screen::PlayIntro() {
    // Unload may have come during the wait before the intro. The intro is then dropped and its
    // load callback isn't called.
    if (m_isUnloading) return;
    AnimatorHelper* helper = m_animator.get();
    const std::shared_ptr<const ScreenTransitionData> transition = m_currentTransitionAnims;
    engine::Handle<Screen> self(this);
    auto done = [self] {
        if (Screen* screen = self.get()) {
            // Read when the animation ends, not when it starts, so a newer Load's callback is the
            // one used.
            ScreenCallback callback = screen->m_onIntroDone;
            Report(callback, screen, "load");
        }
    };
    if (!helper || !transition || !helper->Play(transition->introAnimation, done, 0.0f, false, 0.0f, 0)) {
        // Refused (error line from the helper): the screen is loaded all the same.
        done();
    }
}

// Doesn't stop a pending intro wait; the flag makes PlayIntro return when that wait ends.
void Screen::Unload(Screen* nextScreen, ScreenCallback onUnload) {
    m_isUnloading = true;
    m_currentTransitionAnims = GetTransition(nextScreen);
    m_onOutroDone = std::move(onUnload);

    AnimatorHelper* helper = m_animator.get();
    if (!helper || !m_currentTransitionAnims || !m_currentTransitionAnims->hasOutro) {
        FinishUnload();
        return;
    }
    engine::Handle<Screen> self(this);
    auto finish = [self] {
        if (Screen* screen = self.get()) screen->FinishUnload();
    };
    // A refused outro must not keep the screen alive for ever: finish at once.
    if (!helper->Play(m_currentTransitionAnims->outroAnimation, finish, 0.0f, false, 0.0f, 0)) FinishUnload();
}

// Reached at the end of the outro, or at once when there is none or it is refused. Without a
// callback it also skips the stay-alive wait, as nobody is waiting for the end.
void Screen::FinishUnload() {
    if (!m_onOutroDone) return;
    if (m_currentTransitionAnims && m_currentTransitionAnims->stayAliveAfterOutroTime > 0.0f) {
        // Puts off the report, for example by half a second for a value of 0.5, and so keeps the
        // owner from being told too early.
        Wait(m_currentTransitionAnims->stayAliveAfterOutroTime, [](Screen* s) {
            ScreenCallback callback = s->m_onOutroDone;
            Report(callback, s, "unload");
        });
        return;
    }
    ScreenCallback callback = m_onOutroDone;
    Report(callback, this, "unload");
}

// Asks the manager to pop a screen, which needn't be this one; without a manager the press does
// nothing.
void Screen::OnBackPressed() {
    if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

void Screen::OnBlackClicked() {
    if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

}  // namespace VLUserInterface
