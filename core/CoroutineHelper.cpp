/*
 * Keeps one cached helper component and starts or stops coroutines on it; a scene search comes
 * before creation, so an existing helper is reused.
 */
#include "core/CoroutineHelper.h"

#include "engine/GameObject.h"

namespace ZUDiru::Utils {

namespace {
engine::Handle<CoroutineHelper> s_helper;
}

CoroutineHelper* CoroutineHelper::Instance() {
    if (!s_helper) s_helper = engine::Object::FindObjectOfType<CoroutineHelper>(true);
    if (!s_helper) {
        auto object = engine::GameObject::Create("CoroutineHelper");
        engine::Object::DontDestroyOnLoad(object.get());
        s_helper = object->AddComponent<CoroutineHelper>();
        // Init runs only on a helper made here, not on one found by the search.
        if (s_helper) s_helper->Init();
    }
    return s_helper.get();
}

engine::Coroutine CoroutineHelper::Run(engine::Task routine) { return StartCoroutine(std::move(routine)); }

void CoroutineHelper::Stop(const engine::Coroutine& routine) { StopCoroutine(routine); }

}  // namespace ZUDiru::Utils
