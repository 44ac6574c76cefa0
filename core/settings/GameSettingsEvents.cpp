/*
 * Holds one static event for the whole process, which the send function invokes and the test reset
 * empties of handlers.
 */
#include "core/settings/GameSettingsEvents.h"

namespace VLGameSettings {

engine::Event<> GameSettingsEvents::GameSettingsUpdated;

void GameSettingsEvents::SendGameSettingsUpdatedEvent() { GameSettingsUpdated.Invoke(); }

void GameSettingsEvents::ResetForTests() { GameSettingsUpdated.Clear(); }

}  // namespace VLGameSettings
