#pragma once

#include <string>

#include "engine/runtime/Event.h"

namespace VLDebug::Performance {

// Requests to the development performance tools; nothing in the game sends them.
class PerformanceEvents {
public:
    PerformanceEvents() = delete;

    // Start collecting performance data into the named file.
    static engine::Event<const std::string&> StartPerformanceDataCollection;
    static engine::Event<> StopPerformanceDataCollection;
    // Show (true) or hide the frame-rate display.
    static engine::Event<bool> ToggleFrameRateDisplay;
    // A measured frame rate.
    static engine::Event<float> FrameRateReported;

    static void SendStartPerformanceDataCollection(const std::string& fileName);
    static void SendStopPerformanceDataCollection();
    static void SendToggleFrameRateDisplay(bool show);
    static void SendFrameRate(float frameRate);

    static void ResetForTests();
};

}  // namespace VLDebug::Performance
