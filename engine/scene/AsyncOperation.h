#pragma once

#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct AsyncOperationState;
}

// Progress of a scene load or unload started with SceneManager::*Async.
// A load reaches 0.9 in the first frame after the call and stays there while
// allowSceneActivation is false; it activates in the scene phase at the start
// of a later frame (the first one in which activation is allowed), then
// isDone is true, progress 1 and the completion handlers run.
// A default-constructed (or refused) operation is invalid and never completes.
class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncOperationState> state) : m_state(std::move(state)) {}

    bool IsValid() const { return m_state != nullptr; }
    bool isDone() const;
    float progress() const;
    bool allowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);
    // Runs handler at completion; at once when the operation is already done.
    void OnCompleted(std::function<void(AsyncOperation)> handler);

    bool operator==(const AsyncOperation& other) const { return m_state == other.m_state; }
    const std::shared_ptr<detail::AsyncOperationState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::AsyncOperationState> m_state;
};

}  // namespace engine
