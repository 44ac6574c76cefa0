#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/utils/ApplicationQuitting.h"
#include "core/utils/BaseBehaviour.h"
#include "core/utils/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ZUDiru::Utils {

namespace detail {
void SingletonError(const std::string& text);
bool EngineIsQuitting();
}  // namespace detail

// Base of the scene singletons: T derives from MonoSingleton<T>, is default
// constructible and names itself (see TypeName.h).
//
// Instance() finds the active T in the loaded scenes or creates an object
// named after T carrying one, moves it to the persistent scene and runs Init
// once for that instance. A second T that wakes up loses its component.
// Once the application quits, Instance() neither finds nor creates.
//
// Subclasses that override Awake, OnDestroy or OnApplicationQuit call the
// base version first.
template <class T>
class MonoSingleton : public BaseBehaviour {
public:
    // The single instance; null while quitting or when creation failed.
    static T* Instance() { return Acquire<T>(); }
    // Whether an instance is registered and alive; never finds or creates.
    static bool Exist() { return s_instance.get() != nullptr; }
    // Instance() with D as the searched and created type.
    template <class D>
        requires std::is_base_of_v<T, D>
    static D* GetTypedInstance() {
        return dynamic_cast<D*>(Acquire<D>());
    }
    // Whether Instance() had to create the object itself.
    static bool isTemporaryInstance() { return s_isTemporaryInstance; }
    // Calling it on Instance() makes sure the singleton exists.
    void Touch() {}

    // Forgets the instance and the quitting state of this T (tests).
    static void ResetForTests() {
        s_instance.Reset();
        s_isInitialized = false;
        s_isTemporaryInstance = false;
        s_isQuitting = ApplicationQuitting{};
    }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) : BaseBehaviour(other) {}

    // Kept for subclasses; every singleton survives scene loads regardless.
    virtual bool PerisistBetweenScenes() { return false; }
    // One-time start-up of the instance.
    virtual void Init() = 0;

    void Awake() override {
        if (!s_instance) {
            Register(static_cast<T*>(this));
        } else if (s_instance.get() != this) {
            detail::SingletonError("Another instance of " + RuntimeTypeName() + " is already exist! Destroying self...");
            engine::Object::DestroyImmediate(this);
            return;
        }
        if (!s_isInitialized) Initialise();
    }

    void OnDestroy() override {
        BaseBehaviour::OnDestroy();
        if (!m_registered) return;
        m_registered = false;
        // The instance is gone: its replacement must be initialised again.
        if (!s_instance || s_instance.get() == this) {
            s_instance.Reset();
            s_isInitialized = false;
        }
    }

    void OnApplicationQuit() override { s_isQuitting.quitting = true; }

    static inline engine::Handle<T> s_instance;

private:
    // The remembered quit belongs to the engine run that sent it: an engine
    // started again (a test's reset) may create the singleton again.
    static bool IsQuitting() {
        if (detail::EngineIsQuitting()) return true;
        s_isQuitting = ApplicationQuitting{};
        return false;
    }

    static void Register(T* component) {
        s_instance = component;
        static_cast<MonoSingleton*>(component)->m_registered = true;
        // A new registration means the previous instance is gone, whether or
        // not it got to say so; this one has not been initialised yet.
        s_isInitialized = false;
    }

    static void Initialise() {
        T* instance = s_instance.get();
        engine::Object::DontDestroyOnLoad(instance);
        s_isInitialized = true;
        static_cast<MonoSingleton*>(instance)->Init();
    }

    template <class D>
    static T* Acquire() {
        if (!s_instance && !IsQuitting()) {
            if (engine::Handle<D> found = engine::Object::FindObjectOfType<D>()) {
                Register(found.get());
            } else {
                s_isTemporaryInstance = true;
                engine::Handle<engine::GameObject> object = engine::GameObject::Create(TypeNameOf<D>());
                engine::Handle<D> created;
                if (object) created = object->template AddComponent<D>();
                // Its creation-time step normally registered it already.
                if (!s_instance && created) Register(created.get());
                if (!s_instance) {
                    detail::SingletonError("Problem during the creation of " + TypeNameOf<D>());
                    if (object) engine::Object::Destroy(object.get());
                }
            }
            if (s_instance && !s_isInitialized) Initialise();
        } else if (!s_instance) {
            detail::SingletonError("Application is quitting, cannot create instance of " + TypeNameOf<D>());
        }
        return s_instance.get();
    }

    std::string RuntimeTypeName() const {
        return typeid(*this) == typeid(T) ? TypeNameOf<T>() : DemangledTypeName(typeid(*this));
    }

    static inline bool s_isInitialized = false;
    static inline bool s_isTemporaryInstance = false;
    static inline ApplicationQuitting s_isQuitting{};

    bool m_registered = false;
};

}  // namespace ZUDiru::Utils
