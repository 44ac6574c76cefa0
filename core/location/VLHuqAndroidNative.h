#pragma once

#include <memory>
#include <string>

#include "core/location/IVLAndroidNative.h"

namespace platform::location {
class HandsetRecorder;
}

namespace ZUDiru::Native::Huq {

// The bridge to the location SDK's recorder: made with its recorder object,
// Initialize starts recording with the SDK's API key. Destroying the bridge
// stops the recording. Main thread.
class VLHuqAndroidNative : public IVLAndroidNative {
public:
    VLHuqAndroidNative();
    ~VLHuqAndroidNative() override;

    void Initialize() override;
    bool IsRecording() const;

    // The SDK's API key is a setting of the run (the program's option) with no
    // built-in value. It is a secret: never logged.
    static void SetApiKey(std::string apiKey);
    static bool HasApiKey();
    static void ResetForTests();

private:
    std::unique_ptr<platform::location::HandsetRecorder> m_huqAndroidLibrary;
};

}  // namespace ZUDiru::Native::Huq
