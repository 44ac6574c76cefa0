#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

// Pools of copies of a template component's object. A waiting element is
// inactive, under the pool's parent and in the queue; a handed-out element is
// active under the caller's parent and no longer tracked by the pool.
//
// VLGameCore::Pool ignores the return of an element that is already waiting;
// VLGrid::Pool queues it again (two later GetElement calls then hand out the
// same element).

namespace ZUDiru::Utils::detail {

void PoolError(const std::string& text);

template <class T, bool IgnoreWaitingReturns>
class PoolCore {
public:
    // Makes initialSize copies at once (none for 0 or less).
    PoolCore(bool dynamicSize, T* prefab, int32_t initialSize, engine::Transform* defaultParent)
        : m_prefab(prefab), m_dynamicSize(dynamicSize), m_defaultParent(defaultParent) {
        if (!prefab) {
            PoolError("Pool created without a template; it stays empty.");
            return;
        }
        for (int32_t i = 0; i < initialSize; ++i) {
            engine::Handle<T> copy = MakeCopy(defaultParent, false);
            if (!copy) break;
            copy->gameObject()->SetActive(false);
            Enqueue(copy.get());
        }
    }

    PoolCore(const PoolCore&) = delete;
    PoolCore& operator=(const PoolCore&) = delete;
    PoolCore(PoolCore&&) = default;
    PoolCore& operator=(PoolCore&&) = default;

    engine::Handle<T> GetElement() { return GetElement(m_defaultParent.get(), true); }

    // The oldest waiting element, else a new copy when the pool may grow,
    // else null. A null parent means the pool's parent.
    engine::Handle<T> GetElement(engine::Transform* newParent, bool worldPositionStays) {
        if (!newParent) newParent = m_defaultParent.get();
        engine::Handle<T> element;
        // Elements destroyed while waiting (with their parent, say) are dropped.
        while (!element && !m_elements.empty()) {
            Waiting next = m_elements.front();
            m_elements.pop_front();
            if constexpr (IgnoreWaitingReturns) m_hashes.erase(next.id);
            element = next.element;
        }
        if (!element && m_dynamicSize) element = MakeCopy(m_defaultParent.get(), worldPositionStays);
        if (!element) return {};
        element->transform()->SetParent(newParent, worldPositionStays);
        element->gameObject()->SetActive(true);
        return element;
    }

    void ReturnElement(T* component) {
        if (!component) {
            PoolError("A missing element was returned to the pool.");
            return;
        }
        if constexpr (IgnoreWaitingReturns) {
            if (m_hashes.count(component->GetInstanceID())) return;
        }
        component->transform()->SetParent(m_defaultParent.get(), true);
        Enqueue(component);
        component->gameObject()->SetActive(false);
    }

    // Destroys every waiting copy (handed-out elements are left alone).
    void Clear() {
        for (Waiting& waiting : m_elements) {
            if (T* element = waiting.element.get()) engine::Object::Destroy(element->gameObject());
        }
        m_elements.clear();
        if constexpr (IgnoreWaitingReturns) m_hashes.clear();
    }

private:
    struct Waiting {
        engine::Handle<T> element;
        int32_t id = 0;
    };

    engine::Handle<T> MakeCopy(engine::Transform* parent, bool worldPositionStays) {
        T* prefab = m_prefab.get();
        if (!prefab) {
            PoolError("The pool's template is missing; no copy made.");
            return {};
        }
        engine::Handle<T> copy = engine::Object::Instantiate(prefab, parent, worldPositionStays);
        if (copy) copy->gameObject()->SetName(prefab->gameObject()->name());
        return copy;
    }

    void Enqueue(T* element) {
        m_elements.push_back(Waiting{engine::Handle<T>(element), element->GetInstanceID()});
        if constexpr (IgnoreWaitingReturns) m_hashes.insert(element->GetInstanceID());
    }

    engine::Handle<T> m_prefab;
    bool m_dynamicSize = false;
    engine::Handle<engine::Transform> m_defaultParent;
    std::deque<Waiting> m_elements;
    std::unordered_set<int32_t> m_hashes;  // ids now waiting; game-core pool only
};

}  // namespace ZUDiru::Utils::detail

namespace VLGameCore {

template <class T>
class Pool : public ZUDiru::Utils::detail::PoolCore<T, true> {
public:
    using ZUDiru::Utils::detail::PoolCore<T, true>::PoolCore;
};

}  // namespace VLGameCore

namespace VLGrid {

template <class T>
class Pool : public ZUDiru::Utils::detail::PoolCore<T, false> {
public:
    using ZUDiru::Utils::detail::PoolCore<T, false>::PoolCore;
};

}  // namespace VLGrid
