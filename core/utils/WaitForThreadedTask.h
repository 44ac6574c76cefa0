#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace ZUDiru::Utils {

enum class ThreadPriority : int32_t { Lowest = 0, BelowNormal = 1, Normal = 2, AboveNormal = 3, Highest = 4 };

// A wait object for work on a thread of its own: keeps waiting until the task has returned.
class WaitForThreadedTask {
public:
    // The priority is handed to the thread as its start argument; the thread's real
    // priority is left alone.
    explicit WaitForThreadedTask(std::function<void()> task,
                                 ThreadPriority priority = ThreadPriority::Normal);
    // Waits for the task so the thread never outlives this object.
    ~WaitForThreadedTask();

    WaitForThreadedTask(const WaitForThreadedTask&) = delete;
    WaitForThreadedTask& operator=(const WaitForThreadedTask&) = delete;

    bool isRunning() const { return m_isRunning.load(); }
    bool keepWaiting() const { return isRunning(); }

private:
    std::atomic<bool> m_isRunning{true};
    std::thread m_thread;
};

}  // namespace ZUDiru::Utils
