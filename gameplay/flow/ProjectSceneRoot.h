#pragma once

#include "engine/scene/Behaviour.h"

// Marks the root of the game's scene; it has no behaviour of its own.
class ProjectSceneRoot : public engine::Behaviour {
public:
    ProjectSceneRoot() = default;
    ProjectSceneRoot(const ProjectSceneRoot&) = default;
};
