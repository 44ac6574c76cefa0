#pragma once

#include <functional>

#include "engine/scene/Behaviour.h"

// Ties the home screen's analytics to the screen: on its first frame it
// resets the home-screen packet (context "Brushvale" while decoration is on,
// else "Image"), counts the taps into it and passes every tab change of the
// toolbar to the home-screen analytics beside it.
class HomeScreenWiring : public engine::Behaviour {
public:
    HomeScreenWiring() = default;
    HomeScreenWiring(const HomeScreenWiring&) = default;

    // Whether the decoration meta game is on; unset, it is off.
    static void SetDecorationEnabled(std::function<bool()> enabled);
    static void ResetForTests() { SetDecorationEnabled(nullptr); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
