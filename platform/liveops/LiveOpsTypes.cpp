/*
 * Maps a start-up status to a string literal, so the returned view stays valid for the whole
 * program.
 */
#include "platform/liveops/LiveOpsTypes.h"

namespace platform::liveops {

std::string_view LoadingStatusName(LoadingStatus status)
{
    switch (status) {
        case LoadingStatus::StaticDataLoaded: return "StaticDataLoaded";
        case LoadingStatus::LocalProfileLoaded: return "LocalProfileLoaded";
        case LoadingStatus::DictionariesReady: return "DictionariesReady";
        case LoadingStatus::Finished: return "Finished";
    }
    // Reached by a number cast to the enum, such as 4.
    return "Unknown";
}

} // namespace platform::liveops
