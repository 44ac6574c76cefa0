#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
// Native: use the platform's review prompt.
// RatingReviewThreshold: star count from which the store is offered.
#define VLGAMESETTINGS_RATING_PROPERTIES(X) \
    X(bool, Enabled)                        \
    X(bool, Native)                         \
    X(int32_t, RatingReviewThreshold)       \
    X(int32_t, ShowAfterXGames)             \
    X(Text, AppstoreAndroidURL)             \
    X(Text, AppstoreIOSURL)

// The rating prompt. Read-only once built.
class Rating {
public:
    virtual ~Rating();

    VLGAMESETTINGS_RATING_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// Rating over plain stored values, each at its type's default until set.
class StoredRating : public Rating {
public:
    VLGAMESETTINGS_RATING_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_RATING_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
