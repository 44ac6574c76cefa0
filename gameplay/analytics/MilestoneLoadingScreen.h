#pragma once

#include "engine/scene/Behaviour.h"

// On the loading screen: its milestones, when it shows and when it goes.
class MilestoneLoadingScreen : public engine::Behaviour {
public:
    static constexpr const char* OPEN = "vorlen_loading_open";
    static constexpr const char* CLOSE = "vorlen_loading_close";

protected:
    void Start() override;
    void OnDestroy() override;
};
