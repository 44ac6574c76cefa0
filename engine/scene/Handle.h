#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectAnchor {
    Object* object = nullptr;
};
std::shared_ptr<ObjectAnchor> AnchorOf(const Object* object);
// While a copy of objects is being made, handles into the copied tree are
// redirected to the copies; otherwise returns the anchor unchanged.
std::shared_ptr<ObjectAnchor> RemapAnchor(const std::shared_ptr<ObjectAnchor>& anchor);
}  // namespace detail

// Weak reference to an engine object (GameObject or component). It never
// dangles: once the object is destroyed it reads as null, compares equal to
// nullptr and converts to a null pointer. T may also be an interface that a
// component implements; the cast is then checked on every read.
// Like a raw pointer, -> on a null handle is a crash: test it first.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
        requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>
    Handle(U* object) : m_anchor(object ? detail::AnchorOf(object) : nullptr) {}

    Handle(const Handle& other) : m_anchor(detail::RemapAnchor(other.m_anchor)) {}
    Handle(Handle&& other) noexcept = default;
    Handle& operator=(const Handle& other) = default;
    Handle& operator=(Handle&& other) noexcept = default;

    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Handle(const Handle<U>& other) : m_anchor(detail::RemapAnchor(other.anchor())) {}

    static Handle FromAnchor(std::shared_ptr<detail::ObjectAnchor> anchor) {
        Handle h;
        h.m_anchor = std::move(anchor);
        return h;
    }

    T* get() const {
        if (!m_anchor || !m_anchor->object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(m_anchor->object);
        else return dynamic_cast<T*>(m_anchor->object);
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // A dynamic cast to another type; null when the object is not a U.
    template <class U>
    Handle<U> As() const {
        if (!m_anchor || !m_anchor->object || !dynamic_cast<U*>(m_anchor->object)) return {};
        return Handle<U>::FromAnchor(m_anchor);
    }

    const std::shared_ptr<detail::ObjectAnchor>& anchor() const { return m_anchor; }
    void Reset() { m_anchor.reset(); }

private:
    std::shared_ptr<detail::ObjectAnchor> m_anchor;
};

}  // namespace engine
