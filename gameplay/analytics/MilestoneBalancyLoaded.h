#pragma once

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

// Waits, across scene loads, for the LiveOps data and profile to be loaded,
// reports that milestone once and then removes its own object.
class MilestoneBalancyLoaded : public engine::Behaviour {
public:
    static constexpr const char* LOADED = "balancy_loaded";

    // A fresh object carrying the component.
    static void Create();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken m_token = 0;
};
