#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform::mediation {

// One SDK callback: the handlers subscribed to it, called in the order added.
// A handler added or removed while the callback runs takes effect from the
// next call. Main thread only.
template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    // An empty handler is refused (token 0).
    Token Subscribe(Handler handler) {
        if (!handler) return 0;
        const Token token = ++m_lastToken;
        m_handlers.emplace_back(token, std::move(handler));
        return token;
    }

    bool Unsubscribe(Token token) {
        const auto before = m_handlers.size();
        m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                        [token](const auto& entry) { return entry.first == token; }),
                         m_handlers.end());
        return m_handlers.size() != before;
    }

    void Invoke(Args... args) const {
        const auto handlers = m_handlers;
        for (const auto& entry : handlers) entry.second(args...);
    }

    std::size_t Count() const { return m_handlers.size(); }
    void Clear() { m_handlers.clear(); }

private:
    std::vector<std::pair<Token, Handler>> m_handlers;
    Token m_lastToken = 0;
};

}  // namespace platform::mediation
