#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/debug/Debugger.h"

namespace ZUDiru::Debugging {

// Runs code we do not own (a caller's callback, a queued action): what it
// throws is logged as an error, "<failure>: <message>", and goes no further.
// Returns false when it threw.
template <class Fn>
bool RunGuarded(std::string_view failure, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Debugger::Error(std::string(failure) + ": " + e.what());
    } catch (...) {
        Debugger::Error(std::string(failure) + ": unknown error");
    }
    return false;
}

}  // namespace ZUDiru::Debugging
