/*
 * Passes the list templates' messages to the debugger, so that their header need not include it.
 */
#include "core/utils/collections/ListExtensions.h"

#include "core/debug/Debugger.h"

namespace ListExtensionsDetail {

void LogError(const std::string& text) { ZUDiru::Debugging::Debugger::Error(text); }

void LogLine(const std::string& text, int32_t system, int32_t colour) {
    // The plain integer colour becomes the debugger's enum only here.
    ZUDiru::Debugging::Debugger::Log(text, system, static_cast<ZUDiru::Debugging::Debugger::Colour>(colour));
}

}  // namespace ListExtensionsDetail
