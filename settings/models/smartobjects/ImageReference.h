#pragma once

#include <string>

#include "settings/liveops/ModelMacros.h"

namespace Balancy::Models::SmartObjects {

#define BALANCY_MODELS_SMART_OBJECTS_IMAGE_REFERENCE_FIELDS(X) \
    X(Value, std::string, Name)

// A picture by name; the desktop draws a procedural look for each name.
class ImageReference : public Balancy::Models::BaseModel {
    BALANCY_MODEL("SmartObjects.ImageReference", BALANCY_MODELS_SMART_OBJECTS_IMAGE_REFERENCE_FIELDS)
};

}  // namespace Balancy::Models::SmartObjects
