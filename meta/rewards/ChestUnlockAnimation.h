#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class AnimatorHelper;
class EventPropagator;
namespace engine {
class GameObject;
}

// The chest model's player: its intro, then knocking until it may be opened;
// the opening, whose "ChestOpen" event tells the pop-up; and its outro.
class ChestUnlockAnimation : public engine::Behaviour {
public:
    static constexpr const char* ANIM_EVENT_CHEST_OPENED = "ChestOpen";
    static constexpr const char* ANIM_ANIM_CHEST_IDLE = "Anim-Chest-Idle";
    static constexpr const char* ANIM_ANIM_CHEST_OPEN = "Anim-Chest-Open";
    static constexpr const char* ANIM_ANIM_CHEST_INTRO = "Anim-Chest-Intro";
    static constexpr const char* ANIM_ANIM_CHEST_KNOCKING = "Anim-Chest-knocking";
    static constexpr const char* ANIM_ANIM_CHEST_SEQUENCE_2 = "Anim-Chest-Sequence 2";
    static constexpr const char* ANIM_ANIM_CHEST_OUTRO = "Anim-Chest-Outro";

    ChestUnlockAnimation() = default;
    ChestUnlockAnimation(const ChestUnlockAnimation& other);

    void SetChestModel(engine::Handle<engine::GameObject> model) { m_chestModel = model; }

    // Takes the model's animator helper and event propagator, listens, plays the intro.
    void Init(std::function<void()> onChestOpened);
    bool CanOpenChest() const { return m_canOpenChest; }
    // The opening (only once it may be opened); false when refused.
    bool OpenChest();
    void PlayOutro(std::function<void()> onFinished);

protected:
    void OnDestroy() override;

private:
    void OnEvent(const std::string& name);

    engine::Handle<engine::GameObject> m_chestModel;
    bool m_canOpenChest = false;
    bool m_opening = false;
    engine::Handle<AnimatorHelper> m_animatorHelper;
    engine::Handle<EventPropagator> m_eventPropagator;
    engine::EventToken m_listening = 0;
    std::function<void()> m_onChestOpened;
};
