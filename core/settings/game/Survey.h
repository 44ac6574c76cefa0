#pragma once

#include "core/settings/GameSettingsProperties.h"

namespace VLGameSettings {

// Each property has a getter; the setters are for the adapters that build the tree.
#define VLGAMESETTINGS_SURVEY_PROPERTIES(X) \
    X(bool, Enabled)                        \
    X(Text, SurveyUrl)                      \
    X(int32_t, TimesToShowSurvey)           \
    X(int32_t, FirstShowAfterXBoots)        \
    X(int32_t, FirstShowAfterXGames)        \
    X(int32_t, LoopShowAfterXBoots)         \
    X(int32_t, LoopShowAfterXGames)

// The player survey. Read-only once built.
class Survey {
public:
    virtual ~Survey();

    VLGAMESETTINGS_SURVEY_PROPERTIES(VLGAMESETTINGS_ABSTRACT)
};

// Survey over plain stored values, each at its type's default until set.
class StoredSurvey : public Survey {
public:
    VLGAMESETTINGS_SURVEY_PROPERTIES(VLGAMESETTINGS_STORED_DECLARE)

private:
    VLGAMESETTINGS_SURVEY_PROPERTIES(VLGAMESETTINGS_STORED_FIELD)
};

}  // namespace VLGameSettings
