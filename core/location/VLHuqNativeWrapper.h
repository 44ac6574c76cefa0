#pragma once

#include <memory>

#include "core/location/IVLAndroidNative.h"

namespace ZUDiru::Native::Huq {

// Makes the location SDK's bridge and initialises it, which starts the
// recorder. Destroying the wrapper stops it.
class VLHuqNativeWrapper {
public:
    VLHuqNativeWrapper();
    bool IsRecording() const;

private:
    std::unique_ptr<IVLAndroidNative> m_huqAndroidNative;
};

}  // namespace ZUDiru::Native::Huq
