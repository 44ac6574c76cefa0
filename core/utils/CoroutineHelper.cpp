/*
 * Passes tasks to StartCoroutine and StopCoroutine, so the singleton itself hosts what it runs.
 */
#include "core/utils/CoroutineHelper.h"

namespace ZUDiru::Utils {

engine::Coroutine CoroutineHelper::Run(engine::Task routine) { return StartCoroutine(std::move(routine)); }

void CoroutineHelper::Stop(const engine::Coroutine& routine) { StopCoroutine(routine); }

}  // namespace ZUDiru::Utils
