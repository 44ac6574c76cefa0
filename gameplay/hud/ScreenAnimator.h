#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
}

// Plays "In" on a view's animators when the view appears and "Out" when it
// goes; the outro's callback comes after the longest state that was playing.
class ScreenAnimator : public engine::Behaviour {
public:
    static constexpr const char* ANIM_IN = "In";
    static constexpr const char* ANIM_OUT = "Out";

    ScreenAnimator() = default;
    ScreenAnimator(const ScreenAnimator& other);

    void AddAnimator(engine::Handle<engine::Animator> animator);
    const std::vector<engine::Handle<engine::Animator>>& Animators() const { return m_animators; }

    void PlayIntroAnimations();
    // The callback runs once, in game time, after the longest noted length;
    // also when no animator exists (on the next frame).
    void PlayOutroAnimations(std::function<void()> callback = nullptr);

protected:
    void Start() override;

private:
    std::vector<engine::Handle<engine::Animator>> m_animators;
    engine::Coroutine m_outro;
};
