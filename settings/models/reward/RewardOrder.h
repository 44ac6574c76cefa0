#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/smartobjects/Reward.h"

namespace Balancy::Models::VLReward {

#define BALANCY_MODELS_VLREWARD_REWARD_ORDER_FIELDS(X)            \
    X(Value, int32_t, LoopLastX)                                  \
    X(HeldList, Balancy::Models::SmartObjects::Reward, OrderList)

// The reward chests in order, and how many of the last ones repeat.
class RewardOrder : public Balancy::Models::BaseModel {
    BALANCY_MODEL("VLReward.RewardOrder", BALANCY_MODELS_VLREWARD_REWARD_ORDER_FIELDS)
};

}  // namespace Balancy::Models::VLReward
