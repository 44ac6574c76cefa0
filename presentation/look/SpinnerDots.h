#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace Look {

// A ring of dots with a bright head running round it, on real time so a
// paused game still shows it is working.
class SpinnerDots : public engine::Behaviour {
public:
    SpinnerDots() = default;
    SpinnerDots(const SpinnerDots&) = default;

    void SetDots(std::vector<engine::Handle<engine::UI::Image>> dots) { m_dots = std::move(dots); }
    // Dots passed per second.
    void SetSpeed(float dotsPerSecond) { m_speed = dotsPerSecond; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    std::vector<engine::Handle<engine::UI::Image>> m_dots;
    float m_speed = 10.0f;
    float m_phase = 0.0f;
};

}  // namespace Look
