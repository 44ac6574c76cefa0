#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::VLBrushvale {

#define BALANCY_MODELS_VLBRUSHVALE_PAINTABLE_DATA_FIELDS(X) \
    X(Value, std::string, PaintableID)                      \
    X(Value, int32_t, PaintableCost)

// One paintable object of a room and the paint points that complete it.
class PaintableData : public Balancy::Models::BaseModel {
    BALANCY_MODEL("VLBrushvale.PaintableData", BALANCY_MODELS_VLBRUSHVALE_PAINTABLE_DATA_FIELDS)
};

}  // namespace Balancy::Models::VLBrushvale
