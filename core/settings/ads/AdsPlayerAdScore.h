#pragma once

#include "core/settings/ads/AdsScoreCoeficient.h"
#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_PLAYER_AD_SCORE_PROPERTIES(X) \
    X(int64_t, MaxAdTimeCompensationMs)                  \
    X(float, NoFillThresholdScaleFactor)                 \
    X(List<Section<AdsScoreCoeficient>>, Coefficients)

// The player ad score. Read-only once built.
class AdsPlayerAdScore {
public:
    virtual ~AdsPlayerAdScore();

    VLGAMESETTINGS_ADS_PLAYER_AD_SCORE_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsPlayerAdScore over plain stored values, each at its type's default until set.
class StoredAdsPlayerAdScore : public AdsPlayerAdScore {
public:
    VLGAMESETTINGS_ADS_PLAYER_AD_SCORE_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_PLAYER_AD_SCORE_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
