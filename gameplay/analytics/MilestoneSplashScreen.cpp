#include "gameplay/analytics/MilestoneSplashScreen.h"

#include "gameplay/analytics/MilestoneAnalytics.h"

// The loading funnel's milestones are numbered in the order a first boot meets them.
void MilestoneSplashScreen::SendOpen() {
    if (m_openSent) return;
    m_openSent = true;
    MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(OPEN, 0);
}

void MilestoneSplashScreen::Start() { SendOpen(); }
void MilestoneSplashScreen::OnDestroy() { MilestoneAnalyticEvent::SendMilestoneAnalyticEvent(CLOSE, 1); }
