#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_SCORE_COEFICIENT_PROPERTIES(X) \
    X(Text, Metric)                                       \
    X(float, Weight)                                      \
    X(float, RelativeWeight)                              \
    X(int64_t, TimeInterval)

// One metric of the player ad score. Read-only once built.
class AdsScoreCoeficient {
public:
    virtual ~AdsScoreCoeficient();

    VLGAMESETTINGS_ADS_SCORE_COEFICIENT_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsScoreCoeficient over plain stored values, each at its type's default until set.
class StoredAdsScoreCoeficient : public AdsScoreCoeficient {
public:
    VLGAMESETTINGS_ADS_SCORE_COEFICIENT_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_SCORE_COEFICIENT_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
