/*
 * Hands the process-wide API key to the platform recorder and ties the recording to the bridge's
 * lifetime. The key must be set before Initialize, which reads it at that moment; SetApiKey only
 * changes the stored string.
 */
#include "core/location/VLHuqAndroidNative.h"

#include <utility>

#include "platform/location/HandsetRecorder.h"

namespace ZUDiru::Native::Huq {

namespace {

// A function-local static is built on first use, whatever the order of static initialisation.
std::string& ApiKey() {
    static std::string key;
    return key;
}

}  // namespace

VLHuqAndroidNative::VLHuqAndroidNative() : m_huqAndroidLibrary(std::make_unique<platform::location::HandsetRecorder>()) {}

VLHuqAndroidNative::~VLHuqAndroidNative() { m_huqAndroidLibrary->StopRecording(); }

void VLHuqAndroidNative::Initialize() { m_huqAndroidLibrary->StartRecording(ApiKey()); }

bool VLHuqAndroidNative::IsRecording() const { return m_huqAndroidLibrary->IsRecording(); }

void VLHuqAndroidNative::SetApiKey(std::string apiKey) { ApiKey() = std::move(apiKey); }

bool VLHuqAndroidNative::HasApiKey() { return !ApiKey().empty(); }

void VLHuqAndroidNative::ResetForTests() { ApiKey().clear(); }

}  // namespace ZUDiru::Native::Huq
