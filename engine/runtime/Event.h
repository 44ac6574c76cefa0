#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Identifies one subscription; unique across all events of the process. 0 is never issued.
using EventToken = uint64_t;

namespace detail {
EventToken NextEventToken();
void ReportHandlerException(const char* what);
}  // namespace detail

// The event type of every static hub: a copy-on-write list of handlers.
// - Subscribe/Unsubscribe are safe from any thread, also from inside a handler.
// - Handlers run in the order added; one added during a send misses that send;
//   one removed during a send is not called afterwards in that send.
// - A handler that throws is logged and the send goes on with the next one.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty handler is refused and gives token 0.
    EventToken Subscribe(Handler handler, const void* owner = nullptr) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>();
        entry->token = detail::NextEventToken();
        entry->owner = owner;
        entry->handler = std::move(handler);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto next = m_list ? std::make_shared<List>(*m_list) : std::make_shared<List>();
        next->push_back(entry);
        m_list = std::move(next);
        return entry->token;
    }

    bool Unsubscribe(EventToken token) {
        if (token == 0) return false;
        return RemoveWhere([token](const Entry& e) { return e.token == token; }) > 0;
    }

    // Removes every handler subscribed with this owner key (a null owner removes nothing).
    size_t UnsubscribeOwner(const void* owner) {
        if (owner == nullptr) return 0;
        return RemoveWhere([owner](const Entry& e) { return e.owner == owner; });
    }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> list;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            list = m_list;
        }
        if (!list) return;
        for (const auto& entry : *list) {
            if (!entry->live.load(std::memory_order_acquire)) continue;
            try {
                entry->handler(args...);
            } catch (const std::exception& e) {
                detail::ReportHandlerException(e.what());
            } catch (...) {
                detail::ReportHandlerException("unknown exception");
            }
        }
    }

    void Clear() {
        std::shared_ptr<const List> old;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            old = std::move(m_list);
            m_list.reset();
        }
        if (old)
            for (const auto& e : *old) e->live.store(false, std::memory_order_release);
    }

    size_t HandlerCount() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_list ? m_list->size() : 0;
    }

private:
    struct Entry {
        EventToken token = 0;
        const void* owner = nullptr;
        Handler handler;
        std::atomic<bool> live{true};
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <class Pred>
    size_t RemoveWhere(Pred pred) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_list) return 0;
        auto next = std::make_shared<List>();
        size_t removed = 0;
        for (const auto& e : *m_list) {
            if (pred(*e)) {
                e->live.store(false, std::memory_order_release);
                ++removed;
            } else {
                next->push_back(e);
            }
        }
        if (removed > 0) m_list = std::move(next);
        return removed;
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<const List> m_list;
};

}  // namespace engine
