/*
 * Turns the position of finger 0 into density-scaled units. Whichever public method runs first
 * takes the factor; both then share it through one state object until ResetForTests clears it.
 */
#include "presentation/uitools/ControlUtils.h"

#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"

namespace {

struct State {
    bool configured = false;
    engine::Vector2 scale{1.0f, 1.0f};
};

State& S() {
    static State state;
    return state;
}

void Configure() {
    if (S().configured) return;
    float dpi = engine::Screen::dpi();
    if (dpi == 0.0f) dpi = ControlUtils::DEFAULT_DPI;
    // A screen 1085 pixels wide that reports no density gives 1085 / 217 = 5, so a pointer x of
    // 500 becomes 100. The width sets the factor for both axes.
    const float factor = static_cast<float>(engine::Screen::width()) / dpi;
    S().scale = {factor, factor};
    S().configured = true;
}

}  // namespace

engine::Vector2 ControlUtils::ScaleFactor() {
    Configure();
    return S().scale;
}

engine::Vector3 ControlUtils::GetScaledMousePos() {
    Configure();
    const engine::Vector2 pointer = engine::Input::PointerPosition(0);
    engine::Vector3 position{pointer.x, pointer.y, 0.0f};
    // A screen of no width gives no factor: the position stays as it is.
    if (S().scale.x != 0.0f) position.x /= S().scale.x;
    if (S().scale.y != 0.0f) position.y /= S().scale.y;
    return position;
}

void ControlUtils::ResetForTests() { S() = State{}; }
