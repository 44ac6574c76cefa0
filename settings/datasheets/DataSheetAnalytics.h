#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Behaviour.h"

// The data-sheet load events, one per download result: the system name +
// "_data_sheet", sent as a generic event opened with a key and closed at once.
class DataSheetAnalytics : public engine::Behaviour {
public:
    static constexpr const char* EVENT_NAME = "_data_sheet";

    // Seconds since the loader's first frame go into integer slot 0.
    void ParseSuccess(const std::string& sheetVersion, const std::string& system, int32_t duration);
    // Logs the error first, then sends it in string slot 0.
    void ParseError(const std::string& error, const std::string& sheetVersion, const std::string& system);
};
