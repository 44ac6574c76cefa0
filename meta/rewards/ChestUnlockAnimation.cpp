/*
 * Drives the chest model through intro, knocking, opening and outro, and reports the opening once.
 * Init must come first: it finds the animator helper and event propagator, subscribes and starts
 * the intro, whose end permits OpenChest. The opening is reported by an animation event, and
 * wherever an animation cannot play, the step it would have led to happens directly, so the
 * sequence does not hang.
 */
#include "meta/rewards/ChestUnlockAnimation.h"

#include "core/debug/Debugger.h"
#include "engine/scene/GameObject.h"
#include "meta/rewards/EventPropagator.h"
#include "presentation/animation/AnimatorHelper.h"

using engine::Handle;

// Copies the model handle alone. The subscription, callback and opening state start fresh, so a
// copy needs its own Init.
ChestUnlockAnimation::ChestUnlockAnimation(const ChestUnlockAnimation& other)
    : Behaviour(other), m_chestModel(other.m_chestModel) {}

void ChestUnlockAnimation::Init(std::function<void()> onChestOpened) {
    m_onChestOpened = std::move(onChestOpened);
    engine::GameObject* model = m_chestModel ? m_chestModel.get() : gameObject();
    m_animatorHelper = model->GetComponentInChildren<AnimatorHelper>();
    m_eventPropagator = model->GetComponentInChildren<EventPropagator>();
    if (EventPropagator* propagator = m_eventPropagator.get()) {
        // Drops the subscription of an earlier Init, so that calling it again does not make one
        // event arrive twice.
        propagator->Event().Unsubscribe(m_listening);
        Handle<ChestUnlockAnimation> self(this);
        m_listening = propagator->Event().Subscribe([self](const std::string& name) {
            if (self) self->OnEvent(name);
        });
    } else {
        ZUDiru::Debugging::Debugger::Error("The chest model has no event propagator: it cannot report its opening");
    }
    AnimatorHelper* helper = m_animatorHelper.get();
    if (!helper) {
        ZUDiru::Debugging::Debugger::Error("The chest model has no animator helper; it can be opened at once");
        m_canOpenChest = true;
        return;
    }
    Handle<ChestUnlockAnimation> self(this);
    const bool playing = helper->Play(ANIM_ANIM_CHEST_INTRO, [self] {
        ChestUnlockAnimation* chest = self.get();
        if (!chest) return;
        chest->m_canOpenChest = true;
        // The m_opening check keeps a late end of the intro from replacing the opening with
        // knocking.
        if (AnimatorHelper* h = chest->m_animatorHelper.get(); h && !chest->m_opening) h->Play(ANIM_ANIM_CHEST_KNOCKING);
    });
    // A chest whose intro cannot play must still open.
    if (!playing) m_canOpenChest = true;
}

bool ChestUnlockAnimation::OpenChest() {
    // A chest opens once: m_opening is not cleared again, so later calls are refused.
    if (!m_canOpenChest || m_opening) return false;
    m_opening = true;
    AnimatorHelper* helper = m_animatorHelper.get();
    if (!helper || !helper->Play(ANIM_ANIM_CHEST_OPEN)) {
        // Without the opening's animation there is no event: report the opening now.
        OnEvent(ANIM_EVENT_CHEST_OPENED);
    }
    return true;
}

void ChestUnlockAnimation::OnEvent(const std::string& name) {
    if (name != ANIM_EVENT_CHEST_OPENED) return;
    // Moved out before the call, so a repeated event finds nothing to run and the callback may set
    // a new one through Init.
    std::function<void()> opened = std::move(m_onChestOpened);
    m_onChestOpened = nullptr;
    if (opened) opened();
}

void ChestUnlockAnimation::PlayOutro(std::function<void()> onFinished) {
    AnimatorHelper* helper = m_animatorHelper.get();
    // onFinished is passed without a move, because the line below still needs it when the outro
    // does not play.
    if (helper && helper->Play(ANIM_ANIM_CHEST_OUTRO, onFinished)) return;
    if (onFinished) onFinished();
}

void ChestUnlockAnimation::OnDestroy() {
    // The propagator sits on the model and may outlive this component, so the listener is removed
    // here.
    if (EventPropagator* propagator = m_eventPropagator.get()) propagator->Event().Unsubscribe(m_listening);
    m_listening = 0;
    Behaviour::OnDestroy();
}
