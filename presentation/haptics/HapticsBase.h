#pragma once

#include <cstdint>

namespace VLHaptics::Haptics {

// A device's haptic output.
class HapticsBase {
public:
    virtual ~HapticsBase() = default;
    virtual bool IsSupported() = 0;
    // One pulse of the given haptic type (HapticsManager::HapticType as a number).
    virtual void Trigger(int32_t type) = 0;
};

}  // namespace VLHaptics::Haptics
