#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::VLDataSheets {

#define BALANCY_MODELS_VLDATA_SHEETS_QUALITY_DATA_SHEET_SETTINGS_FIELDS(X) \
    X(Value, std::string, Version)

// The version of the device-quality sheet the game needs.
class QualityDataSheetSettings : public Balancy::Models::BaseModel {
    BALANCY_MODEL("VLDataSheets.QualityDataSheetSettings", BALANCY_MODELS_VLDATA_SHEETS_QUALITY_DATA_SHEET_SETTINGS_FIELDS)
};

}  // namespace Balancy::Models::VLDataSheets
