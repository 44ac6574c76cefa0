/*
 * Runs queued callbacks in order, oldest first. Entries carry the pass they were queued in, so the
 * loop can stop at the first current one.
 */
#include "platform/callbacks/LaterCallbacks.h"

#include "platform/system/PlatformLog.h"

namespace platform {

void LaterCallbacks::Run() {
    ++m_passes;
    while (!m_pending.empty() && m_pending.front().queuedAt < m_passes) {
        Pending next = std::move(m_pending.front());
        m_pending.pop_front();
        try {
            if (next.run) next.run();
        } catch (...) {
            PlatformLog::Error(m_owner + ": a callback failed");
        }
    }
}

}  // namespace platform
