#include "gameplay/analytics/MilestoneLoadingScreen.h"

#include "engine/scene/Object.h"
#include "gameplay/analytics/MilestoneAnalytics.h"
#include "gameplay/analytics/MilestoneSplashScreen.h"

void MilestoneLoadingScreen::Start() {
    // The start-up makes the loading screen before the splash, so both start
    // in one frame with this one first: the splash's milestone goes ahead.
    for (const engine::Handle<MilestoneSplashScreen>& splash : engine::Object::FindObjectsOfType<MilestoneSplashScreen>())
        if (MilestoneSplashScreen* live = splash.get()) live->SendOpen();
    MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(OPEN, 2);
}

void MilestoneLoadingScreen::OnDestroy() { MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(CLOSE, 4); }
