/*
 * Returns the reward currency and the currency list by value, so callers can change their result
 * without touching the settings.
 */
#include "core/facade/GameCoreInterface.h"

namespace VLGameCore::Interface {

std::string GameCoreInterface::GetGameRewardCurrencyID() { return m_gameRewardCurrencyID; }
std::vector<std::string> GameCoreInterface::GetGameCurrenciesOrrin() { return m_currencies; }

}  // namespace VLGameCore::Interface
