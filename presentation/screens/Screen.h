#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"
#include "presentation/screens/ScreenTransitionData.h"

class AnimatorHelper;

namespace VLUserInterface {

// Base of the full-screen views kept on the ScreenManager's stack.
//
// A screen template is a UI object (usually stretched over the root canvas)
// carrying the Screen subclass, optionally an AnimatorHelper with its
// engine Animator (the helper's state list must name the transition states)
// and a ScreenTransitions component that says which states to play.
//
// Load plays the intro of the transition chosen toward the screen it comes
// from; Unload plays the outro toward the screen it goes to. Each calls its
// callback with the screen once its transition is over. Without a helper, a
// transition or the intro/outro flag the callback comes at once; a play the
// helper refuses also finishes the transition at once, so a leaving screen is
// always reported unloaded (and destroyed by the manager).
//
// The waits (waitBeforeIntroTime, stayAliveAfterOutroTime) run on the same
// clock as the screen's animator: real time when it runs in unscaled time,
// so a transition meant to run during a pause does not stall; game time
// otherwise.
class Screen : public engine::Behaviour {
public:
    using ScreenCallback = std::function<void(Screen*)>;

    Screen() = default;
    // The copy keeps the template's settings; a running transition stays with the original.
    Screen(const Screen& other);

    // Called before the screen is switched on and loaded; does nothing here.
    virtual void PreLoad() {}
    virtual void Load(Screen* prevScreen, ScreenCallback onLoad);
    // Both pop the top screen of the stack; bind them to back and background controls.
    virtual void OnBackPressed();
    virtual void OnBlackClicked();

    void Unload(Screen* nextScreen, ScreenCallback onUnload);

    // The transition toward (or from) the other screen; null without a
    // ScreenTransitions component. A null other screen gets the generic one.
    std::shared_ptr<const ScreenTransitionData> GetTransition(const Screen* other) const;

    // The name the other screens' specific transitions are keyed by: the
    // class's dotted name ("VLUserInterface.Screen", "GameScreen").
    virtual std::string GetScreenTypeName() const;

    // The helper set, else the one on the same object (taken when the screen wakes).
    AnimatorHelper* Animator() const;
    void SetAnimator(AnimatorHelper* animator);

    bool isUnloading() const { return m_isUnloading; }
    const std::shared_ptr<const ScreenTransitionData>& currentTransition() const { return m_currentTransitionAnims; }

protected:
    void Awake() override;

private:
    void PlayIntro();
    void FinishUnload();
    // Starts a wait on the shared task host; the action runs only while the screen lives.
    engine::Coroutine Wait(float seconds, std::function<void(Screen*)> action);
    bool UsesRealTime() const;

    engine::Handle<AnimatorHelper> m_animator;
    ScreenCallback m_onIntroDone;
    ScreenCallback m_onOutroDone;
    std::shared_ptr<const ScreenTransitionData> m_currentTransitionAnims;
    bool m_isUnloading = false;
    engine::Coroutine m_pendingIntro;
};

}  // namespace VLUserInterface
