/*
 * Owns one bridge and starts it in the constructor.
 */
#include "core/location/VLHuqNativeWrapper.h"

#include "core/location/VLHuqAndroidNative.h"

namespace ZUDiru::Native::Huq {

VLHuqNativeWrapper::VLHuqNativeWrapper() : m_huqAndroidNative(std::make_unique<VLHuqAndroidNative>()) {
    m_huqAndroidNative->Initialize();
}

bool VLHuqNativeWrapper::IsRecording() const {
    // The interface has no recording query, so the concrete type is needed; another bridge would
    // report false.
    auto* native = dynamic_cast<const VLHuqAndroidNative*>(m_huqAndroidNative.get());
    return native && native->IsRecording();
}

}  // namespace ZUDiru::Native::Huq
