/*
 * Builds HTTP clients whose actions are run by the main-thread dispatcher.
 */
#include "core/requests/MainThreadHttp.h"

#include <functional>
#include <utility>

#include "core/utils/ActionsDispatcher.h"

namespace ZUDiru::CoreRequests {

std::unique_ptr<platform::HttpClient> MakeMainThreadHttpClient() {
    // The dispatcher has to exist before the first action arrives, or the null check below drops
    // it.
    Utils::ActionsDispatcher::Initialize();
    return std::make_unique<platform::HttpClient>([](std::function<void()> action) {
        if (Utils::ActionsDispatcher* dispatcher = Utils::ActionsDispatcher::Instance())
            dispatcher->RunOnMainThread(std::move(action));
    });
}

}  // namespace ZUDiru::CoreRequests
