#pragma once

namespace VLAds::Ads {

// Puts the mediation SDK on the engine: its clock is real time, its frame the
// engine's frame, its screen density the screen's dots per inch over 160, and
// it hands over its callbacks once a frame, after LateUpdate.
class MediationSdkHost {
public:
    MediationSdkHost() = delete;

    // Again after an engine reset; the pump runs once either way.
    static void Install();
    static bool IsInstalled();
    // Off the engine, and a fresh SDK (tests).
    static void ResetForTests();
};

}  // namespace VLAds::Ads
