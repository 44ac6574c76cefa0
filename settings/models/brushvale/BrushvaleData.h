#pragma once

#include <cstdint>
#include <string>

#include "settings/liveops/ModelMacros.h"
#include "settings/models/brushvale/PaintableData.h"

namespace Balancy::Models::VLBrushvale {

#define BALANCY_MODELS_VLBRUSHVALE_BRUSHVALE_DATA_FIELDS(X)                      \
    X(Value, std::string, BrushvaleID)                                           \
    X(Refs, Balancy::Models::VLBrushvale::PaintableData, PaintableConfiguration)

// A decoration room: its id and its paintable objects in painting order.
class BrushvaleData : public Balancy::Models::BaseModel {
    BALANCY_MODEL("VLBrushvale.BrushvaleData", BALANCY_MODELS_VLBRUSHVALE_BRUSHVALE_DATA_FIELDS)
};

}  // namespace Balancy::Models::VLBrushvale
