#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace ZUDiru::Interface {

// Scene component on the start-up object with the input gate's settings.
class CoreInputInterface : public engine::Behaviour {
public:
    CoreInputInterface() = default;

    int32_t GetMaxFingerCount() const { return m_maxFingerCount; }
    bool GetStopInputDuringAds() const { return m_stopInputDuringAds; }
    // While a pop-up made from one of these templates is shown, input is blocked.
    const std::vector<engine::Handle<engine::GameObject>>& GetPopUpsToStopInput() const { return m_popUpsToStopInput; }

    // Scene set-up.
    void SetMaxFingerCount(int32_t count) { m_maxFingerCount = count; }
    void SetStopInputDuringAds(bool stop) { m_stopInputDuringAds = stop; }
    void SetPopUpsToStopInput(std::vector<engine::Handle<engine::GameObject>> prefabs) {
        m_popUpsToStopInput = std::move(prefabs);
    }

private:
    int32_t m_maxFingerCount = 1;
    bool m_stopInputDuringAds = true;
    std::vector<engine::Handle<engine::GameObject>> m_popUpsToStopInput;
};

}  // namespace ZUDiru::Interface
