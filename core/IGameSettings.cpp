/*
 * Emits the defaulted IGameSettings destructor once, in this translation unit.
 */
#include "core/IGameSettings.h"

namespace VLGameSettings {

IGameSettings::~IGameSettings() = default;

}  // namespace VLGameSettings
