/*
 * Gives the settings source interface its out-of-line virtual destructor, so sources can be
 * deleted through it.
 */
#include "core/settings/IGameSettings.h"

namespace VLGameSettings {

IGameSettings::~IGameSettings() = default;

}  // namespace VLGameSettings
