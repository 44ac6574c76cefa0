#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/Event.h"

namespace engine::UI {

// The listener list of a control (a button's click, a toggle's change).
// Listeners run in the order added; one added during a call misses that call,
// one removed during a call is not called afterwards. A listener that throws
// is logged and the call goes on. Copying a control copies its listeners
// (they are part of how it was built). Main thread only.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& other) { CopyFrom(other); }
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) {
            RemoveAllListeners();
            CopyFrom(other);
        }
        return *this;
    }

    // An empty listener is refused and gives token 0. The owner key lets a
    // caller remove all of its listeners at once.
    EventToken AddListener(Listener listener, const void* owner = nullptr) {
        if (!listener) return 0;
        auto entry = std::make_shared<Entry>();
        entry->token = engine::detail::NextEventToken();
        entry->owner = owner;
        entry->listener = std::move(listener);
        m_entries.push_back(entry);
        return entry->token;
    }

    bool RemoveListener(EventToken token) {
        return token != 0 && RemoveWhere([token](const Entry& e) { return e.token == token; }) > 0;
    }
    size_t RemoveListeners(const void* owner) {
        return owner ? RemoveWhere([owner](const Entry& e) { return e.owner == owner; }) : 0;
    }
    void RemoveAllListeners() {
        RemoveWhere([](const Entry&) { return true; });
    }
    size_t listenerCount() const { return m_entries.size(); }

    void Invoke(Args... args) const {
        if (m_entries.empty()) return;
        auto snapshot = m_entries;
        for (const auto& entry : snapshot) {
            if (!entry->live) continue;
            try {
                entry->listener(args...);
            } catch (const std::exception& e) {
                engine::detail::ReportHandlerException(e.what());
            } catch (...) {
                engine::detail::ReportHandlerException("unknown exception");
            }
        }
    }

private:
    struct Entry {
        EventToken token = 0;
        const void* owner = nullptr;
        Listener listener;
        bool live = true;
    };

    void CopyFrom(const UIEvent& other) {
        for (const auto& e : other.m_entries) {
            auto copy = std::make_shared<Entry>(*e);
            copy->live = true;
            m_entries.push_back(std::move(copy));
        }
    }

    template <class Pred>
    size_t RemoveWhere(Pred pred) {
        size_t removed = 0;
        std::vector<std::shared_ptr<Entry>> kept;
        for (auto& e : m_entries) {
            if (pred(*e)) {
                e->live = false;
                ++removed;
            } else {
                kept.push_back(std::move(e));
            }
        }
        m_entries = std::move(kept);
        return removed;
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
};

}  // namespace engine::UI
