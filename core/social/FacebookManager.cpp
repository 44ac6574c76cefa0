/*
 * Starts the SDK from the constructor; the completion callback holds only a weak token, so a
 * manager destroyed in the meantime is not touched.
 */
#include "core/social/FacebookManager.h"

#include "core/debug/Debugger.h"
#include "core/debug/SharedSystems.h"
#include "platform/social/SocialSdk.h"

namespace ZUDiru::Facebook {

using platform::social::SocialSdk;

FacebookManager::FacebookManager() : m_alive(std::make_shared<FacebookManager*>(this)) {
    std::weak_ptr<FacebookManager*> weak = m_alive;
    SocialSdk::Init([weak] {
        std::shared_ptr<FacebookManager*> alive = weak.lock();
        if (alive && *alive) (*alive)->OnInitComplete();
    });
}

FacebookManager::~FacebookManager() { *m_alive = nullptr; }

// A resume that comes before the SDK is initialised reports nothing; the first activation is sent
// from here instead.
void FacebookManager::OnInitComplete() {
    if (!SocialSdk::IsInitialized()) return;
    Debugging::Debugger::Log("Facebook Initialized", SharedSystems::CORE);
    SocialSdk::ActivateApp();
}

void FacebookManager::DoOnApplicationPause(bool isPaused) {
    if (!isPaused && SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
}

}  // namespace ZUDiru::Facebook
