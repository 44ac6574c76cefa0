/*
 * Keeps an initialised flag and an activation counter for the whole process, and lets an
 * activation count only once the flag is set. Both are plain statics with no lock.
 */
#include "platform/social/SocialSdk.h"

#include <string>

#include "platform/system/PlatformLog.h"

namespace platform::social {

namespace {

bool s_initialized = false;
int32_t s_activations = 0;

} // namespace

void SocialSdk::Init(std::function<void()> onInitComplete)
{
    // Set before the callback runs, so the callback can already report an activation.
    s_initialized = true;
    if (onInitComplete)
        onInitComplete();
}

bool SocialSdk::IsInitialized()
{
    return s_initialized;
}

void SocialSdk::ActivateApp()
{
    // A refused activation leaves the counter alone, so the count covers accepted ones only.
    if (!s_initialized) {
        PlatformLog::Warning("Social SDK: app activation before initialisation refused");
        return;
    }
    ++s_activations;
    PlatformLog::Info("Social SDK: app activation reported (" + std::to_string(s_activations) + ")");
}

int32_t SocialSdk::ActivationCount()
{
    return s_activations;
}

void SocialSdk::ResetForTests()
{
    s_initialized = false;
    s_activations = 0;
}

} // namespace platform::social
