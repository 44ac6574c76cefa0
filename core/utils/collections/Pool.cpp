/*
 * Forwards errors from the pool templates to Debugger, which Pool.h does not include.
 */
#include "core/utils/collections/Pool.h"

#include "core/debug/Debugger.h"

namespace ZUDiru::Utils::detail {

void PoolError(const std::string& text) { Debugging::Debugger::Error(text); }

}  // namespace ZUDiru::Utils::detail
