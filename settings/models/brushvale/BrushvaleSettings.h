#pragma once

#include <cstdint>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/brushvale/BrushvaleData.h"

namespace Balancy::Models::VLBrushvale {

#define BALANCY_MODELS_VLBRUSHVALE_BRUSHVALE_SETTINGS_FIELDS(X)          \
    X(Value, bool, IsBrushvaleEnabled)                                   \
    X(Value, int32_t, BrushvaleUnlockLevel)                              \
    X(Refs, Balancy::Models::VLBrushvale::BrushvaleData, BrushvaleOrder)

// The decoration game: whether it is on, from which level, and the rooms in play order.
class BrushvaleSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("VLBrushvale.BrushvaleSettings", BALANCY_MODELS_VLBRUSHVALE_BRUSHVALE_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::VLBrushvale
