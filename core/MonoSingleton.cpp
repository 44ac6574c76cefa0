/*
 * Two plain functions that pass singleton errors to the Debugger and ask the application whether
 * it is quitting.
 */
#include "core/MonoSingleton.h"

#include "core/Debugger.h"
#include "engine/Application.h"

namespace ZUDiru::Utils::detail {

void SingletonError(const std::string& text) { Debugging::Debugger::Error(text); }

bool EngineIsQuitting() { return engine::Application::isQuitting(); }

}  // namespace ZUDiru::Utils::detail
