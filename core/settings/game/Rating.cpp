/*
 * Implements the stored rating-prompt settings; the store addresses are optional text, null until
 * set, and are not validated here.
 */
#include "core/settings/game/Rating.h"

#include <utility>

namespace VLGameSettings {

Rating::~Rating() = default;

#define VLGAMESETTINGS_DEFINE(Type, Name) VLGAMESETTINGS_STORED_DEFINE(StoredRating, Type, Name)
VLGAMESETTINGS_RATING_PROPERTIES(VLGAMESETTINGS_DEFINE)
#undef VLGAMESETTINGS_DEFINE

}  // namespace VLGameSettings
