#pragma once

namespace ZUDiru::Native {

// A native SDK object behind a bridge: made, then initialised once.
class IVLAndroidNative {
public:
    virtual ~IVLAndroidNative() = default;
    virtual void Initialize() = 0;
};

}  // namespace ZUDiru::Native
