/*
 * Guards one shared store pointer with a mutex and swaps or copies it on request.
 */
#include "platform/store/Prefs.h"

#include "platform/store/MemoryPreferenceStore.h"

#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;

std::shared_ptr<IPreferenceStore>& Current()
{
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static std::shared_ptr<IPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}

} // namespace

void Prefs::SetStore(std::shared_ptr<IPreferenceStore> store)
{
    if (!store)
        store = std::make_shared<MemoryPreferenceStore>();
    std::lock_guard lock(g_mutex);
    Current() = std::move(store);
}

std::shared_ptr<IPreferenceStore> Prefs::Store()
{
    std::lock_guard lock(g_mutex);
    // The caller gets its own reference, which keeps a store alive after SetStore has replaced it.
    return Current();
}

} // namespace platform
