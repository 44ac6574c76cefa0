#pragma once

#include "engine/scene/Behaviour.h"

// The game's button and toggle sounds, one operation per sound, for the
// controls of every view to bind. Switch sounds read the switch at the moment
// of the call, so a toggle bound after its switch flipped sounds the new state.
class ProjectAudioScripts : public engine::Behaviour {
public:
    ProjectAudioScripts() = default;
    ProjectAudioScripts(const ProjectAudioScripts&) = default;

    void PlayButtonPostitive();
    void PlayButtonNeutral();
    // Slider on with haptics on, else off.
    void PlayHapticSound();
    // Only while sound effects are on.
    void PlaySfxToggle();
    // Slider on with music on, else off.
    void PlayMusicToggle();
    void PlayPopUpSFX();
    void PlaySwipeSFX();
    void PlaySwooshSFX();
    void PlayBoosterSfx();
    void PlayPosButtonSfx();
};
