#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/utils/BaseBehaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace ZUDiru::UI {

// A spinner shown while requests are pending: each AddRequest shows it, and
// the RemoveRequest that brings the count to 0 hides it. Its own object and
// the objects switched with it go on and off together. Hidden when created.
class LoadingSpinnerWidget : public Utils::BaseBehaviour {
public:
    LoadingSpinnerWidget() = default;
    LoadingSpinnerWidget(const LoadingSpinnerWidget& other)
        : BaseBehaviour(other), m_turnOnObjects(other.m_turnOnObjects) {}

    void SetTurnOnObjects(std::vector<engine::Handle<engine::GameObject>> objects) {
        m_turnOnObjects = std::move(objects);
    }

    // Shows or hides without touching the count.
    void ActivateSpinner(bool on);
    void AddRequest();
    void RemoveRequest();
    void Clear();
    int32_t NumPendingRequests() const { return m_numPendingRequests; }

protected:
    void Awake() override;

private:
    std::vector<engine::Handle<engine::GameObject>> m_turnOnObjects;
    int32_t m_numPendingRequests = 0;
};

}  // namespace ZUDiru::UI
