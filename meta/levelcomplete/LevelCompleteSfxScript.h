#pragma once

#include "engine/scene/Behaviour.h"

// The level-complete views' sounds, one operation per sound, for buttons and
// animation events to bind.
class LevelCompleteSfxScript : public engine::Behaviour {
public:
    LevelCompleteSfxScript() = default;
    LevelCompleteSfxScript(const LevelCompleteSfxScript&) = default;

    void PlayLevelCompletePopUpdated();
    void PlayPosButtonSfx();
    void PlaySwipeSFX();
    void PlayButtonPositive();
    // On the coin-tally channel.
    void PlayCoinTallySfx();
};
