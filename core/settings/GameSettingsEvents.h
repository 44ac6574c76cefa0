#pragma once

#include "engine/runtime/Event.h"

namespace VLGameSettings {

// The settings-updated notification: holders re-read their sections on it.
class GameSettingsEvents {
public:
    GameSettingsEvents() = delete;

    static engine::Event<> GameSettingsUpdated;

    // Handlers run in the order added; with none, nothing happens.
    static void SendGameSettingsUpdatedEvent();

    static void ResetForTests();
};

}  // namespace VLGameSettings
