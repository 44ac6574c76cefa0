#pragma once

#include "engine/scene/Behaviour.h"

// On its first frame, registers the decoration progress record with the
// player's profile, so it loads with the LiveOps profile. Once per run.
class ProjectBootstrap : public engine::Behaviour {
public:
    ProjectBootstrap() = default;
    ProjectBootstrap(const ProjectBootstrap&) = default;

    static void ResetForTests();

protected:
    void Start() override;
};
