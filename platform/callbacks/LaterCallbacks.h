#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace platform {

// What an SDK stand-in owes its caller: callbacks queued during a frame run in
// a later pass, never inside the call that queued them. Run is called once
// per frame; a callback queued while Run runs waits for the next pass. A
// callback that throws is reported to the platform log, and the rest still run.
class LaterCallbacks {
public:
    explicit LaterCallbacks(std::string owner) : m_owner(std::move(owner)) {}

    void Add(std::function<void()> callback) { m_pending.push_back({m_passes, std::move(callback)}); }
    void Run();
    bool Empty() const { return m_pending.empty(); }
    void Clear() { m_pending.clear(); }

private:
    struct Pending {
        uint64_t queuedAt = 0;
        std::function<void()> run;
    };
    std::string m_owner;
    uint64_t m_passes = 0;
    std::deque<Pending> m_pending;
};

}  // namespace platform
