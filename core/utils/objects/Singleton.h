#pragma once

#include <memory>

namespace ZUDiru::Utils {

// Process-wide instance of a plain class T (T derives from Singleton<T> and
// has a public parameterless constructor). Made and initialised on first use.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        if (!s_instance) {
            // Stored before Init, so Init may reach Instance() itself.
            s_instance = std::make_unique<T>();
            static_cast<Singleton*>(s_instance.get())->Init();
        }
        return s_instance.get();
    }
    static bool Exist() { return s_instance != nullptr; }
    void Touch() {}

    static void ResetForTests() { s_instance.reset(); }

protected:
    Singleton() = default;
    virtual void Init() = 0;

    static inline std::unique_ptr<T> s_instance;
};

}  // namespace ZUDiru::Utils
