#pragma once

#include <atomic>

namespace VLAds::Ads {

// Base of the ad format systems. The SDK core reads only the shared flag.
class AdSystemBase {
public:
    virtual ~AdSystemBase() = default;

    // True from the moment a full-screen ad request reaches a provider until its answer.
    static std::atomic<bool> s_isAdShowing;
    static bool IsAdShowing() { return s_isAdShowing.load(std::memory_order_relaxed); }

    static void ResetForTests() { s_isAdShowing.store(false); }
};

}  // namespace VLAds::Ads
