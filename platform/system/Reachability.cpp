/*
 * Keeps one process-wide atomic flag, true at start, that threads read and set without a lock.
 */
#include "platform/system/Reachability.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> s_reachable{true};
}

bool Reachability::IsInternetReachable() { return s_reachable.load(); }

void Reachability::SetInternetReachable(bool reachable) { s_reachable.store(reachable); }

}  // namespace platform
