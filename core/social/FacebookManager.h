#pragma once

#include <memory>

namespace ZUDiru::Facebook {

// Glue to the social SDK: initialises it and reports app activation when it
// is initialised and at every resume. Main thread.
class FacebookManager {
public:
    FacebookManager();
    ~FacebookManager();
    FacebookManager(const FacebookManager&) = delete;
    FacebookManager& operator=(const FacebookManager&) = delete;

    void DoOnApplicationPause(bool isPaused);

private:
    void OnInitComplete();

    // Lets a late completion see that this manager is gone.
    std::shared_ptr<FacebookManager*> m_alive;
};

}  // namespace ZUDiru::Facebook
