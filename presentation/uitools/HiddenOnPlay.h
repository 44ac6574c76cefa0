#pragma once

#include "engine/scene/Behaviour.h"

// Marks an authoring aid (a guide, a placeholder): its object switches
// itself off as soon as it is created in the running game.
class HiddenOnPlay : public engine::Behaviour {
public:
    HiddenOnPlay() = default;
    HiddenOnPlay(const HiddenOnPlay&) = default;

protected:
    void Awake() override;
};
