/*
 * Forms the game-core section, which has no plain values of its own and reaches the time-out and
 * the switches through a Ref to GameCoreGeneral.
 */
#pragma once

#include "settings/liveops/ModelMacros.h"
#include "settings/models/settings/game/GameCoreGeneral.h"

namespace Balancy::Models::Settings::Core {

#define BALANCY_MODELS_SETTINGS_CORE_GAME_CORE_FIELDS(X)              \
    X(Ref, Balancy::Models::Settings::Core::GameCoreGeneral, General)

// The game-core section.
class GameCore : public Balancy::Models::BaseModel {
    BALANCY_MODEL("Settings.Core.GameCore", BALANCY_MODELS_SETTINGS_CORE_GAME_CORE_FIELDS)
};

}  // namespace Balancy::Models::Settings::Core
