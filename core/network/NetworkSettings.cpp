/*
 * Turns the platform's reachability answer around, asked afresh on each call.
 */
#include "core/network/NetworkSettings.h"

#include "platform/system/Reachability.h"

namespace ZUDiru::Network {

bool NetworkSettings::IsAirplaneMode() { return !platform::Reachability::IsInternetReachable(); }

}  // namespace ZUDiru::Network
