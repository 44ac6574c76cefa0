#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_ADS_MEDIATOR_OSTREL_PROPERTIES(X)  \
    X(Text, AppIdAndroid)                                 \
    X(Text, AppIdIOS)                                     \
    X(int64_t, BannerRefreshTimeInMs)                     \
    X(int64_t, RetryBannerAdsRequestTimeAfterLostBidInMs)

// The Ostrel mediator. Read-only once built.
class AdsMediatorOstrel {
public:
    virtual ~AdsMediatorOstrel();

    VLGAMESETTINGS_ADS_MEDIATOR_OSTREL_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// AdsMediatorOstrel over plain stored values, each at its type's default until set.
class StoredAdsMediatorOstrel : public AdsMediatorOstrel {
public:
    VLGAMESETTINGS_ADS_MEDIATOR_OSTREL_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_ADS_MEDIATOR_OSTREL_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
