#pragma once

#include "engine/scene/Behaviour.h"

namespace VLAttribution::Attribution {

// Counts rewarded-ad offers into the open analytics event: when it starts, when
// enabled (each as set on the component) and on every IncrementCounter.
class RewardAdOfferedTrigger : public engine::Behaviour {
public:
    RewardAdOfferedTrigger() = default;
    RewardAdOfferedTrigger(const RewardAdOfferedTrigger&) = default;

    void IncrementCounter();
    void SetTriggers(bool onStart, bool onEnable) {
        m_triggerOnStart = onStart;
        m_triggerOnEnable = onEnable;
    }

protected:
    void Start() override;
    void OnEnable() override;

private:
    bool m_triggerOnStart = true;
    bool m_triggerOnEnable = false;
};

}  // namespace VLAttribution::Attribution
