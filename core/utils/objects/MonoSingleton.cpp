/*
 * Gives the MonoSingleton template its error logging and quit check, so its header includes
 * neither Debugger nor Application.
 */
#include "core/utils/objects/MonoSingleton.h"

#include "core/debug/Debugger.h"
#include "engine/runtime/Application.h"

namespace ZUDiru::Utils::detail {

void SingletonError(const std::string& text) { Debugging::Debugger::Error(text); }

bool EngineIsQuitting() { return engine::Application::isQuitting(); }

}  // namespace ZUDiru::Utils::detail
