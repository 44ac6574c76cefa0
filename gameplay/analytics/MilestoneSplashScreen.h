#pragma once

#include "engine/scene/Behaviour.h"

// On the splash view: the loading funnel's first two milestones, when the
// splash shows and when it goes.
class MilestoneSplashScreen : public engine::Behaviour {
public:
    static constexpr const char* OPEN = "vorlen_splash_open";
    static constexpr const char* CLOSE = "vorlen_splash_close";

    // The open milestone now, unless this view sent it already. A view that
    // starts in the same frame before the splash (the loading screen) calls
    // it first, so the funnel keeps its order.
    void SendOpen();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_openSent = false;
};
