#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class TapTracker;

// The end of the level-won celebration: "bnf_lvl_end_celebrate_end" with
// string 0 = context ("timer"), int 0 = seconds since Setup, int 1 = taps
// since Setup, and the inventory packet.
class BnfLevelEndAnalytics : public engine::Behaviour {
public:
    static constexpr const char* EVENT_NAME = "bnf_lvl_end_celebrate_end";
    static constexpr const char* OBJECT_NAME = "LevelEndAnalytics";

    BnfLevelEndAnalytics() = default;
    BnfLevelEndAnalytics(const BnfLevelEndAnalytics&) = default;

    // Start time now; taps from 0, counted from here on.
    void Setup();
    // Sends once per Setup.
    void SendLevelEndCelebrationScreenEnd(const std::string& context);
    bool IsSetUp() const { return m_setUp; }

    // The celebration's own analytics object, made when missing (the
    // celebration pop-up is built before it knows of analytics), and dropped
    // again once its end was sent.
    static engine::Handle<BnfLevelEndAnalytics> Current();
    static void EndCurrent(const std::string& context);

private:
    engine::Handle<TapTracker> m_tapTracker;
    double m_startTime = 0.0;
    bool m_setUp = false;
};
