/*
 * Gives the performance tools a shared set of static events, so that senders and listeners need
 * not know each other. Each Send method invokes its matching event with its argument unchanged;
 * the work is left to the listeners.
 */
#include "presentation/debugtools/PerformanceEvents.h"

namespace VLDebug::Performance {

engine::Event<const std::string&> PerformanceEvents::StartPerformanceDataCollection;
engine::Event<> PerformanceEvents::StopPerformanceDataCollection;
engine::Event<bool> PerformanceEvents::ToggleFrameRateDisplay;
engine::Event<float> PerformanceEvents::FrameRateReported;

void PerformanceEvents::SendStartPerformanceDataCollection(const std::string& fileName) {
    StartPerformanceDataCollection.Invoke(fileName);
}

void PerformanceEvents::SendStopPerformanceDataCollection() { StopPerformanceDataCollection.Invoke(); }

void PerformanceEvents::SendToggleFrameRateDisplay(bool show) { ToggleFrameRateDisplay.Invoke(show); }

void PerformanceEvents::SendFrameRate(float frameRate) { FrameRateReported.Invoke(frameRate); }

void PerformanceEvents::ResetForTests() {
    // The events are static and outlast a single test, so listeners left by one would otherwise
    // hear the next.
    StartPerformanceDataCollection.Clear();
    StopPerformanceDataCollection.Clear();
    ToggleFrameRateDisplay.Clear();
    FrameRateReported.Clear();
}

}  // namespace VLDebug::Performance
