#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// HuqCountries: region codes in which the location SDK may run.
#define VLGAMESETTINGS_HUQ_PROPERTIES(X) \
    X(bool, Enabled)                     \
    X(List<Text>, HuqCountries)

// The location SDK. Read-only once built.
class Huq {
public:
    virtual ~Huq();

    VLGAMESETTINGS_HUQ_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// Huq over plain stored values, each at its type's default until set.
class StoredHuq : public Huq {
public:
    VLGAMESETTINGS_HUQ_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_HUQ_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
