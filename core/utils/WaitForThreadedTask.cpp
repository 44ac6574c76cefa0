/*
 * Runs a task on its own thread and clears an atomic flag when it ends, which pollers read to stop
 * waiting.
 */
#include "core/utils/WaitForThreadedTask.h"

#include <exception>
#include <string>

#include "core/debug/Debugger.h"

namespace ZUDiru::Utils {

WaitForThreadedTask::WaitForThreadedTask(std::function<void()> task, ThreadPriority priority)
    : m_thread([this, task = std::move(task)](ThreadPriority) {
          // A failing task must still end the wait, or its waiter would hang.
          try {
              if (task) task();
          } catch (const std::exception& e) {
              Debugging::Debugger::Error(std::string("Threaded task failed: ") + e.what());
          } catch (...) {
              Debugging::Debugger::Error("Threaded task failed: unknown error");
          }
          // Stored after the task, so a waiter that reads false also sees what the task wrote.
          m_isRunning.store(false);
      }, priority) {}

WaitForThreadedTask::~WaitForThreadedTask() {
    // The thread writes m_isRunning through this, so it must end before the members go.
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace ZUDiru::Utils
